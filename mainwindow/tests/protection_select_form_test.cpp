/*
 * Exercises the protection dialog in three ways: a modal choice of a level, the help button, and a
 * language change while a level is set. The modal test acts from a driver step that runs while
 * exec() waits; the other two show the form without a loop and first hand it to a TShownByTest. An
 * item's place in the radio group doubles as its TProtectionLevel value, which is what the level
 * checks rely on.
 */
#include "mainwindow/protection_select_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/radio_group.h"
#include "foundation/folders.h"
#include "mainwindow/tests/translated_language.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::ClickLater;
using testsupport::TModalDriver;

TEST(ProtectionSelectForm, OffersTheThreeLevelsAndGivesTheChosenOneOnOK) {
  TProtectionSelectForm1 form;
  EXPECT_EQ(form.Level(), plNone);
  struct Case {
    int item;
    const char* button;
    int result;
  };
  // One form serves both cases, so the second starts with item 2 still ticked. Item 1 with Cancel
  // then gives Rejected, yet Level() is expected to be 1: it tells what is ticked, and only the
  // result of exec() tells whether the choice counts.
  const Case cases[] = {{2, "bOK", QDialog::Accepted}, {1, "bCancel", QDialog::Rejected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TModalDriver driver({[&](QWidget* shown) {
      ASSERT_EQ(shown, &form);
      ASSERT_EQ(form.rgProt->Items().size(), 3);
      EXPECT_EQ(form.rgProt->Items()[0], TFrameCalculator::GetProtectionString(plNone));
      EXPECT_EQ(form.rgProt->Items()[2], TFrameCalculator::GetProtectionString(plHideValues));
      auto buttons = form.rgProt->findChildren<QRadioButton*>();
      ASSERT_EQ(buttons.size(), 3);
      // The button is found by its text, so the test does not depend on the order in which
      // findChildren returns them.
      for (QRadioButton* b : buttons)
        if (b->text() == form.rgProt->Items()[c.item]) b->click();
      ClickLater(&form, c.button);
    }});
    EXPECT_EQ(form.exec(), c.result);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(form.Level(), TProtectionLevel(c.item));
  }
}

TEST(ProtectionSelectForm, HelpOpensTheWebLibraryPage) {
  TProtectionSelectForm1 form;
  const testsupport::TShownByTest shown(&form);
  QList<QUrl> opened;
  // The hook collects the address, so the click can be checked without a viewer being opened.
  form.OpenHelp = [&](const QUrl& u) { opened << u; };
  form.show();
  form.findChild<QPushButton*>("bHelp")->click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(GetProgramFolder()).filePath("doc/WebLib.htm")));
  EXPECT_TRUE(form.isVisible());
  form.hide();
  // The page ships beside the program and tells what each level offered here does.
  QFile page(opened[0].toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
  const QString text = QString::fromUtf8(page.readAll());
  for (const char* level : {"Not protected", "Read only", "Values hidden"})
    EXPECT_TRUE(text.contains(QStringLiteral("<b>%1</b>").arg(QLatin1String(level)))) << level;
}

TEST(ProtectionSelectForm, CaptionsFollowTheLanguageAndKeepTheChoice) {
  TProtectionSelectForm1 form;
  const testsupport::TShownByTest shown(&form);
  form.SetLevel(plReadOnly);
  {
    // The translation lasts for this block only. The show() after it must fetch the captions anew,
    // or the title would still be "Schutz".
    mainwindowtests::TTranslatedLanguage language(
        "[Main]\r\nProtection=Schutz\r\nHelp=Hilfe\r\n[Online]\r\nProtectSelectTitle=Schutz waehlen\r\n");
    ASSERT_TRUE(language.Loaded());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Schutz");
    EXPECT_EQ(form.findChild<QPushButton*>("bHelp")->text(), "Hilfe");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Schutz waehlen");
    EXPECT_EQ(form.Level(), plReadOnly);
    form.hide();
  }
  form.show();
  EXPECT_EQ(form.windowTitle(), "Protection");
  form.hide();
}

}  // namespace
