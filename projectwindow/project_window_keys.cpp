// The project window's keys: every key of the window passes the key table before its controls see
// it; the commands of the table run here.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <utility>

#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "appframe/text_window.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/exception_report.h"
#include "foundation/globals.h"
#include "foundation/int_division.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "foundation/qv_const.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/polygon_keys.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"

namespace {

// Commands other tools of the window own: run through their actions when those exist.
constexpr std::pair<const char*, const char*> kNamedActions[] = {
    {"ZoomIn", "bZoomIn"},     {"ZoomOut", "bZoomOut"},    {"ZoomExtents", "bZoomExtents"},
    {"ZoomRear", "bZoomRear"}, {"Elements", "sbElements"}, {"Polygons", "sbPolygons"},
    {"Images", "sbImages"},
};

const char* NamedAction(const QString& Command) {
  for (const auto& [cmd, action] : kNamedActions)
    if (Command == QLatin1String(cmd)) return action;
  return nullptr;
}

// Logs and raises on the next pass of the event loop, inside a guard that hands the exception to
// the crash report: a raise through Qt's event dispatch would end the program without one.
void RaiseForCrashReport(bool DivideByZero) {
  const QString text = QStringLiteral("Testing exception handling manually.");
  GetLogger()->Log(llError, text);
  QTimer::singleShot(0, qApp, [DivideByZero, text] {
    RunReportingExceptions([DivideByZero, text] {
      if (DivideByZero) {
        volatile int zero = 0;
        (void)DivideWhole(1, zero);
      }
      throw EInvalidOperation(text);
    });
  });
}

}  // namespace

bool TProjectWindow::GridEditing() const {
  // An editor left open while the user works elsewhere does not keep the window's keys.
  return fEditGrid && fEditGrid->Grid()->Editing();
}

bool TProjectWindow::TriggerNamed(const char* Name) const {
  QAction* a = findChild<QAction*>(QString::fromLatin1(Name));
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

bool TProjectWindow::CommandEnabled(const QString& Name) const {
  if (const char* name = NamedAction(Name)) {
    const QAction* a = findChild<QAction*>(QString::fromLatin1(name));
    return a && a->isEnabled();
  }
  if (Name == QLatin1String("Move")) return Command(pcMove)->isEnabled();
  if (Name == QLatin1String("Undo")) return Command(pcUndo)->isEnabled();
  if (Name == QLatin1String("Redo")) return Command(pcRedo)->isEnabled();
  return true;
}

bool TProjectWindow::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type t = Event->type();
  // A left press on the images tool while it is down opens its menu instead of pressing it again.
  if (t == QEvent::MouseButtonPress && Watched->objectName() == QLatin1String("sbImages") &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
      isAncestorOf(qobject_cast<QWidget*>(Watched)) && fView.Settings().ModeButton == bImages && fBike &&
      !fBike->Images.empty()) {
    sbImagesMouseDown(Qt::LeftButton);
    return true;
  }
  if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride) {
    auto* w = qobject_cast<QWidget*>(Watched);
    if (w && (w == this || isAncestorOf(w)) &&
        KeyEvent(w, static_cast<QKeyEvent*>(Event), t != QEvent::KeyPress))
      return true;
  }
  return TBaseForm::eventFilter(Watched, Event);
}

bool TProjectWindow::KeyEvent(QWidget* Receiver, QKeyEvent* Key, bool Override) {
  const QKeyCombination k = NormalizedKey(Key->key(), Key->modifiers());
  const TKeyDispatch d = DispatchKey(ProjectShortcuts(), k, GridEditing(),
                                     [this](const QString& c) { return CommandEnabled(c); });
  if (d.Route == TKeyRoute::None && GridEditing() &&
      ProjectShortcuts().Find(k).startsWith(QLatin1Char('*'))) {
    // The key belongs to the cell editor; the grid around it must not act on it either.
    if (Override) return false;
    QWidget* editor = fEditGrid->Grid()->Editor();
    if (Receiver != editor && !editor->isAncestorOf(Receiver)) return true;
    auto* line = qobject_cast<QLineEdit*>(Receiver);
    if (line && k.key() == Qt::Key_Home) {
      line->home(k.keyboardModifiers().testFlag(Qt::ShiftModifier));
      return true;
    }
    return false;
  }
  switch (d.Route) {
    case TKeyRoute::None:
      break;
    case TKeyRoute::Move:
      // Arrow keys still move in the grid, the lists and the editors; the bike view has no use
      // for them yet.
      if (Receiver != this && Receiver != BikeImageControl()) return false;
      if (Override) return false;
      return HandleMoveKey(k.key(), k.keyboardModifiers());
    default:
      // The key is ours: no shortcut of a control or of the main window may take it.
      if (Override) {
        Key->accept();
        return true;
      }
      if (d.Route == TKeyRoute::Global)
        HandleGlobalCommand(d.Command);
      else if (d.Route == TKeyRoute::Command)
        HandleCommand(d.Command);
      return true;
  }
  if (Override) return false;
  // Developer keys: the crash report of an exception, and how the curvature centres are found.
  if (k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F8)) {
    RaiseForCrashReport(false);
    return true;
  }
  if (k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F9)) {
    RaiseForCrashReport(true);
    return true;
  }
  if (k == QKeyCombination(Qt::ControlModifier, Qt::Key_F7)) {
    CCUseAxlePath = !CCUseAxlePath;
    QString msg =
        QStringLiteral("CC USEAXLEPATH ") + (CCUseAxlePath ? QStringLiteral("1") : QStringLiteral("0"));
    if (CCUseAxlePath) msg += QLatin1Char(' ') + LengthToStr(false, true, CCCalcDensity);
    ShowInfoDlg(msg);
    UpdateAll(false);
    return true;
  }
  if (k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F7)) {
    CCUseAxlePath = true;
    double v = CCCalcDensity;
    if (InputQueryFloat(QStringLiteral("CC"), QStringLiteral("CC calc.density"), v, 0.01, 10)) {
      CCCalcDensity = v;
      UpdateAll(false);
    }
    return true;
  }
  return false;
}

