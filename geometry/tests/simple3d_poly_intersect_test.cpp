// Containment, crossings and overlaps of polygons.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "foundation/exceptions.h"
#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

// The hole covers 4 to 6 in x and y, so (5, 5) is in the hole, (4, 5) on its edge and (2, 5) in
// solid material. The expected values below rest on these numbers.
std::unique_ptr<TSimple3DPoly> SquareWithHole() {
  auto p = Square10();
  p->AddHole(Rect(4, 4, 6, 6), false);
  return p;
}

// Plain even-odd crossing-number test in x and y, as the reference.
bool CrossingNumberInside(const std::vector<Vect3>& ring, double x, double y) {
  // A ray runs from the point towards larger x, and each edge it crosses flips the answer. For the
  // 10 by 10 square and (2, 5), the side at x = 10 flips it once and the side at x = 0 does not,
  // so the point is inside.
  bool inside = false;
  // Starting j at the last dot brings in the closing edge from the last dot to the first.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vect3& a = ring[i];
    const Vect3& b = ring[j];
    // An edge counts when one end is above y and the other is not. Level edges therefore drop out
    // before the division by b[1] - a[1], and a dot shared by two edges the ray passes through is
    // counted once.
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

// Measures in x and y from the point to the nearest place on the ring's edges. Successive dots
// must differ there, because the squared edge length is the divisor for t.
double DistanceToRing(const std::vector<Vect3>& ring, double x, double y) {
  double best = 1e300;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vect3& a = ring[i];
    const Vect3& b = ring[(i + 1) % ring.size()];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    double t = ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy);
    // Without the clamp, the distance would be to the endless line through the edge, and points
    // far beyond its ends would look close.
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a[0] + t * dx - x, a[1] + t * dy - y));
  }
  return best;
}

// A rotation that tips the XY plane well away from every coordinate plane, and a shift.
Vect3 Tip(const Vect3& p) {
  const double a = 0.7, b = -0.4;
  // A turn of 0.7 rad about x, followed below by -0.4 about y. Together they carry the z axis to
  // about (-0.30, -0.64, 0.70), so no component of the tipped normal vanishes. Lengths are kept,
  // so tolerances mean the same in both positions.
  const Vect3 r1{p[0], p[1] * std::cos(a) - p[2] * std::sin(a), p[1] * std::sin(a) + p[2] * std::cos(a)};
  const Vect3 r2{r1[0] * std::cos(b) + r1[2] * std::sin(b), r1[1],
                 -r1[0] * std::sin(b) + r1[2] * std::cos(b)};
  return {r2[0] + 3, r2[1] - 7, r2[2] + 11};
}

}  // namespace

// c1 and c2 are coordinate numbers counted from 1: the pair 1, 2 tests in x and y and ignores
// height, while -1, -1 tests in the polygon's own plane. That is why (2, 5, 0.5) is inside for the
// first pair and outside for the second.
struct DotInCase {
  const char* name;
  Vect3 p;
  int c1, c2;
  bool allowEdges;
  bool inside;
};

class DotInPolyTest : public ::testing::TestWithParam<DotInCase> {};

TEST_P(DotInPolyTest, SquareWithHole) {
  const DotInCase& c = GetParam();
  EXPECT_EQ(SquareWithHole()->DotInPoly(c.p, c.c1, c.c2, false, 0.01, false, c.allowEdges), c.inside);
}

