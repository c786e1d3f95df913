// Tessellation on the CPU: holes stay empty, crossings fill both lobes, the vertex limits cut
// the input where they should, many crossings never overflow, and the shader edge lists.

#include "drawing/gl_tess.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

TGLPointArray Rect(float x1, float y1, float x2, float y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

float Cross(const TGLPoint& o, const TGLPoint& a, const TGLPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// How many triangles of the result cover (x, y); the point is nudged off shared edges.
int Coverage(const std::vector<TGLPoint>& tri, float x, float y) {
  const TGLPoint p{x + 0.0137f, y + 0.0291f};
  int n = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const float d1 = Cross(tri[i], tri[i + 1], p);
    const float d2 = Cross(tri[i + 1], tri[i + 2], p);
    const float d3 = Cross(tri[i + 2], tri[i], p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) ++n;
  }
  return n;
}

double Area(const std::vector<TGLPoint>& tri) {
  double a = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) a += std::abs(Cross(tri[i], tri[i + 1], tri[i + 2])) / 2.0;
  return a;
}

TGLPointArray CirclePoints(int n, float r) {
  TGLPointArray pts;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    pts.push_back({static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t))});
  }
  return pts;
}

TEST(GLTess, HoleStaysEmptyInEitherDirection) {
  for (const bool reversed : {false, true}) {
    TGLTessStore store;
    TGLPointArray hole = Rect(30, 30, 70, 70);
    if (reversed) std::reverse(hole.begin(), hole.end());
    const auto& tri = store.TessellateContours({Rect(0, 0, 100, 100), hole});
    EXPECT_EQ(Coverage(tri, 50, 50), 0) << reversed;
    EXPECT_EQ(Coverage(tri, 10, 50), 1) << reversed;
    EXPECT_EQ(Coverage(tri, 85, 85), 1) << reversed;
    EXPECT_NEAR(Area(tri), 100 * 100 - 40 * 40, 1e-3) << reversed;
  }
}

