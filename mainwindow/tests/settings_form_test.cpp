/*
 * Runs the settings dialog against the program-wide settings it edits and checks what Close
 * stores, what Escape puts back and what acts at once. A fixture sets known start values, puts a
 * fake keyring in place and shows the form without a modal loop; its helpers then click, choose
 * and type as a user would. The tests often show the same form more than once, so they also check
 * that each showing reads the settings anew. Others cover Tab order, focus marks, list widths, the
 * restart question and where the proxy password may end up.
 */
#include "mainwindow/settings_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/msg_dlg_answers.h"
#include "appframe/multi_mon_form.h"
#include "foundation/code_text.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "geometry/display_units.h"
#include "mainwindow/http_get.h"
#include "mainwindow/program_settings.h"
#include "mainwindow/tests/window_activation.h"
#include "platform/registry_ini_file.h"
#include "platform/tests/fake_secret_backend.h"
#include "testsupport/log_capture.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::TModalDriver;

// The whole program-wide state the dialog edits, put back after each test.
struct TSavedSettings {
  // The initialisers take the copy as the object is built, so it has to exist before anything
  // changes a setting. A further program-wide value edited by the dialog needs both a member here
  // and a line in the destructor.
  TGlobals Globals = GlobalSettings();
  TMetricType Unit = GetMetricType();
  std::uint8_t Spring = GetSpringRateUnit(), Pressure = GetPressureUnit(), Weight = GetWeightUnit(),
               Force = GetForceUnit();
  QString Degree = DegreeSign();
  int Decimals = LengthDecimals();
  float DPIScale = TMultiMonForm::GetDPIScale();
  THTTPProxy Proxy = THTTPGet::ProxySettings();
  ~TSavedSettings() {
    GlobalSettings() = Globals;
    SetMetricType(Unit);
    SetSpringRateUnit(Spring);
    SetPressureUnit(Pressure);
    SetWeightUnit(Weight);
    SetForceUnit(Force);
    SetDegreeSign(Degree);
    SetLengthDecimals(Decimals);
    TMultiMonForm::SetDPIScale(DPIScale);
    THTTPGet::SetProxySettings(Proxy);
  }
};

// Holds the dialog with everything it depends on. The order of the members matters: they are built
// from top to bottom and destroyed in reverse, so the saved settings are taken first and put back
// last, when the form is gone.
class SettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TGlobals& g = GlobalSettings();
    // The mode in use and the chosen one start out equal, so Close asks about a restart only in a
    // test that changes the renderer.
    g.RenderMode = g.RenderModeSetting = rmGR32;
    g.PerpStep = 20;
    g.LangExt = QStringLiteral("eng");
    SetMetricType(mtMM);
    THTTPGet::SetProxySettings({});
  }
  // TSavedSettings restores LangExt but not the loaded language tables, so English is loaded again
  // here.
  void TearDown() override { InitLanguage(QStringLiteral("eng")); }
  template <typename T = QWidget>
  T* W(const char* name) {
    // A name that is not found is reported by its text, so the log tells which control is missing.
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user.
  // The signal is therefore sent by hand, so that controls acting at once do so here too.
  void Choose(const char* list, int entry) {
    auto* box = W<QComboBox>(list);
    box->setCurrentIndex(entry);
    emit box->activated(entry);
  }
  void Show() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The focus lies in the active window (a desktop without a window manager activates none).
    ASSERT_TRUE(ActivateAndWait(&form));
  }
  // Clicks Close and returns the modal result.
  int Close() {
    QTest::mouseClick(W<QPushButton>("bOK"), Qt::LeftButton);
    // The form was shown and not run with exec(), so the outcome is read from result().
    return form.result();
  }
  void Type(const char* edit, const QString& text) {
    // The text goes in as key presses and not by setText, so the field handles it as it does a
    // user's typing.
    auto* e = W<QLineEdit>(edit);
    e->clear();
    QTest::keyClicks(e, text);
  }

  TSavedSettings saved;
  // The keyring and the curve limit stand before the form because the form uses them: it gets the
  // address of maxCurves, which must stay valid as long as the form lives.
  TFakeKeyring keyring;
  testsupport::TLogCapture log;
  int maxCurves = 4;
  TSettingsForm form{{"ENG", "TST"}, {"English", "Testish"}, &maxCurves};
  testsupport::TShownByTest shown{&form};  // a modal form, shown without its loop
};