// The lambda at the end turns the case name into part of the test name. GoogleTest needs these to
// be unique and free of spaces, so new cases must keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, DotInPolyTest,
                         ::testing::Values(DotInCase{"inside", {2, 5, 0}, -1, -1, true, true},
                                           DotInCase{"outside", {15, 5, 0}, -1, -1, true, false},
                                           DotInCase{"offPlane", {2, 5, 0.5}, -1, -1, true, false},
                                           DotInCase{"offPlaneInXY", {2, 5, 0.5}, 1, 2, true, true},
                                           DotInCase{"onEdgeAllowed", {10, 5, 0}, -1, -1, true, true},
                                           DotInCase{"onEdgeNotAllowed", {10, 5, 0}, -1, -1, false, false},
                                           DotInCase{"cornerAllowed", {10, 10, 0}, 1, 2, true, true},
                                           DotInCase{"cornerNotAllowed", {10, 10, 0}, 1, 2, false, false},
                                           DotInCase{"inHole", {5, 5, 0}, -1, -1, true, false},
                                           DotInCase{"holeEdgeAllowed", {4, 5, 0}, -1, -1, true, true},
                                           DotInCase{"holeEdgeNotAllowed", {4, 5, 0}, -1, -1, false, false},
                                           DotInCase{"holeEdgeInXY", {4, 5, 0}, 1, 2, true, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Simple3DPolyIntersectTest, DotInPolyRejectsBadCoordinatesAndTinyPolygons) {
  // Two dots enclose nothing, so the answer is false even though the point lies on the segment
  // between them and edges are allowed.
  EXPECT_FALSE(MakePoly({{0, 0, 0}, {10, 0, 0}})->DotInPoly(Vect3{5, 0, 0}, -1, -1, false, 1, false, true));
  try {
    Square10()->DotInPoly(Vect3{5, 5, 0}, 0, 2, false, 0.01, false, true);
    // Reached when the call returns without throwing, so a missing exception fails the test
    // instead of passing unnoticed.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid index in DotInPoly!");
  }
  EXPECT_THROW(Square10()->DotInPoly(Vect3{5, 5, 0}, 1, 4, false, 0.01, false, true), Exception);
  auto wall = MakePoly({{0, 3, 0}, {10, 3, 0}, {10, 3, 10}, {0, 3, 10}});
  // With coordinates 1 and 3 the wall is a 10 by 10 square in x and z, and the y of 99 plays no
  // part. In x and y, as on the next line, the wall collapses to a line with no inside.
  EXPECT_TRUE(wall->DotInPoly(Vect3{5, 99, 5}, 1, 3, false, 0.01, false, false));
  EXPECT_FALSE(wall->DotInPoly(Vect3{5, 3, 5}, 1, 2, false, 0.01, false, false));
  // The equation check alone only asks whether the point lies on the plane.
  EXPECT_TRUE(Square10()->DotInPoly(Vect3{50, 50, 0.005}, -1, -1, false, 0.01, true, true));
  // The point is 30 off the plane and is judged where the normal through it meets the polygon, at
  // (5, 5, 0). That spot is in the hole of the second polygon, which counts as outside unless the
  // second argument is true.
  EXPECT_TRUE(Square10()->DotInPolyNormalDir(Vect3{5, 5, 30}, false, 0.01, true));
  EXPECT_FALSE(SquareWithHole()->DotInPolyNormalDir(Vect3{5, 5, 30}, false, 0.01, true));
  EXPECT_TRUE(SquareWithHole()->DotInPolyNormalDir(Vect3{5, 5, 30}, true, 0.01, true));
}

TEST(Simple3DPolyIntersectTest, DotInPolyAgreesWithACrossingNumberTest) {
  // A jagged star with a hole, tested in XY and again tipped into a slanted plane.
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> jitter(-0.8, 0.8);
  std::vector<Vect3> ring;
  const int spikes = 9;
  for (int k = 0; k < 2 * spikes; ++k) {
    // Dots are pi / 9, about 0.35 rad, apart and shift by at most 0.08, so their angles keep
    // rising and the star cannot cross itself.
    const double a = k * 3.14159265358979 / spikes + jitter(rng) * 0.1;
    // Inner dots end up 3.7 to 5.3 from the origin and tips 10.2 to 11.8. The hole's dots lie
    // within 2.5, so the hole stays inside the star whatever the jitter.
    const double r = (k % 2 ? 4.5 : 11) + jitter(rng);
    ring.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  const std::vector<Vect3> hole{{-2, -1.5, 0}, {1.5, -2, 0}, {2, 1.5, 0}, {-1, 2, 0}};

  TSimple3DPoly flat, tipped;
  for (const Vect3& d : ring) {
    flat.AddDot(d, true);
    tipped.AddDot(Tip(d), true);
  }
  auto flatHole = std::make_unique<TSimple3DPoly>();
  auto tippedHole = std::make_unique<TSimple3DPoly>();
  for (const Vect3& d : hole) {
    flatHole->AddDot(d, true);
    tippedHole->AddDot(Tip(d), true);
  }
  // Ownership of the hole moves into the polygon; flatHole and tippedHole must not be used after
  // these two calls.
  flat.AddHole(std::move(flatHole), false);
  tipped.AddHole(std::move(tippedHole), false);

  // The range reaches past the longest possible tip of 11.8, so samples also fall beyond the star.
  std::uniform_real_distribution<double> coord(-13, 13);
  int tested = 0, insideCount = 0;
  for (int i = 0; i < 3000; ++i) {
    const double x = coord(rng), y = coord(rng);
    // Near an edge the tolerance and the edge flag decide the answer, and the reference knows
    // neither. Skipping a band of 0.01, ten times the tolerance below, also lets the two calls
    // pass different edge flags and still agree.
    if (DistanceToRing(ring, x, y) < 0.01 || DistanceToRing(hole, x, y) < 0.01) continue;
    const bool expected = CrossingNumberInside(ring, x, y) && !CrossingNumberInside(hole, x, y);
    ASSERT_EQ(flat.DotInPoly(Vect3{x, y, 0}, 1, 2, false, 0.001, false, false), expected) << x << " " << y;
    ASSERT_EQ(tipped.DotInPoly(Tip(Vect3{x, y, 0}), -1, -1, false, 0.001, false, true), expected)
        << x << " " << y;
    ++tested;
    insideCount += expected;
  }
  // Both answers must have been exercised in earnest.
  EXPECT_GT(tested, 2500);
  // At least 300 samples on either side keep the comparison from passing with an answer that is
  // nearly constant.
  EXPECT_GT(insideCount, 300);
  EXPECT_LT(insideCount, tested - 300);
}

TEST(Simple3DPolyIntersectTest, SegmentsAndLinesThroughThePlane) {
  // The expected ip matters on a miss too: a crossing beside the outline or in the hole is still
  // reported, while a segment that stops short or runs parallel gives zeros.
  struct Case {
    const char* name;
    Vect3 p1, p2;
    bool ignoreHoles, allowOutside, hit;
    Vect3 ip;
  };
  const Case cases[] = {
      {"through", {2, 5, 5}, {2, 5, -5}, false, false, true, {2, 5, 0}},
      {"stopsShort", {2, 5, 5}, {2, 5, 1}, false, false, false, {0, 0, 0}},
      {"besides", {15, 5, 5}, {15, 5, -5}, false, false, false, {15, 5, 0}},
      {"besidesAllowed", {15, 5, 5}, {15, 5, -5}, false, true, true, {15, 5, 0}},
      {"throughHole", {5, 5, 5}, {5, 5, -5}, false, false, false, {5, 5, 0}},
      {"holeIgnored", {5, 5, 5}, {5, 5, -5}, true, false, true, {5, 5, 0}},
      {"parallel", {2, 5, 1}, {8, 5, 1}, false, true, false, {0, 0, 0}},
  };
  auto p = SquareWithHole();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a value no case expects shows that the call writes ip on misses as well.
    Vect3 ip{9, 9, 9};
    EXPECT_EQ(p->IntersectLine(c.p1, c.p2, ip, c.ignoreHoles, c.allowOutside), c.hit);
    ExpectVect(ip, c.ip, 1e-12);
  }
  Vect3 ip;
  EXPECT_TRUE(p->IntersectDir(Vect3{2, 2, 5}, Vect3{0, 0, 1}, ip, false, false));  // behind the start
  ExpectVect(ip, {2, 2, 0});
  // A direction parallel to the plane has no crossing, so allowing hits outside the outline does
  // not help.
  EXPECT_FALSE(p->IntersectDir(Vect3{2, 2, 5}, Vect3{1, 0, 0}, ip, false, true));
}

TEST(Simple3DPolyIntersectTest, CrossingsWithTheEdgesInOrder) {
  auto p = SquareWithHole();
  const Vect3 a{-5, 5, 0}, b{15, 5, 0};
  struct Case {
    int index;
    bool ignoreHoles;
    int result;
    Vect3 ip;
  };
  // Crossings are numbered by the outline's edge order, not along the line: edge 1 at x = 10 comes
  // before edge 3 at x = 0, although a is on the left. A hole crossing returns -2 and no crossing
  // -1. The hole answers once here, at x = 4, so index 3 already finds nothing.
  const Case cases[] = {{0, true, 1, {10, 5, 0}},
                        {1, true, 3, {0, 5, 0}},
                        {2, true, -1, {0, 0, 0}},
                        {2, false, -2, {4, 5, 0}},
                        {3, false, -1, {0, 0, 0}}};
  for (const Case& c : cases) {
    Vect3 ip;
    EXPECT_EQ(p->IntersectEdgeNTh(a, b, ip, c.index, 0.01, c.ignoreHoles, true), c.result) << c.index;
    if (c.result != -1) ExpectVect(ip, c.ip, 1e-9);
  }
  Vect3 ip;
  // Unlike the numbered lookup, this picks the crossing nearest to the first point: x = 0, not
  // edge 1 at x = 10.
  EXPECT_TRUE(p->IntersectEdge(a, b, ip, 0.01, true, true));
  ExpectVect(ip, {0, 5, 0}, 1e-9);
  EXPECT_TRUE(p->IntersectEdge(Vect3{5, 5, 0}, Vect3{5, 20, 0}, ip, 0.01, false, true));
  ExpectVect(ip, {5, 6, 0}, 1e-9);  // the hole's edge is nearer than the outline's
  EXPECT_FALSE(p->IntersectEdge(Vect3{20, 0, 0}, Vect3{20, 10, 0}, ip, 0.01, false, true));

  try {
    p->IntersectEdgeNTh(a, b, ip, -1, 0.01, true, true);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    // The text is compared exactly, so it must change together with the message that is thrown.
    EXPECT_EQ(e.Message(), "Neagtive index in TSimple3DPoly.IntersectEdgeNTh");
  }

  // Crossings at an end dot count only when end points are allowed.
  EXPECT_EQ(p->IntersectEdgeNTh(Vect3{-5, -5, 0}, Vect3{5, 5, 0}, ip, 0, 0.01, true, true), 0);
  // The line meets the outline at the corner (0, 0, 0) and ends inside at (5, 5, 0). Refusing end
  // points leaves no other crossing.
  EXPECT_EQ(p->IntersectEdgeNTh(Vect3{-5, -5, 0}, Vect3{5, 5, 0}, ip, 0, 0.01, true, false), -1);
}

TEST(Simple3DPolyIntersectTest, CrossingsInACoordinatePlaneGetTheirHeightFromTheEdge) {
  // Height is half of x, so a crossing halfway along the edge from (0, 0, 0) to (10, 0, 5) must
  // come back with z = 2.5, whatever height the crossing line has.
  auto ramp = MakePoly({{0, 0, 0}, {10, 0, 5}, {10, 10, 5}, {0, 10, 0}});
  Vect3 ip;
  EXPECT_EQ(ramp->IntersectEdgeNTh(Vect3{5, -5, 0}, Vect3{5, 15, 0}, ip, 1, 2, 0, 0.01, true, true), 0);
  ExpectVect(ip, {5, 0, 2.5}, 1e-9);
  EXPECT_EQ(ramp->IntersectEdgeNTh(Vect3{5, -5, 0}, Vect3{5, 15, 0}, ip, 1, 2, 1, 0.01, true, true), 2);
  ExpectVect(ip, {5, 10, 2.5}, 1e-9);
  // With coordinate numbers given, a negative index returns -1; the call without them throws.
  EXPECT_EQ(ramp->IntersectEdgeNTh(Vect3{5, -5, 0}, Vect3{5, 15, 0}, ip, 1, 2, -1, 0.01, true, true), -1);
  EXPECT_TRUE(ramp->IntersectEdge(Vect3{5, 15, 0}, Vect3{5, -5, 0}, ip, 1, 2, 0.01, true, true));
  ExpectVect(ip, {5, 10, 2.5}, 1e-9);

  auto p = SquareWithHole();
  EXPECT_EQ(p->IntersectEdgeNTh(Vect3{-5, 5, 0}, Vect3{15, 5, 0}, ip, 1, 2, 2, 0.01, false, true), -2);
  ExpectVect(ip, {6, 5, 0}, 1e-9);  // the hole's first crossing in its own edge order

  Vect3 untouched{7, 7, 7};
  EXPECT_EQ(
      TSimple3DPoly().IntersectEdgeNTh(Vect3{0, 0, 0}, Vect3{1, 1, 0}, untouched, 1, 2, 0, 0.01, false, true),
      -1);
  ExpectVect(untouched, {7, 7, 7});
}

TEST(Simple3DPolyIntersectTest, SpanOfALineThroughThePolygon) {
  auto p = Square10();
  double t1 = 1, t2 = 1;
  // t1 and t2 are positions along the direction, measured from the given point. From x = 5 the
  // sides at 0 and 10 lie at -5 and 5.
  EXPECT_TRUE(p->GetExtents2(Vect3{1, 0, 0}, Vect3{5, 5, 0}, t1, t2));
  EXPECT_NEAR(t1, -5, 1e-6);
  EXPECT_NEAR(t2, 5, 1e-6);
  // The direction is reversed, so x = 10 lies at -8 and x = 0 at 2; t1 remains the smaller value.
  EXPECT_TRUE(p->GetExtents2(Vect3{-1, 0, 0}, Vect3{2, 5, 0}, 1, 2, t1, t2));
  EXPECT_NEAR(t1, -8, 1e-6);
  EXPECT_NEAR(t2, 2, 1e-6);
  // A line that misses clears both values, which still hold -8 and 2 from the call before.
  EXPECT_FALSE(p->GetExtents2(Vect3{1, 0, 0}, Vect3{5, 50, 0}, t1, t2));
  EXPECT_EQ(t1, 0);
  EXPECT_EQ(t2, 0);
  EXPECT_NEAR(p->GetExtents2(Vect3{1, 0, 0}, Vect3{5, 5, 0}), 10, 1e-6);
  EXPECT_NEAR(p->GetExtents2(Vect3{1, 0, 0}), 10, 1e-6);
  EXPECT_EQ(TSimple3DPoly().GetExtents2(Vect3{1, 0, 0}), 0);
}

TEST(Simple3DPolyIntersectTest, Overlaps) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimple3DPoly> a, b;
    bool allowEnds;
    TOverlapResult result;
  };
  // Equal squares show what allowEnds does: when touching counts, they intersect; when it does
  // not, the first is reported as lying in the second.
  Case cases[] = {
      {"equalTouching", Square10(), Square10(), true, orIntersect},
      {"equalInside", Square10(), Square10(), false, or1in2},
      {"bigAroundSmall", Square10(), Rect(4, 4, 6, 6), false, or2in1},
      {"smallInBig", Rect(4, 4, 6, 6), Square10(), false, or1in2},
      {"apart", Square10(), Rect(20, 0, 30, 10), false, orNo},
      {"crossing", Square10(), Rect(5, 2, 15, 8), false, orIntersect},
      {"cornerInside", Square10(), MakePoly({{8, 8, 0}, {20, 9, 0}, {9, 20, 0}}), false, orIntersect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a->OverlapsWith(*c.b, Vect3{0, 0, 1}, 0.01, c.allowEnds), c.result);
    // Dropping z by coordinate numbers must agree with looking along the z direction.
    EXPECT_EQ(c.a->OverlapsWith(*c.b, 1, 2, 0.01, c.allowEnds), c.result);
  }
  // Seen from the side (along y), a square standing apart in z still overlaps in x.
  EXPECT_EQ(Square10()->OverlapsWith(*Rect(2, 2, 4, 4, 50), Vect3{0, 0, 1}, 0.01, false), or2in1);
  auto wall = MakePoly({{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}});
  // Looking along y drops the 5 between the two walls. What remains is x 2 to 4 and z 0 to 3
  // within x 0 to 10 and z -1 to 10, so the second lies in the first.
  EXPECT_EQ(MakePoly({{0, 5, -1}, {10, 5, -1}, {10, 5, 10}, {0, 5, 10}})
                ->OverlapsWith(*wall, Vect3{0, 1, 0}, 0.01, false),
            or2in1);
  // Cached images are reused and left with their polygon.
  auto cached = Square10();
  cached->SetTransformCache(true);
  EXPECT_EQ(cached->OverlapsWith(*Rect(4, 4, 6, 6), Vect3{0, 0, 1}, 0.01, false), or2in1);
  EXPECT_EQ(cached->OverlapsWith(*Rect(4, 4, 6, 6), Vect3{0, 0, 1}, 0.01, false), or2in1);
}

