#pragma once
// The set-up of one bike drawing pass: which point set is drawn, where the view is anchored and how
// it is turned and zoomed, and the point tables the mouse code picks points from.

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_view_state.h"
#include "drawing/drawing.h"

// Pushes a copy of the point set to draw: the result set of the view's travel positions, or in an
// edit mode the set the window made current (its design copy). Popped by the guard.
[[nodiscard]] TPointsStackGuard SelectDrawPoints(TFrameCalculator& Bike, const TBikeViewState& Own);

// What the view set-up needs to know about the pass.
struct TViewSetUpArgs {
  const TBikeViewState& Own;  // the window of the bike
  const TBikeViewState& Sw;   // the window whose switches apply (the master in a ghost pass)
  bool Ghost = false;
  bool ZoomExtents = false;
  bool FitWheels = false;
  double ZoomMax = 10;
};

// Anchors VP on the reference point, turns it onto the ground line and, with ZoomExtents, fits it
// to the bike. ZoomRearOnly is cleared by fitting.
void SetUpView(TFrameCalculator& Bike, TDrawing& CN, TViewport2D& VP, const TViewSetUpArgs& Args,
               bool& ZoomRearOnly);

// Every point of the current set in whole screen pixels and in view-turned millimetres.
void FillDrawPoints(TFrameCalculator& Bike, const TViewport2D& VP, TPointsCollection& Screen,
                    TPointsCollection& RealCoord);
