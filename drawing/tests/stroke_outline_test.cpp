// Outlines of wide pens: what a filled outline covers, checked at points inside and just outside.

#include "drawing/stroke_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One stroke with a point its outline must cover and a point it must leave out.
struct TCase {
  const char* what;
  QPolygonF pts;
  bool closed;
  double width;
  Qt::PenCapStyle cap;
  QPointF inside, outside;
};

TEST(StrokeOutline, CoversThePenAndNothingMore) {
  QPolygonF circle;
  // Corners every 18 degrees at radius 20; the first is not repeated, so closed has to supply the
  // last side. At a corner a pen 4 wide reaches out to 22, between the tested 21.8 and 22.3.
  for (int i = 0; i < 20; ++i)
    circle.append(QPointF(std::cos(i * std::numbers::pi / 10), std::sin(i * std::numbers::pi / 10)) * 20);
  const QPolygonF line{{0, 0}, {10, 0}};
  // The round join at (10, 0) reaches 2: (11.3, -1.3) is 1.84 away, which a bevel would miss, and
  // (11.8, -1.8) is 2.55 away, which a mitre would take in.
  const TCase cases[] = {
      {"flat end", line, false, 4, Qt::FlatCap, {9.9, 1.9}, {10.2, 0}},
      {"square end", line, false, 4, Qt::SquareCap, {11.9, 1.9}, {12.2, 0}},
      {"round end", line, false, 4, Qt::RoundCap, {11.9, 0}, {11.5, 1.5}},
      {"ring", circle, true, 4, Qt::FlatCap, {0, 21.8}, {0, 0}},
      {"ring's outer edge", circle, true, 4, Qt::FlatCap, {-21.8, 0}, {-22.3, 0}},
      {"round outer join", {{0, 0}, {10, 0}, {10, 10}}, false, 4, Qt::FlatCap, {11.3, -1.3}, {11.8, -1.8}},
      {"sharp turn back over itself", {{0, 0}, {10, 0}, {0, 1}}, false, 2, Qt::FlatCap, {5, 0.5}, {5, -1.2}},
      {"closed polyline's first corner",
       {{0, 0}, {10, 0}, {10, 10}},
       true,
       2,
       Qt::RoundCap,
       {-0.9, 0},
       {-1.1, 0}},
      {"a dot with round ends", {{5, 5}, {5, 5}}, false, 4, Qt::RoundCap, {6.9, 5}, {6.5, 6.5}},
  };
  for (const TCase& c : cases) {
    const QPainterPath outline = StrokeOutline(c.pts, c.closed, c.width, c.cap);
    // The area where the sharp turn overlaps itself must count as filled, while the middle of the
    // ring stays a hole.
    EXPECT_TRUE(outline.contains(c.inside)) << c.what;
    EXPECT_FALSE(outline.contains(c.outside)) << c.what;
  }
}

TEST(StrokeOutline, ADotWithFlatEndsIsNothing) {
  // Two equal points give no direction and flat ends add no length, so there is no area to fill.
  EXPECT_TRUE(StrokeOutline({{5, 5}, {5, 5}}, false, 4, Qt::FlatCap).isEmpty());
  EXPECT_TRUE(StrokeOutline({}, false, 4, Qt::RoundCap).isEmpty());
}

}  // namespace
