/*
 * Checks that a rectangle given by any two opposite corners contains the same points, edges
 * included, and has the same size.
 */
#include "foundation/draw_coord.h"

#include <gtest/gtest.h>

TEST(DrawCoordTest, RectangleIncludesItsEdgesInEitherCornerOrder) {
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {10, 5, true},      {10, 0, true},
               {5, 2, true}, {10.01f, 2, false}, {5, -0.01f, false}};
  for (const auto& c : cases) {
    TDrawCoordRect r{{0, 0}, {10, 5}};
    TDrawCoordRect reversed{{10, 5}, {0, 0}};
    EXPECT_EQ(r.PtInRect(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(reversed.PtInRectP(TDrawCoordPoint::Create(c.x, c.y)), c.inside) << c.x << "," << c.y;
  }
  // Here x falls while y rises; the size stays positive and equality compares the area covered,
  // not the order of corners.
  TDrawCoordRect mixed{{10, 0}, {0, 5}};
  EXPECT_EQ(mixed.Size(), (TDrawCoordPoint{10, 5}));
  EXPECT_EQ(mixed, (TDrawCoordRect{{0, 0}, {10, 5}}));
}
