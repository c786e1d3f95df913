/*
 * Checks how character sets and fonts spread from a form to the controls inside it, by direct
 * calls and through a picked language. The language tests write a small translation file into the
 * data folder, load it with InitLanguage and then look at the controls of an open form. The picked
 * language and the installed charset handler outlive a single form, so these tests put them back
 * and remove the folder at their end.
 */
#include "appframe/control_fonts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "appframe/base_form.h"
#include "foundation/language_handler.h"
#include "foundation/system_font.h"
#include "testsupport/qt_printers.h"

namespace {

TEST(ControlFontsTest, CharsetReachesTheFontCarryingControlsOfTheWholeTree) {
  TBaseForm form;
  auto* container = new QWidget(&form);  // a plain container has no font of its own
  auto* tabs = new QTabWidget(container);
  auto* sheet = new QWidget();
  // The sheet is made without a parent; addTab brings it into the form's tree, where the walk from
  // the form can reach it.
  tabs->addTab(sheet, QStringLiteral("sheet"));
  const struct {
    std::function<QWidget*(QWidget*)> make;
    bool carries;
  } kinds[] = {
      {[](QWidget* p) { return new QPushButton(p); }, true},
      {[](QWidget* p) { return new QToolButton(p); }, true},
      {[](QWidget* p) { return new QCheckBox(p); }, true},
      {[](QWidget* p) { return new QComboBox(p); }, true},
      {[](QWidget* p) { return new QLabel(p); }, true},
      {[](QWidget* p) { return new QListWidget(p); }, true},
      {[](QWidget* p) { return new QTableWidget(p); }, true},
      {[](QWidget* p) { return new QFrame(p); }, true},
      {[](QWidget* p) { return new QSpinBox(p); }, false},
      {[](QWidget* p) { return new QPlainTextEdit(p); }, false},  // a memo is not among them
  };
  std::vector<std::pair<QWidget*, bool>> made;
  for (const auto& kind : kinds) made.emplace_back(kind.make(sheet), kind.carries);

  SetFormCharset(&form, 204);
  EXPECT_EQ(ControlCharset(&form), 204);
  // -1 stands for a control that carries no character set. The walk must still go on below such a
  // control, as the tabs inside it get 204.
  EXPECT_EQ(ControlCharset(container), -1);
  EXPECT_EQ(ControlCharset(tabs), 204);
  EXPECT_EQ(ControlCharset(sheet), 204);
  for (const auto& [w, carries] : made) {
    EXPECT_EQ(ControlCharset(w), carries ? 204 : -1) << w->metaObject()->className();
  }

  TBaseForm other;
  auto* otherLabel = new QLabel(&other);
  // Reaches both open forms and replaces the 204 set on the first one.
  SetAllFormsCharset(161);
  EXPECT_EQ(ControlCharset(otherLabel), 161);
  EXPECT_EQ(ControlCharset(sheet), 161);
}

TEST(ControlFontsTest, ParentFontSwitch) {
  TBaseForm form;
  auto* label = new QLabel(&form);
  EXPECT_TRUE(ControlUsesParentFont(label));

  SetControlParentFont(label, false);
  EXPECT_FALSE(ControlUsesParentFont(label));
  // The form's font changes while the label is detached, so a label that still followed it would
  // show here.
  QFont big = form.font();
  big.setPointSize(big.pointSize() + 7);
  form.setFont(big);
  EXPECT_NE(label->font().pointSize(), big.pointSize());  // keeps its own font

  SetControlParentFont(label, true);
  EXPECT_TRUE(ControlUsesParentFont(label));
  // Switching back takes the form's present font at once, not the one from before the label was
  // detached.
  EXPECT_EQ(label->font().pointSize(), big.pointSize());
  QFont bigger = big;
  bigger.setPointSize(big.pointSize() + 3);
  form.setFont(bigger);
  EXPECT_EQ(label->font().pointSize(), bigger.pointSize());
}

TEST(ControlFontsTest, SystemFontReplacesOldFontsOnEveryControl) {
  TBaseForm form;
  auto* panel = new QWidget(&form);
  auto* old = new QLabel(panel);
  // One label has an old face, written in lower case, and the button an unrelated face of 20
  // points; both must give way to the form's font.
  old->setFont(QFont(QStringLiteral("ms sans serif"), 8));
  auto* custom = new QPushButton(&form);
  custom->setFont(QFont(QStringLiteral("Some Other Face"), 20));
  ApplySystemFont(&form, true);

  EXPECT_EQ(form.font().family(), GetSystemUIFontName());
  // The form holds the new font itself, and the controls below get it by following their parent.
  EXPECT_FALSE(ControlUsesParentFont(&form));
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (QWidget* w : {panel, static_cast<QWidget*>(old), static_cast<QWidget*>(custom)}) {
    EXPECT_TRUE(ControlUsesParentFont(w)) << w->metaObject()->className();
    EXPECT_EQ(w->font().family(), GetSystemUIFontName()) << w->metaObject()->className();
    EXPECT_EQ(w->font().pointSize(), form.font().pointSize()) << w->metaObject()->className();
  }
}

QString LngFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
}

