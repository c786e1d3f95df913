/*
 * Checks how the bike model joins the program's start-up. RegisterBikeModelUnits adds one step to
 * a shared list, naming the steps it depends on; UnitInitStartup then runs the list in dependency
 * order, and the step builds the link-mode tables from the registered point names. The list and
 * the name registry are global, so the tests clear the one and restore the other.
 */
#include "bikemodel/bikemodel_units.h"

#include <gtest/gtest.h>

#include "bikemodel/link_mode_tables.h"
#include "bikemodel/tests/standard_point_lookup.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/unit_init.h"

namespace {

class BikeModelUnitsTest : public ::testing::Test {
 protected:
  // Steps registered by an earlier test would spoil the count of one and could run again at
  // start-up.
  void SetUp() override { ClearUnitInits(); }
  void TearDown() override { ClearUnitInits(); }
};

TEST_F(BikeModelUnitsTest, FrameCalcWaitsForThePointNames) {
  RegisterBikeModelUnits();
  ASSERT_EQ(UnitInits().size(), 1u);
  const TUnitInitRec& step = UnitInits()[0];
  EXPECT_EQ(step.name, "FrameCalc");
  EXPECT_EQ(step.depends, "CollPoints,PtIndex");
  EXPECT_TRUE(static_cast<bool>(step.Init));
}

TEST_F(BikeModelUnitsTest, StartUpBuildsTheTablesFromTheRegisteredNames) {
  // Registered before the steps it depends on, as the libraries may be.
  RegisterBikeModelUnits();
  RegisterUnitInit("PtIndex", RegisterStandardPointNames, "CollPoints");
  RegisterUnitInit("CollPoints", InitPointNameRegistry, ReleasePointNameRegistry, "");
  ASSERT_TRUE(UnitInitStartup());
  for (const TUnitInitRec& step : UnitInits()) EXPECT_TRUE(step.done) << step.name.toStdString();

  ASSERT_TRUE(LinkModeTablesBuilt());
  const TLinkModeTables& tables = LinkModeTables();
  // The slot without a further point holds -1.
  EXPECT_EQ(tables.ElemAttach(4, 2), (TElemAttach{piL1RT, piL2RT, piRW, -1}));
  EXPECT_EQ(tables.FramePivotOfElement(3, 1), piHOFR);
  EXPECT_EQ(tables.PivotOf(11, 2, 5), piCHMB);
  // Released after the run; the later tests of this program find the names again.
  ASSERT_TRUE(UnitInitShutdown());
  UseStandardPointRegistry();
}

TEST_F(BikeModelUnitsTest, LookupReadsTheRegistry) {
  UseStandardPointRegistry();
  const TPointNameLookup lookup = RegisteredPointNameLookup();
  EXPECT_EQ(lookup.IndexCount, TPointsCollection::RegPointIndexCount());

  // Two names may share one index, case does not matter, and unknown or empty names give -1.
  const struct {
    const char* Name;
    TPointIndex Index;
  } names[] = {{"HOFR", piL1FR}, {"frl2", piFRL2}, {"MBCH", piCHMB}, {"SHK5", 85}, {"XXXX", -1}, {"", -1}};
  for (const auto& n : names) EXPECT_EQ(lookup.Translate(n.Name), n.Index) << n.Name;

  // Indices that belong to no point, such as -1, must answer false instead of failing.
  const struct {
    TPointIndex Index;
    bool Fork;
  } forks[] = {{piFW, true},    {piHTBT, true}, {piCRLO, true}, {piRW, false},
               {piHTTT, false}, {-1, false},    {199, false}};
  for (const auto& f : forks) EXPECT_EQ(lookup.IsFork(f.Index), f.Fork) << f.Index;
}

}  // namespace
