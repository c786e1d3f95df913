/*
 * Checks how a line in space is copied, moved and compared with others. The first test copies one
 * source line by constructor and by Assign, then shifts the target. The other two run one fixed
 * line against a table; equality depends on the order of the ends, sharing a straight does not.
 */
#include "geometry/simple_line.h"

#include <gtest/gtest.h>

TEST(SimpleLineTest, CopiesLeaveTheScratchValueBehind) {
  TSimpleLine line({0, 0, 0}, {3, 4, 12}, 7, "edge");
  line.TmpInfo = 99;
  line.Hidden = true;
  EXPECT_DOUBLE_EQ(line.Length(), 13);

  const TSimpleLine copy(line);
  EXPECT_EQ(copy.P2, line.P2);
  EXPECT_EQ(copy.Info, 7);
  EXPECT_EQ(copy.StrInfo, "edge");
  EXPECT_TRUE(copy.Hidden);
  EXPECT_EQ(copy.TmpInfo, 0u);

  TSimpleLine target({1, 1, 1}, {2, 2, 2});
  target.TmpInfo = 5;
  target.Assign(line);
  // Assign keeps the target's own 5, whereas the copy constructor starts at 0.
  EXPECT_EQ(target.TmpInfo, 5u);
  EXPECT_EQ(target.P1, line.P1);

  target.MoveBy({1, -1, 0});
  EXPECT_EQ(target.P1, (Vect3{1, -1, 0}));
  EXPECT_EQ(target.P2, (Vect3{4, 3, 12}));
}

TEST(SimpleLineTest, EqualsWithinOneMillimetreAndSameTag) {
  const TSimpleLine a({0, 0, 0}, {10, 0, 0}, 1);
  const struct {
    TSimpleLine other;
    bool equal;
  } cases[] = {
      {TSimpleLine({0.9, -0.9, 0}, {10.9, 0, 0.9}, 1, "other text"), true},
      {TSimpleLine({0, 0, 0}, {11, 0, 0}, 1), true},  // exactly 1.0 counts
      {TSimpleLine({0, 0, 0}, {11.01, 0, 0}, 1), false},
      {TSimpleLine({0.9, 0, 0}, {10, 0, 0}, 2), false},
      {TSimpleLine({10, 0, 0}, {0, 0, 0}, 1), false},  // reversed is another line
  };
  for (const auto& c : cases) EXPECT_EQ(a.Equals(c.other), c.equal) << c.other.P1[0] << " " << c.other.P2[0];
}

TEST(SimpleLineTest, SameStraights) {
  const TSimpleLine a({0, 0, 0}, {1, 0, 0});
  const struct {
    TSimpleLine other;
    bool same;
  } cases[] = {
      {TSimpleLine({5, 0, 0}, {2, 0, 0}), true},     // opposite sense, same straight
      {TSimpleLine({0, 0, 0}, {-3, 0, 0}), true},    // sharing the start
      {TSimpleLine({0, 1, 0}, {1, 1, 0}), false},    // parallel, offset
      {TSimpleLine({0, 0, 0}, {1, 0.1, 0}), false},  // not parallel
      {TSimpleLine({-7, 0, 0}, {-8, 0, 0}), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(a.SameStraights(c.other), c.same) << c.other.P1[0] << "," << c.other.P1[1];
}
