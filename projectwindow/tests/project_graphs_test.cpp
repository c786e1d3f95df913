// The plot a graph tab shows: its title with the gears, the display options of the settings, the
// brand's watermark and the middle message of an anti-squat that cannot be worked out.

#include "projectwindow/project_graphs.h"

#include <gtest/gtest.h>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/language_handler.h"
#include "projectwindow/graph_content.h"

namespace {

class ProjectGraphsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    fBike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    ASSERT_NE(fBike, nullptr);
    TGraphContentOptions o;
    fGraphs.Apply(BuildGraphContent(*fBike, o), fBike->GetName());
  }
  TGraphDraw* Show(int Kind, TGraphVariants V = {}, QMap<QString, QString> Options = {}) {
    TGraphShowArgs a;
    a.Kind = Kind;
    a.Variants = V;
    a.GraphOptions = std::move(Options);
    return fGraphs.Choose(*fBike, a);
  }
  static QString Tr(const char* Key) { return GetLanguageHandler()->GetString(QString::fromLatin1(Key)); }

  std::unique_ptr<TFrameCalculator> fBike;
  TProjectGraphs fGraphs;
};

// Graphs that depend on the gear carry the front and rear cog counts in their title.
TEST_F(ProjectGraphsTest, GearGraphsNameTheCogsInTheirTitle) {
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
    TGraphDraw* plot = Show(1, {}, {{QStringLiteral("LEVRAT"), QString::fromLatin1(c.Flags)}});
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Options.Contains(goYShowChangeMode), c.ChangeMode);
    EXPECT_EQ(plot->Options.Contains(goYShiftToZero), c.ShiftToZero);
    EXPECT_EQ(plot->Options.Contains(goYShowPct), c.Percent);
    EXPECT_EQ(plot->Options.Contains(goXHighlightRange), c.Highlight);
    EXPECT_EQ(plot->Options.Contains(goXShowOnlyHighLight), c.OnlyHighlight);
    if (c.Highlight) {
      EXPECT_EQ(plot->XHighlightRange(), QString::fromLatin1(c.Range));
    }
  }
}

// The anti-squat forces and the anti-rise forces carry the brand's watermark; an anti-squat the
// chain cannot give shows a message in the middle instead; the plain anti-squat shows neither.
TEST_F(ProjectGraphsTest, AntiSquatShowsTheWatermarkOrTheMiddleMessage) {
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
    fBike->BBAttach = c.BBAttach;
    TGraphVariants v;
    v.ASDiagNo = c.Variant;
    v.ARDiagNo = c.Variant;
    TGraphDraw* plot = Show(c.Kind, v);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->WaterMarkURL == QLatin1String(kBrandWebAddress), c.Watermark)
        << plot->WaterMarkURL.toStdString();
    EXPECT_EQ(plot->MiddleMessage, c.Message ? unknown : QString());
  }
  fBike->BBAttach = 0;
}

}  // namespace
