// Polygons against lines: the part under the plane, the bound-rectangle test and plane cuts.

#include <gtest/gtest.h>

#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

TEST(Simple3DPolyLinesTest, LineUnderThePlane) {
  struct Case {
    const char* name;
    Vect3 p1, p2;
    bool under;
    Vect3 q1, q2;
  };
  const Case cases[] = {
      {"wholly", {2, 2, -5}, {8, 8, -5}, true, {2, 2, -5}, {8, 8, -5}},
      {"wholly beside", {20, 2, -5}, {28, 8, -5}, true, {20, 2, -5}, {28, 8, -5}},
      {"clipped at the end", {5, 5, -5}, {5, 5, 5}, true, {5, 5, -5}, {5, 5, 0}},
      {"clipped at the start", {5, 5, 5}, {5, 5, -5}, true, {5, 5, 0}, {5, 5, -5}},
      {"crossing beside", {20, 5, -5}, {20, 5, 5}, false, {20, 5, -5}, {20, 5, 5}},
      {"above", {2, 2, 5}, {8, 8, 5}, false, {2, 2, 5}, {8, 8, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSimpleLine l(c.p1, c.p2);
    EXPECT_EQ(Square10()->LineIsUnder(l, 1, 2), c.under);
    ExpectVect(l.P1, c.q1, 1e-9);
    ExpectVect(l.P2, c.q2, 1e-9);
  }
  // The same for a ring running the other way: "under" is along the height coordinate, not the normal.
  TSimpleLine l(Vect3{2, 2, -5}, Vect3{8, 8, -5});
  EXPECT_TRUE(MakePoly({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}})->LineIsUnder(l, 1, 2));
  // An upright polygon has nothing under it along z.
  auto wall = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  TSimpleLine w(Vect3{2, -5, 2}, Vect3{2, 5, 2});
  EXPECT_FALSE(wall->LineIsUnder(w, 1, 2));
  // Along y, the wall is a height field over x and z.
  EXPECT_TRUE(wall->LineIsUnder(w, 1, 3));
  ExpectVect(w.P2, {2, 0, 2}, 1e-9);
}

TEST(Simple3DPolyLinesTest, BoundRectangle) {
  struct Case {
    Vect3 p1, p2;
    bool reaches;
  };
  const Case cases[] = {
      {{10.05, 5, 0}, {20, 5, 0}, true},  // an end within 0.1
      {{-5, -5, 0}, {15, 15, 0}, true},   // crosses the sides
      {{11, 0, 0}, {11, 10, 0}, false},  {{-5, 5, 0}, {15, 5, 0}, true},
      {{3, 3, 0}, {4, 4, 0}, true},      {{-1, 20, 0}, {20, 12, 0}, false},
  };
  auto p = Square10();
  for (const Case& c : cases) EXPECT_EQ(p->CheckInBoundRect(TSimpleLine(c.p1, c.p2), 1, 2), c.reaches);
  // The bounds are cached and follow a change of the dots.
  p->SetDot(2, Vect3{12, 10, 0});
  EXPECT_TRUE(p->CheckInBoundRect(TSimpleLine(Vect3{11, 0, 0}, Vect3{11, 10, 0}), 1, 2));
  EXPECT_FALSE(TSimple3DPoly().CheckInBoundRect(TSimpleLine(Vect3{0, 0, 0}, Vect3{1, 1, 1}), 1, 2));
  // In the x-z plane the square is a flat band.
  EXPECT_TRUE(Square10()->CheckInBoundRect(TSimpleLine(Vect3{5, 99, -0.05}, Vect3{5, 99, -3}), 1, 3));
}

TEST(Simple3DPolyLinesTest, PlaneCuts) {
  auto p = Square10();
  TSimpleLineList lines = p->FindPlaneIntersections(Vect3{1, 0, 0}, 5, false);
  ASSERT_EQ(lines.size(), 1u);
  ExpectVect(lines[0]->P1, {5, 0, 0}, 1e-9);
  ExpectVect(lines[0]->P2, {5, 10, 0}, 1e-9);
  EXPECT_EQ(lines[0]->Info, 0);

  EXPECT_TRUE(p->FindPlaneIntersections(Vect3{0, 0, 1}, 1, false).empty());   // parallel
  EXPECT_TRUE(p->FindPlaneIntersections(Vect3{1, 0, 0}, 50, false).empty());  // misses

  p->AddHole(Rect(4, 4, 6, 6), false);
  lines = p->FindPlaneIntersections(Vect3{1, 0, 0}, 5, true);
  ASSERT_EQ(lines.size(), 2u);
  ExpectVect(lines[0]->P1, {5, 0, 0}, 1e-9);
  ExpectVect(lines[0]->P2, {5, 4, 0}, 1e-9);
  ExpectVect(lines[1]->P1, {5, 6, 0}, 1e-9);
  ExpectVect(lines[1]->P2, {5, 10, 0}, 1e-9);

  // An L shape cut across both legs gives the two pieces inside.
  auto l = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}});
  lines = l->FindPlaneIntersections(Vect3{1, -1, 0}, 0, false);
  ASSERT_EQ(lines.size(), 1u);
  ExpectVect(lines[0]->P1, {0, 0, 0}, 1e-9);
  ExpectVect(lines[0]->P2, {3, 3, 0}, 1e-9);
  lines = l->FindPlaneIntersections(Vect3{0, 1, 0}, 1.5, false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->Length(), 10, 1e-9);
}
