/*
 * Checks tangent points, arc lengths, a two-equation solver and interval overlap against values
 * worked out by hand. The functions mostly answer through reference arguments, so several tests
 * first fill these with odd values such as 9, 7 or -1, which shows that a failing call writes them
 * too. Cases that differ only in numbers sit in tables that one loop walks.
 */
#include "geometry/circle_tangents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "geometry/vector_geometry.h"

namespace {

// To 1e-3 by default: tangent points are compared with values worked out to a few digits.
void ExpectVectCoarse(const Vect3& actual, const Vect3& expected, double eps = 1e-3) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], eps) << "component " << i;
}

// Distance of point C from the line through A and B.
double LineDistance(const Vect3& C, const Vect3& A, const Vect3& B) {
  return DistToLine2D(C[0], C[1], A[0], A[1], B[0], B[1]);
}

}  // namespace

TEST(CircleTangentsTest, TangentsFromAPoint) {
  Vect3 t1, t2;
  // With distance 10 and radius 5 the tangent points have x = 25 / 10 = 2.5 and y = 5 * sqrt(1 -
  // 0.25) = 4.330 on either side; t1 is the one with negative y.
  EXPECT_TRUE(PointCircleTangents({10, 0, 0}, {0, 0, 0}, t1, t2, 5));
  ExpectVectCoarse(t1, {2.5, -4.330, 0});
  ExpectVectCoarse(t2, {2.5, 4.330, 0});

  EXPECT_TRUE(PointCircleTangents({5, 0, 0}, {0, 0, 0}, t1, t2, 5));  // on the circle
  ExpectVectCoarse(t1, {5, 0, 0}, 1e-12);
  ExpectVectCoarse(t2, {5, 0, 0}, 1e-12);

  t1 = t2 = {9, 9, 9};
  // A point 3 from the centre lies inside radius 5, so there is no tangent. The tolerance of 0
  // below demands exact zeros.
  EXPECT_FALSE(PointCircleTangents({3, 0, 0}, {0, 0, 0}, t1, t2, 5));
  ExpectVectCoarse(t1, {0, 0, 0}, 0);
  ExpectVectCoarse(t2, {0, 0, 0}, 0);

  // A point circle at the point itself has no tangent direction at all.
  EXPECT_THROW(PointCircleTangents({1, 1, 0}, {1, 1, 0}, t1, t2, 0), EInvalidOp);
}

