/*
 * Maps bike coordinates to the screen and back and turns directions and angles into those of the
 * view. The views come from RotatedView, whose offsets are all different and non-zero, so a
 * dropped or swapped one changes the results. The way back also limits the zoom to 0.1 to 10 and
 * stores it in the view, so a call to InvGetX or InvGetY can change what later calls give.
 */
#include "foundation/viewport_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A view turned by angle (radians), centred on (x0, y0).
TViewport2D RotatedView(double angle, double zoom) {
  TViewport2D v;
  v.dx = 400;
  v.dy = 300;
  v.x0 = 600;
  v.y0 = 350;
  v.x00 = 12;
  v.y00 = -7;
  v.xc = 3;
  v.yc = 5;
  // The axes are perpendicular unit vectors; angle 0 gives (1, 0) and (0, 1).
  v.XAxle = {std::cos(angle), std::sin(angle), 0};
  v.YAxle = {-std::sin(angle), std::cos(angle), 0};
  v.Zoom = zoom;
  return v;
}

TEST(Viewport2D, ScreenPositionOfAnUnrotatedView) {
  TViewport2D v = RotatedView(0, 2);
  // x: (1000 - 600 + 12 - 3) * 2 + 400; y: 300 - 2 * (500 - 350 - 7 - 5).
  EXPECT_FLOAT_EQ(v.GetX(1000, 500), 1218);
  // Screen y grows downwards, hence the subtraction: 300 - 2 * 138 = 24.
  EXPECT_FLOAT_EQ(v.GetY(1000, 500), 24);
  EXPECT_DOUBLE_EQ(v.Scale(12.5), 25);
}

TEST(Viewport2D, ScreenBackToBikeForAnyAllowedZoom) {
  const double points[][2] = {{0, 0}, {1000, 500}, {-250.5, 733.25}, {600, 350}};
  for (const double zoom : {0.1, 0.37, 1.0, 2.5, 10.0}) {
    for (const double angle : {0.0, 0.3, -1.2, std::numbers::pi / 2}) {
      TViewport2D v = RotatedView(angle, zoom);
      for (const auto& p : points) {
        const float sx = v.GetX(p[0], p[1]);
        const float sy = v.GetY(p[0], p[1]);
        // Screen coordinates are single precision: allow their rounding, scaled back by the zoom.
        const double tol = 1e-3 + 4 * std::abs(sx) * 1.2e-7 / zoom + 4 * std::abs(sy) * 1.2e-7 / zoom;
        EXPECT_NEAR(v.InvGetX(sx, sy), p[0], tol) << zoom << " " << angle;
        EXPECT_NEAR(v.InvGetY(sx, sy), p[1], tol) << zoom << " " << angle;
        // Both ends of the range are among these zooms, and the way back must leave them as they
        // are.
        EXPECT_EQ(v.Zoom, zoom);
      }
    }
  }
}

TEST(Viewport2D, InverseLimitsAndStoresTheZoom) {
  TViewport2D v = RotatedView(0, 20);
  // At zoom 20 this is 409 * 20 + 400 = 8580. Read back at zoom 10 it gives 8180 / 10 = 818, and
  // with the offsets undone 818 + 600 - 12 + 3 = 1409 instead of 1000.
  const float sx = v.GetX(1000, 500);
  const float sy = v.GetY(1000, 500);
  const double x = v.InvGetX(sx, sy);
  EXPECT_EQ(v.Zoom, 10);
  // Drawn at zoom 20, read back at zoom 10: (1218... ) a different bike point.
  EXPECT_GT(std::abs(x - 1000), 100);

  // A zoom of 0 is raised to the lower limit, which also keeps the way back from dividing by zero.
  TViewport2D w = RotatedView(0, 0);
  w.InvGetY(0, 0);
  EXPECT_DOUBLE_EQ(w.Zoom, 0.1);
}

TEST(Viewport2D, ParallelAxesGiveTheCentrePoint) {
  TViewport2D v = RotatedView(0, 1);
  // With both axes on one line a screen point has no unique bike point, so the centre is returned
  // instead.
  v.YAxle = v.XAxle;
  EXPECT_DOUBLE_EQ(v.InvGetX(123, 456), v.x0);
  EXPECT_DOUBLE_EQ(v.InvGetY(123, 456), v.y0);
}

TEST(Viewport2D, DirectionsAndAngles) {
  const TViewport2D plain = RotatedView(0, 3);
  for (const double a : {0.0, 0.5, -2.0, 3.0}) EXPECT_NEAR(plain.GetCurrentAngle(a), a, 1e-12);
  // Directions are turned but not scaled: the zoom of 3 has no effect.
  EXPECT_DOUBLE_EQ(plain.GetVectX(2, 5), 2);
  EXPECT_DOUBLE_EQ(plain.GetVectY(2, 5), 5);

  const TViewport2D turned = RotatedView(std::numbers::pi / 2, 3);
  // XAxle = (0, 1): the screen x direction is the bike's y axis.
  EXPECT_NEAR(turned.GetVectX(2, 5), 5, 1e-12);
  // YAxle is (-1, 0) here, so its product with (2, 5) is -2.
  EXPECT_NEAR(turned.GetVectY(2, 5), -2, 1e-12);
  EXPECT_NEAR(turned.GetCurrentAngle(0.25), -std::numbers::pi / 2 + 0.25, 1e-12);
}

}  // namespace
