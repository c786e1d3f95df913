// Standard outlines, area, relations between polygons and dot insertion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "foundation/exceptions.h"
#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

// Works on x and y only, so z has to be constant over the ring. The modulo closes the ring, and
// fabs makes the result independent of the winding: a 4 by 5 rectangle sums to 40 or -40 and gives
// 20 either way.
double Shoelace(const std::vector<Vect3>& ring) {
  double s = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vect3& a = ring[i];
    const Vect3& b = ring[(i + 1) % ring.size()];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return std::fabs(s) / 2;
}

// A simple ring around the origin: sorted angles, radii between rMin and rMax, every corner clearly
// bent. A ring with rMax below half the rMin of another lies inside it.
std::vector<Vect3> RadialRing(std::mt19937& rng, int n, double rMin, double rMax) {
  // Candidates are drawn and thrown away until one passes all the checks below. n has to be at
  // least 4: three gaps that add up to 360 degrees cannot all be under 120, so the loop would not
  // end.
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), radius(rMin, rMax);
  for (;;) {
    std::vector<double> angles(static_cast<size_t>(n));
    for (double& a : angles) a = angle(rng);
    // Sorted angles make the ring run counter-clockwise, and the gap checks rely on neighbours in
    // the list being neighbours around the origin.
    std::sort(angles.begin(), angles.end());
    std::vector<Vect3> ring;
    for (double a : angles) {
      const double r = radius(rng);
      ring.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    // Gaps under 120 degrees keep the origin inside and the ring simple.
    bool bent = angles.front() + 2 * std::numbers::pi - angles.back() < 2 * std::numbers::pi / 3;
    // The gap from the last angle back to the first was tested when bent was set; this loop covers
    // the others.
    for (size_t i = 1; i < angles.size(); ++i)
      if (angles[i] - angles[i - 1] >= 2 * std::numbers::pi / 3) bent = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Vect3& a = ring[(i + ring.size() - 1) % ring.size()];
      const Vect3& b = ring[i];
      const Vect3& c = ring[(i + 1) % ring.size()];
      // The cross product divided by the length of a-c is the distance of b from the line through
      // its neighbours. Requiring at least 3 rules out nearly straight corners and also keeps
      // neighbouring dots at least 3 apart.
      const double cross = (c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0]);
      if (std::fabs(cross) / std::hypot(c[0] - a[0], c[1] - a[1]) < 3) bent = false;
    }
    if (bent) return ring;
  }
}

// Turns by 1.1 about z, then by 0.6 about x, then shifts by (0, 4, -9). Lengths and areas survive
// such a rigid motion, so an area computed on the flat ring is still the expected value for the
// tilted one.
Vect3 Tilt(const Vect3& p) {
  const double a = 0.6, b = 1.1;
  const Vect3 r{p[0] * std::cos(b) - p[1] * std::sin(b), p[0] * std::sin(b) + p[1] * std::cos(b), p[2]};
  return {r[0], r[1] * std::cos(a) - r[2] * std::sin(a) + 4, r[1] * std::sin(a) + r[2] * std::cos(a) - 9};
}

}  // namespace

TEST(Simple3DPolyShapesTest, Rectangles) {
  auto p = Square10();
  p->AddHole(Rect(2, 2, 4, 4), false);
  // Creating a shape replaces everything the polygon held, the hole included. With the normal
  // along z the sizes 20 and 10 become x = +-10 and y = +-5, counter-clockwise from (10, -5).
  p->CreateRect(Vect3{0, 0, 0}, 20, 10, Vect3{0, 0, 1});
  EXPECT_EQ(p->HolesCount(), 0);
  ASSERT_EQ(p->Count(), 4);
  ExpectVect(p->GetDot(0), {10, -5, 0}, 1e-12);
  ExpectVect(p->GetDot(1), {10, 5, 0}, 1e-12);
  ExpectVect(p->GetDot(2), {-10, 5, 0}, 1e-12);
  ExpectVect(p->GetDot(3), {-10, -5, 0}, 1e-12);

  // The corners across the 0.5 width are closer than 1.0 to each other, so the third and fourth
  // are taken for the second and first, and two dots remain.
  p->CreateRect(Vect3{0, 0, 0}, 0.5, 10, Vect3{0, 0, 1});
  EXPECT_EQ(p->Count(), 2);

  // Upright facing x, and slanted: the rectangle lies in the plane through O with normal N.
  p->CreateRect(Vect3{3, 0, 0}, 4, 6, Vect3{1, 0, 0});
  ASSERT_EQ(p->Count(), 4);
  ExpectVect(p->GetDot(0), {3, 2, -3}, 1e-12);  // width across, height up
  EXPECT_NEAR(p->GetArea(false), 24, 1e-9);
  const Vect3 slant{1, -2, 2};
  p->CreateRect(Vect3{1, 1, 1}, 4, 6, slant);
  ASSERT_EQ(p->Count(), 4);
  // The normal is not of unit length (it is 3 long), but the product is still zero for a dot in
  // the plane through (1, 1, 1).
  for (const Vect3& d : Dots(*p)) EXPECT_NEAR(VectDot(slant, VectSub(d, Vect3{1, 1, 1})), 0, 1e-9);
  EXPECT_NEAR(p->GetArea(false), 24, 1e-9);
}

