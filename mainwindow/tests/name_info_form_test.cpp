/*
 * Drives the name and e-mail dialog through its edit fields and buttons, then reads the settings
 * back to see what was stored. The fixture erases the "Authorize" section before and after a test
 * and collects the form's warnings in a list, so that a refusal is compared as text. Enter shows
 * the form and types both fields, Click presses a button by its object name, and NeedToShow tells
 * whether the stored data still has to be asked for.
 */
#include "mainwindow/name_info_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bikemodel/frame_calculator.h"
#include "foundation/settings_store.h"
#include "mainwindow/tests/translated_language.h"
#include "testsupport/modal_watch.h"
#include "testsupport/qt_printers.h"

namespace {

class NameInfoFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsIni().EraseSection("Authorize");
    form.Warn = [this](const QString& m) { warnings << m; };
  }
  void TearDown() override { SettingsIni().EraseSection("Authorize"); }
  void Enter(const QString& name, const QString& mail) {
    form.show();
    auto* e1 = form.findChild<QLineEdit*>("Edit1");
    auto* e2 = form.findChild<QLineEdit*>("Edit2");
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(e1 && e2);
    // keyClicks types into the text already there, so what an earlier showing left must go first.
    e1->clear();
    e2->clear();
    QTest::keyClicks(e1, name);
    QTest::keyClicks(e2, mail);
  }
  void Click(const char* name) { QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton); }

  TNameInfoForm1 form;
  testsupport::TShownByTest shown{&form};  // a modal form, shown without its loop
  QStringList warnings;
};

TEST_F(NameInfoFormTest, RefusesBadEntriesAndStoresOnEveryClose) {
  EXPECT_TRUE(form.NeedToShow());
  struct Case {
    const char* name;
    const char* mail;
    const char* warning;
  };
  const Case refused[] = {
      {"   ", "a@b.c", "Please enter your name and e-mail address."},
      {"Ann", "ann.example.org", "Please enter a valid e-mail address."},
      {"Ann", "@example.org", "Please enter a valid e-mail address."},
      {"Ann", "ann@.org", "Please enter a valid e-mail address."},
      {"Ann", "ann@example", "Please enter a valid e-mail address."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.mail);
    warnings.clear();
    Enter(c.name, c.mail);
    Click("bOK");
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    // The whole list is compared, so a second warning for the same click would fail too.
    EXPECT_EQ(warnings, QStringList{c.warning});
  }
  // Cancel stores the texts but confirms nothing.
  Enter("  Ann  ", "ann@example.org");
  Click("bCancel");
  EXPECT_FALSE(form.isVisible());
  // The name was typed with two spaces on either side and is stored trimmed.
  EXPECT_EQ(GetUserNameStr(true, false), "Ann");
  EXPECT_EQ(GetUserEMailStr(), "ann@example.org");
  EXPECT_TRUE(form.NeedToShow());

  Enter("Ann", "ann@example.org");
  Click("bOK");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.NeedToShow());
  // Written past the form, so NeedToShow passes only if it reads the settings anew.
  SettingsIni().WriteString("Authorize", "email", "broken");
  EXPECT_TRUE(form.NeedToShow()) << "a stored e-mail that is no longer valid asks again";
}

// A save writes the name the dialog stored last as the bike's last author, whichever button closed
// it: the same name the rights check reads.
TEST_F(NameInfoFormTest, ASaveAfterTheDialogWritesTheNameItStored) {
  for (const char* button : {"bCancel", "bOK"}) {
    SCOPED_TRACE(button);
    // A different name stored beforehand: a save that kept using it would show up as "First".
    SettingsIni().WriteString("Authorize", "name", "First");
    Enter("Second", "second@example.org");
    Click(button);
    ASSERT_FALSE(form.isVisible());
    TFrameCalculator bike;
    bike.SaveToStringList(smLocalFile);
    EXPECT_EQ(bike.Author2, "Second");
    EXPECT_EQ(GetUserNameStr(true, false), "Second");
  }
}

TEST_F(NameInfoFormTest, ALanguageChangeReachesTheCaptionsAtTheNextShowing) {
  form.show();
  EXPECT_EQ(form.windowTitle(), "Your name");
  form.hide();
  {
    // Lives only in this block; the last showing below expects the English texts again.
    mainwindowtests::TTranslatedLanguage language("[Online]\r\nAuthCap=Ihr Name\r\nemail=E-Post\r\n");
    ASSERT_TRUE(language.Loaded());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Ihr Name");
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "E-Post");
    form.hide();
  }
  form.show();
  EXPECT_EQ(form.windowTitle(), "Your name");
  form.hide();
}

}  // namespace
