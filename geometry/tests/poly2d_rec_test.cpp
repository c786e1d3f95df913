#include "geometry/poly2d_rec.h"

#include <gtest/gtest.h>

namespace {

void SetDots(TPoly2DRec& rec, std::initializer_list<Vect2> dots) {
  InitPoly2DRec(rec, static_cast<int>(dots.size()));
  for (const Vect2& d : dots) rec.Dots[rec.Count++] = d;
}

}  // namespace

TEST(Poly2DRecTest, PointInOutline) {
  TPoly2DRec square;
  SetDots(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  TPoly2DRec clockwise;
  SetDots(clockwise, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // An L shape: the notch at the top right is outside.
  TPoly2DRec ell;
  SetDots(ell, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});

  const struct {
    const TPoly2DRec* rec;
    double x, y;
    bool allowEdges;
    bool inside;
  } cases[] = {
      // A corner is outside even with AllowEdges: its two edges add nothing to the angle sum.
      {&square, 0.5, 0.5, false, true}, {&square, 2, 2, false, false}, {&square, 1, 0.5, false, false},
      {&square, 1, 0.5, true, true},    {&square, 0, 0, true, false},  {&clockwise, 0.5, 0.5, false, true},
      {&ell, 1, 3, false, true},        {&ell, 3, 1, false, true},     {&ell, 3, 3, false, false},
      {&ell, -1, 1, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DotInPoly2DRec(*c.rec, c.x, c.y, c.allowEdges), c.inside) << c.x << "," << c.y;

  TPoly2DRec empty;
  InitPoly2DRec(empty, 4);
  EXPECT_FALSE(DotInPoly2DRec(empty, 0, 0, true));
  // A count beyond the buffer is not read past it.
  square.Count = 10;
  EXPECT_TRUE(DotInPoly2DRec(square, 0.5, 0.5, false));
  FreePoly2DRec(square);
  FreePoly2DRec(clockwise);
  FreePoly2DRec(ell);
  FreePoly2DRec(empty);
}

TEST(Poly2DRecTest, FreeEmptiesTheChildrenToo) {
  TPoly2DRec outer;
  InitPoly2DRec(outer, 8);
  EXPECT_EQ(outer.Capacity, 8);
  ASSERT_NE(outer.Children, nullptr);
  EXPECT_EQ(outer.Children->Limit(), 5);

  auto hole = std::make_shared<TPoly2DRec>();
  SetDots(*hole, {{1, 1}, {2, 1}, {2, 2}});
  outer.Children->Insert(hole);

  FreePoly2DRec(outer);
  EXPECT_EQ(outer.Count, 0);
  EXPECT_EQ(outer.Capacity, 0);
  EXPECT_TRUE(outer.Dots.empty());
  EXPECT_EQ(outer.Children, nullptr);
  // The child record itself stays with its owner, emptied.
  EXPECT_EQ(hole->Count, 0);
  EXPECT_TRUE(hole->Dots.empty());
  EXPECT_EQ(hole->Children, nullptr);
  FreePoly2DRec(outer);  // a second free is harmless
}
