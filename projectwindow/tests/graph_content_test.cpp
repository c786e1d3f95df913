/*
 * Checks how a calculated bike becomes the set of graphs the project window can show, and which
 * graph and compared curves a tab kind with its kept variant selects. BuildGraphContent fills a
 * slot per graph with curves that point into the bike's own result tables, so the bike must
 * outlive the set. Most tests share one calculated sample bike and vary only the options, while
 * the last ones need no bike at all.
 */
#include "projectwindow/graph_content.h"

#include <gtest/gtest.h>

#include <QFile>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "projectwindow/graph_content_kinds.h"
#include "testsupport/qt_printers.h"
#include "testsupport/test_language.h"

namespace {

// An unset slot and a graph without curves both give an empty list, so tests that must tell them
// apart also ask has_value().
QStringList IDs(const TGraphContentSet& set, TGraphSlot s) {
  QStringList ids;
  if (set[s])
    for (const TGraphCurveSpec& c : set[s]->Curves) ids << c.GroupID;
  return ids;
}

class GraphContentTest : public ::testing::Test {
 protected:
  // Calculated once and shared by the suite, which owns it through a raw pointer until
  // TearDownTestSuite. A test that changes the bike must put it back, or the tests after it see
  // other values.
  static void SetUpTestSuite() { bike = projectwindowtests::CalculatedSample(0).release(); }
  static void TearDownTestSuite() { delete bike; }
  static inline TFrameCalculator* bike = nullptr;
};

TEST_F(GraphContentTest, FullRunFillsEveryGraphButTheTangentialForceAndFrequency) {
  ASSERT_NE(bike, nullptr);
  // The expected rows rest on this: a bike that fails it gets ANTISQUATNOCHAIN instead of
  // ANTISQUAT and no anti-squat force curves.
  ASSERT_TRUE(bike->CanCalcAntiSquat(true));
  // The options are, in order: only the chain graphs, with gradients, and the name for the pedal
  // kickback curve, checked below as "PKB".
  const TGraphContentSet set = BuildGraphContent(*bike, {false, true, "PKB"});
  struct TRow {
    TGraphSlot slot;
    QStringList ids;
  };
  // The order of the IDs counts, and a repeated ID stands for two curves of the same group in one
  // graph.
  const TRow rows[] = {
      {gsGeo0, {"GEO", "GEO_GRAD"}},
      {gsGeo1, {"GEO", "GEO_GRAD"}},
      {gsLevRatio0, {"LEVRAT"}},
      {gsLevRatio1, {"LEVRAT"}},
      {gsLevRatio2, {"LEVRAT", "LEVRAT"}},
      {gsShockCurve, {"SHOCKCURVE", "SHOCKCURVE_GRAD"}},
      {gsForces0, {"FY", "FY_GRAD"}},
      {gsForces1, {}},
      {gsAP, {"AP"}},
      {gsAPAngRad, {"APA"}},
      {gsChain, {"CHAIN", "CHAIN"}},
      {gsPedalKB0, {"PEDALKB"}},
      {gsPedalKB1, {"PEDALKB"}},
      {gsPedalKB2, {"PEDALKB"}},
      {gsAntiSquat0, {"ANTISQUAT"}},
      {gsAntiSquat1, {"ANTISQUAT"}},
      {gsAntiSquat2, {"FY", "FY_T", "FY_GRAD", "AS_TX"}},
      {gsAntiRise0, {"ANTIRISE"}},
      {gsAntiRise1, {"FY", "FY_GRAD"}},
      {gsCHICO, {"CHICO"}},
      {gsNatFreq, {}},
  };
  for (const TRow& r : rows) EXPECT_EQ(IDs(set, r.slot), r.ids) << GraphSlotInfo(r.slot).Title.toStdString();
  EXPECT_FALSE(set[gsForces1].has_value());
  EXPECT_FALSE(set[gsNatFreq].has_value());
  // Every curve is one of the bike's tables, filled by the calculation.
  for (const auto& g : set)
    if (g)
      for (const TGraphCurveSpec& c : g->Curves) {
        // Stops the test before the next line reads through a null table.
        ASSERT_NE(c.Values, nullptr) << c.GroupID.toStdString();
        EXPECT_GT(c.Values->Count(), 0) << c.GroupID.toStdString();
      }
  // The band of the gear extremes and the second axis of "both".
  EXPECT_EQ(set[gsPedalKB1]->Curves[0].Values2, bike->DispRes[PedalKBMax].get());
  EXPECT_EQ(set[gsLevRatio2]->Curves[1].YGroup, 2);
  EXPECT_TRUE(set[gsLevRatio2]->CommonY);
  EXPECT_EQ(set[gsAntiSquat0]->Curves[0].NumModeY, cnmPercent);
  EXPECT_EQ(set[gsPedalKB0]->Curves[0].Name, QStringLiteral("PKB"));
  // The gear pair belongs to sample 0, so another sample needs another text here.
  EXPECT_TRUE(set[gsPedalKB0]->Curves[0].BikeName.endsWith(QStringLiteral("(34/21)")));
}

TEST_F(GraphContentTest, WithoutGradientsTheGradientCurvesAndTotalChainGrowthGo) {
  const TGraphContentSet set = BuildGraphContent(*bike, {false, false, {}});
  EXPECT_EQ(IDs(set, gsGeo0), QStringList{"GEO"});
  EXPECT_EQ(IDs(set, gsShockCurve), QStringList{"SHOCKCURVE"});
  EXPECT_EQ(IDs(set, gsForces0), QStringList{"FY"});
  EXPECT_EQ(IDs(set, gsChain), QStringList{"CHAIN"});
  // The force graphs of anti-squat and anti-rise do not depend on the setting.
  EXPECT_EQ(IDs(set, gsAntiSquat2).size(), 4);
  // Same counts as in the full run above, where gradients were on.
  EXPECT_EQ(IDs(set, gsAntiRise1).size(), 2);
}

TEST_F(GraphContentTest, OnlyChainGraphsLeavesTheOthersAlone) {
  const TGraphContentSet set = BuildGraphContent(*bike, {true, true, {}});
  for (TGraphSlot s :
       {gsGeo0, gsGeo1, gsLevRatio0, gsLevRatio1, gsLevRatio2, gsShockCurve, gsForces0, gsAP, gsAPAngRad})
    EXPECT_FALSE(set[s].has_value()) << GraphSlotInfo(s).Title.toStdString();
  for (TGraphSlot s : {gsChain, gsPedalKB0, gsPedalKB1, gsPedalKB2, gsAntiSquat0, gsAntiRise0, gsCHICO})
    EXPECT_TRUE(set[s].has_value()) << GraphSlotInfo(s).Title.toStdString();
}

TEST(GraphContentNoChainTest, ABottomBracketOnALinkGivesAntiSquatWithoutChainAndNoForceCurves) {
  UseFixturePointNames();
  std::unique_ptr<TFrameCalculator> bike;
  // Takes the first fixture bike that cannot have chain anti-squat although its calculation
  // succeeded. Without the Error() check, a bike that merely failed to calculate could be picked.
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    auto fc = MakeDrawBike(*fixture);
    if (!fc->CanCalcAntiSquat(true) && !fc->Error()) {
      bike = std::move(fc);
      break;
    }
  }
  ASSERT_NE(bike, nullptr) << "a fixture bike whose bottom bracket rides on a link";
  for (const bool gradients : {false, true}) {
    SCOPED_TRACE(gradients);
    const TGraphContentSet set = BuildGraphContent(*bike, {false, gradients, {}});
    for (const TGraphSlot s : {gsAntiSquat0, gsAntiSquat1}) {
      ASSERT_EQ(IDs(set, s), QStringList{"ANTISQUATNOCHAIN"}) << GraphSlotInfo(s).Title.toStdString();
      const TGraphCurveSpec& c = set[s]->Curves[0];
      EXPECT_EQ(c.ColorNo, 4);
      // Compares the pointers, not the numbers: the curve must use the bike's own no-chain table.
      EXPECT_EQ(c.Values, bike->DispRes[AntiSquatNC].get());
      EXPECT_EQ(c.NumModeY, cnmPercent);
    }
    EXPECT_TRUE(IDs(set, gsAntiSquat2).isEmpty());
    // Anti-rise keeps its force curves, with or without the gradients option.
    EXPECT_EQ(IDs(set, gsAntiRise1), (QStringList{"FY", "FY_GRAD"}));
  }
}