TEST_F(SettingsFormTest, CloseStoresEveryControlAndEscStoresNothing) {
  // A scale without an entry in the list must still leave a usable choice, here 100%.
  GlobalSettings().FontScaleGraph = 1.33f;  // not listed: shown as 100 %
  Show();
  EXPECT_EQ(form.windowTitle(), "Settings");
  EXPECT_EQ(W<QComboBox>("cbFontSizeGraph")->currentText(), "100%");
  EXPECT_EQ(W<QComboBox>("cbRenderMode")->currentIndex(), 0);
  EXPECT_FALSE(W<QComboBox>("cbGLQuality")->isEnabled());
  EXPECT_TRUE(W<QCheckBox>("cbGraphCrossHair")->isHidden());
  // Esc leaves everything as it was.
  struct TTick {
    const char* Control;
    bool TGlobals::*Setting;
  };
  // Pairs each tick box with the setting it edits. The pointer to member lets one loop click all
  // the boxes and another compare the settings before and after.
  const TTick ticks[] = {{"cbReloadFiles", &TGlobals::ReloadOpenedFiles},
                         {"cbTravelOneBtn", &TGlobals::CommonMouseTravel},
                         {"cbCheckUpdate", &TGlobals::CheckForNewVersion},
                         {"cbShowGradients", &TGlobals::GraphShowGradients},
                         {"cbScrollbarsExact", &TGlobals::ScrollBarExactJump},
                         {"cbMultiline", &TGlobals::MultiLineTabs}};
  const TGlobals before = GlobalSettings();
  // A click turns each tick to its opposite, so the test needs no knowledge of the defaults: after
  // Escape each setting must equal its old value, after Close it must differ.
  for (const TTick& t : ticks) W<QCheckBox>(t.Control)->click();
  W<TInchEdit>("InchEdit1")->setText("55");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  for (const TTick& t : ticks) EXPECT_EQ(GlobalSettings().*t.Setting, before.*t.Setting) << t.Control;
  EXPECT_EQ(GlobalSettings().PerpStep, 20);

  // Shown again, everything is read anew; Close stores the changes.
  Show();
  // The field shows the stored 20 again and not the 55 typed in the showing that Escape ended.
  EXPECT_EQ(W<TInchEdit>("InchEdit1")->Value(), 20);
  for (const TTick& t : ticks) W<QCheckBox>(t.Control)->click();
  W<TInchEdit>("InchEdit1")->setText("55");
  W<TInchEdit>("InchEdit2")->setText("400");
  W<TInchEdit>("InchEdit3")->setText("150");
  // The entries are percentages while the settings hold factors: "125%" is stored as 1.25 and
  // "50%" as 0.5.
  Choose("cbFontSizeGraph", W<QComboBox>("cbFontSizeGraph")->findText("125%"));
  Choose("cbFontSizeBike", W<QComboBox>("cbFontSizeBike")->findText("50%"));
  Choose("cbMassUnit", 1);
  Choose("cbForceUnit", 1);
  Choose("cbPressUnit", 1);
  Choose("cbShockUnit", 1);
  W<QLineEdit>("eDegChar")->clear();
  auto* digits = W<TEditWithButtons>("EditWithButtons1");
  digits->SetValue(0);
  // The first click goes from 0 to 1 and the second must have no effect.
  digits->Button(ewbUpDownUP)->click();
  digits->Button(ewbUpDownUP)->click();  // at most 1
  EXPECT_EQ(digits->Value(), 1);
  auto* curves = W<TEditWithButtons>("EditWithButtons2");
  // From the fixture's limit of 4 two clicks reach 2, and the other three must not go below it.
  for (int i = 0; i < 5; ++i) curves->Button(ewbUpDownDOWN)->click();  // at least 2
  EXPECT_EQ(curves->Value(), 2);
  EXPECT_EQ(Close(), QDialog::Accepted);
  for (const TTick& t : ticks) EXPECT_NE(GlobalSettings().*t.Setting, before.*t.Setting) << t.Control;
  EXPECT_EQ(GlobalSettings().PerpStep, 55);
  EXPECT_EQ(GlobalSettings().PerpLen, 400);
  EXPECT_EQ(GlobalSettings().CrossSize, 150);
  EXPECT_FLOAT_EQ(GlobalSettings().FontScaleGraph, 1.25f);
  EXPECT_FLOAT_EQ(GlobalSettings().FontScaleBike, 0.5f);
  EXPECT_EQ(GetWeightUnit(), 1);
  EXPECT_EQ(GetForceUnit(), 1);
  EXPECT_EQ(GetPressureUnit(), 1);
  EXPECT_EQ(GetSpringRateUnit(), 1);
  EXPECT_EQ(DegreeSign(), " ") << "an empty degree sign is stored as a blank";
  EXPECT_EQ(LengthDecimals(), 1);
  // The curve limit is no global setting; the dialog writes it through the pointer it was given.
  EXPECT_EQ(maxCurves, 2);
  EXPECT_EQ(GlobalSettings().RenderModeSetting, rmGR32);  // unchanged: no restart question
}

