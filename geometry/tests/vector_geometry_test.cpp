/*
 * Checks plane and space geometry: angles, vector arithmetic, distances to lines and segments, and
 * crossings. Several functions report through a return value and out-arguments. Those tests set
 * the out-arguments to marker values such as -1 or 7 first, so that a call that leaves them alone
 * can be told from one that writes them. Tables hold the cases where a limit, an end or a
 * degenerate line changes the result.
 */
#include "geometry/vector_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "geometry/tests/expect_vect.h"

namespace {

using geometrytests::ExpectVect;

}  // namespace

TEST(VectorGeometryTest, AngleBetween2D) {
  struct Case {
    // Two directions, each given as start point and end point; the result is the signed turn from
    // the first to the second, counter-clockwise positive.
    double d[8];
    double expected;
  };
  const Case cases[] = {
      {{0, 0, 1, 0, 0, 0, 0, 1}, std::numbers::pi / 2},
      {{0, 0, 1, 0, 0, 0, 0, -1}, -std::numbers::pi / 2},
      {{0, 0, 1, 0, 0, 0, -1, 0}, std::numbers::pi},          // opposite: +pi, never -pi
      {{0, 0, 1, 0, 5, 5, 7, 5}, 0},                          // same direction elsewhere
      {{0, 0, 1, 0, 0, 0, -1, 1}, 3 * std::numbers::pi / 4},  // second quadrant
      {{0, 0, 1, 0, 0, 0, -1, -1}, -3 * std::numbers::pi / 4},
      {{0, 0, 1, 1, 0, 0, 1, 0}, -std::numbers::pi / 4},
      {{0, 0, 0.0009, -0.0009, 0, 0, 0, 1}, 0},  // first direction too short
      {{0, 0, 1, 0, 3, 3, 3.0005, 3}, 0},        // second direction too short
  };
  for (const Case& c : cases) {
    const double* d = c.d;
    EXPECT_NEAR(AngleBetween2D(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]), c.expected, 1e-12)
        << d[2] << "," << d[3] << " -> " << d[6] << "," << d[7];
  }
}

TEST(VectorGeometryTest, AnglesOfVectors) {
  EXPECT_DOUBLE_EQ(RadToDegree(std::numbers::pi / 2), 90);
  EXPECT_DOUBLE_EQ(DegreeToRad(-180), -std::numbers::pi);
  EXPECT_DOUBLE_EQ(AngleOfXY(-1, 0), std::numbers::pi);
  EXPECT_DOUBLE_EQ(VectAngleXY({0, -2, 9}), -std::numbers::pi / 2);
  EXPECT_NEAR(VectAngleBetween({1, 0, 0}, {0, 3, 0}), std::numbers::pi / 2, 1e-12);
  // The tolerance is wider because the arc cosine is very steep near -1, so a rounding error in
  // the dot product grows.
  EXPECT_NEAR(VectAngleBetween({1, 1, 0}, {-2, -2, 0}), std::numbers::pi, 1e-7);
  // Vectors too short to normalise have no usable dot product.
  EXPECT_NEAR(VectAngleBetween({1e-300, 0, 0}, {1e-300, 0, 0}), std::numbers::pi / 2, 1e-12);

  double v = 0, h = 0;
  VectAnglesHV(0, 0, 5, v, h);
  EXPECT_DOUBLE_EQ(v, std::numbers::pi / 2);
  // The length in the xy plane is sqrt(2) and so is the height, which gives a rise of 45 degrees;
  // x = y gives 45 degrees for h.
  VectAnglesHV(1, 1, std::sqrt(2.0), v, h);
  EXPECT_NEAR(v, std::numbers::pi / 4, 1e-12);
  EXPECT_NEAR(h, std::numbers::pi / 4, 1e-12);
}

