/*
 * On activation, refreshes the controls, then redraws.
 */
#include "foundation/qv_const.h"
#include "projectwindow/project_window.h"

void TProjectWindow::FormActivate() {
  ActivateCalled = true;
  // While closing, only ActivateCalled gets set.
  if (AppClosing) return;
  FirstActivate = false;
  UpdateControls();
  RedrawAll(false);
}
