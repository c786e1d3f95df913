/*
 * Computes zoom, view centre and scroll bar positions for a viewport and picks the next fill mode,
 * working only on the values passed in.
 */
#include "projectwindow/view_navigation.h"

#include <algorithm>
#include <cmath>

double ZoomStep(double Zoom, double Factor, double ZoomMax) {
  const double z = Zoom * Factor;
  // Not a number falls to the lower limit as well.
  if (!(z > kMinZoom)) return kMinZoom;
  return std::min(z, std::max(ZoomMax, kMinZoom));
}

void WheelZoom(TViewport2D& VP, QPointF Mouse, int Delta, double ZoomMax) {
  const double z0 = std::clamp(VP.Zoom, kMinZoom, 10.0);
  // Delta 120 is a factor of 1.12, so zoom 1 becomes 1.12; 10 stays the ceiling even with a larger
  // ZoomMax.
  const double z1 = std::clamp(ZoomStep(z0, Delta / 1000.0 + 1, ZoomMax), kMinZoom, 10.0);
  // The view coordinates of the mouse, (s - d) / zoom + centre, stay the same.
  const double k = 1 / z0 - 1 / z1;
  VP.xc += (Mouse.x() - VP.dx) * k;
  // Subtracted because screen y runs down and the view's y up.
  VP.yc -= (Mouse.y() - VP.dy) * k;
  VP.Zoom = z1;
}

void CentreFromScrollBars(TViewport2D& VP, int PosH, int MaxH, int PosV, int MaxV) {
  if (MaxH > 0) VP.xc = double(PosH) * VP.xs / MaxH + VP.xm1;
  if (MaxV > 0) VP.yc = double(MaxV - PosV) * VP.ys / MaxV + VP.ym1;
}

void ScrollBarsFromCentre(const TViewport2D& VP, int MaxH, int MaxV, int& PosH, int& PosV) {
  // With xs 200, xm1 -100, xc 0 and MaxH 1000 this gives 500; the check avoids dividing by
  // nothing.
  if (std::abs(VP.xs) > 1e-9) PosH = int(std::lround((VP.xc - VP.xm1) / VP.xs * MaxH));
  if (std::abs(VP.ys) > 1e-9) PosV = MaxV - int(std::lround((VP.yc - VP.ym1) / VP.ys * MaxV));
}

TPolyFillMode2 NextFillMode(TPolyFillMode2 Mode, bool CanSimple3D) {
  switch (Mode) {
    case fmNone:
      return fmFilled;
    case fmFilled:
      return CanSimple3D ? fmSimple3D : fmNone;
    default:
      return fmNone;
  }
}