// A plane tilted by a hair from a horizontal or an upright one keeps that plane's outline: the
// axes follow the normal's heading, they do not jump by a quarter turn.
TEST(Simple3DPolyShapesTest, NearlyHorizontalAndUprightPlanesKeepTheirAxes) {
  // first and second are the expected dots 0 and 1 of a 20 by 10 rectangle. In the row tilted by a
  // thousandth, z is -0.01 because the plane drops by 0.001 per unit of x and the edge lies at x =
  // 10.
  const struct {
    const char* what;
    Vect3 n;
    Vect3 first, second;
  } cases[] = {
      {"facing up, heading x", {1e-6, 0, 1}, {10, -5, 0}, {10, 5, 0}},
      {"facing up, heading -x", {-1e-6, 0, 1}, {-10, 5, 0}, {-10, -5, 0}},
      {"facing up, heading y", {0, 1e-6, 1}, {5, 10, 0}, {-5, 10, 0}},
      {"facing down, heading x", {1e-6, 0, -1}, {10, 5, 0}, {10, -5, 0}},
      {"facing up, tilted by a thousandth", {1e-3, 0, 1}, {10, -5, -0.01}, {10, 5, -0.01}},
      {"upright facing x, tilted", {1, 0, 1e-6}, {0, 10, -5}, {0, 10, 5}},
      {"upright facing y, tilted", {0, 1, -1e-6}, {-10, 0, -5}, {-10, 0, 5}},
  };
  auto p = std::make_unique<TSimple3DPoly>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p->CreateRect(Vect3{0, 0, 0}, 20, 10, c.n);
    ASSERT_EQ(p->Count(), 4);
    // The tolerance has to absorb the tilt itself: 1e-6 over a distance of 10 shifts a dot by
    // 1e-5.
    ExpectVect(p->GetDot(0), c.first, 1e-4);
    ExpectVect(p->GetDot(1), c.second, 1e-4);
    for (const Vect3& d : Dots(*p)) EXPECT_NEAR(VectDot(d, c.n), 0, 1e-9);
    // Half the sum of the rectangle's first two dots is the middle of that edge, (10, 0, 0) in the
    // first row. The ellipse with half-axes 10 and 5 has to start there, which shows that both
    // shapes derive the same axes from a normal.
    p->CreateEllipse(Vect3{0, 0, 0}, 10, 5, c.n, 4, 0, 2 * std::numbers::pi);
    ASSERT_EQ(p->Count(), 4);
    // The first dot lies on the first axis, the second on the second.
    ExpectVect(p->GetDot(0), VectScaled(VectAdd(c.first, c.second), 0.5), 1e-4);
  }
}