TEST_F(GraphContentTest, TheForceGraphTitlesFollowTheForceAngleWithoutACalculation) {
  // Titles whose texts carry the place of the angle.
  const QString file = WriteTestLanguage(
      QStringLiteral("tgc"),
      QStringLiteral(
          "[Language]\r\n__Language=Test\r\nAntiSquatForces=AS at %s\r\nAntiRiseForces=AR at %s\r\n"));
  ASSERT_FALSE(file.isEmpty());
  ASSERT_TRUE(InitLanguage(QStringLiteral("tgc")));
  // The bike is shared by the suite, so its angle is kept here and restored at the end.
  const double before = bike->ForceDeg;
  const quint32 counter = bike->CalcCounter;
  for (const double deg : {0.0, 12.5, -30.0}) {
    SCOPED_TRACE(deg);
    bike->ForceDeg = deg;
    // Both force graphs belong to the chain group, so they are built, title included, even with
    // only the chain graphs asked for.
    const TGraphContentSet set = BuildGraphContent(*bike, {true, true, {}});
    const QString angle = AngleToStr(true, false, deg);
    ASSERT_TRUE(set[gsAntiSquat2].has_value());
    ASSERT_TRUE(set[gsAntiRise1].has_value());
    EXPECT_EQ(set[gsAntiSquat2]->Title, "AS at " + angle);
    EXPECT_EQ(set[gsAntiRise1]->Title, "AR at " + angle);
  }
  // An unchanged counter shows that the titles came straight from ForceDeg and no calculation ran.
  EXPECT_EQ(bike->CalcCounter, counter);
  bike->ForceDeg = before;
  // The language is global to the process; English is set again before the test's file goes.
  InitLanguage(QStringLiteral("eng"));
  QFile::remove(file);
}

