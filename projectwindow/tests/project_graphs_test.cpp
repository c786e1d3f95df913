// The plot a graph tab shows: its title with the gears, the display options of the settings, the
// brand's watermark and the middle message of an anti-squat that cannot be worked out.

#include "projectwindow/project_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/graph_item.h"
#include "foundation/language_handler.h"
#include "geometry/display_units.h"
#include "projectwindow/graph_content.h"

namespace {

// Each test gets its own calculated four-bar and a set of plots already filled from it with
// default content options. Tests then either read a plot straight from its slot or go through
// Show, which picks one as a graph tab would.
class ProjectGraphsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    fBike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    // A fatal failure here keeps the test body from running, so the tests use fBike without
    // checking it.
    ASSERT_NE(fBike, nullptr);
    TGraphContentOptions o;
    fGraphs.Apply(BuildGraphContent(*fBike, o), fBike->GetName());
  }
  // Chooses a graph from the bike as it is now, without building the curves again: what a test
  // changes in fBike after SetUp reaches the plot only through Choose. The tests check the result
  // for null before using it.
  TGraphDraw* Show(int Kind, TGraphVariants V = {}, QMap<QString, QString> Options = {}) {
    TGraphShowArgs a;
    a.Kind = Kind;
    a.Variants = V;
    a.GraphOptions = std::move(Options);
    return fGraphs.Choose(*fBike, a);
  }
  // Expected titles are looked up by key, so they hold in whichever language is loaded.
  static QString Tr(const char* Key) { return GetLanguageHandler()->GetString(QString::fromLatin1(Key)); }

  std::unique_ptr<TFrameCalculator> fBike;
  TProjectGraphs fGraphs;
};

