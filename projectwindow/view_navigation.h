#pragma once
// The arithmetic of steering the bike view: zoom steps, the wheel zoom about the point under the
// mouse, the view scroll bars and the fill-mode cycle. Pure, so the limits are tested without a
// window.

#include <QPointF>

#include "foundation/qv_const.h"
#include "foundation/viewport_2d.h"

inline constexpr double kMinZoom = 0.1;

// Zoom times Factor, held to kMinZoom .. ZoomMax.
double ZoomStep(double Zoom, double Factor, double ZoomMax);

// One wheel turn of Delta (120 a notch) at the screen point Mouse: the zoom grows by Delta / 1000
// of itself within kMinZoom .. ZoomMax, and the bike point under the mouse stays under it. The
// centre moves along the view's own axes, so a turned view keeps the point as well.
void WheelZoom(TViewport2D& VP, QPointF Mouse, int Delta, double ZoomMax);

// The view centre for the scroll bar positions (the vertical bar runs down, the bike's y up).
void CentreFromScrollBars(TViewport2D& VP, int PosH, int MaxH, int PosV, int MaxV);
// The scroll bar positions of the view centre; a bar whose span is nil keeps Pos.
void ScrollBarsFromCentre(const TViewport2D& VP, int MaxH, int MaxV, int& PosH, int& PosV);

// The fill mode after Mode: none, filled, 3D-shaded, none; 3D-shaded only where the canvas has it.
TPolyFillMode2 NextFillMode(TPolyFillMode2 Mode, bool CanSimple3D);
