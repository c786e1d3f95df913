// The polygon's plane, main axes, dot normals, extents and measures.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

// MainAxles stores its axes as rows: two directions in the plane, then the normal.
Vect3 Row(const Matrix33& m, int r) {
  return {m[r][0], m[r][1], m[r][2]};
}

// Takes the angle in radians. The shift sits in the last column, as for column vectors, and the
// identity beneath supplies the entries that are not set here.
TMatr2 RotationZ(double a, const Vect3& shift) {
  TMatr2 m;
  IdentityMatr44(m.M);
  m.M[0][0] = std::cos(a);
  m.M[0][1] = -std::sin(a);
  m.M[1][0] = std::sin(a);
  m.M[1][1] = std::cos(a);
  for (int i = 0; i < 3; ++i) m.M[i][3] = shift[i];
  return m;
}

}  // namespace

TEST(Simple3DPolyPlaneTest, SquareNormalFollowsTheRingAndAxesAreOrdered) {
  auto p = Square10();
  Vect3 n;
  double d = 1;
  p->GetNormalVect(n, d);
  // A ring that runs counter-clockwise seen from +z has its normal along -z, the opposite of the
  // right-hand rule. The clockwise ring at the end gives +z.
  ExpectVect(n, {0, 0, -1});
  EXPECT_NEAR(d, 0, 1e-12);
  const Matrix33 axes = p->MainAxles();
  // The signs belong together: row 1 cross row 0 gives row 2, here and on the vertical plane in
  // the next test.
  ExpectVect(Row(axes, 0), {-1, 0, 0});
  ExpectVect(Row(axes, 1), {0, -1, 0});
  ExpectVect(Row(axes, 2), {0, 0, -1});
  EXPECT_EQ(p->NormalVectS(), (Vect3S{0, 0, -1}));

  auto cw = MakePoly({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
  const TVect v = cw->NormalVect();
  ExpectVect({v.X, v.Y, v.Z}, {0, 0, 1});
}

TEST(Simple3DPolyPlaneTest, InPlaneYAxisPointsUpOnAVerticalPlane) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  const TVect v = p->NormalVect();
  ExpectVect({v.X, v.Y, v.Z}, {0, 1, 0});
  const Matrix33 axes = p->MainAxles();
  ExpectVect(Row(axes, 0), {1, 0, 0});
  ExpectVect(Row(axes, 1), {0, 0, 1});
  // The normal points along +y, a quarter turn from x, and is level, so the vertical angle is 0.
  EXPECT_NEAR(p->GetHAngle(), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(p->GetVAngle(), 0, 1e-12);
}

TEST(Simple3DPolyPlaneTest, PlaneOfATiltedRingHasTheMeanConstant) {
  // The plane z = 5 + 0.5 x, seen through a ring lifted along it.
  auto p = MakePoly({{0, 0, 5}, {10, 0, 10}, {10, 10, 10}, {0, 10, 5}});
  Vect3 n;
  double d;
  p->GetNormalVect(n, d);
  const double s = 1 / std::sqrt(1.25);
  ExpectVect(n, {0.5 * s, 0, -s}, 1e-12);
  // The plane is written as n * p = d. For the dot (0, 0, 5) that gives -5s, and for (10, 0, 10)
  // it gives 5s - 10s, the same value.
  EXPECT_NEAR(d, -5 * s, 1e-12);
  for (const Vect3& dot : Dots(*p)) EXPECT_NEAR(VectDot(n, dot) - d, 0, 1e-12);
  // Back from the image in the main axes lands on the dots.
  const auto img = p->TransformTo2D(false, false, false);
  for (int i = 0; i < p->Count(); ++i) ExpectVect(p->TransformFrom2D(img->GetDot(i)), p->GetDot(i), 1e-9);
}

TEST(Simple3DPolyPlaneTest, DegenerateRingsGiveAZeroNormal) {
  // Sides of 0.05 are too small for a normal. The zero result is still cached, whereas the ring of
  // two dots below gives zero and caches nothing.
  auto tiny = MakePoly({{0, 0, 0}, {0.05, 0, 0}, {0.05, 0.05, 0}, {0, 0.05, 0}});
  Vect3 n{1, 1, 1};
  double d = 1;
  tiny->GetNormalVect(n, d);
  ExpectVect(n, {0, 0, 0});
  EXPECT_EQ(d, 0);
  EXPECT_TRUE(tiny->HasCachedNormal());

  auto two = MakePoly({{0, 0, 0}, {10, 0, 0}});
  n = {1, 1, 1};
  two->GetNormalVect(n, d);
  ExpectVect(n, {0, 0, 0});
  EXPECT_FALSE(two->HasCachedNormal());

  auto straight = MakePoly({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  straight->GetNormalVect(n, d);
  ExpectVect(n, {0, 0, 0});
}

TEST(Simple3DPolyPlaneTest, NormalOfAStarWhoseReflexCornersBalanceItsConvexOnes) {
  auto star = MakePoly({});
  for (int k = 0; k < 16; ++k) {
    // Tips at radius 10 alternate with reflex dots at radius 4, eight of each, so counting corner
    // directions could not tell which way the ring runs.
    const double a = k * std::numbers::pi / 8, r = k % 2 ? 4 : 10;
    star->AddDot(Vect3{r * std::cos(a), r * std::sin(a), 2}, true);
  }
  Vect3 n;
  double d;
  star->GetNormalVect(n, d);
  ExpectVect(n, {0, 0, -1}, 1e-12);
  EXPECT_NEAR(d, -2, 1e-12);
  star->ReverseDots(false);
  // Reversing the ring must also drop the normal computed above, or this call would return the old
  // direction.
  star->GetNormalVect(n, d);
  ExpectVect(n, {0, 0, 1}, 1e-12);
}

struct DistortedCase {
  double eps;
  bool withRes;
  bool distorted;
  double res;
};

TEST(Simple3DPolyPlaneTest, DistortedPlane) {
  // The ring's mean normal is proportional to (-10, -10, 200). Along it the dots lie at 0,
  // -0.4988, 0 and -0.4988, so each is 0.2494 from their mean. That exceeds a tolerance of 0.2 but
  // not 0.5.
  auto bent = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 0}});
  auto flat = Square10();
  const DistortedCase bentCases[] = {
      {0.2, true, true, 0.2494}, {0.2, false, true, 0}, {0.5, true, false, 0.2494}, {0.5, false, false, 0}};
  for (const DistortedCase& c : bentCases) {
    double res = -1;
    // The deviation is optional: a null pointer asks for the verdict alone.
    EXPECT_EQ(bent->IsDistortedPlane(c.eps, c.withRes ? &res : nullptr), c.distorted);
    if (c.withRes) {
      EXPECT_NEAR(res, c.res, 1e-4);
    }
  }
  double res = -1;
  EXPECT_FALSE(flat->IsDistortedPlane(0.001, &res));
  EXPECT_EQ(res, 0);
}

TEST(Simple3DPolyPlaneTest, EdgeNormalsAndTheirSmoothing) {
  auto p = Square10();
  ExpectVect(p->GetEdgeInnerNormal(0), {0, 1, 0}, 1e-12);
  ExpectVect(p->GetEdgeInnerNormal(1), {-1, 0, 0}, 1e-12);

  p->CreateEdgeNormals(std::numbers::pi);  // square corners are 90 degrees: nothing averaged
  EXPECT_EQ(p->GetDotNormal(0), (Vect3S{0, 1, 0}));
  EXPECT_EQ(p->GetDotNormal(3), (Vect3S{1, 0, 0}));

  // Dot 0 averages (0, 1) with dot 3's (1, 0) to (0.5, 0.5). Dot 1 then averages (-1, 0) with that
  // new value, giving (-0.25, 0.25), so the order of the dots affects the result.
  p->CreateEdgeNormals(0);  // every dot averaged with its (already updated) predecessor
  EXPECT_EQ(p->GetDotNormal(0), (Vect3S{0.5f, 0.5f, 0}));
  EXPECT_EQ(p->GetDotNormal(1), (Vect3S{-0.25f, 0.25f, 0}));

  p->NormalizeDotNormals();
  EXPECT_NEAR(p->GetDotNormal(0)[0], std::sqrt(0.5), 1e-6);
  p->ReverseDotNormals();
  EXPECT_NEAR(p->GetDotNormal(0)[1], -std::sqrt(0.5), 1e-6);
}

TEST(Simple3DPolyPlaneTest, DotNormalOperationsReachTheHoles) {
  auto p = Square10();
  p->AddHole(Rect(2, 2, 4, 4), false);
  p->SetDefaultDotNormals();
  EXPECT_EQ(p->GetDotNormal(2), (Vect3S{0, 0, -1}));
  EXPECT_EQ(p->GetHole(0)->GetDotNormal(2), (Vect3S{0, 0, -1}));

  p->TransformDotNormals(RotationZ(0, {0, 0, 0}));
  // Length 2 in the hole must shrink to 1, while the outline's 1e-10 falls below the limit for
  // normalising.
  p->GetHole(0)->SetDotNormal(0, Vect3S{2, 0, 0});
  p->SetDotNormal(0, Vect3S{1e-10f, 0, 0});
  p->NormalizeDotNormals();
  EXPECT_EQ(p->GetHole(0)->GetDotNormal(0), (Vect3S{1, 0, 0}));
  EXPECT_EQ(p->GetDotNormal(0), (Vect3S{1e-10f, 0, 0}));  // too short: left alone

  TMatr2 m = RotationZ(std::numbers::pi / 2, {100, 100, 100});  // translation must not move a direction
  p->SetDotNormal(1, Vect3S{1, 0, 0});
  p->TransformDotNormals(m);
  EXPECT_NEAR(p->GetDotNormal(1)[0], 0, 1e-6);
  EXPECT_NEAR(p->GetDotNormal(1)[1], 1, 1e-6);
  EXPECT_NEAR(p->GetHole(0)->GetDotNormal(0)[1], 1, 1e-6);
  p->ReverseDotNormals();
  EXPECT_NEAR(p->GetHole(0)->GetDotNormal(0)[1], -1, 1e-6);
}

TEST(Simple3DPolyPlaneTest, ExtentsUnderATransformAreThoseOfTheMovedDots) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 1}, {10, 4, 2}, {3, 8, 0}});
  const TMatr2 m = RotationZ(0.3, {5, -2, 1});
  Vect3 lo, hi;
  // Turning the corners of the untransformed box could give a larger box, so the reference moves
  // the dots themselves and measures those.
  p->GetExtents(lo, hi, m);
  auto moved = MakePoly({});
  for (const Vect3& d : Dots(*p)) moved->AddDot(MatrTransformPoint(d, m.M), true);
  Vect3 lo2, hi2;
  moved->GetExtents(lo2, hi2);
  ExpectVect(lo, lo2, 1e-12);
  ExpectVect(hi, hi2, 1e-12);
  ExpectVect(p->GetExtents(), {10, 8, 2});

  TSimple3DPoly empty;
  empty.GetExtents(lo, hi);
  EXPECT_TRUE(IsUnsetVect(lo));
  EXPECT_TRUE(IsUnsetVect(hi));
}

