#pragma once
// Background pictures of a bike project on the bike picture: each fixed on the window, in the
// bike's coordinates, or on an element that it follows and turns with through the travel. The
// placement also gives the mouse code the screen positions of a picture's handles.

#include <QPoint>
#include <QtGlobal>
#include <array>

#include "geometry/vectors.h"

class TBikeDrawContext;
class TFrameCalculator;
struct TBikeViewState;
struct TViewport2D;

// The placement of one picture as last computed.
struct TImageScreenGeometry {
  // Window-fixed: the centre in window pixels; otherwise the position in bike millimetres.
  Vect3 Pos{};
  Vect3 Size{};      // on the screen, pixels
  double Rot = 0.0;  // degrees, after the element's turn and before the horizontal-mode turn
  QPoint Center;
  // Top-left, top-right, bottom-right, bottom-left of the unturned picture.
  std::array<QPoint, 4> Corners{};
  QPoint RotHandle;  // middle of the right edge
};

// Mode 0: place picture Index and draw it with opacity Alpha; 1: place it and draw its selection
// marks; 2: place it only. A picture fixed on the window is kept inside it: its stored place is
// raised to 0 where it lies left of or above the window.
void DrawProjectImage(TBikeDrawContext& C, int Index, int Mode, TImageScreenGeometry& G, quint8 Alpha);
// Placement without drawing for the mouse code, on the bike's current points as the window shows
// them (VP of the last frame). Like the drawing, it writes the place a picture fixed on the window
// is kept at (never left of or above the window) back into the bike.
TImageScreenGeometry PlaceProjectImage(TFrameCalculator& Bike, const TBikeViewState& View, int Index);
