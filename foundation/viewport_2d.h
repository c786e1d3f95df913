#pragma once
// The transform between bike coordinates (millimetres, y up) and screen pixels (y down) of one
// view of the bike.

#include "geometry/vectors.h"

struct TViewport2D {
  int dx = 0;  // screen position of the view's origin
  int dy = 0;
  double x0 = 0.0;  // the bike point the view is centred on
  double y0 = 0.0;
  double x00 = 0.0;  // offsets added after the rotation
  double y00 = 0.0;
  // Further values of the view kept by the project window.
  double xm1 = 0.0;
  double ym1 = 0.0;
  double xx1 = 0.0;
  double yx1 = 0.0;
  double xs = 0.0;
  double ys = 0.0;
  double xc = 0.0;  // centre subtracted after the rotation
  double yc = 0.0;
  double xc0 = 0.0;
  double yc0 = 0.0;
  Vect3 XAxle{};  // the screen x and y directions in bike coordinates
  Vect3 YAxle{};
  double Zoom = 0.0;  // pixels per millimetre
  int DrawWidth = 0;  // the drawing area in pixels
  int DrawHeight = 0;

  // Screen position of the bike point (x, y).
  float GetX(double x, double y) const;
  float GetY(double x, double y) const;
  // The bike point under the screen point (sx, sy). Zoom is first limited to 0.1..10, and the
  // limited value stays in the record. A view whose axes are parallel gives the centre point.
  double InvGetX(float sx, float sy);
  double InvGetY(float sx, float sy);
  // A length in pixels.
  double Scale(double l) const { return l * Zoom; }
  // Screen components of a bike direction, without zoom and offset.
  double GetVectX(double vx, double vy) const { return XAxle[0] * vx + XAxle[1] * vy; }
  double GetVectY(double vx, double vy) const { return YAxle[0] * vx + YAxle[1] * vy; }
  // The screen angle of the bike angle a (radians); a itself for an unrotated view.
  double GetCurrentAngle(double a) const;

 private:
  void ScreenToBike(float sx, float sy, double& x, double& y);
};