// Close stores what the dialog shows, hidden controls included: the hidden sag-origin tick is
// unticked, so the setting becomes False. The hidden cross-hair tick and the multisampling list
// while it is disabled are the two controls Close leaves alone.
TEST_F(SettingsFormTest, CloseStoresHiddenTicksButNotTheCrossHairOrADisabledList) {
  GlobalSettings().GraphsXOrigoAtSag = true;
  GlobalSettings().GraphCrosshairEnabled = true;
  GlobalSettings().RenderQuality = 2;
  Show();
  auto* origo = W<QCheckBox>("cbGraphOrigoSag");
  EXPECT_TRUE(origo->isHidden());
  EXPECT_FALSE(origo->isChecked());
  auto* quality = W<QComboBox>("cbGLQuality");
  ASSERT_FALSE(quality->isEnabled());
  // The list now shows another entry than the stored 2, so a Close that stored the disabled list
  // would be noticed below.
  quality->setCurrentIndex(0);
  EXPECT_EQ(Close(), QDialog::Accepted);
  EXPECT_FALSE(GlobalSettings().GraphsXOrigoAtSag);
  EXPECT_TRUE(GlobalSettings().GraphCrosshairEnabled);
  EXPECT_EQ(GlobalSettings().RenderQuality, 2);
}

// Only an update check switched on in this showing asks for a version check after Close.
TEST_F(SettingsFormTest, AnUpdateCheckSwitchedOnAsksForAVersionCheck) {
  struct TCase {
    bool before;
    bool click;
    bool close;
    bool check;
  };
  // Only off, clicked and closed gives true. The last case clicks too, but that switches the check
  // off. One form runs through all five cases, so the true of the first must be forgotten by the
  // second, which ends with Escape.
  for (const TCase& c :
       {TCase{false, true, true, true}, TCase{false, true, false, false}, TCase{true, false, true, false},
        TCase{false, false, true, false}, TCase{true, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.before << c.click << c.close);
    GlobalSettings().CheckForNewVersion = c.before;
    Show();
    if (c.click) W<QCheckBox>("cbCheckUpdate")->click();
    if (c.close)
      EXPECT_EQ(Close(), QDialog::Accepted);
    else
      QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.CheckUpdateSwitchedOn(), c.check);
  }
}