TEST(CircleTangentsTest, CommonTangentsOfTwoCircles) {
  struct Case {
    const char* name;
    Vect3 c1, c2;
    double r1, r2;
    bool crossed;
    Vect3 t1a, t1b, t2a, t2b;
  };
  // For open tangents the cosine is the radius difference over the distance: radii 3 and 1 at
  // distance 10 give 0.2, so x = 3 * 0.2 = 0.6 and y = 3 * 0.9798 = 2.9394. Crossed tangents use
  // the sum: radii 2 and 2 give 0.4, so x = 0.8 and y = 1.833.
  const Case cases[] = {
      {"equal open", {0, 0, 0}, {10, 0, 0}, 2, 2, false, {0, 2, 0}, {10, 2, 0}, {0, -2, 0}, {10, -2, 0}},
      {"equal crossed",
       {0, 0, 0},
       {10, 0, 0},
       2,
       2,
       true,
       {0.8, -1.833, 0},
       {9.2, 1.833, 0},
       {0.8, 1.833, 0},
       {9.2, -1.833, 0}},
      {"larger first, open",
       {0, 0, 0},
       {10, 0, 0},
       3,
       1,
       false,
       {0.6, 2.9394, 0},
       {10.2, 0.9798, 0},
       {0.6, -2.9394, 0},
       {10.2, -0.9798, 0}},
      {"larger second, open",
       {0, 0, 0},
       {10, 0, 0},
       1,
       3,
       false,
       {-0.2, 0.9798, 0},
       {9.4, 2.9394, 0},
       {-0.2, -0.9798, 0},
       {9.4, -2.9394, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vect3 t1a, t2a, t1b, t2b;
    // The outputs are split around the radii and do not come in pairs: t1a and t1b are the ends of
    // one tangent, on the first and second circle.
    ASSERT_TRUE(CircleTangents(c.c1, c.c2, t1a, c.r1, c.r2, t2a, t1b, t2b, c.crossed));
    ExpectVectCoarse(t1a, c.t1a);
    ExpectVectCoarse(t1b, c.t1b);
    ExpectVectCoarse(t2a, c.t2a);
    ExpectVectCoarse(t2b, c.t2b);
    // Each tangent touches both circles.
    EXPECT_NEAR(LineDistance(c.c1, t1a, t1b), c.r1, 1e-9);
    EXPECT_NEAR(LineDistance(c.c2, t1a, t1b), c.r2, 1e-9);
    EXPECT_NEAR(LineDistance(c.c2, t2a, t2b), c.r2, 1e-9);
  }
}

TEST(CircleTangentsTest, CrossedTangentsPassBetweenTheCircles) {
  Vect3 t1a, t2a, t1b, t2b;
  ASSERT_TRUE(CircleTangents({0, 0, 0}, {10, 0, 0}, t1a, 2, 2, t2a, t1b, t2b, true));
  double x = 0, y = 0;
  // With equal radii the crossed tangents meet halfway between the centres, at (5,0).
  ASSERT_TRUE(LineIntersection2D(t1a[0], t1a[1], t1b[0], t1b[1], t2a[0], t2a[1], t2b[0], t2b[1], x, y));
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

TEST(CircleTangentsTest, NoTangentsLeaveTheCentres) {
  Vect3 t1a, t2a, t1b, t2b;
  // Radius difference beyond the centre distance by less than 1e-5: a tangent with q = 1.
  EXPECT_TRUE(CircleTangents({0, 0, 0}, {10, 0, 0}, t1a, 15.00005, 5, t2a, t1b, t2b, false));
  // The circles touch inside at x = 15.
  ExpectVectCoarse(t1a, {15.00005, 0, 0}, 1e-9);
  // The ratio (15.00005 - 5) / 10 = 1.000005 is treated as 1, so both points lie on the x axis,
  // the second at 10 + 5 = 15.
  ExpectVectCoarse(t1b, {15, 0, 0}, 1e-9);

  // The ratios 10.001 / 10 and, for crossed tangents, 11 / 10 are too far above 1, and the last
  // pair of centres nearly coincides. Each point must then equal the centre of its own circle.
  const struct {
    Vect3 c2;
    double r1, r2;
    bool crossed;
  } failing[] = {{{10, 0, 0}, 15.001, 5, false}, {{10, 0, 0}, 6, 5, true}, {{0, 0.000001, 0}, 1, 2, false}};
  for (const auto& f : failing) {
    t1a = t2a = t1b = t2b = {7, 7, 7};
    EXPECT_FALSE(CircleTangents({0, 0, 0}, f.c2, t1a, f.r1, f.r2, t2a, t1b, t2b, f.crossed));
    ExpectVectCoarse(t1a, {0, 0, 0}, 0);
    ExpectVectCoarse(t2a, {0, 0, 0}, 0);
    ExpectVectCoarse(t1b, f.c2, 0);
    ExpectVectCoarse(t2b, f.c2, 0);
  }
}

TEST(CircleTangentsTest, ArcLength) {
  // Arcs run counter-clockwise from the first point to the second, so swapping the ends of a
  // quarter circle gives three quarters. Nearly equal points give 0, not a full circle, and the
  // seam case must not turn negative when the angle jumps from pi to -pi.
  const struct {
    double x1, y1, x2, y2, cx, cy, r, expected;
  } cases[] = {
      {1, 0, 0, 1, 0, 0, 1, std::numbers::pi / 2},
      {0, 1, 1, 0, 0, 0, 1, 3 * std::numbers::pi / 2},
      {12, 10, 8, 10, 10, 10, 2, 2 * std::numbers::pi},  // half circle about (10, 10), radius 2
      {1, 0, 1.000001, 0, 0, 0, 1, 0},                   // same point
      {-1, 0.0001, -1, -0.0001, 0, 0, 1, 0.0002},        // across the -pi/pi seam
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ArcLength(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r), c.expected, 1e-6) << c.x1 << "," << c.y1;
}

TEST(CircleTangentsTest, Solve2x2) {
  double s = -1, t = -1;
  Solve2x2({1, 2, 0}, {3, -1, 0}, s, t, 5, 1);  // s + 2t = 5, 3s - t = 1
  EXPECT_DOUBLE_EQ(s, 1);
  EXPECT_DOUBLE_EQ(t, 2);
  // The determinant 1 * 4 - 2 * 2 is 0, so both unknowns must be overwritten with 0; they still
  // hold 1 and 2 from the first call.
  Solve2x2({1, 2, 0}, {2, 4, 0}, s, t, 5, 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 0);
}

TEST(CircleTangentsTest, IntervalOverlap) {
  // Interval ends may come in either order. A gap of 0.000001 is within the tolerance of 1e-5 and
  // counts as overlap, with lo and hi still ascending (10 and 10.000001); without overlap both are
  // 0.
  const struct {
    double a1, a2, b1, b2;
    bool overlap;
    double lo, hi;
  } cases[] = {
      {0, 10, 5, 15, true, 5, 10}, {10, 0, 2, 5, true, 2, 5},   {0, 10, 10.000001, 15, true, 10, 10.000001},
      {0, 1, 2, 3, false, 0, 0},   {5, 15, 10, 0, true, 5, 10},  // B first
      {2, 3, 1, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    double lo = -1, hi = -1;
    EXPECT_EQ(IntervalOverlapEps(c.a1, c.a2, c.b1, c.b2, 1e-5, lo, hi), c.overlap) << c.a1 << " " << c.b1;
    EXPECT_DOUBLE_EQ(lo, c.lo);
    EXPECT_DOUBLE_EQ(hi, c.hi);
  }
}