TEST(Simple3DPolyShapesTest, CirclesAndArcs) {
  auto p = std::make_unique<TSimple3DPoly>();
  // Four steps of a full turn give four dots since the end meets the start; the open half turn
  // further down gives three dots for two steps.
  p->CreateCircle(Vect3{0, 0, 0}, 10, Vect3{0, 0, 1}, 4, 0, 2 * std::numbers::pi);
  ASSERT_EQ(p->Count(), 4);
  const std::vector<Vect3> expected{{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
  for (int i = 0; i < 4; ++i) ExpectVect(p->GetDot(i), expected[static_cast<size_t>(i)], 1e-9);

  // The half-axes are 10 and 5, so the middle dot at 90 degrees is (1, 2 + 5, 3) and the end at
  // 180 degrees is (1 - 10, 2, 3).
  p->CreateEllipse(Vect3{1, 2, 3}, 10, 5, Vect3{0, 0, 1}, 2, 0, std::numbers::pi);
  ASSERT_EQ(p->Count(), 3);
  ExpectVect(p->GetDot(1), {1, 7, 3}, 1e-9);
  ExpectVect(p->GetDot(2), {-9, 2, 3}, 1e-9);

  p->CreateCircle(Vect3{0, 0, 0}, 10, Vect3{0, 0, 1}, 3, 0, 100);  // more than a turn is one turn
  EXPECT_EQ(p->Count(), 3);
  // A step count of zero or less is no error: the earlier dots go and the polygon stays empty.
  p->CreateCircle(Vect3{0, 0, 0}, 10, Vect3{0, 0, 1}, 0, 0, std::numbers::pi);
  EXPECT_EQ(p->Count(), 0);
  p->CreateCircle(Vect3{0, 0, 0}, 10, Vect3{0, 0, 1}, -3, 0, std::numbers::pi);
  EXPECT_EQ(p->Count(), 0);

  // Dots closer than 1.0 to an earlier one are left out.
  p->CreateCircle(Vect3{0, 0, 0}, 10, Vect3{0, 0, 1}, 360, 0, 2 * std::numbers::pi);
  // The circumference is about 62.8, so dots at least 1.0 apart cannot number more than 62; 70
  // leaves some slack.
  EXPECT_LT(p->Count(), 70);
  // A slanted 360-gon has the area of one.
  p->CreateCircle(Vect3{5, 5, 5}, 1000, Vect3{1, 1, 1}, 360, 0, 2 * std::numbers::pi);
  ASSERT_EQ(p->Count(), 360);
  // A regular n-gon has the area n / 2 * r * r * sin(2 * pi / n), here 180 * 1e6 * sin(1 degree).
  // At radius 1000 the dots are about 17 apart, so none is dropped.
  EXPECT_NEAR(p->GetArea(false), 180 * 1e6 * std::sin(std::numbers::pi / 180), 1e-6);
  Vect3 n;
  double d;
  p->GetNormalVect(n, d);
  // Only the direction counts here; the sign of the normal is left open.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::fabs(n[static_cast<size_t>(k)]), 1 / std::sqrt(3.0), 1e-9);
}

TEST(Simple3DPolyShapesTest, ShapePlacedInAPlane) {
  auto shape = MakePoly({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0.05, 0.05, 0}});
  auto p = std::make_unique<TSimple3DPoly>();
  // The scales 5 and 10 apply to the shape's x and y, so its last dot (0.05, 0.05) ends up only
  // 0.25 and 0.5 away from the first.
  p->CreateShape(Vect3{10, 20, 30}, *shape, Vect3{0, 0, 1}, Vect3{1, 0, 0}, 5, 10);
  // The last dot lands within 1.0 of the first and is skipped.
  ASSERT_EQ(p->Count(), 3);
  // x runs along Axle1; y along N x Axle1, turned with it.
  ExpectVect(p->GetDot(1), {20, 20, 30}, 1e-9);
  // From (2, 1): x is 10 + 2 * 5, and y moves by 1 * 10 from 20 down to 10.
  ExpectVect(p->GetDot(2), {20, 10, 30}, 1e-9);

  // Source and target are the same object, so its dots must be read before the old outline is
  // cleared; otherwise nothing would be left to place.
  p->CreateShape(Vect3{0, 0, 0}, *p, Vect3{0, 0, 1}, Vect3{1, 0, 0}, 1, 1);  // from itself
  EXPECT_EQ(p->Count(), 3);
}

TEST(Simple3DPolyShapesTest, AreaOfOutlinesAndHoles) {
  auto p = Square10();
  p->AddHole(Rect(1, 1, 3, 3), false);
  // The flag tells whether holes are ignored: 100 for the square, less 2 * 2 for the hole.
  EXPECT_NEAR(p->GetArea(false), 96, 1e-9);
  EXPECT_NEAR(p->GetArea(true), 100, 1e-9);
  EXPECT_NEAR(p->GetArea(false), 96, 1e-9);  // both values are kept apart

  auto l = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}});
  // An L shape: the full 100 less the missing 5 by 5 corner.
  EXPECT_NEAR(l->GetArea(false), 75, 1e-9);
  // Fewer than three dots enclose nothing and yield 0 without an exception.
  EXPECT_EQ(TSimple3DPoly().GetArea(false), 0);
  EXPECT_EQ(MakePoly({{0, 0, 0}, {4, 0, 0}})->GetArea(false), 0);

  // The cached image of the transform cache is not eaten by the computation.
  auto cached = Rect(0, 0, 4, 5);
  cached->SetTransformCache(true);
  Vect3 n;
  double d;
  cached->GetNormalVect(n, d);
  cached->TransformTo2D(n, true, true, false);
  // This repeats the previous call with the same arguments, so it asks for the cached image. If
  // GetArea removed dots from that image, its count below would no longer be 4.
  const auto image = cached->TransformTo2D(n, true, true, false);
  EXPECT_NEAR(cached->GetArea(false), 20, 1e-9);
  EXPECT_EQ(image->Count(), 4);
}