TEST(Simple3DPolyPlaneTest, ExtentsAlongADirection) {
  auto p = Square10();
  EXPECT_NEAR(p->GetExtents(Vect3{2, 0, 0}), 20, 1e-12);  // not normalised
  double lo = 1, hi = 1;
  // Extents are the range of dot products with the direction as given. The square's dots give 0,
  // 10, 20 and 10.
  p->GetExtents(Vect3{1, 1, 0}, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 20);
  TSimple3DPoly().GetExtents(Vect3{1, 0, 0}, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);

  Vect3 vlo, vhi;
  // Here the first vector's length does not matter: x spans 10, not 30. The square's y range comes
  // back in the third place as -10 to 0.
  p->GetExtents3D(Vect3{3, 0, 0}, Vect3{99, 99, 99}, vlo, vhi);
  ExpectVect(vlo, {0, 0, -10}, 1e-12);
  ExpectVect(vhi, {10, 0, 0}, 1e-12);
}

TEST(Simple3DPolyPlaneTest, CentreClosestDotAndLongestEdge) {
  auto l = MakePoly({{0, 0, 0}, {20, 0, 0}, {20, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}});
  // With false the centre is the mean of the dots, 50 / 6 in x; with true it is the middle of the
  // bounding box, (10, 5).
  ExpectVect(l->GetCenter(false), {50.0 / 6, 5, 0}, 1e-12);
  ExpectVect(l->GetCenter(true), {10, 5, 0});
  EXPECT_TRUE(IsUnsetVect(TSimple3DPoly().GetCenter(false)));

  // The answer is a dot of the ring, not the nearest place on an edge.
  ExpectVect(l->GetClosestPoint(Vect3{6, 6, 0}), {5, 5, 0});
  ExpectVect(l->GetClosestPoint2D(Vect3{19, 4, 100}), {20, 5, 0});
  ExpectVect(l->GetClosestPoint(Vect3{19, 4, 100}), {20, 5, 0});
  // The search has a distance limit: from 2e7 away no dot is found and the result is the unset
  // marker.
  EXPECT_TRUE(IsUnsetVect(l->GetClosestPoint(Vect3{2e7, 0, 0})));

  Vect3 a{-1, -1, -1}, b{-1, -1, -1};
  Square10()->GetLongestEdge(a, b);
  ExpectVect(a, {0, 0, 0});
  ExpectVect(b, {10, 0, 0});
  auto twoLongest = Rect(0, 0, 3, 10);
  twoLongest->GetLongestEdge(a, b);
  ExpectVect(a, {3, 0, 0});  // two edges of 10: the first one wins
  ExpectVect(b, {3, 10, 0});
}

