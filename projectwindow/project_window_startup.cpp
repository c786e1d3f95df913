// The project window's first show, its background task, the grid layout after a size change, the
// question after OpenGL errors and the hook the main window calls once the start-up files are open.

#include <QApplication>

#include "appframe/adv_grid_edit.h"
#include "appframe/control_utils.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/msg_dlg_state.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/crash_report_setup.h"
#include "foundation/globals.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/misc_util.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"
#include "projectwindow/renderer_factory.h"
#include "projectwindow/renderer_question.h"

// Connects the window to its background task by a set of callbacks, then drives that task from the
// idle loop. SetUpBackgroundTask must run before OnShow1, which starts the task and registers
// BgProc as the idle handler that runs it. When the task finds GridResized set it can call back
// into ResizeGrid, which clears the flag again. AskForSoftwareRenderer works the same way: it
// fills in callbacks and leaves the decision to a free function, given the renderer's error flags.
void TProjectWindow::SetUpBackgroundTask() {
  TBackgroundTask::THost h;
  h.Clock = [] { return GetTicks(); };
  h.MayRun = [this] {
    const TProjectWindowHost& host = ProjectWindowHost();
    return !host.StartingUp() && !host.DisableChildIdle() && ValidWindow();
  };
  h.Showing = [this] { return isVisible() && !isMinimized(); };
  h.FullyShown = [this] { return FullyShown(); };
  h.CreateTime = [this] { return CreateTime(); };
  h.ForceShown = [this] {
    // Drawing waits for the window to count as shown, and the activation may never have come.
    MarkFullyShown();
    if (FirstActivate) FormActivate();
    RedrawAll(true);
  };
  h.StartTour = [this] { ProjectWindowHost().AutoStartTour(QStringLiteral("prjform"), this); };
  h.GridResized = [this] { return GridResized; };
  h.ResizeGrid = [this] { ResizeGrid(); };
  // The values panel is drawn with every frame here: nothing waits for its own pass.
  h.TakeCurrentValuesPending = [] { return false; };
  h.DrawCurrentValues = [this] { DrawQuivert(false); };
  // The callbacks that use fBike read it when the task calls them, not at set-up, so they follow a
  // bike object put in its place later; fBike must be set by then.
  h.ClearZeroPosConverted = [this] { fBike->ZeroPosConverted = false; };
  h.ModalUp = [] { return IsModalMsgDlgShowing() || IsModalFormActive(); };
  h.BikeLoaded = [this] { return fBike->Loaded; };
  h.HasFramePolygon = [this] { return fBike->HasPoly(0); };
  h.BikeName = [this] { return fBike->GetName(); };
  h.BikeComment = [this] { return fBike->Comment; };
  // Any answer but Yes counts as a no, a dialog closed without a choice included.
  h.Ask = [](const QString& Text) {
    return MessageDlg2(Text, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes;
  };
  h.QueueAction = [this](const QString& Name, std::function<void()> Action) {
    AddDelayedAction(Name, std::move(Action), 0);
  };
  h.ValidWindow = [this] { return ValidWindow(); };
  h.RunGeometry = [this] {
    // The type matters here: tool bar buttons carry the same object names as their actions, and
    // only the action is wanted. Without such an action nothing happens.
    if (auto* geometry = findChild<QAction*>(QStringLiteral("bGeometry"))) geometry->trigger();
  };
  h.ScheduleInfo = [](const QString& Text, const QString& HideAgain) {
    ScheduleMessageDlg(mtInformation, Text, HideAgain);
  };
  h.IsActiveWindow = [this] { return IsActive(); };
  h.Log = [](const QString& Text) { GetLogger()->Log(llInfo, Text); };
  // The window owns the task and the task takes over the callbacks, so the captured this stays
  // valid for as long as the task exists.
  fBgTask = std::make_unique<TBackgroundTask>(std::move(h));
}

void TProjectWindow::BgProc(QObject*, bool& Done) {
  // Set before the task runs, so that the caller gets it on the exception path too.
  Done = true;
  try {
    // Nothing to do: the window's next input, show or activation wakes the task.
    if (fBgTask->Run()) GetIdleManager()->RestCurrentEvent();
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("prjwndbgtask"));
  }
}

void TProjectWindow::OnShow1() {
  const TAnalTimeSection section(tFormShow);
  GetLogger()->Log(llDebug, QStringLiteral("project show start"));
  LoadCaptions();
  // Started before BgProc is registered, so the first idle pass finds a running task.
  fBgTask->Start();
  GetLogger()->Log(llDebug, QStringLiteral("project show end"));
  GetIdleManager()->AddOnIdle(this, &TProjectWindow::BgProc, QStringLiteral("prjwndbgtask"), 0);
}

void TProjectWindow::AfterProgramStartup() {
  GetLogger()->Log(llInfo, QStringLiteral("AfterProgramStartup ") + windowTitle());
}

void TProjectWindow::ResizeGrid() {
  ++fResizeGridCount;
  fEditGrid->Grid()->FitColumns();
  // Both flags are cleared after the fitting, so a resize that FitColumns itself reports does not
  // ask for another pass.
  GridResized = false;
  fEditGrid->GridResized = false;
  // The open cell editor is placed again later, from an idle task, once the columns have their new
  // widths. The window may have closed by then, hence the check inside. An ID of -1 means no
  // current row, and no editor is opened.
  AddIdleTask(
      QStringLiteral("RePlaceEditor"),
      [this] {
        if (!ValidWindow()) return;
        TAdvGridEdit* grid = fEditGrid->Grid();
        if (const int id = grid->CurrentID(); id != -1) grid->EditIDNow(id);
      },
      false, 100);
}

void TProjectWindow::AskForSoftwareRenderer() {
  TRendererQuestion q;
  q.Ask =
      RendererQuestionDialog() ? RendererQuestionDialog() : [](const QString& Text, const QString& Buttons) {
        const int r = MessageDlg2(Text, mtWarning, {}, 0, 0, false, nullptr, Buttons);
        // The caption buttons report from 100 up: a result of 101 becomes button 1, while anything
        // below 100 becomes -1, no button chosen.
        return r >= 100 ? r - 100 : -1;
      };
  q.UseSoftwareAndRestart = [] {
    GlobalSettings().RenderModeSetting = rmGR32;
    // Saved before the restart, so that the new run starts with the chosen renderer; the setting
    // stays saved even if the restart does not come about.
    SaveRendererSettings();
    ProjectWindowHost().TryRestartProgram();
  };
  q.SendReport = [] {
    SendErrorReport(QStringLiteral("***\rCREATING EXCEPTION MANUALLY AFTER OPENGL ERROR ***\r"),
                    QStringLiteral("Quivert"));
  };
  ::AskForSoftwareRenderer(fRenderer->GLError, fRenderer->GLErrorIgnore, q);
}
