// Leaving a dialog by Cancel, Escape or its window's close changes nothing: not the open bike
// windows (travel, view, graph tab, grid values and selection), not the units or the language, and
// not the settings file, whatever the user changed in the dialog before.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "appframe/adv_grid_model.h"
#include "appframe/at_scrollbar.h"
#include "appframe/idle_manager.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "dialogs/movie_maker.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/real_collection.h"
#include "foundation/settings_store.h"
#include "geometry/display_units.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/main_form.h"
#include "mainwindow/settings_form.h"
#include "mainwindow/tests/start_settings.h"
#include "platform/registry.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/export_dialogs.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/modal_driver.h"
#include "testsupport/test_language.h"

namespace {

// How a dialog is left without its changes.
enum TLeave { lvCancel, lvEscape, lvClose };

const char* LeaveName(TLeave Leave) {
  return Leave == lvCancel ? "Cancel" : Leave == lvEscape ? "Escape" : "close";
}

// Waits for done while the event loop runs; a modal window nobody answers fails the test at once
// through the test's driver.
bool WaitUntil(const std::function<bool()>& done, int ms = 60000) {
  return QTest::qWaitFor(done, ms);
}

// Changes every control of Dialog a user can change, one after the other: the next entry of each
// list, the other state of each tick and choice, a digit more in each edit, a step of each number
// and slider. Buttons that act by themselves are left alone.
void ChangeEachControl(QWidget* Dialog) {
  const auto usable = [Dialog](QWidget* w) { return w && w->isVisibleTo(Dialog) && w->isEnabled(); };
  QList<QPointer<QWidget>> controls;
  for (QWidget* w : Dialog->findChildren<QWidget*>()) controls << w;
  for (const QPointer<QWidget>& w : controls) {
    if (!usable(w)) continue;
    if (auto* list = qobject_cast<QComboBox*>(w.data())) {
      if (list->count() < 2) continue;
      const int next = (list->currentIndex() + 1) % list->count();
      list->setCurrentIndex(next);
      emit list->activated(next);
    } else if (auto* tick = qobject_cast<QCheckBox*>(w.data())) {
      tick->click();
    } else if (auto* choice = qobject_cast<QRadioButton*>(w.data())) {
      if (!choice->isChecked()) choice->click();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w.data())) {
      // The edit of a list or a number box is changed with its owner.
      if (edit->isReadOnly() || qobject_cast<QComboBox*>(edit->parentWidget()) ||
          qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
        continue;
      edit->setText(edit->text() + QStringLiteral("7"));
      emit edit->editingFinished();
    } else if (auto* number = qobject_cast<QAbstractSpinBox*>(w.data())) {
      number->stepUp();
      emit number->editingFinished();
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w.data())) {
      if (slider->maximum() > slider->minimum()) slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w.data()); view && view->model()) {
      // The first cell that takes a typed value and the first tick of a list or table.
      QAbstractItemModel& m = *view->model();
      bool typed = false, ticked = false;
      for (int r = 0; r < m.rowCount() && !(typed && ticked); ++r)
        for (int c = 0; c < m.columnCount() && !(typed && ticked); ++c) {
          const QModelIndex i = m.index(r, c);
          if (!typed && (m.flags(i) & Qt::ItemIsEditable)) {
            typed = m.setData(i, i.data(Qt::EditRole).toString() + QStringLiteral("7"));
          } else if (!ticked && (m.flags(i) & Qt::ItemIsUserCheckable)) {
            const bool on = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            ticked = m.setData(i, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
          }
        }
    }
  }
}

void Leave(QWidget* Dialog, TLeave How) {
  switch (How) {
    case lvCancel:
      for (QAbstractButton* b : Dialog->findChildren<QAbstractButton*>())
        if (b->objectName() == QStringLiteral("bCancel") || b->objectName() == QStringLiteral("btCancel")) {
          QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
          return;
        }
      ADD_FAILURE() << "no Cancel button in " << Dialog->objectName().toStdString();
      static_cast<QDialog*>(Dialog)->reject();
      return;
    case lvEscape: {
      // The key goes where a typed one goes: to the control that has the focus.
      QWidget* to = QApplication::focusWidget();
      if (!to || to->window() != Dialog) to = Dialog;
      QTest::keyClick(to, Qt::Key_Escape);
      return;
    }
    case lvClose:
      Dialog->close();
      return;
  }
}