bool TProjectWindow::HandleMoveKey(int, Qt::KeyboardModifiers) {
  return true;
}

void TProjectWindow::HandleCommand(const QString& Command) {
  using W = TProjectWindow;
  static const std::pair<const char*, std::function<void(W&)>> kCommands[] = {
      {"Refresh", [](W& w) { w.UpdateAll(false); }},
      {"SagPosition", [](W& w) { w.bZeroPosClick(0); }},
      {"BottomPosition", [](W& w) { w.bZeroPosClick(1); }},
      {"TopPosition", [](W& w) { w.bZeroPosClick(2); }},
      {"ToggleCurrentValues", [](W& w) { w.ToggleCurrentValues(); }},
      {"ToggleEdit", [](W& w) { w.Command(pcEdit)->trigger(); }},
      {"PreviousGraph",
       [](W& w) {
         const int n = w.fGraphTabs->count();
         if (n > 0) w.fGraphTabs->setCurrentIndex((w.fGraphTabs->currentIndex() + n - 1) % n);
       }},
      {"NextGraph",
       [](W& w) {
         const int n = w.fGraphTabs->count();
         if (n > 0) w.fGraphTabs->setCurrentIndex((w.fGraphTabs->currentIndex() + 1) % n);
       }},
      {"Delete", [](W& w) { PolygonKeyCommand(w, QStringLiteral("Delete")); }},
      {"Cancel",
       [](W& w) {
         // Escape in a cell editor drops what was typed there, and nothing else.
         if (w.GridEditing() && w.fEditGrid->CancelEdit()) return;
         if (w.fTool.Mode() != mmNone) w.Apply(w.fTool.Cancel(), {});
         w.CancelAnimation();
         PolygonKeyCommand(w, QStringLiteral("Cancel"));
       }},
      {"Undo", [](W& w) { w.Command(pcUndo)->trigger(); }},
      {"Redo", [](W& w) { w.Command(pcRedo)->trigger(); }},
      {"Close", [](W& w) { w.sbMaximizeCloseClick(0); }},
      {"Duplicate", [](W& w) { w.Command(pcDuplicate)->trigger(); }},
      {"ToggleDistort", [](W& w) { w.Command(pcDistortPolys)->trigger(); }},
      {"Save", [](W& w) { w.Command(pcSave)->trigger(); }},
      {"SaveAs", [](W& w) { w.Command(pcSaveAs)->trigger(); }},
      {"Pan", [](W& w) { w.Command(pcPan)->trigger(); }},
      {"TravelMM", [](W& w) { w.Command(pcTravel)->trigger(); }},
      {"Move", [](W& w) { w.Command(pcMove)->trigger(); }},
      {"Measure", [](W& w) { w.Command(pcRuler)->trigger(); }},
      {"SagCalculation", [](W& w) { w.Command(pcSag)->trigger(); }},
  };
  if (const char* name = NamedAction(Command)) {
    TriggerNamed(name);
    return;
  }
  for (const auto& [name, run] : kCommands)
    if (Command == QLatin1String(name)) {
      run(*this);
      return;
    }
}

void TProjectWindow::HandleGlobalCommand(const QString& Command) {
  TProjectWindowHost* host = GetProjectWindowHost();
  if (!host) return;
  if (Command == QLatin1String("Open")) {
    host->Open();
  } else if (Command == QLatin1String("Open_Alt")) {
    // The plain file dialog for this one opening, whatever happens in it.
    struct TReset {
      ~TReset() { GlobalSettings().UseSimpleOpenForm = false; }
    } reset;
    GlobalSettings().UseSimpleOpenForm = true;
    host->Open();
  } else if (Command == QLatin1String("New")) {
    host->New();
  } else if (Command == QLatin1String("Settings")) {
    host->Settings();
  }
}

bool TProjectWindow::HandleGlobalShortcuts(int Key, Qt::KeyboardModifiers Shift) {
  const QString cmd = ProjectShortcuts().Find(NormalizedKey(Key, Shift));
  if (!cmd.startsWith(QLatin1Char('!'))) return false;
  HandleGlobalCommand(cmd.mid(1));
  return true;
}

void TProjectWindow::ShowShortcutsList() {
  ShowTextWindow(ShortcutListLines(ProjectShortcuts(), *GetLanguageHandler()), true,
                 GetLanguageHandler()->GetString(QStringLiteral("Keys")));
}