// The length unit acts at once and stores the other controls first; Escape puts all of it back, and
// the proxy ticked meanwhile too.
TEST_F(SettingsFormTest, TheLengthUnitActsAtOnceAndTheEditsFollowIt) {
  GlobalSettings().PerpLen = 500;
  SetWeightUnit(0);
  Show();
  W<TInchEdit>("InchEdit2")->setText("254");
  // The entry is set without the activated signal, so the weight unit can only be stored by the
  // unit change that follows.
  W<QComboBox>("cbMassUnit")->setCurrentIndex(1);
  // The order inside this step matters: the 254 is read as millimetres and stored before the unit
  // changes. The field then shows 254 / 25.4 = 10 inches, while Value() goes on giving
  // millimetres.
  Choose("cbUnit", mtInch);
  EXPECT_EQ(GetMetricType(), mtInch);
  EXPECT_DOUBLE_EQ(GlobalSettings().PerpLen, 254) << "the other controls were stored first";
  EXPECT_EQ(GetWeightUnit(), 1);
  EXPECT_TRUE(W<TInchEdit>("InchEdit2")->text().startsWith("10"))
      << W<TInchEdit>("InchEdit2")->text().toStdString();
  EXPECT_NEAR(W<TInchEdit>("InchEdit2")->Value(), 254, 1e-9);
  // The tick reaches the HTTP client before the dialog is closed, so Escape has to undo it there
  // and in the stored text as well.
  W<QCheckBox>("cbProxy")->click();
  ASSERT_TRUE(THTTPGet::ProxySettings().Enabled);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(GetMetricType(), mtMM) << "put back when cancelled";
  EXPECT_DOUBLE_EQ(GlobalSettings().PerpLen, 500);
  EXPECT_EQ(GetWeightUnit(), 0);
  EXPECT_FALSE(THTTPGet::ProxySettings().Enabled);
  EXPECT_FALSE(GlobalSettings().HTTPProxySettings.startsWith("P:1"));
}

// Tab walks the dialog as it reads: the left column top to bottom, each row from left to right,
// then the right column and Close; a list that is disabled or hidden is no stop.
TEST_F(SettingsFormTest, TabWalksTheDialogAsItsLayoutReads) {
  const QStringList expected = {"cbLang",           "cbSkins",
                                "cbRenderMode",     "sbFont",
                                "cbFontSizeGraph",  "cbFontSizeBike",
                                "cbScreenDPI",      "InchEdit1",
                                "InchEdit2",        "InchEdit3",
                                "cbUnit",           "cbMassUnit",
                                "cbForceUnit",      "cbPressUnit",
                                "cbShockUnit",      "eDegChar",
                                "Button1",          "EditWithButtons1",
                                "EditWithButtons2", "cbReloadFiles",
                                "cbTravelOneBtn",   "cbCheckUpdate",
                                "cbShowGradients",  "cbScrollbarsExact",
                                "cbMultiline",      "cbProxy",
                                "sbClearMsgDlgAns", "sbSelectBackupDir",
                                "sbShowBackupDir",  "bOK"};
  Show();
  // The walk starts wherever the dialog put the focus, so the comparison also checks that this is
  // the first expected control.
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  QStringList chain;
  QWidget* now = first;
  // The walk ends when the focus is back at its start. Should it never return there, it ends once
  // the chain has one name more than expected, and the comparison then fails.
  do {
    // The number edits with buttons count by the control they belong to.
    auto* owner = qobject_cast<TEditWithButtons*>(now->parentWidget());
    chain << (owner ? owner : now)->objectName();
    QTest::keyClick(now, Qt::Key_Tab);
    now = QApplication::focusWidget();
  } while (now && now != first && chain.size() <= expected.size());
  EXPECT_EQ(chain, expected);
}

// Every stop draws that it has the focus, Language too as the dialog opens: each looks otherwise once
// Tab has left it. A showing after one left on another control starts on Language again.
TEST_F(SettingsFormTest, EveryTabStopShowsTheFocusFromTheStart) {
  Show();
  // The first showing is left with the focus on the unit list. The form keeps its widgets between
  // showings, so the second would start there if the dialog did not set the focus itself.
  W("cbUnit")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(W("cbUnit"), Qt::Key_Escape);
  ASSERT_FALSE(form.isVisible());
  Show();
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), "cbLang");
  QStringList unmarked;
  QWidget* now = first;
  do {
    // Each control is drawn once with the focus and once after Tab has taken it away. Two equal
    // pictures mean that a user could not see where the focus was.
    const QImage focused = now->grab().toImage();
    QTest::keyClick(now, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    // The default button is a kind that shows the focus: the style frames it alike with and without.
    const auto* button = qobject_cast<QPushButton*>(now);
    if (!(button && button->isDefault()) && now->grab().toImage() == focused) unmarked << now->objectName();
    now = next;
  } while (now && now != first && unmarked.size() < 50);
  EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(", ").toStdString();
}

