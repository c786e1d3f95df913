/*
 * Tests plane geometry on points: triangle corners, mapping a point from one segment to another,
 * circle and line crossings, rotation, and a search that fits a rigid body onto three lines. Many
 * expected values come from the 3-4-5 triangle and can be checked in the head. Where two solutions
 * exist, a hint point picks one and a tie has a fixed winner. Failure is tested as closely as
 * success: some functions raise EInvalidOp, others return false, and outputs are filled with
 * marker values such as 99 beforehand to show that a failed call leaves them alone.
 */
#include "geometry/mechanism_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "foundation/exceptions.h"

namespace {

TQvPoint P(double x, double y) {
  return TQvPoint::Create(x, y);
}

// Also demands the NotNIL flag, so it does not suit a result whose coordinates are written while
// the flag stays off. An eps of 0 asks for exact equality, which is how untouched outputs are
// checked.
void ExpectPoint(const TQvPoint& actual, double x, double y, double eps = 1e-9) {
  EXPECT_TRUE(actual.NotNIL);
  EXPECT_NEAR(actual.X, x, eps);
  EXPECT_NEAR(actual.Y, y, eps);
}

// Returns the message of the EInvalidOp that f raises, or a fixed text that matches no expected
// message if f returns normally. Another exception type passes through and fails the test.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EInvalidOp& e) {
    return e.Message().toStdString();
  }
  return "no EInvalidOp";
}

}  // namespace

TEST(MechanismMathTest, TrianglePoint) {
  struct Case {
    const char* name;
    TQvPoint a, b, hint;
    double lenA, lenB;
    double x, y;
  };
  // The corner lies (lenA² + base² - lenB²) / (2 * base) along the base: (9 + 25 - 16) / 10 = 1.8,
  // with height sqrt(9 - 1.8²) = 2.4. Sides that miss closing by a few thousandths still give a
  // point on the base line, lenA from A: at 4 when they are too short, at -4, behind A, when the
  // second is too long.
  const Case cases[] = {
      {"3-4-5 above", P(0, 0), P(5, 0), P(0, 10), 3, 4, 1.8, 2.4},
      {"3-4-5 below", P(0, 0), P(5, 0), P(0, -10), 3, 4, 1.8, -2.4},
      // A hint on the base is as near to both: the corner reached by turning A->B by +90 degrees.
      {"tie", P(0, 0), P(5, 0), P(1.8, 0), 3, 4, 1.8, 2.4},
      {"tie, base reversed", P(5, 0), P(0, 0), P(1.8, 0), 4, 3, 1.8, -2.4},
      {"sides just too short", P(0, 0), P(10, 0), P(0, 5), 4, 5.995, 4, 0},
      {"sides just too long", P(0, 0), P(10, 0), P(0, 5), 4, 14.002, -4, 0},
      {"no second side", P(0, 0), P(4, 0), P(0, 5), 4, 0, 4, 0},
      {"turned base", P(1, 1), P(1, 6), P(10, 0), 3, 4, 3.4, 2.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPoint(TrianglePoint(c.a, c.b, c.hint, c.lenA, c.lenB), c.x, c.y, 1e-9);
  }
}

TEST(MechanismMathTest, BadTriangles) {
  const struct {
    const char* name;
    TQvPoint a, b;
    double lenA, lenB;
  } cases[] = {
      {"gap too large", P(0, 0), P(10, 0), 4, 5.9},
      {"side too long", P(0, 0), P(10, 0), 4, 15},
      {"no first side", P(0, 0), P(10, 0), 0.000001, 10},
      {"no base", P(3, 3), P(3, 3.000001), 4, 4},
      {"not a number", P(0, 0), P(10, 0), 4, std::numeric_limits<double>::quiet_NaN()},
  };
  // A misfit of 0.1 (4 + 5.9 against 10) is refused, although 0.005 was accepted above. A first
  // side or base of 0.000001 counts as missing. NaN needs its own case because ordered comparisons
  // with it are false, so a plain range check can let it through.
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf([&] { TrianglePoint(c.a, c.b, P(0, 0), c.lenA, c.lenB); }), "bad triangle") << c.name;
}

TEST(MechanismMathTest, TrianglePointKeepKeepsDistances) {
  // The 3-4-5 corner over a base whose second point moved from (5, 0) to (0, 5).
  const TQvPoint r = TrianglePointKeep(P(0, 0), P(1.8, 2.4), P(0, 5), P(5, 0), P(10, 10));
  // The distances 3 and 4 are measured at the old corner and kept over the new base. The mirror
  // solution is (-2.4, 1.8); the last point, (10, 10), selects the right-hand one.
  ExpectPoint(r, 2.4, 1.8);
}