TEST(GraphSlotInfoTest, OnlyTheAxlePathExchangesItsAxes) {
  for (int s = 0; s < kGraphSlotCount; ++s)
    EXPECT_EQ(GraphSlotInfo(static_cast<TGraphSlot>(s)).ChangeXY, s == gsAP);
  EXPECT_EQ(GraphSlotInfo(gsShockCurve).ContentID, QStringLiteral("SHKFRC"));
  EXPECT_EQ(GraphSlotInfo(gsAP).XAxle, QStringLiteral("X [mm]"));
}

TEST(GraphKindTest, KindsPickThePlotAndTheComparedCurves) {
  struct TCase {
    int kind;
    TGraphVariants v;
    bool chain;
    TGraphSlot slot;
    QStringList ids;
  };
  TGraphVariants lev2;
  lev2.LevRDiagNo = 2;
  TGraphVariants ap1;
  ap1.APDiagNo = 1;
  TGraphVariants as2;
  as2.ASDiagNo = 2;
  TGraphVariants pkb2;
  pkb2.PkbDiagNO = 2;
  TGraphVariants ar1;
  ar1.ARDiagNo = 1;
  // The compared IDs may differ from the curves the bike's own graph draws. Kind 1 with variant 2
  // draws two LEVRAT curves but compares the group once, and kind -3 with variant 2 leaves out
  // FY_T and AS_TX. Kind 5 compares on gsPedalKB0 even though variant 2 is kept.
  const TCase cases[] = {
      {0, {}, true, gsForces0, {"FY", "FY_GRAD"}},
      {1, lev2, true, gsLevRatio2, {"LEVRAT"}},
      {2, {}, true, gsChain, {"CHAIN", "BBRW"}},
      {3, {}, true, gsAP, {"AP"}},
      {3, ap1, true, gsAP, {"AP", "APF"}},
      {4, {}, true, gsAPAngRad, {"APA"}},
      {5, pkb2, true, gsPedalKB0, {"PEDALKB"}},
      {-1, {}, true, gsGeo0, {"GEO", "GEO_GRAD"}},
      {-2, {}, true, gsShockCurve, {"SHOCKCURVE"}},
      {-3, {}, true, gsAntiSquat0, {"ANTISQUAT"}},
      {-3, {}, false, gsAntiSquat0, {"ANTISQUATNOCHAIN"}},
      {-3, as2, true, gsAntiSquat2, {"FY", "FY_GRAD"}},
      {-4, {}, true, gsCHICO, {"CHICO"}},
      {-5, {}, true, gsAntiRise0, {"ANTIRISE"}},
      {-5, ar1, true, gsAntiRise1, {"FY", "FY_GRAD"}},
  };
  for (const TCase& c : cases) {
    const TGraphKindChoice k = GraphForKind(c.kind, c.v, c.chain);
    EXPECT_TRUE(k.Valid);
    EXPECT_EQ(k.Slot, c.slot) << c.kind;
    EXPECT_EQ(k.CompareIDs, c.ids) << c.kind;
  }
  // The table above covers the kinds from -5 to 5; 6 lies just outside and must be reported as not
  // valid.
  EXPECT_FALSE(GraphForKind(6, {}, true).Valid);
}

}  // namespace
