// The plain rules of the graph area: selector steps and place, kept variants, stored colours,
// splitter limits and travel hints.

#include "projectwindow/graph_area_rules.h"

#include <gtest/gtest.h>

#include "testsupport/qt_printers.h"

namespace {

TEST(GraphAreaRulesTest, TheSelectorStaysWithinItsEnds) {
  struct Case {
    int pos, max, dir, want;
  };
  // A step past either end leaves the position where it is, and a direction of 0 moves nothing.
  for (const Case& c :
       {Case{0, 2, -1, 0}, Case{2, 2, 1, 2}, Case{0, 2, 1, 1}, Case{2, 2, -1, 1}, Case{1, 2, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.pos << " " << c.dir);
    EXPECT_EQ(GraphSelectStep(c.pos, c.max, c.dir), c.want);
  }
}

// The arrows stand against the right edge of the plot's area (the image less 32 pixels without a
// plot), their pair ending 4 pixels above the image's bottom, the label left of them.
TEST(GraphAreaRulesTest, TheSelectorSitsAtTheLowerRightOfThePlot) {
  const QSize image(400, 300);
  const struct {
    const char* Name;
    QRect PlotArea;
    int Right;  // the arrows' right edge, exclusive
  } cases[] = {
      {"plot", QRect(50, 20, 300, 220), 350},
      {"plot moved right", QRect(70, 10, 310, 200), 380},
      {"no plot", QRect(), 368},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TGraphSelectPlace p =
        GraphSelectPlace(GraphSelectArea(c.PlotArea, image), image, QSize(20, 16), QSize(60, 14));
    // Both arrows are 16 high, so the pair starts at 300 - 32 - 4 = 264 and ends at 296, whatever
    // the plot's own bottom is.
    EXPECT_EQ(p.Up, QRect(c.Right - 20, 300 - 32 - 4, 20, 16));
    EXPECT_EQ(p.Down, p.Up.translated(0, 16));
    // QRect::right() is the last pixel inside, hence the + 1; the label ends 8 pixels before the
    // arrows.
    EXPECT_EQ(p.Label.right() + 1, c.Right - 20 - 8);
    EXPECT_NEAR(p.Label.center().y(), p.Up.top() + 16, 1);  // centred on the pair
  }
  // 20 - 32 would be -12, which is raised to 0.
  EXPECT_EQ(GraphSelectArea(QRect(), QSize(20, 100)).width(), 0);  // never a negative width
}

TEST(GraphAreaRulesTest, TheSelectedTabKeepsItsVariant) {
  TGraphVariants v;
  int display = 0;
  // The first argument is the signed graph kind that picks the field to store, the second the
  // selector's position. The last one is written back: it becomes the force display's position, or
  // -1 on a tab such as this one.
  StoreGraphSelectPosition(v, 1, 2, 0, display);
  EXPECT_EQ(v.LevRDiagNo, 2);
  EXPECT_EQ(display, -1);
  StoreGraphSelectPosition(v, -1, 1, 0, display);
  EXPECT_EQ(v.ShockComprDiagNo, 1);
  StoreGraphSelectPosition(v, 0, 1, 0, display);
  EXPECT_EQ(v.ForceGraphMode, 1);
  EXPECT_EQ(display, 1);  // the force display follows
  StoreGraphSelectPosition(v, 0, 0, 2, display);
  EXPECT_EQ(display, -1);  // not while the squat display is on
  StoreGraphSelectPosition(v, 3, 3, 0, display);
  StoreGraphSelectPosition(v, 5, 1, 0, display);
  StoreGraphSelectPosition(v, -3, 2, 0, display);
  StoreGraphSelectPosition(v, -5, 1, 0, display);
  // Read only after all four stores, so a store that also wrote another of these fields would show
  // here.
  EXPECT_EQ(v.APDiagNo, 3);
  EXPECT_EQ(v.PkbDiagNO, 1);
  EXPECT_EQ(v.ASDiagNo, 2);
  EXPECT_EQ(v.ARDiagNo, 1);
}

TEST(GraphAreaRulesTest, NearlyWhiteElementColoursAreDarkenedATenth) {
  // A tenth off 255 is 229.5, cut to 229 = 0xE5. The change starts above grey level 245, so 0xF6
  // is the first grey that is darkened.
  EXPECT_EQ(ElemColorForStore(0xFFFFFF), 0xE5E5E5);
  EXPECT_EQ(ElemColorForStore(0xF5F5F5), 0xF5F5F5);  // grey level 245 stays
  // One channel at 255 is not enough; the grey level decides, not the brightest channel.
  EXPECT_EQ(ElemColorForStore(0x0000FF), 0x0000FF);
  EXPECT_NE(ElemColorForStore(0xF6F6F6), 0xF6F6F6);
}

TEST(GraphAreaRulesTest, SplittersStayWithinTheirLimits) {
  const QSize client(1000, 700);
  // The limits themselves are refused. Of the width of 1000, the left splitter must pass 100, and
  // the right one must lie between 125 (1/8) and 800 (4/5).
  EXPECT_FALSE(SplitterCanResize(skLeft, 100, client, 40));  // 1/10
  EXPECT_TRUE(SplitterCanResize(skLeft, 500, client, 40));   // 1/2
  EXPECT_FALSE(SplitterCanResize(skRight, 125, client, 40));
  EXPECT_FALSE(SplitterCanResize(skRight, 800, client, 40));
  EXPECT_TRUE(SplitterCanResize(skRight, 126, client, 40));
  // This splitter is measured against the height: it must pass the 40 given as last argument and
  // stay below 560, which is 4/5 of 700.
  EXPECT_FALSE(SplitterCanResize(skLeftMid, 40, client, 40));
  EXPECT_TRUE(SplitterCanResize(skLeftMid, 41, client, 40));
  EXPECT_FALSE(SplitterCanResize(skLeftMid, 560, client, 40));
  EXPECT_TRUE(SplitterCanResize(skMid, 1, client, 40));
}

TEST(GraphAreaRulesTest, RestoredPaneWidthsFitTheWindowAndKeepEachPaneUsable) {
  struct TCase {
    const char* what;
    std::array<int, 3> wanted, minimum;
    int total;
    std::array<int, 3> expected;
  };
  // The outer panes keep their wishes, raised to their minimums, and the middle one takes the
  // rest: 1600 - 240 - 500 = 860. If that leaves the middle below its minimum, the outer panes
  // share what the minimums leave over. In the fourth row this is 1000 - 800 = 200, split 360 :
  // 540 by their wishes above the minimum, giving 240 + 80 and 360 + 120. With 400 for minimums of
  // 800, each pane gets half its minimum.
  const TCase cases[] = {
      {"fits as stored", {400, 700, 500}, {240, 200, 360}, 1600, {400, 700, 500}},
      {"squeezed graph pane grows", {115, 985, 500}, {240, 200, 360}, 1600, {240, 860, 500}},
      {"squeezed grid grows", {400, 1100, 100}, {240, 200, 360}, 1600, {400, 840, 360}},
      {"too wide for a smaller window", {600, 100, 900}, {240, 200, 360}, 1000, {320, 200, 480}},
      {"zero and negative wishes", {0, 0, -5}, {240, 200, 360}, 1280, {240, 680, 360}},
      {"not even the minimums fit", {500, 500, 500}, {240, 200, 360}, 400, {120, 100, 180}},
      {"no room", {500, 500, 500}, {240, 200, 360}, 0, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    const std::array<int, 3> r = FitPaneWidths(c.wanted, c.minimum, c.total);
    EXPECT_EQ(r, c.expected) << c.what;
    // The widths must fill the window exactly, with no pixel lost to rounding.
    EXPECT_EQ(r[0] + r[1] + r[2], c.total) << c.what;
  }
}

TEST(GraphAreaRulesTest, TravelHintsGivePercentOfTheTravelAndDivideByAtLeastOne) {
  EXPECT_DOUBLE_EQ(TravelFraction(80, 160), 0.5);
  // A travel of 0 is replaced by 1 as the divisor, so 3 / 1 = 3.
  EXPECT_DOUBLE_EQ(TravelFraction(3, 0), 3.0);
  TTravelHintInput in;
  in.Calculated = true;
  in.RearPos = 80;
  in.MaxRTravel = 160;
  in.FrontPos = 50;
  in.MaxFTravel = 100;
  in.HeadAngleDeg = 90;
  const TTravelHints h = TravelScrollHints(in);
  EXPECT_TRUE(h.Rear.contains(QStringLiteral("\r50%\r"))) << h.Rear.toStdString();
  EXPECT_TRUE(h.Front.contains(QStringLiteral("\r50%\r"))) << h.Front.toStdString();
  EXPECT_EQ(h.Front.count(QLatin1Char('\r')), 3);
  in.MaxRTravel = 0;
  in.RearPos = 1;
  // 1 / max(0, 1) gives 100%, where a plain division would be by zero.
  EXPECT_TRUE(TravelScrollHints(in).Rear.contains(QStringLiteral("\r100%\r")));
  in.Calculated = false;
  // The carriage returns set off the lines with the numbers, which an uncalculated bike does not
  // have.
  EXPECT_FALSE(TravelScrollHints(in).Rear.contains(QLatin1Char('\r')));
}

}  // namespace
