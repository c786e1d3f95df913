/*
 * Checks the arithmetic behind moving about in the bike view: zoom steps and their limits, zooming
 * about the mouse, the link between scroll bars and view centre, the order of fill modes and the
 * reading of the travel bars. The functions work on plain numbers or on a TViewport2D that they
 * change in place, so no window is opened. Where a function has an inverse, the test goes there
 * and back.
 */
#include "projectwindow/view_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projectwindow/bike_view.h"

namespace {

struct TZoomCase {
  double Zoom, Factor, Max, Expected;
};

class ZoomStepTest : public ::testing::TestWithParam<TZoomCase> {};

TEST_P(ZoomStepTest, StaysWithinTheLimits) {
  const TZoomCase c = GetParam();
  EXPECT_DOUBLE_EQ(ZoomStep(c.Zoom, c.Factor, c.Max), c.Expected);
}

// 0.15 halved is 0.075 and is raised to the lower limit 0.1; 8 doubled is 16 and is cut to the
// maximum 10. A zoom that is not a number also ends at 0.1 instead of spreading through the view.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomStepTest,
                         ::testing::Values(TZoomCase{0.1, 2, 10, 0.2}, TZoomCase{0.15, 0.5, 10, 0.1},
                                           TZoomCase{8, 2, 10, 10}, TZoomCase{0.3, 2, 0.4, 0.4},
                                           TZoomCase{1, 1.12, 10, 1.12}, TZoomCase{NAN, 2, 10, 0.1}));

// The offsets are all non-zero and differ between the two directions, so a dropped or swapped term
// can show up as a moved point.
TViewport2D View(Vect3 X, Vect3 Y) {
  TViewport2D vp;
  vp.dx = 400;
  vp.dy = 300;
  vp.x0 = 500;
  vp.y0 = 200;
  vp.x00 = 20;
  vp.y00 = -10;
  vp.xc = 35;
  vp.yc = 80;
  vp.XAxle = X;
  vp.YAxle = Y;
  vp.Zoom = 0.5;
  return vp;
}

class WheelZoomTest : public ::testing::TestWithParam<bool> {};

// The bike point under the mouse keeps its screen place, in a plain and in a turned view.
TEST_P(WheelZoomTest, ThePointUnderTheMouseStaysPut) {
  const double a = GetParam() ? 0.3 : 0.0;
  for (int delta : {120, -120, 240}) {
    TViewport2D vp = View({std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0});
    const QPointF mouse(613, 127);
    // Taken before WheelZoom, which changes vp; afterwards the same mouse place could be checked
    // only against itself.
    const double x = vp.InvGetX(float(mouse.x()), float(mouse.y()));
    const double y = vp.InvGetY(float(mouse.x()), float(mouse.y()));
    WheelZoom(vp, mouse, delta, 10);
    // A notch of 120 changes the zoom by 12 percent: 0.5 becomes 0.56, or 0.44 the other way.
    EXPECT_NEAR(vp.Zoom, 0.5 * (1 + delta / 1000.0), 1e-12);
    EXPECT_NEAR(vp.GetX(x, y), mouse.x(), 0.01) << delta;
    EXPECT_NEAR(vp.GetY(x, y), mouse.y(), 0.01) << delta;
  }
}

INSTANTIATE_TEST_SUITE_P(Views, WheelZoomTest, ::testing::Bool());

TEST(WheelZoomLimitsTest, ZoomingOutStopsAtATenthAndInAtTheMaximum) {
  TViewport2D vp = View({1, 0, 0}, {0, 1, 0});
  // One notch out would give 0.105 * 0.88 = 0.0924, below the limit; further down, 0.39 * 1.12 =
  // 0.4368 passes the maximum 0.4.
  vp.Zoom = 0.105;
  WheelZoom(vp, {10, 10}, -120, 10);
  EXPECT_DOUBLE_EQ(vp.Zoom, 0.1);
  vp.Zoom = 0.39;
  WheelZoom(vp, {10, 10}, 120, 0.4);
  EXPECT_DOUBLE_EQ(vp.Zoom, 0.4);
}

TEST(ScrollBarsTest, TheCentreAndTheBarsFollowEachOther) {
  TViewport2D vp;
  vp.xm1 = -1000;
  vp.xs = 3000;
  vp.ym1 = -200;
  vp.ys = 1500;
  CentreFromScrollBars(vp, 250, 1000, 100, 1000);
  // A quarter of the way along: -1000 + 3000 * 250 / 1000. Vertically the bar's tenth is taken
  // from the top: -200 + 1500 * 0.9.
  EXPECT_DOUBLE_EQ(vp.xc, -250);
  EXPECT_DOUBLE_EQ(vp.yc, 1150);  // the vertical bar runs down, y up
  int h = 0, v = 0;
  ScrollBarsFromCentre(vp, 1000, 1000, h, v);
  EXPECT_EQ(h, 250);
  EXPECT_EQ(v, 100);
  // A view without extent keeps the bars and the centre.
  TViewport2D none;
  none.xc = 7;
  CentreFromScrollBars(none, 3, 0, 3, 0);
  EXPECT_EQ(none.xc, 7);
  // An arbitrary value that shows whether the bars were written at all.
  h = v = 42;
  ScrollBarsFromCentre(none, 1000, 1000, h, v);
  EXPECT_EQ(h, 42);
  EXPECT_EQ(v, 42);
}

TEST(FillModeTest, ShadedFillOnlyWhereTheCanvasHasIt) {
  EXPECT_EQ(NextFillMode(fmNone, true), fmFilled);
  EXPECT_EQ(NextFillMode(fmFilled, true), fmSimple3D);
  EXPECT_EQ(NextFillMode(fmSimple3D, true), fmNone);
  EXPECT_EQ(NextFillMode(fmFilled, false), fmNone);
  EXPECT_EQ(NextFillMode(fmNone, false), fmFilled);
}

// 2000 bar steps stand for 200 mm, so 37 steps away from the end are 3.7 mm: cut to 3 for the
// rear, rounded to 4 for the front.
TEST(TravelBarTest, TheRearBarCountsMillimetresReachedAndTheFrontRounds) {
  // 200 mm of travel: position 0 is full travel.
  EXPECT_EQ(TravelBarMillimetresDown(2000, 2000 - 37), 3);
  EXPECT_EQ(TravelBarMillimetres(2000, 2000 - 37), 4);
  EXPECT_EQ(TravelBarMillimetresDown(2000, 0), 200);
}

}  // namespace
