// The project window's side of the edit grid's editor actions.

#include "bikemodel/frame_calculator.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/editor_action_runner.h"
#include "projectwindow/project_window.h"

// The callbacks look up fBike and fEditGrid when they are called, so a bike replaced later is
// still the one the actions see. The edit grid must exist before this runs, as the last step hooks
// into it.
void TProjectWindow::SetUpEditorActions() {
  TEditorActions::THost host;
  host.Bike = [this] { return fBike.get(); };
  host.Grid = [this] { return fEditGrid.get(); };
  host.ValidWindow = [this] { return ValidWindow(); };
  host.UpdateWithUndo = [this](int t, const TProcref& p, bool g) { UpdateWithUndo(t, p, g); };
  host.NewUndoLevel = [this](int Info) { NewUndoLevel(Info); };
  host.UpdateAll = [this] { UpdateAll(false); };
  host.UpdateEditLists = [this] { UpdateEditLists(); };
  // Position 0 is the sag position, the same value the SagPosition key command passes.
  host.SagPositions = [this] { bZeroPosClick(0); };
  host.AddDelayedAction = [this](const QString& n, TProcref p, int d) {
    AddDelayedAction(n, std::move(p), d);
  };
  host.AddIdleTask = [this](const QString& n, TProcref p, int w) { AddIdleTask(n, std::move(p), false, w); };
  host.MainSize = [this] { return window()->size(); };
  host.Geometry = [this] { bGeometryClick(0); };
  fEditorActions = std::make_unique<TEditorActions>(std::move(host));
  // Set last, because the callback goes straight through fEditorActions.
  fEditGrid->OnEditorReady = [this](int ID, QWidget* Editor) { fEditorActions->EditorReady(ID, Editor); };
}
