// Leaving a dialog by Cancel, Escape or its window's close changes nothing: not the open bike
// windows (travel, view, graph tab, grid values and selection), not the units or the language, and
// not the settings file, whatever the user changed in the dialog before.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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

// The edit inside a list or a number box, which is changed and shown with its owner.
bool PartOfOwner(const QLineEdit* Edit) {
  return qobject_cast<QComboBox*>(Edit->parentWidget()) ||
         qobject_cast<QAbstractSpinBox*>(Edit->parentWidget());
}

// A scroll bar of a list or a text box, whose place follows the layout rather than a choice.
bool ScrollAreaPart(const QWidget* W) {
  for (const QWidget* p = W->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// Changes one control as a user would: the next entry of a list, the other state of a tick or
// choice, a digit more in an edit, a step of a number or slider, and of a list or table the first
// cell that takes a typed value and the first tick. Buttons that act by themselves are left alone.
// Back: the entry before and the step down instead.
void ChangeControl(QWidget* W, bool Back = false) {
  if (auto* list = qobject_cast<QComboBox*>(W)) {
    if (list->count() < 2) return;
    const int next = (list->currentIndex() + (Back ? list->count() - 1 : 1)) % list->count();
    list->setCurrentIndex(next);
    emit list->activated(next);
  } else if (auto* tick = qobject_cast<QCheckBox*>(W)) {
    tick->click();
  } else if (auto* choice = qobject_cast<QRadioButton*>(W)) {
    if (!choice->isChecked()) choice->click();
  } else if (auto* edit = qobject_cast<QLineEdit*>(W)) {
    if (edit->isReadOnly() || PartOfOwner(edit)) return;
    edit->setText(edit->text() + QStringLiteral("7"));
    emit edit->editingFinished();
  } else if (auto* number = qobject_cast<QAbstractSpinBox*>(W)) {
    number->stepBy(Back ? -1 : 1);
    emit number->editingFinished();
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(W)) {
    if (slider->maximum() > slider->minimum())
      slider->triggerAction(Back ? QAbstractSlider::SliderSingleStepSub
                                 : QAbstractSlider::SliderSingleStepAdd);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(W); view && view->model()) {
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

// Changes every control of Dialog a user can change, one after the other.
void ChangeEachControl(QWidget* Dialog) {
  QList<QPointer<QWidget>> controls;
  for (QWidget* w : Dialog->findChildren<QWidget*>()) controls << w;
  for (const QPointer<QWidget>& w : controls)
    if (w && w->isVisibleTo(Dialog) && w->isEnabled()) ChangeControl(w);
}

// What one control shows as its value; empty for a widget that holds none.
QString ValueOf(QWidget* W) {
  if (auto* list = qobject_cast<QComboBox*>(W))
    return QString::number(list->currentIndex()) + ' ' + list->currentText();
  if (auto* button = qobject_cast<QAbstractButton*>(W))
    return button->isCheckable() ? QString::number(button->isChecked()) : QString();
  if (auto* edit = qobject_cast<QLineEdit*>(W)) return PartOfOwner(edit) ? QString() : edit->text();
  if (auto* number = qobject_cast<QAbstractSpinBox*>(W)) return number->text();
  if (auto* slider = qobject_cast<QAbstractSlider*>(W))
    return ScrollAreaPart(slider) ? QString() : QString::number(slider->value());
  if (auto* view = qobject_cast<QAbstractItemView*>(W); view && view->model()) {
    const QAbstractItemModel& m = *view->model();
    QStringList cells;
    for (int r = 0; r < m.rowCount(); ++r)
      for (int c = 0; c < m.columnCount(); ++c) {
        const QModelIndex i = m.index(r, c);
        const QVariant tick = i.data(Qt::CheckStateRole);
        cells << i.data().toString() +
                     (tick.isValid() ? '[' + QString::number(tick.toInt()) + ']' : QString());
      }
    return cells.join('|');
  }
  return {};
}

// Every control Dialog shows with its value, one line each, named by its object name or else by
// its place among the dialog's widgets.
QStringList ShownValues(QWidget* Dialog) {
  QStringList shown;
  int place = 0;
  for (QWidget* w : Dialog->findChildren<QWidget*>()) {
    ++place;
    if (!w->isVisibleTo(Dialog)) continue;
    const QString value = ValueOf(w);
    if (value.isEmpty() && !qobject_cast<QLineEdit*>(w)) continue;
    const QString name = w->objectName().isEmpty() ? '#' + QString::number(place) : w->objectName();
    shown << name + ": " + value;
  }
  return shown;
}

// The controls whose value differs between two showings of a dialog, with what each showed before.
// Controls are matched by their place: some are named after a count of their kind.
std::string ChangedValues(const QStringList& Before, const QStringList& After) {
  if (Before.size() != After.size())
    return "other controls:\n" + Before.join('\n').toStdString() + "\nnow:\n" +
           After.join('\n').toStdString();
  std::string changed;
  for (qsizetype i = 0; i < Before.size(); ++i)
    if (Before[i].section(": ", 1) != After[i].section(": ", 1))
      changed += Before[i].toStdString() + "  now  " + After[i].toStdString() + '\n';
  return changed;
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
    files = projectwindowtests::SampleBikeFiles();
    mainwindowtests::UseTestStartSettings();
  }
  void TearDown() override {
    {
      testsupport::TModalDriver none({}, 5000);
      mainwindowtests::EndMainForm(form);
    }
  }

  // Two bikes: the first at full travel, zoomed in, on another graph tab, with a grid cell chosen;
  // the second at its sag. Each has a link whose length can be set, as the window list's order
  // (which bike is first) is the window system's.
  void OpenTwoBikes() {
    ASSERT_TRUE(mainwindowtests::StartWithTwoBikes(
        form, files[1], files[3], [](const std::function<bool()>& done) { return WaitUntil(done); }));
    ASSERT_TRUE(WaitUntil([&] { return GetProjectWindow(0)->Settled() && GetProjectWindow(1)->Settled(); }));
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

  // Opens a dialog by Open and returns what its controls show, leaving it by Escape; returns once
  // the bike windows have drawn what the dialog showed in them away again.
  QStringList ShownOnOpening(const std::function<void()>& Open) {
    QStringList shown;
    {
      testsupport::TModalDriver driver({[&shown](QWidget* modal) {
        shown = ShownValues(modal);
        Leave(modal, lvEscape);
      }});
      Open();
      EXPECT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return GetProjectWindow(0)->Settled() && GetProjectWindow(1)->Settled(); }));
    return shown;
  }

  // Opens a dialog by Open, changes each of its controls and leaves it by How; then the program is
  // as it was, and so are the settings file and what the dialog shows when opened again.
  // Buttons: of the dialog's own buttons, those that change something in it.
  void ExpectNothingChanged(const char* Name, const std::function<void()>& Open, const QStringList& Buttons,
                            TLeave How) {
    SCOPED_TRACE(std::string(Name) + " left by " + LeaveName(How));
    // The save names the active bike, which the activation of windows offscreen may not have set.
    form->SetActivePrjChild(GetProjectWindow(0));
    form->SaveSettings(true);
    const QByteArray file = SettingsFile();
    const QStringList before = ProgramState(*form);
    QStringList shown;
    {
      testsupport::TModalDriver driver({[How, Buttons, &shown](QWidget* modal) {
        shown = ShownValues(modal);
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
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(ChangedValues(shown, ShownOnOpening(Open)), "") << "opened again, the dialog shows changes";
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

// A dialog's own choices confirmed by its OK are what it shows when opened again, and so are the
// choices it had, confirmed again.
TEST_F(CancelChangesNothingTest, ADialogsOwnChoicesKeptByOKAreShownWhenOpenedAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenTwoBikes());
  // The data export writes its files.
  QTemporaryDir exports;
  const QString exportDir = GlobalSettings().ExportDir;
  GlobalSettings().ExportDir = exports.path() + '/';
  const auto back = qScopeGuard([exportDir] { GlobalSettings().ExportDir = exportDir; });
  struct TOKCase {
    const char* Name;
    std::function<void(TProjectWindow& W)> Open;
    QStringList Controls;
    const char* OK;
  };
  const TOKCase cases[] = {
      {"Sag calculator",
       [](TProjectWindow& w) { w.Command(pcSag)->trigger(); },
       {"cbAutoWD"},
       "bSaveResults"},
      {"Shock curve",
       [](TProjectWindow& w) {
         TRealCollection curve(w.Bike()->ShockCurve);
         GetProjectDialogs()->EditShockCurve(&w, curve);
       },
       {"cbRegressive"},
       "bOK"},
      {"Export data",
       [](TProjectWindow& w) { bExportClick(w, sfText); },
       {"udStep2", "clWhat", "cbDecimalSep", "cbCSVType"},
       "bSave"},
  };
  const auto valuesOf = [](const QStringList& Shown, const QStringList& Controls) {
    QStringList v;
    for (const QString& line : Shown)
      if (Controls.contains(line.section(": ", 0, 0))) v << line;
    return v;
  };
  for (const TOKCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProjectWindow& w = *GetProjectWindow(0);
    const auto open = [&] { c.Open(w); };
    const QStringList first = valuesOf(ShownOnOpening(open), c.Controls);
    ASSERT_EQ(first.size(), c.Controls.size()) << first.join('\n').toStdString();
    // There and back: the second round puts back the choices the run had.
    for (bool backAgain : {false, true}) {
      QStringList chosen;
      {
        testsupport::TModalDriver driver({[&](QWidget* modal) {
          for (const QString& name : c.Controls) ChangeControl(modal->findChild<QWidget*>(name), backAgain);
          chosen = valuesOf(ShownValues(modal), c.Controls);
          testsupport::ClickLater(modal, QString::fromLatin1(c.OK));
        }});
        open();
        ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
      }
      if (backAgain)
        EXPECT_EQ(chosen, first);
      else
        EXPECT_NE(chosen, first);
      EXPECT_EQ(valuesOf(ShownOnOpening(open), c.Controls), chosen);
    }
    // The bike as loaded, for the close.
    w.ClearModified();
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
