// Order changes, moves, 2D images, projection, orientation and offsetting of polygons.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

void ExpectDots(const TSimple3DPoly& p, const std::vector<Vect3>& expected, double tol = 1e-9) {
  ASSERT_EQ(p.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < p.Count(); ++i) {
    SCOPED_TRACE(i);
    ExpectVect(p.GetDot(i), expected[static_cast<size_t>(i)], tol);
  }
}

TMatr2 Rotation(double ax, double az, const Vect3& shift) {
  TMatr2 m;
  IdentityMatr44(m.M);
  const double cx = std::cos(ax), sx = std::sin(ax), cz = std::cos(az), sz = std::sin(az);
  // Rz * Rx
  const double r[3][3] = {{cz, -sz * cx, sz * sx}, {sz, cz * cx, -cz * sx}, {0, sx, cx}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m.M[i][j] = r[i][j];
    m.M[i][3] = shift[i];
  }
  return m;
}

}  // namespace

TEST(Simple3DPolyTransformTest, ShiftDotsRotatesTheOrder) {
  const Vect3 a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0};
  struct Case {
    int n;
    std::vector<Vect3> result;
  };
  const Case cases[] = {{1, {c, a, b}}, {-1, {b, c, a}}, {0, {a, b, c}}, {2, {b, c, a}}, {3, {a, b, c}}};
  for (const Case& k : cases) {
    auto p = MakePoly({a, b, c});
    p->ShiftDots(k.n);
    EXPECT_EQ(Dots(*p), k.result) << k.n;
  }
  TSimple3DPoly empty;
  empty.ShiftDots(3);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(Simple3DPolyTransformTest, ReverseKeepsEachFlagWithItsEdge) {
  auto p = Square10();
  p->SetLineVisible(0, false);  // edge (0,0)-(10,0)
  p->SetDotNormal(1, Vect3S{0, 0, 1});
  p->ReverseDots(true);
  EXPECT_EQ(Dots(*p), (std::vector<Vect3>{{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}}));
  // The edge from (10,0) to (0,0) is edge 2 now.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetLineVisible(i), i != 2) << i;
  EXPECT_EQ(p->GetDotNormal(2), (Vect3S{0, 0, -1}));

  auto one = MakePoly({{1, 1, 1}});
  one->ReverseDots(true);
  ExpectVect(one->GetDot(0), {1, 1, 1});
}

TEST(Simple3DPolyTransformTest, MovesReachTheHolesAndClearTheCaches) {
  auto p = Square10();
  p->AddHole(Rect(2, 2, 4, 4), false);
  EXPECT_NEAR(p->GetArea(false), 96, 1e-9);

  p->MoveBy(Vect3{1, 2, 3});
  ExpectVect(p->GetDot(0), {1, 2, 3});
  ExpectVect(p->GetHole(0)->GetDot(0), {3, 4, 3});

  p->SetZ(5, 3);
  for (const Vect3& d : Dots(*p)) EXPECT_EQ(d[2], 5);
  for (const Vect3& d : Dots(*p->GetHole(0))) EXPECT_EQ(d[2], 5);
  ExpectVect(p->GetDot(2), {11, 12, 5});

  // Flattened onto x = 0 the polygon has no area; the cached 96 must not come back.
  p->SetZ(0, 1);
  EXPECT_NEAR(p->GetArea(false), 0, 1e-9);

  auto q = Square10();
  q->AddHole(Rect(2, 2, 4, 4), false);
  const TMatr2 m = Rotation(0.5, 0.3, {7, 8, 9});
  q->Transform(m);
  ExpectVect(q->GetDot(2), MatrTransformPoint(Vect3{10, 10, 0}, m.M));
  ExpectVect(q->GetHole(0)->GetDot(1), MatrTransformPoint(Vect3{4, 2, 0}, m.M));
  EXPECT_NEAR(q->GetArea(false), 96, 1e-9);  // a rigid move keeps the area
}

TEST(Simple3DPolyTransformTest, DeleteNothingVects) {
  Vect3 unset;
  SetUnsetVect(unset);
  auto p = MakePoly({unset, {1, 0, 0}, unset, {2, 0, 0}, unset});
  p->DeleteNothingVects();
  EXPECT_EQ(Dots(*p), (std::vector<Vect3>{{1, 0, 0}, {2, 0, 0}}));
}

