// A project that loads with characters lost on the way opens all the same, and the window tells the
// user so: with the file's name when it came from a file, without one for a project text.

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/project_encoding.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/project_loading.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::LabelTexts;
using testsupport::TModalDriver;

class UnicodeLoadWarningTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    SetUnicodeLoadProblem(false);
  }

  // The encoded form of a sample bike whose checksum no longer fits: read, with the flag raised.
  static QStringList DamagedEncodedProject() {
    TFrameCalculator bike;
    EXPECT_TRUE(bike.LoadFromFile(projectwindowtests::SampleBikeFiles().value(0), false, true));
    QStringList encoded = EncodeListToList(*bike.SaveToStringList(smLocalFile), 14, kProjectFileHeader, 0,
                                           QStringLiteral("\r"));
    QString& last = encoded.last();
    last = last.left(last.size() - 8) + ScrambleText("", 0);
    return encoded;
  }

  QTemporaryDir dir;
};

TEST_F(UnicodeLoadWarningTest, AWindowOpenedDespiteLostCharactersSaysSo) {
  // The warning in the user's language, without a file name.
  const QString warning = UnicodeLoadWarningText(QString());
  ASSERT_FALSE(warning.isEmpty());
  const QStringList text = DamagedEncodedProject();
  const QString file = dir.filePath(QStringLiteral("lost letters.qvk"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.join(QStringLiteral("\r\n")).toLatin1());
  }
  const struct {
    const char* Name;
    bool FromFile;
  } cases[] = {{"file", true}, {"text", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QString shown;
    TProjectWindow* w = nullptr;
    {
      TModalDriver driver({[&shown](QWidget* box) {
        shown = LabelTexts(box);
        qobject_cast<QDialog*>(box)->done(0);
      }});
      w = c.FromFile ? TProjectWindow::OpenFile(file) : TProjectWindow::OpenText(text, QString());
      ASSERT_TRUE(projectwindowtests::WaitUntil([&driver] { return driver.Done(); }));
    }
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Bike()->Loaded);
    EXPECT_TRUE(shown.contains(warning)) << shown.toStdString();
    EXPECT_EQ(shown.contains(QStringLiteral("lost letters.qvk")), c.FromFile) << shown.toStdString();
    delete w;
  }
  // A sound file opens without a word.
  TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(UnicodeLoadProblem());
}

}  // namespace