// The columns of each curve of the graph table become its style in the plot: unit, colour, width,
// Y values shown or not, Y range with or without 0, smallest Y span, number mode and Y axis; and
// the graphs whose two axes share one scale.
TEST_F(ProjectGraphsTest, EachCurvesColumnsBecomeItsStyleInThePlot) {
  // The smallest span of the force gradients is scaled to the force unit in use, and the labels
  // below name that same unit, so the table holds for any unit setting.
  const double minForce = 9.5 * ForceDisplayFactor();
  const QString f = QStringLiteral("[") + GetForceUnitText() + QStringLiteral("]");
  const QString fl = QStringLiteral("[") + GetForceUnitText() + QStringLiteral("/mm]");
  // Marks a curve that has no smallest Y span of its own.
  const double none = UnsetValue();
  // One curve: Slot picks the plot and Item the curve's index in it. Color is a number that
  // OwnCurveColor turns into the real colour, so it is not compared with the style directly.
  struct TRow {
    TGraphSlot Slot;
    int Item;
    const char* ID;
    QString Unit;
    int Color, Width;
    bool ShowY, Zero;
    double MinRange;
    TNumMode Mode;
    TGraphGroup Axis;
  };
  // A content id is not unique: LEVRAT appears in three slots, and in gsLevRatio2 twice, where the
  // curves differ in colour, smallest span (1 and 0.2) and axis. Rows are therefore found by slot
  // and index, not by id.
  const TRow rows[] = {
      {gsGeo0, 0, "GEO", "[mm]", 1, 2, true, true, none, nmDefault, ggOne},
      {gsGeo0, 1, "GEO_GRAD", "[mm/mm]", 2, 2, false, false, 0.3, nmFloat, ggTwo},
      {gsLevRatio0, 0, "LEVRAT", "[mm/mm]", 1, 2, false, false, 0.2, nmFloat, ggOne},
      {gsLevRatio1, 0, "LEVRAT", "[mm/mm]", 3, 2, false, false, 0.2, nmFloat, ggOne},
      {gsLevRatio2, 0, "LEVRAT", "[mm/mm]", 1, 2, false, false, 1, nmFloat, ggOne},
      {gsLevRatio2, 1, "LEVRAT", "[mm/mm]", 3, 2, false, false, 0.2, nmFloat, ggTwo},
      {gsShockCurve, 0, "SHOCKCURVE", f, 1, 2, false, true, none, nmFloat, ggOne},
      {gsShockCurve, 1, "SHOCKCURVE_GRAD", fl, 2, 1, true, false, 0.5, nmDefaultSpec1, ggTwo},
      {gsForces0, 0, "FY", f, 1, 2, false, true, none, nmFloat, ggOne},
      {gsForces0, 1, "FY_GRAD", fl, 2, 2, false, false, minForce, nmDefaultSpec1, ggTwo},
      {gsAP, 0, "AP", "[mm]", 1, 2, true, true, none, nmDefault, ggOne},
      {gsAPAngRad, 0, "APA", "[\u00B0]", 1, 2, true, false, 10, nmFloat, ggOne},
      {gsChain, 0, "CHAIN", "[mm]", 1, 2, true, true, none, nmDefault, ggOne},
      {gsChain, 1, "CHAIN", "[mm]", 3, 2, true, true, none, nmDefault, ggTwo},
      {gsPedalKB0, 0, "PEDALKB", "[\u00B0]", 1, 2, true, true, none, nmFloat, ggOne},
      {gsAntiSquat0, 0, "ANTISQUAT", "[%]", 1, 2, true, false, 0.25, nmPercent, ggOne},
      {gsAntiSquat2, 0, "FY", f, 1, 2, false, false, none, nmFloat, ggOne},
      {gsAntiSquat2, 1, "FY_T", f, 5, 2, false, false, none, nmFloat, ggOne},
      {gsAntiSquat2, 2, "FY_GRAD", fl, 2, 2, false, false, minForce, nmDefaultSpec1, ggTwo},
      {gsAntiSquat2, 3, "AS_TX", fl, 3, 2, false, true, minForce, nmDefaultSpec1, ggTwo},
      {gsAntiRise0, 0, "ANTIRISE", "[%]", 1, 2, true, false, 0.25, nmPercent, ggOne},
      {gsAntiRise1, 0, "FY", f, 1, 2, false, true, none, nmFloat, ggOne},
      {gsAntiRise1, 1, "FY_GRAD", fl, 2, 2, false, false, minForce, nmDefaultSpec1, ggTwo},
      {gsCHICO, 0, "CHICO", "[mm]", 1, 2, true, false, 10, nmDefault, ggOne},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "slot " << r.Slot << " curve " << r.Item);
    TGraphDraw& plot = fGraphs.Plot(r.Slot);
    // Stops the test before Item is asked for a curve the plot does not have.
    ASSERT_LT(r.Item, plot.ValuesCount());
    const TGraphItem& item = plot.Item(r.Item);
    EXPECT_EQ(item.ID, QString::fromLatin1(r.ID));
    EXPECT_EQ(item.YAxleDim, r.Unit);
    EXPECT_EQ(item.Style.Color, OwnCurveColor(r.Color));
    EXPECT_EQ(item.Style.Width, r.Width);
    EXPECT_EQ(item.Style.Style, psSolid);
    EXPECT_TRUE(item.Style.ShowXValues);
    EXPECT_EQ(item.Style.ShowYValues, r.ShowY);
    EXPECT_EQ(item.Style.YIncludeZero, r.Zero);
    // The unset mark must arrive unchanged, so it is compared exactly; real spans, some of them
    // products with the unit factor, are allowed the usual rounding.
    if (r.MinRange == none) {
      EXPECT_EQ(item.Style.YMinRange, none);
    } else {
      EXPECT_DOUBLE_EQ(item.Style.YMinRange, r.MinRange);
    }
    EXPECT_EQ(item.Style.YNumMode, r.Mode);
    EXPECT_EQ(item.Group, r.Axis);
  }
  // Two curves on separate axes do not by themselves mean a shared scale: gsGeo0 uses both axes
  // and is not listed, and neither is gsAntiSquat2, though its two sister slots are.
  const TGraphSlot common[] = {gsLevRatio2, gsChain,      gsPedalKB0,   gsPedalKB1,
                               gsPedalKB2,  gsAntiSquat0, gsAntiSquat1, gsAP};
  // Walks all slots rather than the list, so a plot that shares its scale without being listed
  // fails too.
  for (int s = 0; s < kGraphSlotCount; ++s) {
    const bool shared = std::find(std::begin(common), std::end(common), TGraphSlot(s)) != std::end(common);
    EXPECT_EQ(fGraphs.Plot(TGraphSlot(s)).CommonY, shared) << s;
  }
}