TEST(Simple3DPolyIntersectTest, DotsAndLinesOnEdges) {
  auto p = Square10();
  struct Case {
    Vect3 p;
    bool allowSame;
    int edge;
  };
  // The result is the edge's index, or -1. The corner (10, 0, 0) belongs to edges 0 and 1: with
  // allowSame the lower index is returned, without it a dot of the polygon is no match.
  const Case cases[] = {{{10, 5, 0}, false, 1},
                        {{10, 0, 0}, false, -1},
                        {{10, 0, 0}, true, 0},
                        {{5, 5, 0}, true, -1},
                        {{5, 10, 0}, false, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(p->DotOnEdge(c.p, 0.01, c.allowSame), c.edge);
    EXPECT_EQ(p->DotOnEdge(Vect3{c.p[0], c.p[1], 0}, 0.01, 1, 2, c.allowSame), c.edge);
  }
  // Coordinates 1 and 2 ignore the height of 7; the spatial check on the next line does not.
  EXPECT_EQ(p->DotOnEdge(Vect3{10, 5, 7}, 0.01, 1, 2, false), 1);
  EXPECT_EQ(p->DotOnEdge(Vect3{10, 5, 7}, 0.01, false), -1);

  EXPECT_EQ(p->LineOnEdge(Vect3{10, 2, 0}, Vect3{10, 8, 0}, 0.01), 1);
  EXPECT_EQ(p->LineOnEdge(Vect3{0, 0, 0}, Vect3{10, 0, 0}, 0.01), 0);
  // Both ends touch the outline, but on edges 1 and 2. A match needs one edge that carries both.
  EXPECT_EQ(p->LineOnEdge(Vect3{10, 2, 0}, Vect3{8, 10, 0}, 0.01), -1);
  EXPECT_EQ(p->LineOnEdge(Vect3{3, 10, 4}, Vect3{7, 10, 9}, 0.01, 1, 2), 2);
}
