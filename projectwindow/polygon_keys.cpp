/*
 * Routes the Delete and Cancel commands to the tool that the current mode button stands for. The
 * result tells the caller whether anything was done, so a key with nothing to act on counts as
 * unhandled.
 */
#include "projectwindow/polygon_keys.h"

#include "bikemodel/frame_calculator.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_window.h"
#include "projectwindow/shape_editing.h"

bool PolygonKeyCommand(TProjectWindow& W, const QString& Command) {
  const TToolbarButton1 mode = W.View().Settings().ModeButton;
  TShapeEditing& shapes = W.Shapes();
  if (Command == QLatin1String("Delete")) {
    if (mode == bPolygons) {
      shapes.Polys().DeleteClick();
      return true;
    }
    if (mode == bImages && W.Bike()) {
      for (const TFrameCalcImage& i : W.Bike()->Images)
        if (i.Selected) {
          // One selected picture is enough to call the delete command, and returning at once means
          // the loop never goes on over a list that command may have changed.
          TProjectImages::Of(W).mnImageDeleteClick();
          return true;
        }
    }
    return false;
  }
  if (Command == QLatin1String("Cancel")) {
    // Both steps may apply to one key press: a drawn outline is dropped in whatever mode, the
    // element selection cleared in elements mode.
    bool handled = false;
    if (shapes.Polys().NewPoly) {
      shapes.Cancel();
      handled = true;
    }
    if (mode == bElements) {
      W.View().Settings().SelectedElements.Clear();
      shapes.ControlsChanged();
      shapes.Redraw();
      handled = true;
    }
    return handled;
  }
  return false;
}