// No list cuts an entry short ("Hardware accelerated (OpenGL" was cut).
TEST_F(SettingsFormTest, EveryListShowsEachOfItsEntriesWhole) {
  Show();
  // Hidden lists are passed over, since only those on show have a width worth measuring.
  for (QComboBox* box : form.findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(&form)) continue;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    // The style is asked for the part of the box that holds the text. The full width of the box
    // would also count the frame and the arrow, and a cut entry would pass.
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
      EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)))
          << box->objectName().toStdString() << ": " << box->itemText(i).toStdString();
  }
}

TEST_F(SettingsFormTest, ARendererChangeAsksForARestart) {
  struct TCase {
    const char* Button;
    int Result;
  };
  for (const TCase& c :
       {TCase{"Later", QDialog::Accepted}, TCase{"Restart", TSettingsForm::kRestartResult}}) {
    // The first pass leaves rmOGL as the chosen mode. Without this reset the second would change
    // nothing and no question would come.
    GlobalSettings().RenderModeSetting = rmGR32;
    Show();
    Choose("cbRenderMode", 1);
    EXPECT_TRUE(W<QComboBox>("cbGLQuality")->isEnabled());
    QString question;
    // The driver has to be ready before Close, because the question is modal and the click on
    // Close does not return until it is answered.
    TModalDriver driver({[&](QWidget* modal) {
      question = testsupport::DescribeWindow(modal).c_str();
      // The ampersand that marks a button's shortcut key is removed before the texts are compared.
      // If no button fits, the failure names the one that was wanted.
      for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == QLatin1String(c.Button)) return b->click();
      ADD_FAILURE() << "no button " << c.Button;
    }});
    EXPECT_EQ(Close(), c.Result) << c.Button;
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(question.contains("Restarting software is needed")) << question.toStdString();
    EXPECT_EQ(GlobalSettings().RenderModeSetting, rmOGL);
    EXPECT_EQ(GlobalSettings().RenderMode, rmGR32) << "the new mode is used from the next start";
  }
}

TEST_F(SettingsFormTest, TheLanguageActsAtOnceAndMayBringItsFont) {
  // A second language beside the program, as a translation would ship.
  QString path;
  // Fills path with the place where the second language's file is written below.
  ResolveDataFile("lng/lang.tst", true, false, path, false);
  // The first pass has a translation that names a font, the second has one that does not, in which
  // case the font "Before" must stay. The list's type is spelled out because none can be deduced
  // from a text and nullptr together.
  for (const char* font : std::initializer_list<const char*>{"Test Sans", nullptr}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF; Quivert test translation file\n[Language]\n__Language=Testish\n");
    if (font) f.write(QByteArray("__Font=") + font + "\n");
    f.write("[Common]\nSettings=Einstellungen\n");
    f.close();
    GlobalSettings().DrawingFont.setFamily("Before");
    // Both passes begin in English, in the setting and in the loaded tables alike, so that
    // choosing entry 1 is a real change.
    GlobalSettings().LangExt = "eng";
    InitLanguage("eng");
    Show();
    Choose("cbLang", 1);
    // The form was given the code "TST"; the setting holds it in lower case.
    EXPECT_EQ(GlobalSettings().LangExt, "tst");
    EXPECT_EQ(form.windowTitle(), "Einstellungen");
    EXPECT_EQ(W<QComboBox>("cbLang")->currentIndex(), 1);
    EXPECT_EQ(GlobalSettings().DrawingFont.family(), font ? font : "Before");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(GlobalSettings().LangExt, "eng") << "put back when cancelled";
    EXPECT_TRUE(GetLanguageHandler()->SameLangID("eng"));
    EXPECT_EQ(GlobalSettings().DrawingFont.family(), "Before");
  }
  QFile::remove(path);
}

