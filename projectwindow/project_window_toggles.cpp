// The current-values panel and edit panel switches (F2, F3 and the "Edit..." button).

#include <QAction>

#include "projectwindow/edit_grid.h"
#include "projectwindow/project_window.h"

void TProjectWindow::ToggleCurrentValues() {
  fValuesVisible = !fValuesVisible;
  DrawQuivert(false);
}

bool TProjectWindow::EditPanelVisible() const {
  return fEditPanel && !fEditPanel->isHidden();
}

void TProjectWindow::ToggleEdit() {
  if (!fEditPanel) return;
  const bool open = !EditPanelVisible();
  if (!open) fEditGrid->Grid()->EditNow(-1, -1);  // closes a cell editor
  fEditPanel->setVisible(open);
  Command(pcEdit)->setChecked(open);
  if (open) {
    ResetTravelPositions();
    UpdateEditLists();
  }
  UpdateControls();
  DrawQuivert(false);
}
