#include "appframe/system_font_form.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>

#include "testsupport/qt_printers.h"
#include "testsupport/qt_wait.h"

namespace {

// Made-up faces: the test reads the requested family, which no installed font changes.
const QString kFormFace = QStringLiteral("QuivertFormFace");
const QString kFixedFace = QStringLiteral("QuivertFixedFace");

// Shown, the form takes the desktop's font. Controls that follow the form's font get all of it;
// controls with a size or style of their own keep those and take the family; a control with a face
// of its own (a fixed-pitch editor) keeps its face.
TEST(SystemFontFormTest, ShowingGivesTheDesktopFontAndControlsTheirFamily) {
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  TSystemFontForm form;
  form.setFont(QFont(kFormFace, 8));
  auto* panel = new QWidget(&form);
  const struct {
    const char* name;
    bool inPanel;
    bool ownFont;
    QFont own;
    QString family;
    int pointSize;  // -1: the desktop font's
    bool bold;
    bool italic;
  } cases[] = {
      {"follows the form", false, false, {}, desktop.family(), -1, desktop.bold(), desktop.italic()},
      {"own size", false, true, QFont(kFormFace, 20), desktop.family(), 20, false, false},
      {"own style", false, true, QFont(kFormFace, 8, QFont::Bold, true), desktop.family(), 8, true, true},
      {"own size, inside a panel", true, true, QFont(kFormFace, 14), desktop.family(), 14, false, false},
      {"fixed face", false, true, QFont(kFixedFace, 9), kFixedFace, 9, false, false},
  };
  std::vector<QLabel*> labels;
  for (const auto& c : cases) {
    auto* label = new QLabel(QString::fromLatin1(c.name), c.inPanel ? panel : static_cast<QWidget*>(&form));
    if (c.ownFont) label->setFont(c.own);
    labels.push_back(label);
  }

  form.show();
  WAIT_TRUE(form.isVisible(), 5000);
  EXPECT_TRUE(form.testAttribute(Qt::WA_SetFont));  // the form no longer follows a parent
  EXPECT_EQ(form.font().family(), desktop.family());
  EXPECT_EQ(form.font().pointSize(), desktop.pointSize());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const QFont shown = labels[i]->font();
    EXPECT_EQ(shown.family(), c.family);
    EXPECT_EQ(shown.pointSize(), c.pointSize < 0 ? desktop.pointSize() : c.pointSize);
    EXPECT_EQ(shown.bold(), c.bold);
    EXPECT_EQ(shown.italic(), c.italic);
  }
}

}  // namespace
