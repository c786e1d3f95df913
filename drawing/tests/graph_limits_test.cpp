// The ranges a plot draws: a curve's fixed X and Y limits with the include-zero flags, both groups on
// one Y range with CommonY, and the first group's curves ordered before the second's.

#include <gtest/gtest.h>

#include "drawing/graph_draw.h"
#include "drawing/graph_item.h"
#include "drawing/tests/graph_test_curves.h"

using graphtest::Curve;
using graphtest::Picture;

namespace {

// Checks the X and Y ranges that single curves and whole plots arrive at, using straight lines
// whose expected limits can be worked out by hand. The table-driven tests ask a TGraphItem
// directly, with no plot around it; the others add curves to a TGraphDraw, call Draw and then read
// the data range or the curve order. Curves are handed over as pointers to local tables, so each
// table is declared before the plot or item that uses it.
struct TLimits {
  double MinX, MaxX, MinY, MaxY;
};

// GetLimits first settles the X window, then takes Y from the part of the table inside it, so a
// fixed XMin or XMax changes the Y range as well. Include-zero stretches a range down to 0 even
// when its limits are fixed.
TEST(GraphLimitsTest, FixedLimitsAndIncludeZeroShapeACurvesRange) {
  // y = 100 + x over x = 10 .. 110.
  TRealCollection values = Curve([](double x) { return 100 + x; }, 10, 110);
  // Each call builds a fresh style, so the setters chained in one case do not reach the next.
  const auto style = [] { return TGraphStyle::Create(0, 1, psSolid, true, true); };
  struct TCase {
    const char* what;
    TGraphStyle style;
    TLimits expected;
  };
  // With X fixed to 30 .. 60, Y runs from 100 + 30 to 100 + 60, that is 130 .. 160; include-zero
  // turns this into 0 .. 160. In the last case X 30 .. 40 gives Y 130 .. 140, a span of 10; the
  // smallest span of 50 is laid evenly about the middle 135, giving 110 .. 160.
  const TCase cases[] = {
      {"automatic, both include zero", style(), {0, 110, 0, 210}},
      {"automatic, no zero", style().SetIncludeZeroX(false).SetIncludeZeroY(false), {10, 110, 110, 210}},
      {"fixed X window, Y of the window",
       style().SetXMin(30).SetXMax(60).SetIncludeZeroX(false).SetIncludeZeroY(false),
       {30, 60, 130, 160}},
      {"fixed X window with include zero", style().SetXMin(30).SetXMax(60), {0, 60, 0, 160}},
      {"fixed Y limits replace the table's",
       style().SetYMin(50).SetYMax(400).SetIncludeZeroX(false).SetIncludeZeroY(false),
       {10, 110, 50, 400}},
      {"fixed Y limits with include zero", style().SetYMin(50).SetYMax(400), {0, 110, 0, 400}},
      {"only XMax fixed",
       style().SetXMax(40).SetIncludeZeroX(false).SetIncludeZeroY(false),
       {10, 40, 110, 140}},
      {"only XMin fixed",
       style().SetXMin(90).SetIncludeZeroX(false).SetIncludeZeroY(false),
       {90, 110, 190, 210}},
      {"smallest Y span",
       style().SetXMin(30).SetXMax(40).SetYMinRange(50).SetIncludeZeroY(false).SetIncludeZeroX(false),
       {30, 40, 110, 160}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TGraphItem item(nullptr, QStringLiteral("c"), QString(), QString(), QString(), c.style, &values, ggOne,
                    nullptr);
    // No case expects -1, so a limit that GetLimits leaves unwritten fails the comparison.
    TLimits got{-1, -1, -1, -1};
    item.GetLimits(got.MinX, got.MaxX, got.MinY, got.MaxY);
    EXPECT_NEAR(got.MinX, c.expected.MinX, 1e-9);
    EXPECT_NEAR(got.MaxX, c.expected.MaxX, 1e-9);
    EXPECT_NEAR(got.MinY, c.expected.MinY, 1e-9);
    EXPECT_NEAR(got.MaxY, c.expected.MaxY, 1e-9);
  }
}

// Both runs expect the same minimum for the first group and maximum for the second, because the
// union 1.5 .. 1100 takes its ends from exactly these. The other two limits tell the runs apart: 3
// and 800 separately, 1100 and 1.5 in common.
TEST(GraphLimitsTest, CommonYGivesBothGroupsTheUnionOfTheirRanges) {
  TRealCollection ratio = Curve([](double x) { return 3.0 - 0.01 * x; });  // 1.5 .. 3
  TRealCollection force = Curve([](double x) { return 800 + 2 * x; });     // 800 .. 1100
  // Include-zero must be off for Y, or 0 would replace the minima 1.5 and 800 that the test
  // compares.
  const TGraphStyle style = TGraphStyle::Create(0, 1, psSolid, true, true).SetIncludeZeroY(false);
  for (const bool common : {false, true}) {
    SCOPED_TRACE(common);
    TGraphDraw g(QStringLiteral("t"), QStringLiteral("t"), QString(), QStringLiteral("x"), false, {});
    g.CommonY = common;
    g.AddGroup(QStringLiteral("a"), QString(), QString(), QString(), QString(), style, &ratio, ggOne);
    g.AddGroup(QStringLiteral("a"), QString(), QString(), QString(), QString(), style, &force, ggTwo);
    QImage bm = Picture(400, 300);
    g.Draw(bm, false);
    EXPECT_NEAR(g.DataYMin(ggOne), 1.5, 1e-9);
    EXPECT_NEAR(g.DataYMax(ggTwo), 1100, 1e-9);
    EXPECT_NEAR(g.DataYMax(ggOne), common ? 1100 : 3.0, 1e-9);
    EXPECT_NEAR(g.DataYMin(ggTwo), common ? 1.5 : 800, 1e-9);
  }
}

// The groups are added interleaved, so neither plain insertion order nor an unstable regrouping
// would give the expected list. Within a group the order of adding is kept.
TEST(GraphLimitsTest, FirstGroupCurvesAreDrawnBeforeTheSecondsInTheirOwnOrder) {
  TRealCollection v = Curve([](double x) { return x; });
  const TGraphStyle style = TGraphStyle::Create(0, 1, psSolid, true, true);
  TGraphDraw g(QStringLiteral("t"), QStringLiteral("t"), QString(), QStringLiteral("x"), false, {});
  const std::pair<const char*, TGraphGroup> added[] = {
      {"two-a", ggTwo}, {"one-a", ggOne}, {"two-b", ggTwo}, {"one-b", ggOne}, {"one-c", ggOne}};
  for (const auto& [id, group] : added)
    g.AddGroup(QString::fromLatin1(id), QString(), QString(), QString(), QString(), style, &v, group);
  QImage bm = Picture(400, 300);
  g.Draw(bm, false);
  QStringList order;
  for (int i = 0; i < g.ValuesCount(); ++i) order << g.Item(i).ID;
  EXPECT_EQ(order, QStringList({"one-a", "one-b", "one-c", "two-a", "two-b"}));
}

// GetLimitsByX answers for a window the caller passes, cut to the table's ends and to the fixed X
// limits. Unlike GetLimits it leaves include-zero aside: the last case has both flags on and still
// expects 120, not 0.
TEST(GraphLimitsTest, AWindowsYRangeIsClippedByFixedLimitsAndWidenedByTheBand) {
  // y = 100 + x over x = 10 .. 110; the band's second table lies 50 below.
  TRealCollection values = Curve([](double x) { return 100 + x; }, 10, 110);
  TRealCollection lower = Curve([](double x) { return 50 + x; }, 10, 110);
  const auto style = [] {
    return TGraphStyle::Create(0, 1, psSolid, true, true).SetIncludeZeroX(false).SetIncludeZeroY(false);
  };
  struct TCase {
    const char* what;
    TGraphStyle style;
    TRealCollection* second;
    double x1, x2;
    double minY, maxY;
  };
  // The window 20 .. 50 gives Y 120 .. 150, and the band's second table adds 70 .. 100, so the
  // band needs 70 .. 150. For the smallest span, 20 .. 30 gives 120 .. 130, and 40 about the
  // middle 125 makes 105 .. 145.
  const TCase cases[] = {
      {"inside the table", style(), nullptr, 20, 50, 120, 150},
      {"beyond the table's ends", style(), nullptr, -100, 500, 110, 210},
      {"window narrowed by fixed X limits", style().SetXMin(40).SetXMax(60), nullptr, 0, 100, 140, 160},
      {"fixed Y limits clip", style().SetYMin(130).SetYMax(140), nullptr, 20, 50, 130, 140},
      {"a band widens by its second table", style(), &lower, 20, 50, 70, 150},
      {"smallest Y span widens", style().SetYMinRange(40), nullptr, 20, 30, 105, 145},
      {"no include-zero here", TGraphStyle::Create(0, 1, psSolid, true, true), nullptr, 20, 50, 120, 150},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TGraphItem item(nullptr, QStringLiteral("c"), QString(), QString(), QString(), c.style, &values, ggOne,
                    c.second);
    double minY = -1, maxY = -1;
    item.GetLimitsByX(c.x1, c.x2, minY, maxY);
    EXPECT_NEAR(minY, c.minY, 1e-9);
    EXPECT_NEAR(maxY, c.maxY, 1e-9);
  }
}

// A guest curve brings in the X range its own plot had when last drawn, so the other plot must be
// drawn before the one that borrows from it.
TEST(GraphLimitsTest, GuestsWidenTheXRangeByTheirPlotsLastRange) {
  TRealCollection shortCurve = Curve([](double x) { return x; }, 0, 80);
  TRealCollection longCurve = Curve([](double x) { return x; }, 0, 160);
  const TGraphStyle style = TGraphStyle::Create(0, 1, psSolid, true, true);
  TGraphDraw own(QStringLiteral("t"), QStringLiteral("own"), QString(), QStringLiteral("x"), false, {});
  TGraphDraw other(QStringLiteral("t"), QStringLiteral("other"), QString(), QStringLiteral("x"), false, {});
  own.AddGroup(QStringLiteral("a"), QString(), QString(), QString(), QString(), style, &shortCurve, ggOne);
  other.AddGroup(QStringLiteral("a"), QString(), QString(), QString(), QString(), style, &longCurve, ggOne);
  QImage bm = Picture(400, 300);
  other.Draw(bm, false);
  own.Draw(bm, false);
  EXPECT_NEAR(own.DataXMax(), 80, 1e-9);
  own.AddGraph(other, QStringLiteral("a"));
  ASSERT_EQ(own.ValuesCount(), 2);
  // Both plots use the ID "a", so the ID alone cannot identify a curve; the plot it came from is
  // part of the comparison, and a guest keeps that origin.
  EXPECT_TRUE(own.Item(1).Equals(&other, QStringLiteral("a")));
  EXPECT_FALSE(own.Item(1).Equals(&own, QStringLiteral("a")));
  EXPECT_TRUE(own.Item(1).Equals(other.Item(0)));
  own.Draw(bm, false);
  EXPECT_NEAR(own.DataXMax(), other.XMax(), 1e-9);
  EXPECT_GE(own.DataXMax(), 160);
}

}  // namespace