TEST(MechanismMathTest, MapPointBySegments) {
  // The segment (0,0)-(10,0) becomes (1,1)-(1,11): a quarter turn and a shift.
  ExpectPoint(MapPointBySegments(P(1, 1), P(1, 11), P(0, 0), P(10, 0), P(5, 5)), -4, 6);
  ExpectPoint(MapPointBySegmentsV(P(1, 1), P(1, 11), P(0, 0), P(10, 0), P(5, 5)), -4, 6);
  // The vector form works in the plane only: heights of 7 and 3 go in and exactly 0 comes out.
  const Vect3 v = MapVectBySegments({1, 1, 7}, {1, 11, 7}, {0, 0, 0}, {10, 0, 0}, {5, 5, 3});
  EXPECT_NEAR(v[0], -4, 1e-12);
  EXPECT_NEAR(v[1], 6, 1e-12);
  EXPECT_EQ(v[2], 0);

  // Equal segment lengths keep the distance of V to Ref.
  const TQvPoint ref = P(2, 3), u = P(5, 7), v2 = P(-1, 4);
  // Both segments are 5 long: (2, 3) to (5, 7) is a 3-4-5 step, and b is set 5 from a at an angle
  // of 1 radian.
  const TQvPoint a = P(10, 10), b = P(10 + 5 * std::cos(1.0), 10 + 5 * std::sin(1.0));
  EXPECT_NEAR(MapPointBySegments(a, b, ref, u, v2).Distance(a), v2.Distance(ref), 1e-9);

  EXPECT_EQ(MessageOf([] { MapPointBySegments(P(1, 1), P(1, 1), P(0, 0), P(10, 0), P(5, 5)); }),
            "No solution for point.");
  // A segment need not be exactly empty to be refused: a length of 0.001 raises too, for the old
  // segment here and for the new one in the vector form below.
  EXPECT_EQ(MessageOf([] { MapPointBySegments(P(1, 1), P(1, 11), P(2, 2), P(2, 2.001), P(5, 5)); }),
            "No solution for point.");
  EXPECT_THROW(MapVectBySegments({1, 1, 0}, {1, 1.001, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}), EInvalidOp);
}

TEST(MechanismMathTest, MapPointBySegmentsScalesWithTheNewSegment) {
  // Segments of different length: the ends go onto the ends and the middle onto the middle.
  const struct {
    TQvPoint a, b, ref, u, v;
    double x, y;
  } cases[] = {
      {P(0, 0), P(0, 20), P(0, 0), P(10, 0), P(10, 0), 0, 20},
      {P(0, 0), P(0, 20), P(0, 0), P(10, 0), P(5, 0), 0, 10},
      {P(0, 0), P(0, 20), P(0, 0), P(10, 0), P(5, 5), -10, 10},
      {P(3, 4), P(4, 4), P(0, 0), P(0, 10), P(2, 5), 3.5, 3.8},
  };
  // In the last case the new segment is a tenth of the old. The point lies 5 along and 2 to the
  // right, so it lands 0.5 along and 0.2 to the right of the new direction, at (3.5, 3.8).
  for (const auto& c : cases) ExpectPoint(MapPointBySegments(c.a, c.b, c.ref, c.u, c.v), c.x, c.y);
}

TEST(MechanismMathTest, CircleLineIntersect) {
  TQvPoint plus, minus;
  // The third argument is a direction, not a second point, and need not have unit length: (2, 0)
  // gives the same crossings as (1, 0) would. The plus result is the one further along it.
  ASSERT_TRUE(CircleLineIntersect(P(0, 0), P(-10, 3), P(2, 0), 5, plus, minus));
  ExpectPoint(plus, 4, 3);
  ExpectPoint(minus, -4, 3);
  ASSERT_TRUE(CircleLineIntersect(P(0, 0), P(-10, 5), P(1, 0), 5, plus, minus));  // touching
  ExpectPoint(plus, 0, 5);
  ExpectPoint(minus, 0, 5);

  plus = minus = P(99, 99);
  EXPECT_FALSE(CircleLineIntersect(P(0, 0), P(-10, 6), P(1, 0), 5, plus, minus));
  // A direction of zero length defines no line and must fail like a miss, without a division by
  // zero.
  EXPECT_FALSE(CircleLineIntersect(P(0, 0), P(0, 0), P(0, 0), 5, plus, minus));
  ExpectPoint(plus, 99, 99, 0);
  ExpectPoint(minus, 99, 99, 0);
}

