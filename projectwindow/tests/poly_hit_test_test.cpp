// The outline hit tests on screen positions: nearest edge or point below the radius, the earlier
// outline on ties, no closing edge for open outlines, the smallest containing outline.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "foundation/elem_poly.h"
#include "projectwindow/poly_hit_test.h"

namespace {

constexpr double kR = 4;

// An axis-parallel square from (x, y) with side s, in screen pixels.
TScreenPoly Square(double x, double y, double s, bool Open = false) {
  return {{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}, {}, Open};
}

struct THitCase {
  const char* Name;
  std::vector<TScreenPoly> Polys;
  QPointF At;
  int Poly;
  int Point;
};

TEST(PolyHitTest, NearestOutlineBelowTheRadiusWinsAndTiesGoToTheEarlier) {
  // Left edges at x = 100 (first) and x = 200 (second); clicks between them.
  const std::vector<THitCase> cases = {
      {"edge 2 px beats edge 3 px", {Square(100, 0, 50), Square(55, 0, 50)}, {102, 20}, 0, -1},
      {"edge 2 px beats edge 3 px, reversed order",
       {Square(55, 0, 50), Square(100, 0, 50)},
       {102, 20},
       1,
       -1},
      {"equal distances: the earlier", {Square(103, 0, 50), Square(47, 0, 50)}, {100, 20}, 0, -1},
      {"equal distances, reversed: still the earlier",
       {Square(47, 0, 50), Square(103, 0, 50)},
       {100, 20},
       0,
       -1},
      {"exactly R is no hit", {Square(104, 0, 50)}, {100, 20}, -1, -1},
      {"just below R hits", {Square(103.9, 0, 50)}, {100, 20}, 0, -1},
      {"a point within R gives its index", {Square(100, 0, 50)}, {151, 51}, 0, 2},
      {"beyond an edge's end the distance is to the end", {Square(100, 0, 50)}, {97, -3}, -1, -1},
      {"nothing near", {Square(100, 0, 50), Square(300, 0, 50)}, {200, 200}, -1, -1},
      // The edge of the second outline is nearer than the first outline's point: the point index
      // must not come from the first outline.
      {"point index of the outline found only",
       {Square(100, 0, 50), {{{98, -50}, {98, 100}}, {}, true}},
       {97, 2},
       1,
       -1},
  };
  for (const THitCase& c : cases) {
    const TPolyHit hit = HitScreenPolys(c.Polys, c.At, kR);
    EXPECT_EQ(hit.Poly, c.Poly) << c.Name;
    EXPECT_EQ(hit.Point, c.Point) << c.Name;
  }
}

TEST(PolyHitTest, AnOpenOutlineHasNoClosingEdgeButTheEdgeToolFindsIt) {
  // Open triangle (0,0) (100,0) (100,100): the missing edge runs from (100,100) back to (0,0).
  const TScreenPoly open{{{0, 0}, {100, 0}, {100, 100}}, {}, true};
  TScreenPoly closed = open;
  closed.Open = false;
  const QPointF nearMissing(50, 52);
  EXPECT_EQ(HitScreenPolys({open}, nearMissing, kR).Poly, -1);
  EXPECT_EQ(HitScreenPolys({closed}, nearMissing, kR).Poly, 0);
  EXPECT_EQ(NearestScreenEdge(open, nearMissing, kR), 2);
  // The edge tool needs the foot on the edge: past an end nothing counts.
  EXPECT_EQ(NearestScreenEdge(open, {103, 103}, kR), -1);
  EXPECT_EQ(NearestScreenEdge(open, {50, 3}, kR), 0);
}

TEST(PolyHitTest, SmoothedOutlineCountsForItsPolygonAndVertexTestIsStrict) {
  TScreenPoly p = Square(0, 0, 100);
  p.Smooth = {{10, -20}, {90, -20}};
  const TPolyHit hit = HitScreenPolys({p}, {50, -18}, kR);
  EXPECT_EQ(hit.Poly, 0);
  EXPECT_EQ(hit.Point, -1);
  EXPECT_EQ(NearestScreenVertex(p, {103, 100}, kR), 2);
  EXPECT_EQ(NearestScreenVertex(p, {104, 100}, kR), -1);
  // Coincident points make an edge of no length: it is never near.
  const TScreenPoly dup{{{0, 0}, {0, 0}}, {}, true};
  EXPECT_EQ(HitScreenPolys({dup}, {10, 0}, kR).Poly, -1);
}

TEST(PolyHitTest, InsideNestedOutlinesTheSmallerWins) {
  auto square = [](double x, double y, double s) {
    auto p = std::make_unique<TElemPoly>(0, TElemPoly::NewElemPolyTag());
    p->Add(x, y);
    p->Add(x + s, y);
    p->Add(x + s, y + s);
    p->Add(x, y + s);
    return p;
  };
  auto big = square(0, 0, 100), small = square(40, 40, 20), twin = square(40, 40, 20);
  EXPECT_EQ(SmallestPolyContaining({big.get(), small.get()}, 50, 50), 1);
  EXPECT_EQ(SmallestPolyContaining({small.get(), big.get()}, 50, 50), 0);
  EXPECT_EQ(SmallestPolyContaining({big.get(), small.get(), twin.get()}, 50, 50), 1);
  EXPECT_EQ(SmallestPolyContaining({big.get(), small.get()}, 20, 20), 0);
  EXPECT_EQ(SmallestPolyContaining({big.get(), small.get()}, 200, 20), -1);
}

}  // namespace