// A translation file of the language ext holding the given lines.
void WriteLanguage(const QString& ext, const QString& lines) {
  QDir().mkpath(LngFolder());
  QFile file(LngFolder() + "lang." + ext);
  // A failure here leaves only this helper. The test itself is stopped by its own check of
  // InitLanguage.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const QString text = QStringLiteral("; Quivert translation file - test\r\n[General]\r\n") + lines;
  file.write("\xff\xfe", 2);  // UTF-16, little-endian
  // size() counts 16-bit units, so the length in bytes is twice that: 10 characters take 20 bytes.
  file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(ControlFontsTest, TranslationCanNameTheFont) {
  const QString folder = LngFolder();
  WriteLanguage("tst", "__Font=Script_Face\r\n");
  ASSERT_TRUE(InitLanguage(QStringLiteral("tst")));

  TBaseForm form;
  auto* label = new QLabel(&form);
  label->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  ApplySystemFont(&form, true);
  // family() returns the name asked for, so no font of this name has to be installed.
  EXPECT_EQ(form.font().family(), QStringLiteral("Script_Face"));
  EXPECT_FALSE(ControlUsesParentFont(&form));
  EXPECT_TRUE(ControlUsesParentFont(label));
  EXPECT_EQ(label->font().family(), QStringLiteral("Script_Face"));

  InitLanguage(QStringLiteral("---"));
  QDir(folder).removeRecursively();
}

// Picking a language gives every open form its character set, once the handler is installed.
TEST(ControlFontsTest, FormsTakeTheCharsetOfTheLanguagePicked) {
  // The destructor also cleans up when an ASSERT leaves the test early. Being declared first, it
  // runs last, when the form is already gone.
  struct Reset {
    ~Reset() {
      UninstallFormsCharsetHandler();
      InitLanguage(QStringLiteral("---"));
      QDir(LngFolder()).removeRecursively();
    }
  } reset;
  WriteLanguage("grk", "Charset=161\r\n");
  WriteLanguage("rus", "Charset=204\r\n");
  TBaseForm form;
  auto* label = new QLabel(&form);

  // The form is already open here, so it can get 161 only from the language picked next.
  InstallFormsCharsetHandler();
  ASSERT_TRUE(InitLanguage(QStringLiteral("grk")));
  EXPECT_EQ(ControlCharset(&form), 161);
  EXPECT_EQ(ControlCharset(label), 161);

  UninstallFormsCharsetHandler();
  ASSERT_TRUE(InitLanguage(QStringLiteral("rus")));
  // The language now asks for 204; the label keeping 161 shows that the change came through the
  // handler.
  EXPECT_EQ(ControlCharset(label), 161);
}

}  // namespace