TEST_F(SettingsFormTest, TheProxyPasswordGoesToTheKeyringOnly) {
  const QString password = QStringLiteral("pw-Zq8!x");
  Show();
  auto* pswd = W<QLineEdit>("eProxyPswd");
  EXPECT_FALSE(pswd->isEnabled());
  EXPECT_EQ(pswd->echoMode(), QLineEdit::Password);
  W<QCheckBox>("cbProxy")->click();
  EXPECT_TRUE(THTTPGet::ProxySettings().Enabled) << "the tick acts at once";
  EXPECT_TRUE(pswd->isEnabled());
  // Ticking the proxy moves the focus to the server field. The test waits for that before it
  // types.
  EXPECT_TRUE(QTest::qWaitFor([&] { return W<QLineEdit>("eProxyServer")->hasFocus(); }, 30000));
  Type("eProxyServer", "proxy.lan");
  Type("eProxyPort", "3128");
  Type("eProxyUser", "rider");
  Type("eProxyPswd", password);
  EXPECT_EQ(Close(), QDialog::Accepted);
  const THTTPProxy p = THTTPGet::ProxySettings();
  EXPECT_EQ(p.Server, "proxy.lan");
  EXPECT_EQ(p.Port, 3128);
  EXPECT_EQ(p.User, "rider");
  EXPECT_EQ(p.Password, password) << "the client uses it";
  // The password is expected in two places: the client's settings in memory and the keyring's
  // entry "HTTPProxy". The checks that follow look for it where it must not be.
  EXPECT_EQ(keyring.State->Secrets.value("HTTPProxy"), password);
  EXPECT_TRUE(W<QLabel>("lbProxyNotRemembered")->isHidden());

  QTemporaryDir dir;
  TRegistryIniFile ini("Software\\Quivert2013", dir.filePath("settings.ini"));
  WriteProgramSettings(ini, TMainSettings());
  // The file is read directly below, so the store has to be written to disk first.
  ini.Sync();
  QFile file(dir.filePath("settings.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  EXPECT_TRUE(content.contains("HTTPProxy")) << content.constData();
  // The password is searched for as plain text and in its hex form, in both letter cases, since a
  // coded copy in the file would give it away just as well.
  for (const QString& written : {password, StrToHexW(password), StrToHexW(password).toLower()})
    EXPECT_FALSE(content.contains(written.toUtf8())) << "settings file holds the password";
  EXPECT_FALSE(log.Text().contains(password)) << log.Text().toStdString();
  EXPECT_FALSE(GlobalSettings().HTTPProxySettings.contains(StrToHexW(password)));

  // Shown again, the field holds the keyring's password, hidden.
  THTTPGet::SetProxySettings({true, "proxy.lan", 3128, "rider", QString()});
  // The client was just given an empty password, so the text in the field can only come from the
  // keyring.
  Show();
  EXPECT_EQ(pswd->text(), password);
  QTest::keyClick(&form, Qt::Key_Escape);
}

TEST_F(SettingsFormTest, WithoutAKeyringThePasswordLastsForTheRunAndTheDialogSaysSo) {
  // Set before the dialog is shown, yet the notice must wait until the proxy is ticked.
  keyring.State->Available = false;
  Show();
  EXPECT_TRUE(W<QLabel>("lbProxyNotRemembered")->isHidden()) << "the keyring is asked only for a proxy";
  W<QCheckBox>("cbProxy")->click();
  EXPECT_FALSE(W<QLabel>("lbProxyNotRemembered")->isHidden());
  EXPECT_FALSE(W<QLabel>("lbProxyNotRemembered")->text().isEmpty());
  Type("eProxyPswd", "only-for-now");
  EXPECT_EQ(Close(), QDialog::Accepted);
  EXPECT_TRUE(keyring.State->Secrets.isEmpty());
  // The store still hands the password out although the fake keyring holds nothing: it is kept in
  // memory for this run.
  EXPECT_EQ(GetSecretStore().Get("HTTPProxy"), "only-for-now");
  EXPECT_FALSE(GlobalSettings().HTTPProxySettings.contains(StrToHexW(u"only-for-now")));
  EXPECT_FALSE(log.Text().contains("only-for-now"));
}

TEST_F(SettingsFormTest, FontFolderShortcutsAndRememberedAnswers) {
  // Stands in for the font dialog. It returns a size of 30 on purpose: the face and the bold style
  // are to be taken over, the size is not.
  form.ChooseFont = [](QFont& f) {
    f = QFont("Chosen Face", 30);
    f.setBold(true);
    return true;
  };
  QString startedAt;
  form.ChooseFolder = [&](const QString& start) {
    startedAt = start;
    return QStringLiteral("/tmp/backups");
  };
  int shortcutCalls = 0;
  GlobalSettings().BackupDir = "/tmp/old/";
  const QString font0 = GlobalSettings().DrawingFont.family();
  Show();
  EXPECT_TRUE(W<QPushButton>("sbShowShortcuts")->isHidden()) << "hidden while the list cannot be shown";
  // Giving the dialog a way to show the list is what makes the button appear, here while the form
  // is already on show.
  form.SetShowShortcuts([&] { ++shortcutCalls; });
  EXPECT_FALSE(W<QPushButton>("sbShowShortcuts")->isHidden());
  W<QPushButton>("sbShowShortcuts")->click();
  EXPECT_EQ(shortcutCalls, 1);

  W<QPushButton>("sbFont")->click();
  EXPECT_EQ(GlobalSettings().DrawingFont.family(), "Chosen Face");
  EXPECT_TRUE(GlobalSettings().DrawingFont.bold());
  EXPECT_NE(GlobalSettings().DrawingFont.pointSize(), 30) << "no size choice";
  EXPECT_EQ(W<QPushButton>("sbFont")->text(), "Chosen Face");

  W<QPushButton>("sbSelectBackupDir")->click();
  EXPECT_EQ(startedAt, "/tmp/old/");
  // The chosen folder came without a slash at its end; the setting is stored with one.
  EXPECT_EQ(GlobalSettings().BackupDir, "/tmp/backups/");

  W<QPushButton>("Button1")->click();
  EXPECT_EQ(W<QLineEdit>("eDegChar")->text(), QString(QChar(0x00B0)));

  const QString key = kMsgBoxesKey + "\\TestQuestion";
  // Plants a remembered answer and reads it back first, so that its absence after the click proves
  // the clearing.
  WriteMsgDlgAutoResult(key, 6);
  ASSERT_EQ(ReadMsgDlgAutoResult(key), 6);
  // The box is looked for among the open windows by its title, because it does not block: the test
  // goes on while it is up and then waits for it to close.
  const auto messageUp = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Information") return true;
    return false;
  };
  W<QPushButton>("sbClearMsgDlgAns")->click();
  EXPECT_NE(ReadMsgDlgAutoResult(key), 6);
  EXPECT_TRUE(messageUp()) << "the \"OK\" box";
  WAIT_TRUE(!messageUp(), 5000);  // it closes by itself
  QTest::keyClick(&form, Qt::Key_Escape);
  // Makes sure that the font before the choice was another one, without which the next check would
  // prove nothing.
  EXPECT_NE(font0, "Chosen Face");
  EXPECT_EQ(GlobalSettings().DrawingFont.family(), font0) << "put back when cancelled";
  EXPECT_EQ(GlobalSettings().BackupDir, "/tmp/old/");
  EXPECT_NE(ReadMsgDlgAutoResult(key), 6) << "the answers were cleared by a command of their own";

  // Closed with Close, the font and the folder stay.
  Show();
  W<QPushButton>("sbFont")->click();
  W<QPushButton>("sbSelectBackupDir")->click();
  EXPECT_EQ(Close(), QDialog::Accepted);
  EXPECT_EQ(GlobalSettings().DrawingFont.family(), "Chosen Face");
  EXPECT_EQ(GlobalSettings().BackupDir, "/tmp/backups/");
}

}  // namespace
