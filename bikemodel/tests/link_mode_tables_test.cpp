/*
 * Checks the tables that tell, for each link mode, which points sit in an element's slots, which
 * point joins two elements and which pivots lie on the frame, together with the point sets that
 * hold for all modes. Expected values are written as point names and turned into indexes, with -1
 * for an empty slot or a missing joint. Most fixture tests read one shared table built from the
 * standard lookup, while the build tests alter a lookup and construct tables of their own. The
 * last test turns to the program-wide tables, which are built once and then kept.
 */
#include "bikemodel/link_mode_tables.h"

#include <gtest/gtest.h>

#include <QSet>

#include "bikemodel/tests/standard_point_lookup.h"
#include "foundation/exceptions.h"

namespace {

using testpoints::IndexesOf;
using testpoints::IndexOf;
using testpoints::StandardLookup;

class LinkModeTablesTest : public ::testing::Test {
 protected:
  // Built on the first call and then shared by the fixture's tests. Being const, it cannot carry
  // changes from one test into another.
  static const TLinkModeTables& Tables() {
    static const TLinkModeTables tables(StandardLookup());
    return tables;
  }
};

// Expected slots in the order of the names: "SWFR,RW" fills the first two and leaves the others at
// -1. Names beyond the last slot are dropped.
TElemAttach Attach(const QString& names) {
  TElemAttach a;
  a.fill(-1);
  const auto idx = IndexesOf(names);
  for (size_t i = 0; i < idx.size() && i < a.size(); ++i) a[i] = idx[i];
  return a;
}

// Expected element list of a point, filled from the front and padded with -1. The caller must not
// pass more numbers than the array holds, as the index is not checked.
TPointElements Elements(std::initializer_list<int> elems) {
  TPointElements e;
  e.fill(-1);
  size_t i = 0;
  for (int x : elems) e[i++] = static_cast<qint8>(x);
  return e;
}

// One pivot shared by two elements. Each joint is listed once; the test enters it in both
// directions.
struct TElementJoint {
  int E1;
  int E2;
  const char* Pivot;
};

struct TModeExpectation {
  std::vector<TElementJoint> Joints;  // every joint of the mode, the frame (element 0) included
  const char* FrameSlots;             // element 0's slots, in the order the elements find them
  // Not simply the number of joints: mode 5 lists five joints but counts 7 pivots. In each row
  // this equals the frame pivots plus the moving pivots, here 2 + 5.
  int PivotCount;
  int FramePivotCount;
  int MovingPivotCount;
};

// Modes with the same layout share a joint list. The variants with a shock linkage append a joint
// between two further elements at SLP2.
std::vector<TModeExpectation> Expectations() {
  const std::vector<TElementJoint> fourBar = {{0, 1, "L1FR"}, {0, 3, "L2FR"}, {1, 2, "L1RT"}, {2, 3, "L2RT"}};
  std::vector<TElementJoint> fourBarShock = fourBar;
  fourBarShock.push_back({4, 5, "SLP2"});
  const std::vector<TElementJoint> swingarm = {
      {0, 1, "SWFR"}, {0, 3, "L2FR"}, {1, 2, "SWL1"}, {2, 3, "L1L2"}};
  std::vector<TElementJoint> swingarmShock = swingarm;
  swingarmShock.push_back({4, 5, "SLP2"});
  const std::vector<TElementJoint> sixBar = {{0, 1, "L1FR"}, {0, 3, "L2FR"}, {1, 2, "L1CH"}, {1, 5, "MBL1"},
                                             {2, 4, "CHSS"}, {3, 4, "L2SS"}, {3, 5, "MBL2"}};
  // "MBCH" of element 5 is the point CHMB of element 2.
  const std::vector<TElementJoint> sixBarMB = {{0, 1, "L1FR"}, {0, 3, "L2FR"}, {1, 2, "L1CH"}, {2, 4, "CHSS"},
                                               {2, 5, "CHMB"}, {3, 4, "L2SS"}, {3, 5, "MBL2"}};
  const std::vector<TElementJoint> strut = {{0, 1, "L1FR"}, {1, 2, "L1RT"}};
  // The strut itself uses only elements 1 and 2, so its shock linkage takes 3 and 4 where the
  // four-bar and the swingarm take 4 and 5.
  std::vector<TElementJoint> strutShock = strut;
  strutShock.push_back({3, 4, "SLP2"});
  // A row's position is its mode number, 0 to 17, so the order must not change and a row for a new
  // mode has to go in at that mode's index.
  return {
      {{{0, 1, "SWFR"}}, "SWFR", 1, 1, 0},
      {{{0, 1, "SWFR"}, {0, 3, "DBFR"}, {1, 2, "EC"}, {2, 3, "DBEC"}}, "SWFR,DBFR", 4, 2, 2},
      {swingarm, "SWFR,L2FR", 4, 2, 2},
      {{{0, 1, "HOFR"}, {0, 3, "L2FR"}, {1, 2, "HOL1"}, {2, 3, "L1L2"}}, "HOFR,L2FR", 4, 2, 2},
      {fourBar, "L1FR,L2FR", 4, 2, 2},
      {fourBarShock, "L1FR,L2FR", 7, 2, 5},
      {fourBarShock, "L1FR,L2FR", 7, 2, 5},
      {swingarmShock, "SWFR,L2FR", 7, 2, 5},
      {sixBar, "L1FR,L2FR", 7, 2, 5},
      {sixBar, "L1FR,L2FR", 7, 2, 5},
      {{{0, 1, "L1FR"},
        {0, 3, "L2FR"},
        {0, 5, "L3FR"},
        {1, 2, "L1CH"},
        {2, 4, "CHSS"},
        {2, 5, "L3CH"},
        {3, 4, "L2SS"}},
       "L1FR,L2FR,L3FR",
       7,
       3,
       4},
      {sixBarMB, "L1FR,L2FR", 7, 2, 5},
      // The strut's shock eye counts as a pivot of the strut.
      {strut, "L1FR", 3, 1, 2},
      {sixBarMB, "L1FR,L2FR", 7, 2, 5},
      // MPFR is on the frame but on no element.
      {strut, "L1FR", 3, 2, 1},
      {strutShock, "L1FR", 6, 2, 4},
      {fourBar, "L1FR,L2FR", 4, 2, 2},
      {{{0, 2, "L1FR"}, {0, 3, "L2FR"}, {1, 2, "L1RT"}, {1, 3, "L2RT"}}, "L1FR,L2FR", 4, 2, 2},
  };
}

TEST_F(LinkModeTablesTest, JointsFramePivotsAndCountsOfEveryMode) {
  const auto expectations = Expectations();
  // Stops here on a mismatch, because the loop indexes the rows by mode.
  ASSERT_EQ(expectations.size(), static_cast<size_t>(LinkModeCount));
  for (int m = 0; m < LinkModeCount; ++m) {
    SCOPED_TRACE(m);
    const TModeExpectation& x = expectations[static_cast<size_t>(m)];
    // The whole table is compared, so a joint that the list does not name is caught as well as one
    // that is absent.
    TPivotTable expected;
    for (auto& row : expected) row.fill(-1);
    for (const TElementJoint& j : x.Joints) {
      const TPointIndex p = IndexOf(j.Pivot);
      // A misspelt name would give -1, which is also the mark for no joint, and the expectation
      // would quietly lose that joint.
      ASSERT_GE(p, 0) << j.Pivot;
      expected[static_cast<size_t>(j.E1)][static_cast<size_t>(j.E2)] = p;
      expected[static_cast<size_t>(j.E2)][static_cast<size_t>(j.E1)] = p;
    }
    EXPECT_EQ(Tables().PivotTableByMode(m), expected);
    // The frame's row of the table must agree with the direct query. For element 0 itself both
    // give -1.
    for (int e = 0; e <= MaxModeElement; ++e)
      EXPECT_EQ(Tables().FramePivotOfElement(m, e), expected[0][static_cast<size_t>(e)]) << "element " << e;
    EXPECT_EQ(Tables().ElemAttach(m, 0), Attach(x.FrameSlots));
    EXPECT_EQ(Tables().PivotCountByMode(m), x.PivotCount);
    EXPECT_EQ(Tables().FramePivotCountByMode(m), x.FramePivotCount);
    EXPECT_EQ(Tables().MovingPivotCountByMode(m), x.MovingPivotCount);
  }
}

// Exactly the modes with their own instant centre carry the rear wheel on an element that does
// not pivot on the frame.
TEST_F(LinkModeTablesTest, RearWheelElementPivotsOnTheFrameOnlyWithoutInstantCentre) {
  // -1 means that the wheel's element shares no pivot with the frame. In mode 0 the wheel sits on
  // element 1, which pivots at SWFR, so IsICMode must be false; in mode 9 it sits on element 4,
  // which joins only elements 2 and 3, so it must be true.
  for (int m = 0; m < LinkModeCount; ++m)
    EXPECT_EQ(Tables().PivotOf(m, 0, RearWheelElementByMode(m)) == -1, IsICMode(m)) << m;
}

// Slot order is part of the contract, since code that uses an element's first two slots as its
// reference segment depends on it.
TEST_F(LinkModeTablesTest, ElementSlotsHoldTheListedPointsInOrder) {
  struct TCase {
    int Mode;
    int Element;
    const char* Points;
  };
  const TCase cases[] = {
      {0, 1, "SWFR,RW"},
      {0, 2, ""},
      {13, 2, "L1CH,CHSS,CHMB,RW"},
      {11, 5, "CHMB,MBL2"},
      {12, 2, "L1RT,SHK2,RW"},
      // Two elements, but the sliders still get their points.
      {17, 1, "L1RT,L2RT,RW"},
      {17, 2, "L1FR,L1RT"},
      {17, 3, "L2RT,L2FR"},
      {17, 4, ""},
      {15, 4, "SLP2,SLP3"},
      {15, 5, ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Tables().ElemAttach(c.Mode, c.Element), Attach(c.Points)) << c.Mode << "/" << c.Element;
}

TEST_F(LinkModeTablesTest, SharedElementsAreTheSameInEveryModeAndOthersEmpty) {
  for (int m = 0; m < LinkModeCount; ++m) {
    SCOPED_TRACE(m);
    const TElemAttachArray& a = Tables().ElemAttachByMode(m);
    // Above the mode's own elements only 106, 107 and 108 hold points, and these do not depend on
    // the mode. All other numbers must give empty slots.
    for (int e = MaxModeElement + 1; e < ElemTypeCount; ++e) {
      TElemAttach expected = Attach("");
      if (e == 106) expected = Attach("FBRW,FBPV");
      if (e == 107) expected = Attach("FBPV,FBMT");
      if (e == 108) expected = Attach("SHK1,SHK2");
      EXPECT_EQ(a[static_cast<size_t>(e)], expected) << "element " << e;
    }
  }
}

// Lists the elements that carry a point. The frame is left out, so SWFR in mode 0 gives only
// element 1, and the shared elements are left out too: SHK1 gives none although element 108 holds
// it.
TEST_F(LinkModeTablesTest, ElementsOfAPoint) {
  struct TCase {
    int Mode;
    const char* Point;
    TPointElements Elems;
  };
  const TCase cases[] = {
      {8, "L1CH", Elements({1, 2})},  {8, "MBL1", Elements({1, 5})}, {11, "CHMB", Elements({2, 5})},
      {10, "L3CH", Elements({2, 5})}, {9, "RW", Elements({4})},      {17, "L2RT", Elements({1, 3})},
      {5, "SLP2", Elements({4, 5})},  {0, "SWFR", Elements({1})},    {0, "SHK1", Elements({})},
      {0, "BB", Elements({})},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Tables().PointElementsByMode(c.Mode, IndexOf(c.Point)), c.Elems) << c.Mode << "/" << c.Point;
  const int count = testpoints::StandardPointCount();
  // Point indexes without an entry, below or above the known range, give an empty list and do not
  // raise. A mode out of range does raise, as a later test shows.
  for (int p : {-1, count, 207})
    EXPECT_EQ(Tables().PointElementsByMode(4, static_cast<TPointIndex>(p)), Elements({})) << p;
}

TEST_F(LinkModeTablesTest, PointSets) {
  // Turns names into a set, so the comparisons that use it ignore order.
  auto setOf = [](const QString& names) {
    TPointIndexSet s;
    for (TPointIndex p : IndexesOf(names)) s.Include(p);
    return s;
  };
  EXPECT_EQ(Tables().FrontEndPointSet(), setOf("FW,HTBT,HTTP"));
  EXPECT_EQ(Tables().ForkPointSet(), setOf("FW,HTBT,HTTP,HSBT,HSTP,HST2,HTLO,HTHI,CRLO,CRHI,LLLO,LLHI"));
  const auto fixed = IndexesOf("L1FR,L2FR,L3FR,DBFR,HTTP,HTBT,STBT,STTP");
  // Compared as a list: here the order counts too.
  EXPECT_EQ(Tables().FrameFixedPoints(), QList<TPointIndex>(fixed.begin(), fixed.end()));

  const QString stored =
      "BB,RW,FW,CG,CGAR,SHK1,SHK2,STBT,STTP,FBRW,FBPV,FBMT,CHGU,CHG2,"
      "SWFR,DBFR,DBEC,EC,SWL1,L1L2,L2FR,SLP1,SLP2,SLP3,CHSS,MBL1,MBL2,L3FR,MPFR,MPS2,HTBT,HTTP";
  const QList<TPointIndex>& kept = Tables().StoredDesignPoints();
  // Has to be checked on the list, because a point listed twice would disappear in the set
  // comparison that follows.
  EXPECT_EQ(QSet<TPointIndex>(kept.begin(), kept.end()).size(), kept.size()) << "each point once";
  TPointIndexSet keptSet;
  for (TPointIndex p : kept) keptSet.Include(p);
  EXPECT_EQ(keptSet, setOf(stored));
  // Only the first three places are fixed; the rest may come in any order.
  EXPECT_EQ(kept.mid(0, 3), QList<TPointIndex>({IndexOf("BB"), IndexOf("RW"), IndexOf("FW")}));
  for (const char* name : {"BB", "MPS2", "HTTP"})
    EXPECT_TRUE(Tables().IsStoredDesignPoint(IndexOf(name))) << name;
  for (const char* name : {"IC", "CHN1", "SEAT", "SHK5", "HSBT"})
    EXPECT_FALSE(Tables().IsStoredDesignPoint(IndexOf(name))) << name;
  EXPECT_FALSE(Tables().IsStoredDesignPoint(-1));
}

// Including an index outside 0 to 207 has no effect and raises nothing, so callers need not check
// the range first.
TEST(PointIndexSet, OnlyIndexesUpTo207AreMembers) {
  TPointIndexSet s;
  for (int i : {-1, 0, 207, 208, 1000}) s.Include(i);
  EXPECT_EQ(s.Members(), QList<TPointIndex>({0, 207}));
  EXPECT_FALSE(s.Contains(-1));
  EXPECT_FALSE(s.Contains(208));
}

// The lookup offers 300 indexes and calls each of them a fork point. The set must stop at its own
// size, and index 250, though below IndexCount, must simply have no elements.
TEST(LinkModeTablesBuild, IndexesAbove207StayOutOfTheForkSet) {
  TPointNameLookup lookup = StandardLookup();
  lookup.IndexCount = 300;
  lookup.IsFork = [](TPointIndex) { return true; };
  const TLinkModeTables tables(lookup);
  EXPECT_EQ(tables.ForkPointSet().Members().size(), TPointIndexSet::Size);
  EXPECT_EQ(tables.PointElementsByMode(0, 250), Elements({}));
}

// A name the registry does not know leaves an empty slot and never joins two elements.
TEST(LinkModeTablesBuild, UnknownNamesLeaveEmptySlots) {
  TPointNameLookup lookup = StandardLookup();
  // Two names are made unknown: L1CH, which joins elements 1 and 2 in mode 8, and L3FR, a frame
  // pivot of mode 10. Other names resolve as usual.
  lookup.Translate = [](const QString& name) -> TPointIndex {
    return name == "L1CH" || name == "L3FR" ? -1 : IndexOf(name);
  };
  const TLinkModeTables tables(lookup);
  // The unknown point leaves a gap in its own slot; the points after it do not move up.
  EXPECT_EQ(tables.ElemAttach(8, 1), (TElemAttach{IndexOf("L1FR"), -1, IndexOf("MBL1"), -1}));
  // Both elements now hold -1 where L1CH would be. Two empty slots must not count as a shared
  // point.
  EXPECT_EQ(tables.PivotOf(8, 1, 2), -1);
  EXPECT_EQ(tables.PivotOf(8, 1, 5), IndexOf("MBL1"));
  // One less than the 7 of the complete registry, because L1CH no longer counts.
  EXPECT_EQ(tables.PivotCountByMode(8), 6);
  // Mode 10 lists L3FR as a frame pivot; element 5 must not find it through its empty slot.
  EXPECT_EQ(tables.FramePivotOfElement(10, 5), -1);
  EXPECT_EQ(tables.ElemAttach(10, 0), Attach("L1FR,L2FR"));
  // Still 3 although only two frame slots are filled: this number does not drop when a listed name
  // is unknown.
  EXPECT_EQ(tables.FramePivotCountByMode(10), 3);
}

// With no name known at all, construction still succeeds and each table is present but empty, the
// shared shock element included.
TEST(LinkModeTablesBuild, EmptyRegistryGivesEmptyTables) {
  TPointNameLookup lookup;
  lookup.Translate = [](const QString&) -> TPointIndex { return -1; };
  lookup.IsFork = [](TPointIndex) { return false; };
  const TLinkModeTables tables(lookup);
  TPivotTable none;
  for (auto& row : none) row.fill(-1);
  for (int m = 0; m < LinkModeCount; ++m) {
    EXPECT_EQ(tables.PivotTableByMode(m), none) << m;
    EXPECT_EQ(tables.PivotCountByMode(m), 0) << m;
    EXPECT_EQ(tables.ElemAttach(m, 108), Attach("")) << m;
  }
  EXPECT_TRUE(tables.StoredDesignPoints().isEmpty());
  EXPECT_TRUE(tables.FrameFixedPoints().isEmpty());
  EXPECT_TRUE(tables.ForkPointSet().Members().isEmpty());
}

// Both functions are required. The lookup is restored in between, so that each check has just one
// of them missing.
TEST(LinkModeTablesBuild, IncompleteLookupIsRefused) {
  TPointNameLookup lookup = StandardLookup();
  lookup.Translate = nullptr;
  EXPECT_THROW(TLinkModeTables{lookup}, EInvalidArgument);
  lookup = StandardLookup();
  lookup.IsFork = nullptr;
  EXPECT_THROW(TLinkModeTables{lookup}, EInvalidArgument);
}

// Modes run from 0 to 17. ElemAttach takes elements up to ElemTypeCount - 1, while the pivot
// queries cover only the mode's own elements, so 6 is already too high for them.
TEST_F(LinkModeTablesTest, ArgumentsOutsideTheTablesRaise) {
  EXPECT_THROW(Tables().ElemAttachByMode(18), ERangeError);
  EXPECT_THROW(Tables().PivotTableByMode(-1), ERangeError);
  EXPECT_THROW(Tables().PointElementsByMode(18, 0), ERangeError);
  EXPECT_THROW(Tables().ElemAttach(0, ElemTypeCount), ERangeError);
  EXPECT_THROW(Tables().ElemAttach(0, -1), ERangeError);
  EXPECT_THROW(Tables().FramePivotOfElement(0, 6), ERangeError);
  EXPECT_THROW(Tables().PivotOf(0, 0, 6), ERangeError);
  EXPECT_THROW(Tables().PivotOf(0, -1, 1), ERangeError);
}

TEST(LinkModeTablesStartUp, BuiltOnceThenReadOnly) {
  // The tables belong to the whole program, and another test may have built them already. The
  // exception for use before building can therefore be checked only when they are not built yet.
  if (!LinkModeTablesBuilt()) {
    EXPECT_THROW(LinkModeTables(), EInvalidOperation);
  }
  InitLinkModeTables(StandardLookup());
  ASSERT_TRUE(LinkModeTablesBuilt());
  const TLinkModeTables* first = &LinkModeTables();

  // A second initialisation with a lookup that knows no names must be ignored without an error.
  TPointNameLookup nothing;
  nothing.Translate = [](const QString&) -> TPointIndex { return -1; };
  nothing.IsFork = [](TPointIndex) { return false; };
  InitLinkModeTables(nothing);
  EXPECT_EQ(&LinkModeTables(), first);
  // The same address alone would not rule out a rebuild in place. A joint that is still found
  // shows that the contents were kept too.
  EXPECT_EQ(LinkModeTables().PivotOf(11, 2, 5), IndexOf("CHMB"));
}

}  // namespace
