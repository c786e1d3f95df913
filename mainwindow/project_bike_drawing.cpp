/*
 * Gives a project window a painter that passes the window's viewport and positions through a
 * lasting view state on each paint.
 */
#include "mainwindow/project_bike_drawing.h"

#include <memory>

#include "projectwindow/bike_drawing.h"
#include "projectwindow/bike_view_state.h"
#include "projectwindow/project_window.h"

void UseBikeDrawing(TProjectWindow* W) {
  auto view = std::make_shared<TBikeViewState>();
  // W is captured as a bare pointer, so the painter must not run after the window is gone.
  W->SetBikePainter([view, W](TDrawing& D, TFrameCalculator& Bike, TViewport2D& VP, bool ZoomExtents) {
    view->VP = VP;
    view->RearPos = W->RearPos;
    view->FrontPos = W->FrontPos;
    DrawQuivertC(D, Bike, *view, ZoomExtents, true);
    VP = view->VP;
  });
}
