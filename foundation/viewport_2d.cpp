/*
 * Projects bike points onto the view's two axes, then shifts and scales them; ScreenToBike undoes
 * these steps in reverse order.
 */
#include "foundation/viewport_2d.h"

#include <cmath>
#include <numbers>

#include "geometry/circle_tangents.h"
#include "geometry/tolerance.h"

float TViewport2D::GetX(double x, double y) const {
  return static_cast<float>(((x - x0) * XAxle[0] + (y - y0) * XAxle[1] + x00 - xc) * Zoom + dx);
}

float TViewport2D::GetY(double x, double y) const {
  return static_cast<float>(dy - Zoom * ((x - x0) * YAxle[0] + (y - y0) * YAxle[1] + y00 - yc));
}

void TViewport2D::ScreenToBike(float sx, float sy, double& x, double& y) {
  // Zoom starts as 0 in a new record and would divide by zero below. GetX and GetY apply no such
  // limit.
  Zoom = ClampReal(Zoom, 0.1, 10.0);
  const double u = (sx - dx) / Zoom + xc - x00;
  const double v = -(sy - dy) / Zoom + yc - y00;
  double s = 0.0;
  double t = 0.0;
  Solve2x2(XAxle, YAxle, s, t, u, v);
  x = s + x0;
  y = t + y0;
}

double TViewport2D::InvGetX(float sx, float sy) {
  double x = 0.0;
  double y = 0.0;
  ScreenToBike(sx, sy, x, y);
  return x;
}

double TViewport2D::InvGetY(float sx, float sy) {
  double x = 0.0;
  double y = 0.0;
  ScreenToBike(sx, sy, x, y);
  return y;
}

double TViewport2D::GetCurrentAngle(double a) const {
  // For XAxle (1, 0) atan2 gives pi/2, which the last term cancels, leaving a.
  return std::atan2(XAxle[0], XAxle[1]) + a - std::numbers::pi / 2;
}
