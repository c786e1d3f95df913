#pragma once
// One complete picture of a bike on any canvas, as its project window shows it: grid, background
// pictures, ghost bikes of other projects, wheels, brakes, shock, outlines, fork, cockpit, link
// bars, drivetrain, analysis constructions, dimension lines, point marks and the message column.
// The window, exports and tests all draw through DrawQuivertC, so they draw the same picture.
//
// The picture is built afresh from the bike's points on every call. The bike is not changed: the
// pass draws a copy of the point set of the view's travel positions (in an edit mode, of the set
// the window made current), and every bike field the pass or the bike model's queries set on the
// way is put back when it ends, also when it ends by an exception.

#include <vector>

#include "bikepicture/bike_draw_result.h"
#include "bikepicture/bike_view_state.h"

class TDrawing;
class TFrameCalculator;
class TBikePictureHandles;

// Another open bike drawn transparent behind the own one, with the view state of its window (the
// travel positions are scaled to the own bike's travel for the picture).
struct TGhostBike {
  TFrameCalculator* Bike = nullptr;
  TBikeViewState View;
};
using TGhostBikes = std::vector<TGhostBike>;

// Draws Bike on CN between the caller's BeginDrawing and EndDrawing. View.VP.DrawWidth and
// DrawHeight give the size; ZoomExtents fits the view to the bike (FitWheels: with its wheels).
// View keeps what the pass leaves in it: the viewport (centre, axes, and zoom after fitting),
// ZoomRearOnly cleared by fitting, and the fill mode lowered when OpenGL runs without its shader.
// Ghosts are drawn when View.ShowGhostBikes is set. Pictures keeps the canvas handles of the bike's
// background pictures between calls (nil: registered for this call only). The window draws its
// mouse-mode overlay and the current values after this. A bike that is not loaded or not
// calculated, or an empty area, draws nothing (DrawSuccess false). An exception of the bike model
// passes on to the caller, with the bike put back first.
TBikeDrawResult DrawQuivertC(TDrawing& CN, TFrameCalculator& Bike, TBikeViewState& View, bool ZoomExtents,
                             bool FitWheels, const TGhostBikes& Ghosts = {},
                             TBikePictureHandles* Pictures = nullptr);