TEST(Simple3DPolyTransformTest, ImagesAlongAxesWithHolesAndShift) {
  auto p = Rect(2, 3, 12, 8, 4);
  p->AddHole(Rect(4, 4, 6, 6, 4), false);
  const auto img = p->TransformTo2D(Vect3{2, 0, 0}, Vect3{0, 3, 0}, true, true, false);
  ExpectDots(*img, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
  ASSERT_EQ(img->HolesCount(), 1);
  ExpectDots(*img->GetHole(0), {{2, 1, 0}, {4, 1, 0}, {4, 3, 0}, {2, 3, 0}});
  EXPECT_TRUE(img->GetHole(0)->IsHole());

  const auto plain = p->TransformTo2D(Vect3{1, 0, 0}, Vect3{0, 1, 0}, false, false, false);
  ExpectDots(*plain, {{2, 3, 0}, {12, 3, 0}, {12, 8, 0}, {2, 8, 0}});
  EXPECT_EQ(plain->HolesCount(), 0);

  // Seen along -z the image keeps the turning sense an eye above sees.
  const auto seen = Square10()->TransformTo2D(Vect3{0, 0, -1}, false, false, false);
  ExpectDots(*seen, {{0, 0, 0}, {-10, 0, 0}, {-10, -10, 0}, {0, -10, 0}});
}

TEST(Simple3DPolyTransformTest, CachedImages) {
  auto p = Square10();
  p->SetTransformCache(true);
  const auto first = p->TransformTo2D(Vect3{0, 0, 1}, false, false, false);
  const auto second = p->TransformTo2D(Vect3{0, 0, 1}, false, false, false);
  EXPECT_NE(first, second);
  EXPECT_EQ(p->TransformTo2D(Vect3{0, 0, 1}, false, false, false), second);
  EXPECT_NE(p->TransformTo2D(Vect3{0, 0, 1}, false, false, true), second);  // a copy was asked for
  EXPECT_NE(p->TransformTo2D(Vect3{0, 0, 1}, false, true, false), second);  // other flags

  // The cache goes with a copy, and a change of a dot clears it; an image handed out stays valid.
  TSimple3DPoly copy;
  copy.Assign(*p, false);
  EXPECT_TRUE(copy.TransformCache());
  const auto fromCopy = copy.TransformTo2D(Vect3{0, 0, 1}, false, false, false);
  EXPECT_NE(fromCopy, second);
  EXPECT_EQ(copy.TransformTo2D(Vect3{0, 0, 1}, false, false, false), fromCopy);

  p->SetDot(0, Vect3{-1, 0, 0});
  const auto fresh = p->TransformTo2D(Vect3{0, 0, 1}, false, false, false);
  EXPECT_NE(fresh, second);
  ExpectVect(second->GetDot(0), {0, 0, 0});
  ExpectVect(fresh->GetDot(0), {1, 0, 0});

  p->SetTransformCache(false);
  EXPECT_NE(p->TransformTo2D(Vect3{0, 0, 1}, false, false, false),
            p->TransformTo2D(Vect3{0, 0, 1}, false, false, false));
}

TEST(Simple3DPolyTransformTest, BackFromPlaneCoordinates) {
  auto p = Square10();
  p->AddHole(Rect(2, 2, 4, 4), false);
  auto back = p->TransformFrom2D(Vect3{0, 0, 1}, Vect3{1, 0, 0}, true, Vect3{0, 5, 0});
  ExpectDots(*back, {{0, 5, 0}, {0, 5, 10}, {10, 5, 10}, {10, 5, 0}});
  ASSERT_EQ(back->HolesCount(), 1);
  ExpectVect(back->GetHole(0)->GetDot(1), {2, 5, 4});
  EXPECT_EQ(p->TransformFrom2D(Vect3{0, 0, 1}, Vect3{1, 0, 0}, false, Vect3{})->HolesCount(), 0);
}

TEST(Simple3DPolyTransformTest, ProjectionOntoPlanes) {
  auto p = MakePoly({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
  p->AddHole(MakePoly({{2, 2, 7}, {3, 2, 7}, {3, 3, 7}}), false);
  const TVect plane{0, 0, 1, 4};
  const Vect3 slant{1, 0, 1};
  ASSERT_TRUE(p->ProjectToPlane(plane, &slant));
  ExpectDots(*p, {{3, 0, 4}, {12, 0, 4}, {11, 10, 4}});
  ExpectVect(p->GetHole(0)->GetDot(0), {-1, 2, 4});

  const Vect3 along{1, 0, 0};
  EXPECT_FALSE(p->ProjectToPlane(plane, &along));
  ExpectDots(*p, {{3, 0, 4}, {12, 0, 4}, {11, 10, 4}});

  auto square = Square10();
  ExpectVect(square->ProjectDotToPlane(Vect3{3, 4, 5}), {3, 4, 0});
  auto projected = square->ProjectToPlane(*Rect(1, 1, 2, 2, 9), false);
  ExpectDots(*projected, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  // Without a plane to project onto, the result is a copy of the polygon itself.
  auto line = MakePoly({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(Dots(*line->ProjectToPlane(*Rect(1, 1, 2, 2, 9), false)), Dots(*line));
}

TEST(Simple3DPolyTransformTest, Clockwise) {
  struct Case {
    std::unique_ptr<TSimple3DPoly> p;
    Vect3 look;
    bool clockwise;
  };
  Case cases[] = {
      {MakePoly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), {0, 0, -1}, false},
      {MakePoly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), {0, 0, 1}, true},
      {MakePoly({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}), {0, 0, -1}, true},
      {MakePoly({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}), {0, 1, 0}, false},
      {MakePoly({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}), {0, -1, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.p->Clockwise(c.look), c.clockwise);
}

TEST(Simple3DPolyTransformTest, ExpandOutwardsInACoordinatePlane) {
  auto p = Square10();
  p->Expand2D(1.0, true, 1, 2);
  ExpectDots(*p, {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}});

  auto cw = MakePoly({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});  // the other way round
  cw->Expand2D(1.0, true, 1, 2);
  ExpectDots(*cw, {{-1, -1, 0}, {-1, 11, 0}, {11, 11, 0}, {11, -1, 0}});

  auto shrink = Square10();
  shrink->Expand2D(TRealArray{-1, -2, -1, -2}, false, true, 1, 2);
  ExpectDots(*shrink, {{2, 1, 0}, {8, 1, 0}, {8, 9, 0}, {2, 9, 0}});
}

TEST(Simple3DPolyTransformTest, ExpandAcrossAStraightRunUsesThePerpendicular) {
  // Dot 1 lies on a straight run: its offset lines are parallel.
  auto p = MakePoly({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  p->Expand2D(TRealArray{1, 2, 1, 1, 1}, true, true, 1, 2);
  ExpectDots(*p, {{-1, -1, 0}, {5, -1, 0}, {5, -2, 0}, {11, -2, 0}, {11, 11, 0}, {-1, 11, 0}});
}

TEST(Simple3DPolyTransformTest, ExpandAnOpenPolyline) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  p->Expand2D(1.0, false, 1, 2);
  // Positive offsets go to the left of the run seen from +z; the last dot follows the normal of
  // the edge before its own.
  ExpectDots(*p, {{0, 1, 0}, {10, 1, 0}, {10, 11, 0}});

  // A lone edge is offset by its perpendicular turned the other way.
  auto two = MakePoly({{0, 0, 0}, {10, 0, 0}});
  two->Expand2D(2.0, false, 1, 2);
  ExpectDots(*two, {{0, -2, 0}, {10, -2, 0}});

  auto one = MakePoly({{1, 1, 1}});
  one->Expand2D(2.0, false, 1, 2);
  ExpectDots(*one, {{1, 1, 1}});
}

// Offsetting in space an open polyline (every dot is visited, the ends perpendicular to the edge
// before them, the first one to the edge that closes the ring) and with a distance per edge.
TEST(Simple3DPolyTransformTest, ExpandInSpaceOpenPolylinesAndDistanceLists) {
  const double h = std::sqrt(0.5);
  struct TCase {
    const char* what;
    std::vector<Vect3> dots;
    TRealArray dists;
    bool parallelPoints, closed;
    std::vector<Vect3> expected;
  };
  const TCase cases[] = {
      // Seen along the reference normal (0, 0, -1) of the bend, positive distances go to the right.
      {"open, one distance",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       {1, 1, 1},
       false,
       false,
       {{-h, h, 0}, {11, -1, 0}, {11, 10, 0}}},
      // The last dot takes the last distance of the list, the one of the edge that would close it.
      {"open, a distance per edge",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       {1, 2, 5},
       false,
       false,
       {{-h, h, 0}, {12, -1, 0}, {15, 10, 0}}},
      {"open, standing in the xz plane",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
       {1, 2, 5},
       false,
       false,
       {{-h, 0, h}, {12, 0, -1}, {15, 0, 10}}},
      {"closed, a distance per edge",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       {1, 2, 3, 4},
       false,
       true,
       {{-4, -1, 0}, {12, -1, 0}, {12, 13, 0}, {-4, 13, 0}}},
      // A dot on a straight run between edges of different distances gets both offsets.
      {"closed, a step on a straight run",
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       {1, 2, 1, 1, 1},
       true,
       true,
       {{-1, -1, 0}, {5, -1, 0}, {5, -2, 0}, {11, -2, 0}, {11, 11, 0}, {-1, 11, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = std::make_unique<TSimple3DPoly>();
    for (const Vect3& d : c.dots) p->AddDot(d, true);
    p->Expand(c.dists, c.parallelPoints, c.closed, nullptr);
    ExpectDots(*p, c.expected, 1e-9);
  }
}

TEST(Simple3DPolyTransformTest, ExpandInSpaceFollowsTheRotatedPlane) {
  const TMatr2 m = Rotation(0.9, -0.4, {3, -2, 6});
  auto p = Square10();
  p->Transform(m);
  p->Expand(1.0, true, nullptr);
  const std::vector<Vect3> expected{
      MatrTransformPoint({-1, -1, 0}, m.M), MatrTransformPoint({11, -1, 0}, m.M),
      MatrTransformPoint({11, 11, 0}, m.M), MatrTransformPoint({-1, 11, 0}, m.M)};
  ExpectDots(*p, expected, 1e-6);

  // With a reference direction from the other side, positive distances move inwards.
  auto q = Square10();
  const Vect3 ref{0, 0, 1};
  q->Expand(1.0, true, &ref);
  ExpectDots(*q, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}});
}