TEST(MechanismMathTest, CircleSegmentIntersect) {
  const struct {
    const char* name;
    TQvPoint s1, s2;
    bool result;
    bool p1Set, p2Set;
    double x1, y1;
  } cases[] = {
      {"both on", P(-10, 3), P(10, 3), true, true, true, 4, 3},
      {"one on, first direction", P(0, 3), P(10, 3), true, true, false, 4, 3},
      {"one on, reversed", P(10, 3), P(0, 3), true, true, false, 4, 3},
      {"end within 0.1", P(-3.95, 3), P(-10, 3), true, true, false, -4, 3},
      {"both off", P(-1, 3), P(1, 3), false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQvPoint p1, p2;
    // The points start unset, so NotNIL shows which of them the call has filled. A single crossing
    // goes to p1 whichever way the segment runs. A segment wholly inside the circle, x from -1 to
    // 1, has none.
    EXPECT_EQ(CircleSegmentIntersect(P(0, 0), c.s1, c.s2, 5, p1, p2), c.result);
    EXPECT_EQ(p1.NotNIL, c.p1Set);
    EXPECT_EQ(p2.NotNIL, c.p2Set);
    if (c.p1Set) ExpectPoint(p1, c.x1, c.y1);
  }
  TQvPoint p1 = P(7, 7), p2 = P(8, 8);
  EXPECT_FALSE(CircleSegmentIntersect(P(0, 0), P(-10, 6), P(10, 6), 5, p1, p2));  // line misses
  ExpectPoint(p1, 7, 7, 0);
  ExpectPoint(p2, 8, 8, 0);
}

TEST(MechanismMathTest, CircleLineNearest) {
  const struct {
    Vect3 hint;
    double x;
  } cases[] = {{{3, 0, 0}, 4}, {{-1, 0, 0}, -4}, {{0, 0, 0}, -4}};  // a tie takes F - u*s
  for (const auto& c : cases) {
    Vect3 r{};
    // The radius is given by points, not as a number: (0, 0) to (3, 4) makes it 5, so the line y =
    // 3 is crossed at x = 4 and x = -4.
    ASSERT_TRUE(CircleLineNearest({0, 0, 0}, {0, 0, 0}, {3, 4, 0}, c.hint, {-10, 3, 0}, {10, 3, 0}, r));
    EXPECT_NEAR(r[0], c.x, 1e-12) << c.hint[0];
    EXPECT_NEAR(r[1], 3, 1e-12);
  }
  Vect3 r = {9, 9, 9};
  EXPECT_FALSE(CircleLineNearest({0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {0, 0, 0}, {-10, 6, 0}, {10, 6, 0}, r));
  // A line of no length has no crossing, not the centre.
  EXPECT_FALSE(CircleLineNearest({0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, r));
  EXPECT_EQ(r, (Vect3{9, 9, 9}));

  TQvPoint result = P(9, 9);
  ASSERT_TRUE(CircleLineNearestLP(P(0, 0), P(0, 0), P(3, 4), P(3, 0), P(-10, 3), P(10, 3), result));
  ExpectPoint(result, 4, 3);
}

TEST(MechanismMathTest, RotateQvPointDeg) {
  TQvPoint unsetCentre = P(5, 0);
  // The coordinates stay (5, 0), so the expected (0, 10) proves that the flag alone decides: an
  // unset centre, like a null one, means turning about the origin.
  unsetCentre.NotNIL = false;
  const TQvPoint centre = P(5, 0);
  const struct {
    const TQvPoint* centre;
    double angle, x, y;
  } cases[] = {{nullptr, 90, 0, 10},  {&centre, 90, 5, 5},
               {&centre, -90, 5, -5}, {&unsetCentre, 90, 0, 10},
               {&centre, 360, 10, 0}, {&centre, 45, 5 + 5 / std::sqrt(2.0), 5 / std::sqrt(2.0)}};
  TQvPoint p = P(10, 0);
  // Gives p force data so that the check in the loop can show that the turned point does not
  // inherit it.
  p.SetForceDataXY(1, 1, 1, fmAngled);
  for (const auto& c : cases) {
    const TQvPoint r = RotateQvPointDeg(p, c.centre, c.angle);
    ExpectPoint(r, c.x, c.y, 1e-12);
    EXPECT_FALSE(r.ForceData[fmAngled][0].NotNIL);
  }
  EXPECT_THROW(RotateQvPointDeg(p, nullptr, std::numeric_limits<double>::infinity()), EInvalidOp);
}

TEST(MechanismMathTest, CircleXAtHeight) {
  double x = 99;
  ASSERT_TRUE(CircleXAtHeight(P(0, 0), P(5, 0), x, 3));
  EXPECT_DOUBLE_EQ(x, -4);
  const TQvPoint right = P(3, 100), left = P(-3, -100), middle = P(0, 0);
  // Only the side on which the hint lies counts, not its height: (3, 100) still picks 4. Without a
  // hint the left crossing is taken, but a hint level with the centre picks the right one.
  const std::pair<const TQvPoint*, double> hints[] = {{nullptr, -4}, {&right, 4}, {&left, -4}, {&middle, 4}};
  for (const auto& [hint, expected] : hints) {
    ASSERT_TRUE(CircleXAtHeightNear(P(0, 0), P(5, 0), hint, 3, x));
    EXPECT_DOUBLE_EQ(x, expected);
  }
  x = 99;
  EXPECT_FALSE(CircleXAtHeight(P(0, 0), P(5, 0), x, 6));
  EXPECT_FALSE(CircleXAtHeightNear(P(0, 0), P(0, 5), &middle, -5.01, x));
  EXPECT_EQ(x, 99);
}

TEST(MechanismMathTest, CircleFrom3Points) {
  TQvPoint centre;
  double radius = 0;
  // The angle at (0, 0) is a right angle, so the centre is the middle of the opposite side, (5,
  // 5).
  CircleFrom3Points(P(0, 0), P(10, 0), P(0, 10), centre, radius);
  EXPECT_NEAR(centre.X, 5, 1e-9);
  EXPECT_NEAR(centre.Y, 5, 1e-9);
  EXPECT_NEAR(radius, std::sqrt(50.0), 1e-9);

  // Collinear points: the centre keeps its coordinates and the radius is the mean distance.
  centre = P(0, 4);
  // Here the centre is input as well as output: from (0, 4) the distances to the three points are
  // 5, 4 and 5.
  CircleFrom3Points(P(-3, 0), P(0, 0), P(3, 0), centre, radius);
  ExpectPoint(centre, 0, 4, 0);
  EXPECT_NEAR(radius, (5 + 4 + 5) / 3.0, 1e-12);

  // A circle far larger than the reach of the bisectors.
  centre = P(1, 1);
  // The three points span only 5000 * 0.002 = 10 along the arc, so their bisectors are almost
  // parallel and the centre stays as it was, as with collinear points.
  const double r = 5000;
  CircleFrom3Points(P(r * std::cos(0.0), r * std::sin(0.0)), P(r * std::cos(0.001), r * std::sin(0.001)),
                    P(r * std::cos(0.002), r * std::sin(0.002)), centre, radius);
  ExpectPoint(centre, 1, 1, 0);
}

TEST(MechanismMathTest, SegmentsAndLines) {
  EXPECT_TRUE(QvPointSegmentsCross(P(0, 0), P(10, 10), P(0, 10), P(10, 0), false));
  EXPECT_TRUE(QvPointSegmentsCross(P(0, 0), P(10, 0), P(5, 0), P(5, 10), true));
  EXPECT_FALSE(QvPointSegmentsCross(P(0, 0), P(10, 0), P(5, 0), P(5, 10), false));  // crossing at B1
  // The flag admits a touch at an end point but does not stretch the segments: a gap of 1 is still
  // no crossing.
  EXPECT_FALSE(QvPointSegmentsCross(P(0, 0), P(10, 0), P(5, 1), P(5, 10), true));

  TQvPoint r = P(7, 7);
  r.SetForceDataXY(1, 1, 1, fmSquat);
  EXPECT_FALSE(QvPointLinesIntersect(P(0, 0), P(1, 1), P(0, 1), P(1, 2), r));
  ExpectPoint(r, 7, 7, 0);
  ASSERT_TRUE(QvPointLinesIntersect(P(0, 0), P(1, 0), P(5, 1), P(5, 2), r));
  ExpectPoint(r, 5, 0);
  EXPECT_TRUE(r.ForceData[fmSquat][0].NotNIL);  // only X and Y are written

  TQvPoint nilResult;
  // The two directions follow the result: from (0, 2) along (1, 1) and from (4, 0) along (0, 1),
  // meeting at (4, 6). An unset result gets coordinates but stays NIL, so a caller who needs the
  // flag has to set it.
  ASSERT_TRUE(QvPointLinesIntersectDir(P(0, 2), P(4, 0), nilResult, 1, 1, 0, 1));
  EXPECT_TRUE(nilResult.IsNIL());
  EXPECT_DOUBLE_EQ(nilResult.X, 4);
  EXPECT_DOUBLE_EQ(nilResult.Y, 6);
}

TEST(MechanismMathTest, TransformByLink) {
  // A quarter turn of the link (0,0)-(10,0) onto (0,0)-(0,10).
  ExpectPoint(TransformByLink(P(0, 0), P(0, 10), P(0, 0), P(10, 0), P(5, 2)), -2, 5);
  // The length of the new segment does not scale.
  ExpectPoint(TransformByLink(P(0, 0), P(20, 0), P(0, 0), P(10, 0), P(5, 1)), 5, 1);

  const struct {
    TQvPoint d;
    double x, y;
  } cases[] = {{P(5, 1), 15, 1}, {P(2, 1), 2, 1}, {P(9, -1), 19, -1}};  // a tie anchors at E
  // The new link is 10 longer, so the choice of anchor shows in x. Points nearer the far end shift
  // by 10 with it, 9 to 19, while a point nearer the first end stays at 2.
  for (const auto& c : cases)
    ExpectPoint(TransformByLinkNearEnd(P(0, 0), P(20, 0), P(0, 0), P(10, 0), c.d), c.x, c.y);
}

TEST(MechanismMathTest, QvPointTowards) {
  // The last argument is the distance from the first point, not a fraction, and may overshoot the
  // target: 10 along (3, 4) is (6, 8). A negative distance goes backwards, and coinciding points
  // give the start point back.
  ExpectPoint(QvPointTowards(P(0, 0), P(3, 4), 10), 6, 8);
  ExpectPoint(QvPointTowards(P(1, 1), P(1, 3), -1), 1, 0);
  ExpectPoint(QvPointTowards(P(2, 2), P(2, 2), 5), 2, 2);
}

namespace {

// A rigid body A-C-B; C moves on the line x = 10, A slides on y = 0 near the origin and the search
// puts B on the line y = BLine.
struct SliderLoop {
  TQvPoint a = P(0, 0), b = P(5, 5), c = P(10, 0);
  // Marker values, which a failed search must leave in place.
  TQvPoint pa = P(-1, -1), pb = P(-1, -1), pc = P(-1, -1);

  bool Run(double bLine, double eps = 0.0001, TQvPoint moveFrom = P(10, -50), TQvPoint slideA1 = P(-50, 0),
           TQvPoint slideA2 = P(50, 0)) {
    return SearchCircleLinePosition(a, b, c, slideA1, slideA2, P(-50, bLine), P(50, bLine), moveFrom,
                                    P(moveFrom.X, 50), P(0, 0), TQvPoint{}, TQvPoint{}, 1000, eps, pa, pb,
                                    pc);
  }
};

}  // namespace

TEST(MechanismMathTest, SearchCircleLinePositionClosesTheLoop) {
  SliderLoop loop;
  ASSERT_TRUE(loop.Run(6));
  // sin t + cos t = 1.2 for the body's turn t.
  const double t = std::asin(1.2 / std::sqrt(2.0)) - std::numbers::pi / 4;
  // B stands at A plus (5, 5) turned by t, and A is at height 0, so B's height is 5 sin t + 5 cos
  // t = 6. Of the two roots the smaller turn is expected, with C at about y = 2.258 and A at about
  // x = 0.258. The 1e-3 allows for a search that stops once B is close enough to its line.
  ExpectPoint(loop.pc, 10, 10 * std::sin(t), 1e-3);
  ExpectPoint(loop.pa, 10 - 10 * std::cos(t), 0, 1e-3);
  EXPECT_NEAR(loop.pb.Y, 6, 0.0001);
  // The body must keep its lengths far more exactly than the search meets the line, because its
  // points are placed from one another.
  EXPECT_NEAR(loop.pa.Distance(loop.pc), 10, 1e-9);
  EXPECT_NEAR(loop.pa.Distance(loop.pb), loop.a.Distance(loop.b), 1e-9);
  EXPECT_NEAR(loop.pb.Distance(loop.pc), loop.b.Distance(loop.c), 1e-9);
}

TEST(MechanismMathTest, SearchCircleLinePositionFailsWithoutTouchingOutputs) {
  SliderLoop unreachable;
  // A stays at height 0 and B is only about 7.07 from it, so B can never reach 100.
  EXPECT_FALSE(unreachable.Run(100));
  ExpectPoint(unreachable.pa, -1, -1, 0);
  ExpectPoint(unreachable.pc, -1, -1, 0);

  // No crossing ever exists, so no error is measured: no success even with a huge tolerance.
  SliderLoop neverMeasured;
  EXPECT_FALSE(neverMeasured.Run(6, 1e12, P(10, -50), P(-50, 30), P(50, 30)));
  ExpectPoint(neverMeasured.pb, -1, -1, 0);
}