// Everything of the program a dialog's Cancel must leave as it was, one line each.
QStringList ProgramState(TMainForm1& Form) {
  QStringList s;
  s << "length unit " + QString::number(GetMetricType()) << "weight unit " + QString::number(GetWeightUnit())
    << "force unit " + QString::number(GetForceUnit())
    << "pressure unit " + QString::number(GetPressureUnit())
    << "spring unit " + QString::number(GetSpringRateUnit()) << "language " + GetLanguageHandler()->LangID()
    << "degree sign " + DegreeSign() << "decimals " + QString::number(LengthDecimals())
    << "settings command " + Form.Command(mcSettings)->text();
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    const QString n = "bike " + QString::number(i) + ' ';
    const TViewport2D& vp = w->View().Viewport();
    s << n + "travel " + QString::number(w->View().RearPos()) + '/' + QString::number(w->View().FrontPos())
      << n + "bars " + QString::number(w->RearBar()->Position()) + '/' +
             QString::number(w->FrontBar()->Position())
      << n + "zoom " + QString::number(vp.Zoom) + " at " + QString::number(vp.x0) + ',' +
             QString::number(vp.y0)
      << n + "graph tab " + QString::number(w->findChild<QTabBar*>("TabControlGraphs")->currentIndex())
      << n + "modified " + QString::number(w->Modified()) + " undo levels " +
             QString::number(w->UndoLevelCount())
      << n + "save command " + w->Command(pcSave)->text();
    const QAbstractItemModel& grid = w->EditGrid()->Model();
    for (int r = 0; r < grid.rowCount(); ++r) {
      // The file's name is shortened to the width its column has, which fonts and styles set.
      if (grid.index(r, 0).data(TAdvGridModel::FieldIdRole).toInt() == fldFile) continue;
      QStringList cells;
      for (int c = 0; c < grid.columnCount(); ++c) cells << grid.index(r, c).data().toString();
      s << n + "row " + QString::number(r) + ": " + cells.join('|');
    }
    const QModelIndex at = w->EditGrid()->Grid()->currentIndex();
    s << n + "grid cell " + QString::number(at.row()) + ',' + QString::number(at.column()) + " selected " +
             QString::number(at.isValid() && w->EditGrid()->Grid()->selectionModel()->isSelected(at));
  }
  return s;
}

// The settings file, less what follows the window system rather than the user: which bike window is
// active, and where the bike windows lie and how their panes split (without a window manager the
// placing may still be settling when a save comes). The program's state compares the rest.
QByteArray SettingsFile() {
  SettingsIni().Sync();
  QFile f(TRegistry::DefaultFileName());
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression placement(QStringLiteral("=\\[-?\\d+ -?\\d+ \\d+ \\d+\\]"));
  static const QRegularExpression splits(QStringLiteral("S:\\[[^\\]]*\\]"));
  QByteArray kept;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.contains("ActiveWnd=")) continue;
    QString l = QString::fromUtf8(line);
    l.replace(placement, QStringLiteral("=[placed]")).replace(splits, QStringLiteral("S:[split]"));
    kept += l.toUtf8() + '\n';
  }
  return kept;
}

class CancelChangesNothingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    const QDir& samples = projectwindowtests::SampleBikeDir();
    files = samples.entryList({"*.qvk"}, QDir::Files, QDir::Name);
    for (QString& f : files) f = samples.filePath(f);
    mainwindowtests::UseTestStartSettings();
  }
  void TearDown() override {
    {
      testsupport::TModalDriver none({}, 5000);
      mainwindowtests::EndMainForm(form);
    }
  }

  // Two bikes: the first at full travel, zoomed in, on another graph tab, with a grid cell chosen;
  // the second at its sag.
  void OpenTwoBikes() {
    form = std::make_unique<TMainForm1>(QStringList{});
    form->resize(1200, 800);
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
    form->HandleDropFile(files[0]);
    form->HandleDropFile(files[1]);
    ASSERT_TRUE(WaitUntil([&] {
      return ProjectWindowCount() == 2 && GetProjectWindow(0)->DrawCounter() > 0 &&
             GetProjectWindow(1)->DrawCounter() > 0 && GetProjectWindow(0)->Settled() &&
             GetProjectWindow(1)->Settled();
    }));
    TProjectWindow* first = GetProjectWindow(0);
    first->bZeroPosClick(1);
    first->bZoomInClick();
    auto* tabs = first->findChild<QTabBar*>("TabControlGraphs");
    ASSERT_GT(tabs->count(), 2);
    tabs->setCurrentIndex(2);
    TEditGrid& grid = *first->EditGrid();
    const int row = grid.Model().RowOfID(fldWheelbase);
    ASSERT_GE(row, 0);
    grid.Grid()->setCurrentIndex(grid.Model().index(row, 1));
    // Each window shown once, so that what a first showing sets up is not taken for a change.
    TProjectWindow* second = GetProjectWindow(1);
    form->SetActivePrjChild(second);
    ASSERT_TRUE(WaitUntil([&] { return second->isVisible() && second->Settled(); }));
    second->bZeroPosClick(0);
    form->SetActivePrjChild(first);
    ASSERT_TRUE(WaitUntil([&] { return first->Settled() && GetProjectWindow(1)->Settled(); }));
    ASSERT_GT(first->View().RearPos(), 0);
    ASSERT_GT(GetProjectWindow(1)->View().RearPos(), 0);
  }

  // Opens a dialog by Open, changes each of its controls and leaves it by How; then the program is
  // as it was, and so is the settings file.
  // Buttons: of the dialog's own buttons, those that change something in it.
  void ExpectNothingChanged(const char* Name, const std::function<void()>& Open, const QStringList& Buttons,
                            TLeave How) {
    SCOPED_TRACE(std::string(Name) + " left by " + LeaveName(How));
    // The save names the active bike, which the activation of windows offscreen may not have set.
    form->SetActivePrjChild(GetProjectWindow(0));
    form->SaveSettings(true);
    const QByteArray file = SettingsFile();
    const QStringList before = ProgramState(*form);
    {
      testsupport::TModalDriver driver({[How, Buttons](QWidget* modal) {
        ChangeEachControl(modal);
        for (const QString& name : Buttons) {
          auto* b = modal->findChild<QAbstractButton*>(name);
          ASSERT_NE(b, nullptr) << name.toStdString();
          b->click();
        }
        Leave(modal, How);
      }});
      Open();
      ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return GetProjectWindow(0)->Settled() && GetProjectWindow(1)->Settled(); }));
    EXPECT_EQ(SettingsFile().toStdString(), file.toStdString()) << "the dialog wrote the settings file";
    EXPECT_EQ(ProgramState(*form).join('\n').toStdString(), before.join('\n').toStdString());
    form->SetActivePrjChild(GetProjectWindow(0));
    form->SaveSettings(true);
    EXPECT_EQ(SettingsFile().toStdString(), file.toStdString())
        << "the settings kept for the next save changed";
  }

  QStringList files;
  std::unique_ptr<TMainForm1> form;
};

// Every dialog of the program that has a Cancel, and how the user opens it.
struct TCancelCase {
  const char* Name;
  std::function<void(TMainForm1& Form, TProjectWindow& W)> Open;
  bool HasCancelButton;
  QStringList Buttons = {};
};

// Movie: the movie maker whose settings dialog the movie export shows.
std::vector<TCancelCase> CancelCases(TMovieMaker& Movie) {
  return {
      {"Settings",
       [](TMainForm1& f, TProjectWindow&) { f.Command(mcSettings)->trigger(); },
       false,
       {"sbFont", "sbSelectBackupDir", "Button1"}},
      {"Geometry", [](TMainForm1&, TProjectWindow& w) { w.Command(pcGeometry)->trigger(); }, true},
      {"Sag calculator", [](TMainForm1&, TProjectWindow& w) { w.Command(pcSag)->trigger(); }, true},
      // The command offers the editor for a custom shock only; the editor is the same for any curve.
      {"Shock curve",
       [](TMainForm1&, TProjectWindow& w) {
         TRealCollection curve(w.Bike()->ShockCurve);
         GetProjectDialogs()->EditShockCurve(&w, curve);
       },
       true},
      {"Scale", [](TMainForm1&, TProjectWindow& w) { w.Command(pcScale)->trigger(); }, true},
      {"Link length", [](TMainForm1&, TProjectWindow& w) { w.bSetLinkLengthClick(); }, true},
      {"Export pictures", [](TMainForm1&, TProjectWindow& w) { bExportClick(w, sfImage); }, true},
      {"Export movie", [](TMainForm1&, TProjectWindow& w) { bExportClick(w, sfMovie); }, true},
      {"Export data", [](TMainForm1&, TProjectWindow& w) { bExportClick(w, sfText); }, true},
      {"Export DXF", [](TMainForm1&, TProjectWindow& w) { bExportClick(w, sfDXF); }, true},
      {"Export SVG", [](TMainForm1&, TProjectWindow& w) { bExportClick(w, sfSVG); }, true},
      {"Movie settings", [&Movie](TMainForm1&, TProjectWindow&) { Movie.Configure(); }, true},
  };
}