TEST(Simple3DPolyPlaneTest, MainAxlesFollowTheLongSide) {
  auto r = Rect(0, 0, 100, 10);
  Vect3 v1, v2;
  r->GetMainAxles(v1, v2);
  // Either sense along the long side is valid, so the sign is left out of the check.
  EXPECT_NEAR(std::fabs(v1[0]), 1, 1e-12);
  EXPECT_NEAR(v1[1], 0, 1e-12);
  EXPECT_NEAR(std::fabs(v2[1]), 1, 1e-12);

  auto single = MakePoly({{1, 1, 0}});
  single->GetMainAxles(v1, v2);
  ExpectVect(v1, {0, 0, 0});
  ExpectVect(v2, {0, 0, 0});
}

TEST(Simple3DPolyPlaneTest, Perimeter) {
  struct Case {
    int start, end, dir;
    double length;
  };
  // The sign of dir sets the way round and its size is ignored. From dot 1 to dot 0 is three edges
  // forwards, 30, or one backwards, 10. Equal ends give the whole ring, and so does end 9, which
  // is no dot of it.
  const Case cases[] = {{0, 0, 1, 40}, {0, 2, 1, 20},  {0, 2, -5, 20},
                        {1, 0, 1, 30}, {1, 0, -1, 10}, {0, 9, 1, 40}};
  auto p = Square10();
  for (const Case& c : cases) EXPECT_NEAR(p->Perimeter(c.start, c.end, c.dir), c.length, 1e-12);
}

