// The project window's gear strip and what follows a change of gear.

#include <exception>

#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "foundation/logger.h"
#include "projectwindow/cog_strip.h"
#include "projectwindow/cog_sync.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_window.h"

QWidget* TProjectWindow::BuildCogStrip(QWidget* Parent) {
  fCogStrip = new TCogStrip(Parent);
  fCogStrip->Bike = [this] { return fBike.get(); };
  fCogStrip->NewUndoLevel = [this] { NewUndoLevel(0); };
  fCogStrip->GearChanged = [this] {
    ParamsModified = true;
    CogsChanged();
  };
  return fCogStrip;
}

void TProjectWindow::CogsChanged() {
  if (!fBike) return;
  // A new gear is an edit of its own: a note about the one before goes.
  fEditGrid->DropNote();
  if (IsActive() && GlobalSettings().SyncCogs) HandCogsToMain(fBike->RCogs, fBike->FCogs);
  if (fCogStrip) fCogStrip->UpdateFromBike();
  UpdateControls();
  UpdateChainResults();
  DrawQuivert(false);
  DrawGraphs();
}