TEST(VectorGeometryTest, ArithmeticAndNormalising) {
  ExpectVect(VectDiff({4, 6, 0}, {1, 2, 0}, true), {0.6, 0.8, 0});
  ExpectVect(VectDiff({4, 6, 0}, {1, 2, 0}, false), {3, 4, 0});
  ExpectVect(VectCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectVect(VectLerp({0, 0, 0}, {10, -10, 4}, 0.25f), {2.5, -2.5, 1});
  ExpectVect(VectAddScaled({1, 1, 1}, {0, 2, 0}, 3), {1, 7, 1});
  ExpectVect(VectAdd({1, 1, 1}, {0, 2, -3}), {1, 3, -2});
  const Vect3 kept = {1, -2, 3};
  ExpectVect(VectScaled(kept, -2), {-2, 4, -6});
  EXPECT_EQ(kept, (Vect3{1, -2, 3}));
  ExpectVect(MakeVect(0, 3, 4, true), {0, 0.6, 0.8});
  ExpectVect(MakeVect(0, 3, 4, false), {0, 3, 4});
  ExpectVect(MakeVect(1e-10, 0, 0, true), {1e-10, 0, 0});  // too short to normalise
  // VectPerp turns clockwise in the xy plane, RotateVectXY counter-clockwise for a positive angle;
  // both leave z alone.
  ExpectVect(VectPerp({1, 0, 5}), {0, -1, 5});
  ExpectVect(RotateVectXY({2, 0, 7}, std::numbers::pi / 2), {0, 2, 7});
  ExpectVect(ProjectOnLine({3, 4, 0}, {1, 0, 0}, {1, 0, 0}), {3, 0, 0});
  Vect3 v = {1, 2, 3};
  // VectScale changes its argument and returns it, unlike VectScaled above, which must leave kept
  // as it was.
  EXPECT_EQ(VectScale(v, 2), (Vect3{2, 4, 6}));
  EXPECT_EQ(v, (Vect3{2, 4, 6}));

  Vect3 tiny = {1e-10, 0, 0};
  EXPECT_FALSE(VectNormalize(tiny));
  EXPECT_EQ(tiny[0], 1e-10);
  double x = 0, y = 3;
  Normalize2D(x, y);
  EXPECT_EQ(y, 1);
  EXPECT_TRUE(VectEqual3({1, 2, 3}, {1.0009, 2, 2.9991}));
  EXPECT_FALSE(VectEqual3({1, 2, 3}, {1.0011, 2, 3}));
  EXPECT_DOUBLE_EQ(VectDistance2D({0, 0, 100}, {3, 4, -100}), 5);
  EXPECT_DOUBLE_EQ(VectDistance({0, 0, 0}, {2, 3, 6}), 7);
  EXPECT_DOUBLE_EQ(Distance2D(1, 1, 4, 5), 5);
  EXPECT_DOUBLE_EQ(Distance3D(1, 1, 1, 3, 4, 7), 7);
}

TEST(VectorGeometryTest, DistanceToSegment) {
  struct Case {
    double px, py, x1, y1, x2, y2;
    double dist, fx, fy;
  };
  // The foot is kept on the segment: from (13, -4) it is the end (10, 0), so the distance is the
  // root of 9 + 16, which is 5. A segment without length gives kFarDistance and the foot (0, 0),
  // not its own point.
  const Case cases[] = {
      {5, 5, 0, 0, 10, 0, 5, 5, 0},            // above the middle
      {-3, 4, 0, 0, 10, 0, 5, 0, 0},           // before the start
      {13, -4, 0, 0, 10, 0, 5, 10, 0},         // beyond the end
      {0, 3, 0, 0, 10, 0, 3, 0, 0},            // over the start: perpendicular branch
      {1, 1, 1, 1, 1, 1, kFarDistance, 0, 0},  // segment without length
      {2, 0, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
  };
  for (const Case& c : cases) {
    double fx = -1, fy = -1;
    EXPECT_NEAR(DistToSegment2D(c.px, c.py, c.x1, c.y1, c.x2, c.y2, fx, fy), c.dist, 1e-12);
    EXPECT_NEAR(fx, c.fx, 1e-12);
    EXPECT_NEAR(fy, c.fy, 1e-12);
  }
}

TEST(VectorGeometryTest, FootAndLineDistances) {
  double fx = 7, fy = 7;
  // The foot would fall before the start, so no real distance is given, yet fx is overwritten.
  // DistToLineFoot2D below takes the same input as an endless line and finds 4, with its foot at x
  // = -3.
  EXPECT_EQ(FootOnSegment2D(-3, 4, 0, 0, 10, 0, fx, fy), kFarDistance);
  EXPECT_EQ(fx, 0);
  EXPECT_DOUBLE_EQ(FootOnSegment2D(3, -4, 0, 0, 10, 0, fx, fy), 4);
  EXPECT_DOUBLE_EQ(fx, 3);

  fx = fy = 7;
  EXPECT_DOUBLE_EQ(DistToLineFoot2D(-3, 4, 0, 0, 10, 0, fx, fy), 4);
  EXPECT_DOUBLE_EQ(fx, -3);
  fx = fy = 7;
  EXPECT_EQ(DistToLineFoot2D(1, 1, 2, 2, 2, 2.000001, fx, fy), kFarDistance);
  EXPECT_EQ(fx, 7);  // untouched
  EXPECT_EQ(fy, 7);
  EXPECT_DOUBLE_EQ(DistToLine2D(0, 5, -1, -1, 1, 1), std::sqrt(12.5));

  // Positive is the right-hand side when looking from the first point to the second. If both are
  // the same point, the plain distance to it is returned.
  EXPECT_DOUBLE_EQ(SignedDistToLine2D(0, -1, 0, 0, 1, 0), 1);
  EXPECT_DOUBLE_EQ(SignedDistToLine2D(0, 1, 0, 0, 1, 0), -1);
  EXPECT_DOUBLE_EQ(SignedDistToLine2D(3, 4, 0, 0, 0, 0), 5);
}

TEST(VectorGeometryTest, DotOnSegment) {
  struct Case {
    double px, py, x1, y1, x2, y2;
    bool on;
  };
  const Case cases[] = {
      {10, 0, 0, 0, 10, 0, true},  // end inclusive
      {10.1, 0, 0, 0, 10, 0, false},    {5, 0.000009, 0, 0, 10, 0, true},
      {5, 0.00002, 0, 0, 10, 0, false}, {3, 7, 3, 10, 3, 0, true},  // vertical, reversed
      {3, 11, 3, 10, 3, 0, false},      {2, 2, 2, 2, 2, 2, true},   // point-like segment
      {5, 5, 10, 10, 0, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDotOnSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.on) << c.px << "," << c.py;

  // The dot lies 0.05 past the end but about 0.071 from it, which is within 0.1. The plain Eps
  // variant below refuses it because it does not accept dots around an end.
  EXPECT_TRUE(IsDotOnSegmentOrEnd(10.05, 0.05, 0, 0, 10, 0, 0.1));  // near the end
  EXPECT_FALSE(IsDotOnSegmentEps(10.05, 0.05, 0, 0, 10, 0, 0.1));
}

TEST(VectorGeometryTest, SegmentIntersection) {
  struct Case {
    double d[8];
    bool hit;
    double x, y;
  };
  // In the fourth row y = x meets the line through (10, 0) and (6, 3) at 30/7, about 4.29, outside
  // the second segment's x range of 6 to 10. The point is written although the answer is false.
  const Case cases[] = {
      {{0, 0, 10, 10, 0, 10, 10, 0}, true, 5, 5},
      {{0, 0, 10, 0, 10.000005, -5, 10.000005, 5}, true, 10.000005, 0},  // touching the end
      {{0, 0, 10, 0, 5, 0, 5, 10}, true, 5, 0},                          // T at an end of the second
      {{0, 0, 10, 10, 10, 0, 6, 3}, false, 30.0 / 7, 30.0 / 7},          // lines cross beyond the second
      {{5, -5, 5, 5, 0, 0, 10, 0}, true, 5, 0},                          // first one vertical
      {{10, 10, 0, 0, 0, 10, 10, 0}, true, 5, 5},                        // reversed
  };
  for (const Case& c : cases) {
    const double* d = c.d;
    double x = -1, y = -1;
    EXPECT_EQ(SegmentIntersection2D(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], x, y), c.hit) << d[4];
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  // Range rejection and parallels leave the out-arguments alone.
  double x = -1, y = -1;
  EXPECT_FALSE(SegmentIntersection2D(0, 0, 1, 0, 2, -1, 2, 1, x, y));
  EXPECT_FALSE(SegmentIntersection2D(0, 0, 10, 0, 0, 0.5, 10, 0.5, x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST(VectorGeometryTest, LineIntersection) {
  double x = -1, y = -1;
  EXPECT_FALSE(LineIntersection2D(0, 0, 1, 1, 0, 1, 1, 2, x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);

  EXPECT_TRUE(LineIntersection2D(0, 0, 1, 0, 5, 1, 5, 2, x, y));  // far beyond the segments
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 0);

  // Both nearly vertical but not parallel: x is written, the answer is false.
  x = y = -1;
  // The lines start 1 apart and close in by 0.001 per 10 of height, so they would meet at x = 0.5,
  // y = 10000.
  EXPECT_FALSE(LineIntersection2D(0, 0, 0.0005, 10, 1, 0, 0.9995, 10, x, y));
  EXPECT_NEAR(x, 0.5, 1e-9);
  EXPECT_EQ(y, -1);

  EXPECT_TRUE(LineIntersectionDir2D(0, 2, 1, 1, 4, 0, 0, 1, x, y));
  EXPECT_DOUBLE_EQ(x, 4);
  EXPECT_DOUBLE_EQ(y, 6);
}

TEST(VectorGeometryTest, DotOnLineInSpace) {
  double dist = -1;
  EXPECT_TRUE(DotOnLine3D(5, 0.05, 0, 0, 0, 0, 10, 0, 0, 0.1, dist, true));
  EXPECT_NEAR(dist, 0.05, 1e-12);
  EXPECT_FALSE(DotOnLine3D(0, 0.05, 0, 0, 0, 0, 10, 0, 0, 0.1, dist, true));  // strict: not at an end
  EXPECT_TRUE(DotOnLine3D(-0.05, 0, 0, 0, 0, 0, 10, 0, 0, 0.1, dist, false));
  EXPECT_FALSE(DotOnLine3D(5, 0, 0.2, 0, 0, 0, 10, 0, 0, 0.1, dist, false));
  EXPECT_NEAR(dist, 0.2, 1e-12);
  EXPECT_TRUE(DotOnSegment3D(1, 1, 1, 0, 0, 0, 2, 2, 2, 1e-9, true));
}

TEST(VectorGeometryTest, PlaneAndDirections) {
  double t = -1;
  // The start (1, 1, 1) plus t times (0, 0, 2) reaches z = 5 at t = 2. A direction parallel to the
  // plane has no such t, and the next call sets it to 0.
  EXPECT_TRUE(LinePlaneParam(0, 0, 1, 5, 0, 0, 2, 1, 1, 1, t));  // plane z = 5
  EXPECT_DOUBLE_EQ(t, 2);
  EXPECT_FALSE(LinePlaneParam(0, 0, 1, 5, 1, 0, 0, 1, 1, 1, t));
  EXPECT_EQ(t, 0);

  // Opposite senses count as the same direction.
  EXPECT_TRUE(SameDirection4(1, 1, 0, -3, -3, 0));
  EXPECT_FALSE(SameDirection4(1, 0, 0, 1, 0.1, 0));
  EXPECT_TRUE(SameDirection(1, 0, 0, 1, 0.01, 0, 0.001));
}

TEST(VectorGeometryTest, LinesCrossingInSpace) {
  Vect3 res = {-1, -1, -1};
  EXPECT_TRUE(LinesCrossing3D({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {3, -2, 0}, res, false));
  ExpectVect(res, {3, 0, 0});

  double s = 0, t = 0, x = 0, y = 0, z = 0;
  // s and t are lengths, not multiples of the given vectors: A runs 4 from (1, 1, 0) to (1, 1, 4),
  // though its vector has length 2.
  EXPECT_TRUE(LinesCrossing3DXYZ(0, 0, 2, 1, 1, 0, 1, 0, 1, 0, 1, 3, s, t, x, y, z, false));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EXPECT_NEAR(z, 4, 1e-12);
  EXPECT_NEAR(s, 4, 1e-12);               // along A, normalised
  EXPECT_NEAR(t, std::sqrt(2.0), 1e-12);  // along B, normalised

  // Coincident lines with AllowParallel give PointB.
  res = {-1, -1, -1};
  EXPECT_TRUE(LinesCrossing3D({0, 2, 0}, {1, 0, 0}, {0, -1, 0}, {1, 5, 0}, res, true));
  ExpectVect(res, {1, 5, 0}, 0);
  EXPECT_FALSE(LinesCrossing3D({0, 2, 0}, {1, 0, 0}, {0, -1, 0}, {1, 5, 0}, res, false));
  // Allowing parallels is not enough: this line lies 0.5 beside the other.
  EXPECT_FALSE(LinesCrossing3D({0, 2, 0}, {1, 0, 0}, {0, -1, 0}, {1.5, 5, 0}, res, true));

  // Skew lines 1 mm apart.
  res = {-1, -1, -1};
  EXPECT_FALSE(LinesCrossing3D({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, res, false));
  ExpectVect(res, {-1, -1, -1}, 0);
}

TEST(VectorGeometryTest, Solve2LinesRaisesOnZeroDivisor) {
  double s = 0, t = 0;
  // The first line runs along x from (0, 0), the second along y from (3, -2); they meet at (3, 0),
  // after 3 and 2 steps.
  Solve2Lines(1, 0, 0, 0, 0, 1, 3, -2, s, t);
  EXPECT_DOUBLE_EQ(s, 3);
  EXPECT_DOUBLE_EQ(t, 2);
  EXPECT_THROW(Solve2Lines(1, 0, 0, 0, 2, 0, 3, 1, s, t), EZeroDivide);
  // These lines do cross, at (0, 1), but a first direction without an x part still leads to a zero
  // divisor.
  EXPECT_THROW(Solve2Lines(0, 1, 0, 0, 1, 0, 3, 1, s, t), EMathError);
}
