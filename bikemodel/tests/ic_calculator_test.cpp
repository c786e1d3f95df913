/*
 * Checks the table of instantaneous centres between pairs of elements. Known pivots go in through
 * AddKnown, Calculate then gives the centre of any pair, and Reset empties the table for the next
 * linkage. Expected centres come from crossing lines with QvPointLinesIntersect, apart from the
 * tables under test. The remaining cases cover centres that do not exist, lines that do not meet
 * in one point, and calls that must throw.
 */
#include "bikemodel/ic_calculator.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "geometry/mechanism_math.h"

namespace {

TQvPoint P(double x, double y) {
  return TQvPoint::Create(x, y);
}

// The check is not fatal: parallel lines mark the test as failed, but r is still returned.
TQvPoint Crossing(const TQvPoint& a1, const TQvPoint& a2, const TQvPoint& b1, const TQvPoint& b2) {
  TQvPoint r = TQvPoint::Create();
  EXPECT_TRUE(QvPointLinesIntersect(a1, a2, b1, b2, r));
  return r;
}

// Frame 0, links 1 and 3, coupler 2: the pivots (0,1) A, (1,2) B, (2,3) C, (0,3) D.
struct TFourBarPivots {
  TQvPoint A, B, C, D;
};

const TFourBarPivots kFourBars[] = {
    {P(0, 0), P(-60, 80), P(-440, 120), P(-30, 140)},   // rear-suspension shaped, links converging
    {P(10, 5), P(100, 200), P(400, 150), P(300, -20)},  // crossed links
    {P(0, 0), P(20, 300), P(-500, 280), P(-480, -40)},  // long links nearly parallel
};

class ICFourBarTest : public ::testing::TestWithParam<TFourBarPivots> {};

TEST_P(ICFourBarTest, CentresAreTheCrossingsOfTheLinkLines) {
  const TFourBarPivots& f = GetParam();
  TICCalculator ic(4);
  ic.AddKnown(0, 1, &f.A);
  ic.AddKnown(1, 2, &f.B);
  ic.AddKnown(2, 3, &f.C);
  ic.AddKnown(0, 3, &f.D);
  const TQvPoint c02 = ic.Calculate(0, 2);
  // The centres among any three elements lie on one line. So (0,2) lies on A-B by way of link 1
  // and on D-C by way of link 3, which puts it at about (-102.4, 136.5) for the first shape.
  const TQvPoint want02 = Crossing(f.A, f.B, f.D, f.C);
  ASSERT_TRUE(c02.NotNIL);
  EXPECT_NEAR(c02.X, want02.X, 1e-6);
  EXPECT_NEAR(c02.Y, want02.Y, 1e-6);
  // Asked for as (3,1) to show that the order of a pair does not matter.
  const TQvPoint c13 = ic.Calculate(3, 1);
  const TQvPoint want13 = Crossing(f.A, f.D, f.B, f.C);
  ASSERT_TRUE(c13.NotNIL);
  EXPECT_NEAR(c13.X, want13.X, 1e-6);
  EXPECT_NEAR(c13.Y, want13.Y, 1e-6);
  // The table stays symmetric and keeps the known pivots.
  const TaaQvPoint& t = ic.ICs();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (i == j) continue;
      EXPECT_EQ(t[i][j].NotNIL, t[j][i].NotNIL);
      EXPECT_EQ(t[i][j].X, t[j][i].X);
      EXPECT_EQ(t[i][j].Y, t[j][i].Y);
    }
  // A given pivot comes back exactly as entered, not recomputed from other lines.
  EXPECT_EQ(ic.Calculate(1, 0).X, f.A.X);
  EXPECT_EQ(ic.Calculate(1, 0).Y, f.A.Y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ICFourBarTest, ::testing::ValuesIn(kFourBars));

// Frame 0, links 1 and 3, coupler 2 of f.
void AddFourBar(TICCalculator& ic, const TFourBarPivots& f) {
  ic.AddKnown(0, 1, &f.A);
  ic.AddKnown(1, 2, &f.B);
  ic.AddKnown(2, 3, &f.C);
  ic.AddKnown(0, 3, &f.D);
}

const TFourBarPivots kParallelogram = {P(0, 0), P(0, 100), P(-400, 100), P(-400, 0)};

TEST(ICCalculatorTest, ParallelogramLeavesItsCentresMissing) {
  TICCalculator ic(4);
  AddFourBar(ic, kParallelogram);
  // Both pairs of lines are parallel: the coupler only translates.
  EXPECT_TRUE(ic.Calculate(0, 2).IsNIL());
  // A-D runs along y = 0 and B-C along y = 100, so this pair has no crossing either.
  EXPECT_TRUE(ic.Calculate(1, 3).IsNIL());
  // A missing centre does not disturb the known pivots.
  EXPECT_EQ(ic.Calculate(2, 3).X, -400.0);
}

TEST(ICCalculatorTest, ResetTableSolvesTheNextLinkAsAFreshOne) {
  // The calculation reuses one table position after position: nothing found for the first link
  // may linger or stand in for the parallelogram's missing centres.
  TICCalculator reused(4);
  // The converging shape goes first so that the table really holds a found centre for Reset to
  // clear.
  AddFourBar(reused, kFourBars[0]);
  ASSERT_TRUE(reused.Calculate(0, 2).NotNIL);
  reused.Reset();
  EXPECT_TRUE(reused.ICs()[0][2].IsNIL());
  // Reset drops the given pivots as well as the calculated centres, so all four have to be added
  // again.
  EXPECT_TRUE(reused.ICs()[0][1].IsNIL());
  AddFourBar(reused, kParallelogram);
  EXPECT_TRUE(reused.Calculate(0, 2).IsNIL());
  EXPECT_TRUE(reused.Calculate(1, 3).IsNIL());
}

TEST(ICCalculatorTest, CentreIsTheMeanOfEveryPairwiseCrossing) {
  // IC(0,1) is unknown, three third elements (2, 3, 4) give three lines that do not meet in one point.
  const TQvPoint p02 = P(0, 0), p12 = P(10, 10);
  const TQvPoint p03 = P(100, 0), p13 = P(90, 10);
  const TQvPoint p04 = P(0, 50), p14 = P(20, 48);
  TICCalculator ic(5);
  ic.AddKnown(0, 2, &p02);
  ic.AddKnown(1, 2, &p12);
  ic.AddKnown(0, 3, &p03);
  ic.AddKnown(1, 3, &p13);
  ic.AddKnown(0, 4, &p04);
  ic.AddKnown(1, 4, &p14);
  // The three lines are y = x, x + y = 100 and y = 50 - 0.1x. They cross at (50, 50), about
  // (45.45, 45.45) and about (55.56, 44.44), so the mean is about (50.34, 46.63).
  const TQvPoint x23 = Crossing(p02, p12, p03, p13);
  const TQvPoint x24 = Crossing(p02, p12, p04, p14);
  const TQvPoint x34 = Crossing(p03, p13, p04, p14);
  const TQvPoint c = ic.Calculate(0, 1);
  ASSERT_TRUE(c.NotNIL);
  EXPECT_NEAR(c.X, (x23.X + x24.X + x34.X) / 3, 1e-9);
  EXPECT_NEAR(c.Y, (x23.Y + x24.Y + x34.Y) / 3, 1e-9);
}

TEST(ICCalculatorTest, KnownCentreKeepsItsForces) {
  TQvPoint a = P(1, 2);
  a.AddForceDataXY(5, 6, 1, fmAngled);
  TICCalculator ic(2);
  ic.AddKnown(0, 1, &a);
  const TQvPoint c = ic.Calculate(1, 0);
  // The force data must survive the lookup in reverse order too, so a known centre is returned
  // whole, not just as coordinates.
  EXPECT_TRUE(c.ForceData[0][0].NotNIL);
  EXPECT_EQ(c.ForceData[0][0].FX, 5.0);
}

TEST(ICCalculatorTest, TooFewElementsFail) {
  // A centre belongs to a pair, so a table needs at least two elements.
  EXPECT_THROW(TICCalculator(1), EInvalidOperation);
  EXPECT_THROW(TICCalculator(0), EInvalidOperation);
}

TEST(ICCalculatorTest, BadAddKnownCallsFail) {
  const TQvPoint a = P(0, 0);
  TICCalculator ic(3);
  // Three elements are numbered 0 to 2, so 3 is the first index out of range on either side of the
  // pair.
  EXPECT_THROW(ic.AddKnown(3, 0, &a), EInvalidOperation);
  EXPECT_THROW(ic.AddKnown(0, 3, &a), EInvalidOperation);
  EXPECT_THROW(ic.AddKnown(-1, 0, &a), EInvalidOperation);
  EXPECT_THROW(ic.AddKnown(0, 1, nullptr), EInvalidOperation);
  ic.AddKnown(0, 1, &a);
  // Even asking for a pivot that is already known closes the table to further AddKnown calls.
  ic.Calculate(0, 1);
  EXPECT_THROW(ic.AddKnown(1, 2, &a), EInvalidOperation);
}

}  // namespace