// Graphs that depend on the gear carry the front and rear cog counts in their title.
TEST_F(ProjectGraphsTest, GearGraphsNameTheCogsInTheirTitle) {
  // Set after SetUp has built the curves, so the title has to take the counts from the bike at the
  // time the graph is chosen.
  fBike->FCogs = 2;
  fBike->RCogs = 11;
  const struct {
    int Kind;
    const char* Key;
  } cases[] = {{2, "ChainGrowth"}, {5, "PedalKB"}, {-4, "CHICO"}, {-3, "AntiSquat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    TGraphDraw* plot = Show(c.Kind);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Name, Tr(c.Key) + QStringLiteral(" (2/11)"));
  }
}

// The flag list the settings keep for a graph's content id switches its display options.
TEST_F(ProjectGraphsTest, TheSettingsFlagsSwitchTheDisplayOptions) {
  // Flags are separated by a bar, and XHLR carries its range after an equals sign. YCMP is also
  // the beginning of YCMPSH and YCMPPCT, so the second row proves that flags are matched whole: it
  // must not switch on the change mode. The empty last row proves that options from the rows
  // before do not stay on.
  const struct {
    const char* Flags;
    bool ChangeMode, ShiftToZero, Percent, Highlight, OnlyHighlight;
    const char* Range;
  } cases[] = {
      {"YCMP|XHLR=20%-80%", true, false, false, true, false, "20%-80%"},
      {"YCMPSH|YCMPPCT|SHLO", false, true, true, false, true, ""},
      {"", false, false, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Flags);
    // The options are keyed by the graph's content id, here LEVRAT for kind 1, and not by its kind
    // number.
    TGraphDraw* plot = Show(1, {}, {{QStringLiteral("LEVRAT"), QString::fromLatin1(c.Flags)}});
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Options.Contains(goYShowChangeMode), c.ChangeMode);
    EXPECT_EQ(plot->Options.Contains(goYShiftToZero), c.ShiftToZero);
    EXPECT_EQ(plot->Options.Contains(goYShowPct), c.Percent);
    EXPECT_EQ(plot->Options.Contains(goXHighlightRange), c.Highlight);
    EXPECT_EQ(plot->Options.Contains(goXShowOnlyHighLight), c.OnlyHighlight);
    // The range is compared only where highlighting is on; the other rows make no claim about it.
    if (c.Highlight) {
      EXPECT_EQ(plot->XHighlightRange(), QString::fromLatin1(c.Range));
    }
  }
}

// The anti-squat forces and the anti-rise forces carry the brand's watermark; an anti-squat the
// chain cannot give shows a message in the middle instead; the plain anti-squat shows neither.
TEST_F(ProjectGraphsTest, AntiSquatShowsTheWatermarkOrTheMiddleMessage) {
  // Built from the same language entries the plot uses, giving the title, the mark (a1) and the
  // word for unknown in one line.
  const QString unknown = Tr("AntiSquat") + QStringLiteral(" (a1) ") + Tr("Unknown");
  const struct {
    const char* What;
    int Kind;
    int Variant;
    int BBAttach;  // not 0: the chain cannot give the anti-squat
    bool Watermark;
    bool Message;
  } cases[] = {
      {"anti-squat forces", -3, 2, 0, true, false},
      {"anti-squat", -3, 0, 0, false, false},
      {"anti-squat without the chain", -3, 0, 1, false, true},
      {"anti-rise forces", -5, 1, 0, true, false},
      {"anti-rise", -5, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Set anew for every row, so the row without the chain does not affect the anti-rise rows
    // after it. The curves are not recalculated; choosing the graph is enough to bring up the
    // message.
    fBike->BBAttach = c.BBAttach;
    TGraphVariants v;
    // Both numbers are set although a row shows one graph: kind -3 goes with the anti-squat number
    // and kind -5 with the anti-rise number.
    v.ASDiagNo = c.Variant;
    v.ARDiagNo = c.Variant;
    TGraphDraw* plot = Show(c.Kind, v);
    ASSERT_NE(plot, nullptr);
    // Comparing the two truth values checks both directions: the address must be there where
    // wanted and must not be there otherwise.
    EXPECT_EQ(plot->WaterMarkURL == QLatin1String(kBrandWebAddress), c.Watermark)
        << plot->WaterMarkURL.toStdString();
    // Rows without a message expect an empty text, so a stray message fails as well as a missing
    // one.
    EXPECT_EQ(plot->MiddleMessage, c.Message ? unknown : QString());
  }
  fBike->BBAttach = 0;
}

}  // namespace