TEST(GLTess, FigureEightFillsBothLobesThroughACombinedVertex) {
  TGLTessStore store;
  // Crosses itself at (50, 50).
  const auto& tri = store.TessellateContour({{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 1024);
  EXPECT_EQ(Coverage(tri, 10, 50), 1);
  EXPECT_EQ(Coverage(tri, 90, 50), 1);
  EXPECT_EQ(Coverage(tri, 50, 10), 0);
  EXPECT_EQ(Coverage(tri, 50, 90), 0);
  EXPECT_GE(store.CombineCount(), 1);
  EXPECT_NEAR(Area(tri), 2 * 2500, 1e-3);
}

TEST(GLTess, ContourIsCutAtTheUniformLimit) {
  TGLTessStore store;
  const TGLPointArray circle = CirclePoints(500, 100);
  const auto& tri = store.TessellateContour(circle, 341);
  EXPECT_EQ(store.InputCount(), 341);
  // Point 400 lies on the part that was cut off; point 100 on the part that stayed.
  const TGLPoint cut = circle[400];
  const TGLPoint kept = circle[100];
  EXPECT_EQ(Coverage(tri, cut.x * 0.95f, cut.y * 0.95f), 0);
  EXPECT_EQ(Coverage(tri, kept.x * 0.95f, kept.y * 0.95f), 1);
  // Without a lower limit a contour keeps at most 1,023 points.
  store.TessellateContour(CirclePoints(2000, 100), 100000);
  EXPECT_EQ(store.InputCount(), TessContourLimit);
}

TEST(GLTess, ShortAndEmptyContoursDrawNothing) {
  TGLTessStore store;
  EXPECT_TRUE(store.TessellateContours({}).empty());
  EXPECT_TRUE(store.TessellateContours({{{0, 0}, {10, 10}}, {{5, 5}}}).empty());
  EXPECT_EQ(store.InputCount(), 0);
  const auto& tri = store.TessellateContours({{{0, 0}, {10, 10}}, Rect(0, 0, 10, 10)});
  EXPECT_NEAR(Area(tri), 100, 1e-3);
  EXPECT_EQ(store.InputCount(), 4);
}

TEST(GLTess, PolygonStopsAtTheVertexStore) {
  TGLTessStore store;
  TGLPointArray second = CirclePoints(600, 50);
  for (TGLPoint& p : second) p.x += 300;
  store.TessellateContours({CirclePoints(600, 100), second});
  EXPECT_EQ(store.InputCount(), TessVertexCapacity);
}

TEST(GLTess, ThousandsOfCrossingsStayInTheGrowingStore) {
  // Forty horizontal and forty vertical bars: 6,400 crossings. The odd rule leaves each overlap empty.
  TGLPointArrayArray bars;
  for (int i = 0; i < 40; ++i) {
    bars.push_back(Rect(0, i * 10.0f, 400, i * 10.0f + 4));
    bars.push_back(Rect(i * 10.0f, 0, i * 10.0f + 4, 400));
  }
  TGLTessStore store;
  const auto& tri = store.TessellateContours(bars);
  EXPECT_GT(store.CombineCount(), 1001);
  EXPECT_EQ(Coverage(tri, 2, 2), 0);
  EXPECT_EQ(Coverage(tri, 7, 2), 1);
  EXPECT_EQ(Coverage(tri, 2, 7), 1);
  EXPECT_EQ(Coverage(tri, 7, 7), 0);
}

TEST(GLTess, NonZeroRuleFillsOverlapsOfGlyphContours) {
  TGLTessStore store;
  const auto& tri =
      store.TessellateNonZero({Rect(0, 0, 20, 20), Rect(10, 10, 30, 30), CirclePoints(3000, 40)});
  EXPECT_EQ(Coverage(tri, 15, 15), 1);
  EXPECT_EQ(store.InputCount(), 3008);
}

TEST(GLTess, EdgeAngles) {
  struct Case {
    float dy, dx, want;
  };
  const float pi = static_cast<float>(std::numbers::pi);
  for (const Case& c : {Case{0, 1, pi / 2}, Case{1, 0, 0}, Case{0, -1, 3 * pi / 2}, Case{-1, 0, pi}})
    EXPECT_NEAR(EdgeAngle(c.dy, c.dx), c.want, 1e-6) << c.dy << "," << c.dx;
}

TEST(GLTess, EdgeListsCloseEachContour) {
  std::array<TGLPoint3D, EdgePointCapacity> out{};
  const TGLPointArray tri{{0, 0}, {10, 0}, {0, 10}};
  TGLMatrix m = IdentityMatrix();
  m[12] = 5;  // moved right by 5
  ASSERT_EQ(ContourEdgeList(tri, 3, m, out.data()), 4);
  EXPECT_FLOAT_EQ(out[0].x, 5);
  EXPECT_FLOAT_EQ(out[1].x, 15);
  EXPECT_NEAR(out[0].z, std::numbers::pi / 2, 1e-6);
  EXPECT_FLOAT_EQ(out[3].x, out[0].x);
  EXPECT_FLOAT_EQ(out[3].z, -1);

  EXPECT_EQ(ContoursEdgeList({tri, tri}, m, out.data()), 8);
  EXPECT_FLOAT_EQ(out[7].z, -1);
  EXPECT_EQ(ContoursEdgeList({{{0, 0}, {1, 1}}}, m, out.data()), 0);
  // A list that fills up ends there without a closing entry and without writing past its store.
  EXPECT_EQ(ContoursEdgeList({CirclePoints(1023, 10), CirclePoints(50, 5)}, m, out.data()),
            EdgePointCapacity);
  EXPECT_EQ(ContoursEdgeList({CirclePoints(1500, 10)}, m, out.data()), EdgePointCapacity);
}

// The fill shader's search for the nearest edge within Bound, step by step in floats: the distance
// and the inward direction it shades by.
std::array<float, 3> ShaderNearestEdge(const TGLPoint3D* e, int n, float px, float py, float Bound) {
  float best = std::max(Bound, 0.001f);
  float ix = 0, iy = 0;
  for (int i = 0; i < n; ++i) {
    if (e[i].z < -0.5f) continue;
    const TGLPoint3D& a = e[i];
    const TGLPoint3D& b = e[i + 1 < n ? i + 1 : 0];
    if (px < std::min(a.x, b.x) - best || py < std::min(a.y, b.y) - best || px > std::max(a.x, b.x) + best ||
        py > std::max(a.y, b.y) + best)
      continue;
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float len2 = abx * abx + aby * aby;
    const float t = len2 > 0 ? std::clamp(((px - a.x) * abx + (py - a.y) * aby) / len2, 0.0f, 1.0f) : 0.0f;
    const float dx = px - (a.x + t * abx), dy = py - (a.y + t * aby);
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist < best) {
      best = dist;
      ix = dist > 0 ? dx / dist : 0;
      iy = dist > 0 ? dy / dist : 0;
    }
  }
  return {best, ix, iy};
}

// Every pixel of a box finds the same nearest edge in the box's part of the list as in the whole:
// two closed contours, and a list cut without its closing entry, whose last edge runs to the first
// entry.
TEST(GLTess, EdgesNearABoxShadeItsPixelsAsTheWholeList) {
  TGLPointArrayArray contours(2);
  for (int i = 0; i < 120; ++i) {
    const double a = 2 * std::numbers::pi * i / 120;
    contours[0].push_back({float(200 + 150 * std::cos(a)), float(200 + 120 * std::sin(a))});
    contours[1].push_back({float(210 + 40 * std::cos(a)), float(190 + 60 * std::sin(a))});
  }
  std::vector<TGLPoint3D> closed(EdgePointCapacity);
  const int closedCount = ContoursEdgeList(contours, IdentityMatrix(), closed.data());
  std::vector<TGLPoint3D> cut(closed.begin(), closed.begin() + 100);  // no closing entry
  for (const auto& [list, n] : {std::pair{&closed, closedCount}, std::pair{&cut, 100}}) {
    for (const float bound : {3.0f, 20.0f, 0.0f}) {
      for (const QRectF box : {QRectF(40, 180, 30, 30), QRectF(150, 60, 120, 20), QRectF(330, 300, 50, 50)}) {
        SCOPED_TRACE(testing::Message()
                     << "entries " << n << " bound " << bound << " box " << box.x() << "," << box.y());
        const float reach = std::max(bound, 0.001f);
        std::vector<TGLPoint3D> near(2 * static_cast<size_t>(n));
        const int k = EdgesNearBox(list->data(), n, float(box.left()), float(box.top()), float(box.right()),
                                   float(box.bottom()), reach, near.data());
        EXPECT_LT(k, n / 2);
        for (float y = float(box.top()); y <= box.bottom(); y += 0.5f)
          for (float x = float(box.left()); x <= box.right(); x += 0.5f)
            ASSERT_EQ(ShaderNearestEdge(near.data(), k, x, y, bound),
                      ShaderNearestEdge(list->data(), n, x, y, bound))
                << x << "," << y;
      }
    }
  }
}

// Kept edges in a row share their points; each run ends in a closing entry.
TEST(GLTess, EdgesNearABoxShareThePointsOfARun) {
  const std::vector<TGLPoint3D> square{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {0, 0, -1}};
  std::vector<TGLPoint3D> near(10);
  // A box along the left side: every edge but the right one reaches it.
  const int k = EdgesNearBox(square.data(), 5, -1, -1, 1, 11, 0.5f, near.data());
  const std::vector<std::array<float, 3>> expected{
      {0, 0, 1}, {10, 0, -1}, {10, 10, 3}, {0, 10, 4}, {0, 0, -1}};
  ASSERT_EQ(k, static_cast<int>(expected.size()));
  for (int i = 0; i < k; ++i) {
    const TGLPoint3D& e = near[static_cast<size_t>(i)];
    EXPECT_EQ((std::array<float, 3>{e.x, e.y, e.z}), expected[static_cast<size_t>(i)]) << i;
  }
}

}  // namespace