TEST_F(CancelChangesNothingTest, EveryDialogLeftWithoutItsChangesLeavesTheBikesAndTheSettings) {
  ASSERT_FALSE(WriteTestLanguage("tst",
                                 "[Language]\r\n__Language=Testish\r\n[Common]\r\nSave=Sichern\r\n"
                                 "Settings=Einstellungen\r\n")
                   .isEmpty());
  const auto cleanUp = qScopeGuard([] {
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  "/Quivert/lng/lang.tst");
  });
  ASSERT_NO_FATAL_FAILURE(OpenTwoBikes());
  form->LanguageCodes = {"ENG", "TST"};
  form->LanguageNames = {"English", "Testish"};
  // The settings' own choosers, which a test does not drive, choose something else.
  TSettingsForm* settings = form->SettingsForm();
  QTemporaryDir backup;
  settings->ChooseFont = [](QFont& f) {
    f.setFamily(f.family() + QStringLiteral("x"));
    f.setItalic(!f.italic());
    return true;
  };
  settings->ChooseFolder = [&backup](const QString&) { return backup.path(); };
  // Made before the walk: a movie maker keeps its settings from its making to its end.
  TMovieMaker movie(GetProjectWindow(0), backup.filePath("bike.avi"), kSettingsKey, QString());
  for (const TCancelCase& c : CancelCases(movie))
    for (TLeave how : {lvCancel, lvEscape, lvClose}) {
      if (how == lvCancel && !c.HasCancelButton) continue;
      TProjectWindow* w = GetProjectWindow(0);
      ExpectNothingChanged(
          c.Name, [&] { c.Open(*form, *w); }, c.Buttons, how);
    }
}

// A length unit picked in the settings shows the bikes in it and moves none of them: not while the
// dialog is open, not when it is put back, not when it is kept.
TEST_F(CancelChangesNothingTest, ALengthUnitPickedMovesNoBike) {
  ASSERT_NO_FATAL_FAILURE(OpenTwoBikes());
  const TMetricType unit = GetMetricType();
  const auto back = qScopeGuard([unit] {
    SetMetricType(unit);
    SettingsIni().WriteInteger("Settings", "Unit", int(unit));
  });
  const int other = unit == mtCM ? mtMM : mtCM;
  const auto travel = [] {
    QStringList t;
    for (int i = 0; i < ProjectWindowCount(); ++i) {
      const TProjectWindow* w = GetProjectWindow(i);
      t << QString::number(w->View().RearPos()) + '/' + QString::number(w->View().FrontPos()) + ' ' +
               QString::number(w->RearBar()->Position()) + '/' + QString::number(w->FrontBar()->Position());
    }
    return t.join(", ").toStdString();
  };
  const std::string before = travel();
  const QString wheelbase = GetProjectWindow(1)->EditGrid()->Model().CellText(fldWheelbase);
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept by Close" : "put back by Escape");
    std::string during;
    QString shown;
    {
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        auto* units = modal->findChild<QComboBox*>("cbUnit");
        units->setCurrentIndex(other);
        emit units->activated(other);
        during = travel();
        shown = GetProjectWindow(1)->EditGrid()->Model().CellText(fldWheelbase);
        if (keep)
          testsupport::ClickLater(modal, "bOK");
        else
          QTest::keyClick(modal, Qt::Key_Escape);
      }});
      form->Command(mcSettings)->trigger();
      ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    }
    EXPECT_NE(shown, wheelbase) << "the open settings show the bikes in the unit picked";
    EXPECT_EQ(during, before);
    ASSERT_TRUE(WaitUntil([&] { return GetProjectWindow(0)->Settled() && GetProjectWindow(1)->Settled(); }));
    EXPECT_EQ(travel(), before);
    EXPECT_EQ(GetMetricType(), keep ? other : unit);
    EXPECT_EQ(GetProjectWindow(1)->EditGrid()->Model().CellText(fldWheelbase), keep ? shown : wheelbase);
  }
}

}  // namespace
