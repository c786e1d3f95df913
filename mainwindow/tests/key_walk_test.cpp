// Every window and dialog a user meets speaks English: no translation key reaches the screen, in
// whatever way the text was put together (a lookup without text, a table of keys, a helper).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/data_export_form.h"
#include "dialogs/movie_config_dialog.h"
#include "dialogs/movie_maker.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/picture_form.h"
#include "drawing/bitmap_lib.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/qv_const.h"
#include "mainwindow/about_box.h"
#include "mainwindow/balloon_form.h"
#include "mainwindow/open_form.h"
#include "mainwindow/tests/program_forms_fixture.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

// Words joined without a blank, each with a capital ("NewBikeCaption", "SagPctFront"), or a word
// with "_" inside: how keys look, and how no English text does.
bool LooksLikeKey(const QString& Text) {
  static const QRegularExpression joined(QStringLiteral("^[A-Z][a-z]+(?:[A-Z][a-z0-9]*)+$"));
  static const QRegularExpression underscored(QStringLiteral("^[A-Za-z]+_[A-Za-z0-9_]+$"));
  const QString t = Text.trimmed().remove(QLatin1Char('&'));
  return joined.match(t).hasMatch() || underscored.match(t).hasMatch();
}

// Names of bikes and of the program that are written joined on purpose.
bool IsAName(const QString& Text) {
  static const QStringList names = {QStringLiteral("MegaBike"), QStringLiteral("SuperCool"),
                                    QStringLiteral("MacPherson")};
  for (const QString& n : names)
    if (Text.contains(n)) return true;
  return false;
}

// The first column of an item view: list rows, grid captions.
void AddRows(const QAbstractItemView* View, QStringList& Out) {
  const QAbstractItemModel* m = View->model();
  if (!m) return;
  for (int r = 0; r < m->rowCount(); ++r) Out << m->data(m->index(r, 0)).toString();
}

// What a user reads on Window: its title and the texts and tool tips of what shows on it, or would
// show once the window is shown.
QStringList ScreenTexts(QWidget* Window) {
  QStringList out{Window->windowTitle()};
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(Window)) continue;
    out << w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i) << t->tabToolTip(i);
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) AddRows(v, out);
  }
  for (const QAction* a : Window->findChildren<QAction*>()) out << a->text() << a->toolTip();
  return out;
}

class KeyWalkTest : public ProgramFormsTest {
 protected:
  void SetUp() override {
    ProgramFormsTest::SetUp();
    TLanguageHandler::ClearMissingKeys();
  }
  void TearDown() override {
    ProgramFormsTest::TearDown();
    const QStringList missing = TLanguageHandler::MissingKeys();
    EXPECT_TRUE(missing.isEmpty()) << "Keys without an English text in data/lng/lang.eng: "
                                   << missing.join(", ").toStdString();
    EXPECT_TRUE(fKeys.isEmpty()) << "Keys on the screen:\n" << fKeys.join('\n').toStdString();
    TLanguageHandler::ClearMissingKeys();
  }

  // Notes every text of Window that is a key, with where it showed.
  void Check(QWidget* Window, const QString& Where) {
    for (const QString& t : ScreenTexts(Window))
      if (LooksLikeKey(t) && !IsAName(t)) fKeys << Where + QStringLiteral(": ") + t;
  }
  // Runs Open, which brings up one modal window, and checks that window before closing it.
  void CheckModal(const QString& Where, const std::function<void()>& Open) {
    LookAtModal(Where, Open, [&](QWidget* modal) { Check(modal, Where); });
  }

  QStringList fKeys;
};

TEST_F(KeyWalkTest, EveryPageOfTheNewBikeWizardAndThePictureFormIsInWords) {
  TNewSettingsForm wizard;
  wizard.SetPage(TNewSettingsForm::pgMethod);
  wizard.FormShow();
  wizard.show();
  // The template route fills the lists the way a user walks it.
  wizard.rbTemplate->setChecked(true);
  for (int page = 0; page < TNewSettingsForm::kPageCount; ++page) {
    wizard.SetPage(page);
    Check(&wizard, QStringLiteral("wizard page %1").arg(page));
  }
  wizard.hide();
  TPictureForm picture(wizard);
  Check(&picture, QStringLiteral("picture form"));
}

TEST_F(KeyWalkTest, TheBikeWindowWithEachToolAndItsDialogsIsInWords) {
  TAppDialogs dialogs;
  SetProjectDialogs(&dialogs);
  TProjectWindow* w = nullptr;
  {
    // A question while the window opens fails the test instead of hanging it.
    testsupport::TModalDriver none({});
    w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(3));
  }
  ASSERT_NE(w, nullptr);
  for (TToolbarButton1 tool : {bPan, bTravel, bMove, bRuler, bElements, bPolygons, bImages}) {
    w->SetModeButton(tool);
    projectwindowtests::Settle(w);
    Check(w, QStringLiteral("bike window, tool %1").arg(int(tool)));
  }
  CheckModal(QStringLiteral("sag calculator"), [w] { w->Command(pcSag)->trigger(); });
  CheckModal(QStringLiteral("parameters"), [w] { w->Command(pcGeometry)->trigger(); });
  TRealCollection curve = w->Bike()->ShockCurve;
  CheckModal(QStringLiteral("shock curve editor"), [&] { dialogs.EditShockCurve(w, curve); });
  {
    TDataExportForm exportForm;
    const testsupport::TShownByTest own(&exportForm);
    exportForm.SaveFormat = sfImage;
    exportForm.show();
    Check(&exportForm, QStringLiteral("export"));
  }
  SetProjectDialogs(nullptr);
}

TEST_F(KeyWalkTest, TheProgramsOwnWindowsAreInWords) {
  TMovieMaker maker{nullptr, QString(), QStringLiteral("Software\\QuivertTest\\KeyWalk"), QString()};
  maker.SetSaveSettingsToRegistry(false);
  TMovieConfigDialog1 movie;
  movie.SetMovieMaker(&maker);
  movie.show();
  Check(&movie, QStringLiteral("movie settings"));
  movie.hide();
  TAboutBox about;
  const testsupport::TShownByTest own(&about);
  about.show();
  Check(&about, QStringLiteral("About"));
  about.hide();
  {
    const TSampleOpenFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TOpenForm1* open = GetOpenForm();
    open->show();
    Check(open, QStringLiteral("open dialog"));
    open->reject();
  }
  TBallonForm1* balloon = GetBalloonForm();
  Check(balloon, QStringLiteral("tour balloon"));
  DestroyBalloonForm();
}

}  // namespace
