// The save dialog gives a name with the chosen type's extension, completed before the question
// whether an existing file is to be replaced.

#include "appframe/save_file_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport/modal_driver.h"
#include "testsupport/save_dialog_steps.h"

namespace {

using testsupport::TModalDriver;

TEST(SaveFileDialog, TheNameEndsInAnExtensionOfTheChosenType) {
  const QString csv = QStringLiteral("CSV/Text Files (*.csv *.txt)");
  const QString png = QStringLiteral("PNG (*.png)");
  EXPECT_EQ(TypeExtensions(csv), QStringList({".csv", ".txt"}));
  EXPECT_EQ(TypeExtensions(QStringLiteral("Quivert (*.qvk)")), QStringList({".qvk"}));
  const struct {
    QString name, filter, expected;
  } cases[] = {
      {"/d/User Horst 160", "Quivert (*.qvk)", "/d/User Horst 160.qvk"},
      {"/d/Größe 1.5", png, "/d/Größe 1.5.png"},
      {"/d/front.jpg", png, "/d/front.jpg.png"},
      {"/d/front.png", png, "/d/front.png"},
      {"/d/FRONT.PNG", png, "/d/FRONT.PNG"},
      {"/d/curve.txt", csv, "/d/curve.txt"},
      {"/d/curve.csv", csv, "/d/curve.csv"},
      {"/d/curve", csv, "/d/curve.csv"},
      {"/d/curve.", csv, "/d/curve.csv"},
      {"/d.png/curve", csv, "/d.png/curve.csv"},
      {"/d/x", "All files (*)", "/d/x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithTypeExtension(c.name, c.filter), c.expected) << c.name.toStdString();
  // The name in the box when the type is picked after it: only a listed type's extension gives way.
  const QStringList listed = {QStringLiteral("JPEG (*.jpg)"), png, csv};
  const struct {
    QString name, filter, expected;
  } picked[] = {
      {"Größe 1.5", png, "Größe 1.5"}, {"front.jpg", png, "front.png"},
      {"FRONT.JPG", png, "FRONT.png"}, {"front.png", png, "front.png"},
      {"curve.txt", csv, "curve.txt"}, {"curve.png", csv, "curve.csv"},
      {"front.bke", png, "front.bke"}, {"x", png, "x"},
  };
  for (const auto& c : picked)
    EXPECT_EQ(NameForType(c.name, listed, c.filter), c.expected) << c.name.toStdString();
}

// Typed as a user types: the file written is the one the question asked about.
TEST(SaveFileDialog, TheReplaceQuestionNamesTheFileThatIsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList types = {QStringLiteral("BMP (*.bmp)"), QStringLiteral("JPEG (*.jpg)"),
                             QStringLiteral("PNG (*.png)")};
  for (const char* existing : {"old.png", "old.jpg", "Größe 1.5.png"}) {
    QFile f(dir.filePath(QString::fromUtf8(existing)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  using testsupport::TTypeChosen;
  constexpr TTypeChosen first = TTypeChosen::BeforeName, last = TTypeChosen::AfterName;
  const struct {
    const char* what;
    QString type;
    QString typed;
    const char* asked;  // the file the replace question names; none when empty
    bool replace;
    QString result;  // empty: nothing chosen
    TTypeChosen when = TTypeChosen::BeforeName;
  } cases[] = {
      {"a new name", types[2], "new", "", false, "new.png"},
      {"a new name with a dot", types[2], "Größe 1.6", "", false, "Größe 1.6.png"},
      {"an existing file without its extension", types[2], "old", "old.png", true, "old.png"},
      {"an existing file with a dot", types[2], "Größe 1.5", "Größe 1.5.png", true, "Größe 1.5.png"},
      {"the existing file of another type", types[2], "old.jpg", "", false, "old.jpg.png"},
      {"an existing file kept", types[1], "old.jpg", "old.jpg", false, ""},
      // The type picked once the name is typed: the name stays as typed, only the extension of
      // the type it was typed for gives way.
      {"a new name, then the type", types[2], "new", "", false, "new.png", last},
      {"a name with a dot, then the type", types[2], "Größe 1.6", "", false, "Größe 1.6.png", last},
      {"an existing file with a dot, then the type", types[2], "Größe 1.5", "Größe 1.5.png", true,
       "Größe 1.5.png", last},
      {"the other type's extension, then the type", types[2], "new.jpg", "", false, "new.png", last},
      {"an existing file, then its type", types[2], "old.jpg", "old.png", true, "old.png", last},
      {"a dot in a name, then the same type", types[1], "v1.2", "", false, "v1.2.jpg", last},
      {"a dot in a name, the type first", types[0], "v1.2", "", false, "v1.2.bmp", first},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString asked, shownType;
    std::deque<TModalDriver::TStep> steps{
        testsupport::SaveDialogStep(dir.path(), c.type, c.typed, &shownType, nullptr, c.when)};
    if (*c.asked) {
      steps.push_back(testsupport::ReplaceQuestionStep(c.replace, &asked));
      if (!c.replace) steps.push_back(testsupport::CancelSaveDialogStep());
    }
    QString chosen;
    {
      TModalDriver driver(std::move(steps));
      chosen = ExecSaveDialog(nullptr, QStringLiteral("Test"), dir.path(), QString(), types, types[1]);
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(shownType, types[1]);
    EXPECT_EQ(asked.section(u'\n', 0, 0),
              *c.asked ? QString::fromUtf8(c.asked) + " already exists." : QString());
    EXPECT_EQ(chosen, c.result.isEmpty() ? QString() : dir.filePath(c.result));
  }
}

}  // namespace