TEST(Simple3DPolyShapesTest, AreaAgreesWithTheShoelaceFormula) {
  // A fixed seed repeats the same rings on every run with the same standard library.
  std::mt19937 rng(7411);
  for (int round = 0; round < 40; ++round) {
    // Outlines have 5 to 21 corners, holes 4 to 8. With gaps under 120 degrees an outline edge
    // comes no nearer to the origin than 60 * cos(60 degrees) = 30, so a hole of radius 25 at most
    // stays inside.
    const std::vector<Vect3> outline = RadialRing(rng, 5 + round % 17, 60, 150);
    const std::vector<Vect3> hole = RadialRing(rng, 4 + round % 5, 10, 25);
    TSimple3DPoly p;
    // Passing true keeps dots that are close together, so the polygon has exactly the corners the
    // formula was given.
    for (const Vect3& v : outline) p.AddDot(Tilt(v), true);
    auto h = std::make_unique<TSimple3DPoly>();
    for (const Vect3& v : hole) h->AddDot(Tilt(v), true);
    p.AddHole(std::move(h), false);
    const double expected = Shoelace(outline) - Shoelace(hole);
    EXPECT_NEAR(p.GetArea(false), expected, 1e-9 * expected) << round;
    EXPECT_NEAR(p.GetArea(true), Shoelace(outline), 1e-9 * expected) << round;
  }
}

TEST(Simple3DPolyShapesTest, FarthestDot) {
  auto p = MakePoly({{1, 0, 0}, {5, 0, 0}, {5, 3, 0}});
  // The argument is a direction, not a position. (5, 0, 0) and (5, 3, 0) reach equally far along
  // x, and the earlier dot wins the tie.
  ExpectVect(p->GetFarthestPoint(Vect3{1, 0, 0}), {5, 0, 0});
  ExpectVect(p->GetFarthestPoint(Vect3{0, 2, 0}), {5, 3, 0});
  ExpectVect(MakePoly({{-2e7, 0, 0}})->GetFarthestPoint(Vect3{1, 0, 0}), {0, 0, 0});
}