TEST(Simple3DPolyPlaneTest, RoundingCoordinates) {
  auto p = MakePoly({{1.5, 2.5, -0.5}});
  p->RoundCoords(1, false);
  // Halves go to the even neighbour: 1.5 and 2.5 both become 2, and -0.5 becomes 0.
  ExpectVect(p->GetDot(0), {2, 2, 0});
  auto q = MakePoly({{1.2345, 2.5, -0.5}});
  q->RoundCoords(1e-6, false);
  ExpectVect(q->GetDot(0), {1.2345, 2.5, -0.5});

  // Rounded in the plane, the dots stay in the plane.
  auto tilted = MakePoly({{0.3, 0.2, 1.2}, {10.4, 0.1, 6.3}, {10.2, 9.7, 6.1}, {0.1, 9.9, 1.05}});
  Vect3 n;
  double d;
  tilted->GetNormalVect(n, d);
  tilted->RoundCoords(0.5, true);
  for (const Vect3& dot : Dots(*tilted)) EXPECT_NEAR(VectDot(n, dot), d, 1e-9);

  // The dots have just moved, so the plane is read again before the next rounding is checked
  // against it.
  tilted->GetNormalVect(n, d);
  // Here x and y become whole numbers in space and z is taken from the plane, so z itself need not
  // be whole.
  tilted->RoundCoords2D(1, true);
  for (const Vect3& dot : Dots(*tilted)) {
    EXPECT_EQ(dot[0], std::nearbyint(dot[0]));
    EXPECT_EQ(dot[1], std::nearbyint(dot[1]));
    EXPECT_NEAR(VectDot(n, dot), d, 1e-9);
  }

  // A vertical plane has no height for a given x and y: z is kept.
  auto wall = MakePoly({{0.4, 0, 0.3}, {10.4, 0, 0.3}, {10.4, 0, 10.3}, {0.4, 0, 10.3}});
  wall->RoundCoords2D(1, true);
  ExpectVect(wall->GetDot(2), {10, 0, 10.3});
}