TEST(Simple3DPolyShapesTest, NeighbouringDotsAndPolygons) {
  auto a = Square10();
  // Dots 0 and 3 are joined by the closing edge.
  EXPECT_TRUE(a->NeighbourDots(a->GetDot(0), a->GetDot(3)));
  // Positions are matched with a tolerance: (10.5, 0, 0) stands for dot 1.
  EXPECT_TRUE(a->NeighbourDots(Vect3{10.5, 0, 0}, Vect3{10, 10, 0}));
  EXPECT_FALSE(a->NeighbourDots(a->GetDot(0), a->GetDot(2)));
  EXPECT_FALSE(a->NeighbourDots(a->GetDot(0), Vect3{50, 50, 0}));

  auto b = Rect(10, 0, 20, 10);
  // p11 and p12 index the dots of the polygon called, p21 and p22 those of the argument. Dots 1
  // and 2 of a coincide with dots 0 and 3 of b.
  int p11, p12, p21, p22;
  ASSERT_TRUE(a->NeighbourWith(*b, p11, p12, p21, p22, 0, false, 1.0));
  EXPECT_EQ((std::vector<int>{p11, p12, p21, p22}), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_TRUE(a->NeighbourWith(*b));
  // With 2 in place of 0 the shared edge, which starts at dot 1, is no longer found, and the
  // failed search resets p11 to -1.
  EXPECT_FALSE(a->NeighbourWith(*b, p11, p12, p21, p22, 2, false, 1.0));
  EXPECT_EQ(p11, -1);
  EXPECT_FALSE(a->NeighbourWith(*Rect(20, 0, 30, 10)));

  // A shorter polygon lying along one edge touches only with partial overlap allowed.
  auto c = Rect(10, 2, 20, 8);
  // The edge from dot 3 to dot 0 of c spans y = 8 to 2 on the line x = 10, inside edge 1 of a, so
  // its ends meet no corner of a. On success p21 and p22 are both 1, the edge of a that carries
  // both ends.
  EXPECT_FALSE(c->NeighbourWith(*a, p11, p12, p21, p22, 0, false, 0.01));
  ASSERT_TRUE(c->NeighbourWith(*a, p11, p12, p21, p22, 0, true, 0.01));
  EXPECT_EQ((std::vector<int>{p11, p12, p21, p22}), (std::vector<int>{3, 0, 1, 1}));
}

TEST(Simple3DPolyShapesTest, ContainsAndEquals) {
  auto a = Square10();
  // This is no inside test: (0, 0.5) passes because it is within 1.0 of a corner, while (5, 5) in
  // the middle of the square fails.
  EXPECT_TRUE(a->Contains(*MakePoly({{10, 10, 0}, {0, 0.5, 0}}), 1.0));
  EXPECT_FALSE(a->Contains(*MakePoly({{10, 10, 0}, {5, 5, 0}}), 1.0));
  EXPECT_TRUE(a->Contains(TSimple3DPoly(), 1.0));

  // anySense is the expected result when either winding is accepted, sameSense when the winding
  // has to agree too.
  struct Case {
    const char* name;
    std::unique_ptr<TSimple3DPoly> other;
    bool anySense, sameSense;
  };
  // The starting dot does not matter, but the cyclic order does: the shuffled row has the same
  // four corners and is still unequal.
  Case cases[] = {
      {"fromThirdDot", MakePoly({{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}}), true, true},
      {"reversed", MakePoly({{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}}), true, false},
      {"shuffled", MakePoly({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}), false, false},
      {"fewer", MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), false, false},
      {"moved", Rect(0, 0, 10, 10, 3), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a->Equals(*c.other, false), c.anySense);
    EXPECT_EQ(a->Equals(*c.other, true), c.sameSense);
  }
  // Two empty polygons do not count as equal; the comparison throws.
  EXPECT_THROW(TSimple3DPoly().Equals(TSimple3DPoly(), false), EInvalidOperation);
}

TEST(Simple3DPolyShapesTest, InsertingADotIntoItsEdge) {
  auto p = Square10();
  // The dot is 0.00001 off edge 0, within the tolerance, and becomes dot 1 with its own position,
  // not one projected onto the edge.
  EXPECT_EQ(p->InsertDot3(Vect3{5, 0.00001, 0}, 0.001, false, false), std::vector<int>{1});
  ExpectVect(p->GetDot(1), {5, 0.00001, 0});
  EXPECT_EQ(p->Count(), 5);

  // A position that already is a corner is refused, and one with no edge in reach gives -1;
  // neither changes the polygon.
  EXPECT_FALSE(p->InsertDot(Vect3{0, 0, 0}, 0.001, false, false));
  EXPECT_EQ(p->InsertDot2(Vect3{5, 5, 0}, 0.001, false, false), -1);
  EXPECT_EQ(p->Count(), 5);

  // The nearest of several edges wins; with AllowMany every edge gets a copy.
  auto thin = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 0.02, 0}, {0, 0.02, 0}});
  // The dot is 0.015 from edge 0 but only 0.005 from edge 2, so it goes in after dot 2.
  EXPECT_EQ(thin->InsertDot2(Vect3{5, 0.015, 0}, 0.05, false, true), 3);
  auto thin2 = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 0.02, 0}, {0, 0.02, 0}});
  // The copy at index 1 moves the later dots up by one, so the copy for edge 2 lands at 4 and not
  // at 3.
  EXPECT_EQ(thin2->InsertDot3(Vect3{5, 0.015, 0}, 0.05, true, true), (std::vector<int>{1, 4}));
  EXPECT_EQ(thin2->Count(), 6);
}
