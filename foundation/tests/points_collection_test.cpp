/*
 * Exercises the table that holds points by name index: storing, fetching, deleting, copying,
 * scaling, measuring, and reading or writing text lines. A name index is a fixed slot, while a
 * position counts only the points present and shifts when one is deleted. A bad index is normally
 * ignored; it raises when the caller asks for that or when a process-wide diagnostic check is on.
 * The fixture resets that check and the name registry, from which the table takes its size.
 */
#include "foundation/points_collection.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/exceptions.h"
#include "foundation/tests/point_at.h"
#include "foundation/tests/standard_point_names.h"
#include "foundation/tests/thrown_text.h"

namespace {

using foundationtests::P;

// The force data has to come first, since setting a display direction where no force is stored
// creates nothing.
TQvPoint WithForce(double x, double y) {
  TQvPoint p = P(x, y);
  p.SetForceDataXY(3, 4, 2, fmSquat);
  p.SetForceDisplayDir(0.25, 2, fmSquat);
  return p;
}

using foundationtests::MessageOf;

// Every test starts with the standard names and the diagnostic check off, as in a user's process.
class PointsCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardPointNames();
    TPointsCollection::SetIndexCheck(false);
  }
  // The check is a static switch, and left on it would make silent cases raise in tests outside
  // this fixture.
  void TearDown() override { TPointsCollection::SetIndexCheck(false); }
};

}  // namespace

TEST_F(PointsCollectionTest, NewTableIsEmptyWithOneSlotBeyondTheRegistry) {
  TPointsCollection c;
  // The 87 standard names plus one slot, so 0 to 87 are usable and 88 is the first index outside.
  EXPECT_EQ(c.Limit(), 88);
  EXPECT_EQ(c.CountPoints(), 0);
  EXPECT_FALSE(c.HasPoint(0));
  EXPECT_TRUE(c.NotHasPoint(0));
  EXPECT_FALSE(c.HasPoint(-1));
  EXPECT_FALSE(c.HasPoint(88));
}

TEST_F(PointsCollectionTest, FreeAllAndClearEmptyEverySlotAndKeepTheTable) {
  const std::pair<const char*, void (TPointsCollection::*)()> ops[] = {
      {"FreeAll", &TPointsCollection::FreeAll}, {"Clear", &TPointsCollection::Clear}};
  for (const auto& [name, op] : ops) {
    TPointsCollection c;
    c.Add(0, P(1, 1));
    c.Add(5, WithForce(5, 5));
    c.Add(87, P(87, 87));  // the last usable slot
    // Kept to compare addresses after the table has been emptied.
    TQvPoint* slot5 = c.Get2(5);
    (c.*op)();
    EXPECT_EQ(c.CountPoints(), 0) << name;
    for (const int i : {0, 5, 87}) EXPECT_FALSE(c.HasPoint(i)) << name << " " << i;
    EXPECT_EQ(c.ItemAt(0, false), nullptr) << name;
    EXPECT_EQ(c.Limit(), 88) << name;
    // The slot is reused in place and holds nothing of the point it had.
    TQvPoint* again = c.Get(5, false, true);
    EXPECT_EQ(again, slot5) << name;
    EXPECT_EQ(again->X, -1000) << name;
    EXPECT_EQ(again->ForceData[fmSquat][0].FX, 0) << name;
  }
}

// The second argument of Get asks for an exception and the third for a missing point to be added.
// Adding works only inside the table: 150 gives null and does not make it grow.
TEST_F(PointsCollectionTest, GetAddsOnDemandWithinTheTableOnly) {
  TPointsCollection c;
  EXPECT_EQ(c.Get(0, false, false), nullptr);
  TQvPoint* p = c.Get(0, false, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->X, -1000);
  EXPECT_EQ(p->Y, 0);
  EXPECT_TRUE(c.HasPoint(0));
  EXPECT_EQ(c.Get(0, true, false), p);  // the address stays

  EXPECT_EQ(c.Get(150, false, true), nullptr);
  EXPECT_EQ(c.Get(-1, false, true), nullptr);
  EXPECT_EQ(c.CountPoints(), 1);
}

// Index 0 is valid but empty here, and a call that asks to fail raises for it just as for 150.
// Asking to add does not rescue 150, as there is no slot for it.
TEST_F(PointsCollectionTest, AskingToFailRaisesWithoutTheDiagnosticCheck) {
  TPointsCollection c;
  c.Add(piBB, 1, 2);
  const struct {
    const char* message;
    std::function<void()> call;
  } cases[] = {
      {"Point index out of bounds. (0)", [&] { c.Get2(piRW); }},
      {"Point index out of bounds. (0)", [&] { c.Get3(piRW); }},
      {"Point index out of bounds. (150)", [&] { c.Get(150, true, true); }},
      {"Point index out of bounds. (-1)", [&] { c.Get(-1, true, false); }},
      {"Point index out of bounds. (0)", [&] { c.GetByShortName("rw", true, false); }},
      {"Point index out of bounds.", [&] { c.ItemAt(1, true); }},
  };
  for (const auto& k : cases) EXPECT_EQ(MessageOf(k.call), k.message);
  EXPECT_EQ(c.Get3(piBB).Y, 2);
  // An unknown name gives null even when failure is asked for, and adds nothing.
  EXPECT_EQ(c.GetByShortName("XXXX", true, true), nullptr);
  EXPECT_EQ(c.CountPoints(), 1);
}

// Each call runs twice on a table with one point, at index 3 and position 0: with the check off it
// does nothing, with the check on it raises. Position 1 is thus the first one past the end.
TEST_F(PointsCollectionTest, BadIndexesAreSilentUnlessTheDiagnosticCheckIsOn) {
  const struct {
    const char* name;
    const char* message;
    std::function<void(TPointsCollection&)> call;
  } cases[] = {
      {"Add", "Point index out of bounds. (88)", [](TPointsCollection& c) { c.Add(88, P(1, 1)); }},
      {"Modify", "Point index out of bounds. (-1)", [](TPointsCollection& c) { c.Modify(-1, 1, 1); }},
      {"Delete", "Point index out of bounds. (199)", [](TPointsCollection& c) { c.Delete(199); }},
      {"Get", "Point index out of bounds. (88)", [](TPointsCollection& c) { c.Get(88, false, true); }},
      {"IndexAt", "Point index out of bounds.", [](TPointsCollection& c) { c.IndexAt(5); }},
      {"GetAt", "Point index out of bounds.", [](TPointsCollection& c) { c.GetAt(-1); }},
      {"DeleteAt", "Point index out of bounds.", [](TPointsCollection& c) { c.DeleteAt(1); }},
      {"ModifyAt", "Point index out of bounds.", [](TPointsCollection& c) { c.ModifyAt(1, P(0, 0)); }},
      {"GetAsStringAt", "Point index out of bounds. (4)",
       [](TPointsCollection& c) { c.GetAsStringAt(4, "x"); }},
  };
  for (const auto& k : cases) {
    TPointsCollection c;
    c.Add(3, P(5, 6));
    TPointsCollection::SetIndexCheck(false);
    EXPECT_EQ(MessageOf([&] { k.call(c); }), "<no exception>") << k.name;
    TPointsCollection::SetIndexCheck(true);
    EXPECT_EQ(MessageOf([&] { k.call(c); }), k.message) << k.name;
    EXPECT_EQ(c.CountPoints(), 1) << k.name;
    EXPECT_EQ(c.Get3(3).X, 5) << k.name;
  }
}

TEST_F(PointsCollectionTest, StoringKeepsOrDropsForcesAsAsked) {
  TPointsCollection c;
  c.Add(5, WithForce(1, 1));
  EXPECT_EQ(c.Get2(5)->ForceData[fmSquat][0].FY, 4);
  // Storing bare coordinates, as two numbers or as a Vect3, moves the point and leaves its forces.
  c.Add(5, 7, 8);  // coordinates only
  EXPECT_EQ(c.Get2(5)->X, 7);
  EXPECT_EQ(c.Get2(5)->ForceData[fmSquat][0].DisplayDir, 0.25);
  c.Modify(5, Vect3{9, 10, 11});
  EXPECT_EQ(c.Get2(5)->Y, 10);
  EXPECT_TRUE(c.Get2(5)->ForceData[fmSquat][0].NotNIL);

  c.Modify(5, TQvPoint());
  EXPECT_FALSE(c.HasPoint(5));
  c.Add(5, P(1, 2));
  // The cast selects the pointer overload; a null pointer empties the slot, as a NIL point does.
  c.Modify(5, static_cast<const TQvPoint*>(nullptr));
  EXPECT_FALSE(c.HasPoint(5));
  c.Add(5, TQvPoint());  // a NIL point leaves the slot empty
  EXPECT_FALSE(c.HasPoint(5));
  EXPECT_EQ(c.CountPoints(), 0);

  c.Add(6, WithForce(1, 1));
  c.ClearForceData(fmSquat);
  EXPECT_FALSE(c.Get2(6)->ForceData[fmSquat][0].NotNIL);
}

// With points at 3 and 7, position 0 is index 3 and position 1 is index 7. An absent point has
// position -1, and a position past the end gives null or -1.
TEST_F(PointsCollectionTest, PositionsCountThePresentPoints) {
  TPointsCollection c;
  c.Add(3, P(3, 0));
  c.Add(7, P(7, 0));
  EXPECT_EQ(c.IndexAt(0), 3);
  EXPECT_EQ(c.IndexAt(1), 7);
  EXPECT_EQ(c.AtIndexOf(7), 1);
  EXPECT_EQ(c.AtIndexOf(4), -1);
  EXPECT_EQ(c.GetAt(2), nullptr);
  EXPECT_EQ(c.IndexAt(2), -1);
  EXPECT_EQ(c.ItemAt(2, false), nullptr);
  ASSERT_NE(c.ItemAt(1, false), nullptr);
  EXPECT_EQ(c.ItemAt(1, false)->NameIndex, 7);
  EXPECT_TRUE(c.ItemAt(1, false)->ShortStringNameMatch("MPFR") == false);
  // Index 7 is SLP2, matched here with swapped halves and in lower case.
  EXPECT_TRUE(c.ItemAt(1, false)->ShortStringNameMatch("p2sl"));

  c.ModifyAt(1, P(70, 1));
  EXPECT_EQ(c.Get2(7)->X, 70);
  // Removing position 0 moves index 7 down to it, so a loop that deletes by position must not
  // simply step on.
  c.DeleteAt(0);
  EXPECT_EQ(c.IndexAt(0), 7);
  c.ModifyAt(0, static_cast<const TQvPoint*>(nullptr));
  EXPECT_EQ(c.CountPoints(), 0);
}

TEST_F(PointsCollectionTest, CopiesBetweenTables) {
  TPointsCollection a;
  a.Add(1, WithForce(1, 1));
  a.Add(2, P(2, 2));
  TPointsCollection b;
  b.Add(2, P(20, 20));
  b.Add(4, P(4, 4));

  std::unique_ptr<TPointsCollection> clone = a.Clone();
  EXPECT_EQ(clone->CountPoints(), 2);
  EXPECT_EQ(clone->Get2(1)->ForceData[fmSquat][0].FX, 3);
  // The merged table wins where both have a point: index 2 moves to X 20, index 4 is added and
  // index 1 stays, which makes three.
  clone->Merge(&b);
  EXPECT_EQ(clone->CountPoints(), 3);
  EXPECT_EQ(clone->Get2(2)->X, 20);
  clone->Merge(nullptr);
  clone->Assign(clone.get());
  EXPECT_EQ(clone->CountPoints(), 3);

  // One pass of Assign then Merge, into a table that held other points (and forces) before; with
  // no second table or a table given twice it is Assign then Merge as they are.
  TPointsCollection e;
  e.Add(3, WithForce(3, 3));
  e.Add(4, P(40, 40));
  e.AssignMerged(&a, &b);
  EXPECT_EQ(e.CountPoints(), 3);
  EXPECT_EQ(e.Get2(1)->ForceData[fmSquat][0].FX, 3);
  EXPECT_EQ(e.Get2(2)->X, 20);
  EXPECT_EQ(e.Get2(4)->X, 4);
  EXPECT_FALSE(e.HasPoint(3));
  e.AssignMerged(&b, nullptr);
  EXPECT_EQ(e.CountPoints(), 2);
  EXPECT_EQ(e.Get2(2)->X, 20);
  // The target is also the first source, so its points 2 and 4 must survive until a adds 1 and
  // replaces 2.
  e.AssignMerged(&e, &a);
  EXPECT_EQ(e.CountPoints(), 3);
  EXPECT_EQ(e.Get2(2)->X, 2);

  // A point missing in the source is first added there.
  TPointsCollection d;
  d.CopyFrom(b, 0);
  EXPECT_EQ(b.Get2(0)->X, -1000);
  EXPECT_EQ(d.Get2(0)->X, -1000);
  d.CopyFrom(b, 4);
  EXPECT_EQ(d.Get2(4)->Y, 4);
  d.CopyFrom(b, 100);
  EXPECT_EQ(d.CountPoints(), 2);

  d.Assign(&a);
  EXPECT_EQ(d.CountPoints(), 2);
  EXPECT_FALSE(d.HasPoint(4));

  // Index 2 starts at X 2, so (2 - 10) * 2 gives -16.
  d.ScaleRel(P(10, 10), 2);  // relative to the origin point, which is not added back
  EXPECT_EQ(d.Get2(2)->X, -16);
  d.Add(3, P(15, 20));
  d.ScaleRel(P(10, 10), 2);
  EXPECT_EQ(d.Get2(3)->X, 10);
  EXPECT_EQ(d.Get2(3)->Y, 20);
}

TEST_F(PointsCollectionTest, CommonPoints) {
  TPointsCollection a, b;
  a.Add(1, P(1, 1));
  a.Add(5, P(5, 5));
  b.Add(5, P(50, 50));
  b.Add(7, P(7, 7));
  EXPECT_TRUE(a.HasCommonPointsWith(b, nullptr));

  std::unique_ptr<TPointsCollection> common;
  EXPECT_TRUE(a.HasCommonPointsWith(b, &common));
  ASSERT_TRUE(common);
  EXPECT_EQ(common->CountPoints(), 1);
  // The result marks which indexes are shared; its point lies at the origin and carries neither
  // table's coordinates.
  EXPECT_EQ(common->Get2(5)->X, 0);
  EXPECT_EQ(common->Get2(5)->Y, 0);

  b.Delete(5);
  // Without common points the table from the earlier call is dropped, so the caller is not left
  // with a stale one.
  EXPECT_FALSE(a.HasCommonPointsWith(b, &common));
  EXPECT_FALSE(common);
}

TEST_F(PointsCollectionTest, Bounds) {
  TPointsCollection c;
  TQvPoint lo = P(9, 9), hi = P(9, 9);
  c.CalcBounds({}, 100, lo, hi);
  EXPECT_EQ(lo.X, 0);
  EXPECT_EQ(hi.Y, 0);

  c.Add(piRW, P(-250, 10));
  c.Add(piBB, P(50, 300));
  c.Add(piAP, P(-5000, -5000));  // fNoExtents by its flags
  c.Add(piMIN1, P(5000, 5000));  // hidden
  c.Add(piCG, P(-60, -70));      // fNoSuspension
  // The second argument caps each coordinate at 100 either way: X -250 becomes -100 and Y 300
  // becomes 100. The points at -5000 and 5000 are left out altogether, and the low Y of -70 comes
  // from piCG.
  c.CalcBounds({}, 100, lo, hi);
  EXPECT_EQ(lo.X, -100);
  EXPECT_EQ(lo.Y, -70);
  EXPECT_EQ(hi.X, 50);
  EXPECT_EQ(hi.Y, 100);

  // The set names flags that leave a point out, so piCG goes and the low Y rises to 10; the cap of
  // 1000 no longer bites.
  c.CalcBounds({fNoSuspension}, 1000, lo, hi);
  EXPECT_EQ(lo.X, -250);
  EXPECT_EQ(lo.Y, 10);
  EXPECT_EQ(hi.X, 50);
  EXPECT_EQ(hi.Y, 300);

  // Every point left out: the first present point stands.
  TPointsCollection only;
  only.Add(piAP, P(3, 4));
  only.Add(87, P(8, 8));  // a slot beyond the registered names counts
  // Had the fallback been used, the first point would have given 3; the 8 shows that slot 87 was
  // counted.
  only.CalcBounds({fMoveable}, 1000, lo, hi);
  EXPECT_EQ(lo.X, 8);
  only.Delete(87);
  only.CalcBounds({}, 1000, lo, hi);
  EXPECT_EQ(lo.X, 3);
  EXPECT_EQ(hi.Y, 4);
}

TEST_F(PointsCollectionTest, PointLinesRoundTrip) {
  TPointsCollection c;
  c.Add(piRW, P(10.5, -3));
  c.Add(piL1FR, P(-1234.5678905, 0.0000004));
  EXPECT_EQ(c.GetAsStringAt(0, "Rear wheel"), "RW \"Rear wheel\" 10.500000 -3.000000");
  EXPECT_EQ(c.GetAsStringAt(1, ""), "L1FR \"\" -1234.567891 0.000000");
  EXPECT_EQ(c.GetAsStringAt(2, "x"), "");

  TPointsCollection d;
  for (int i = 0; i < c.CountPoints(); ++i) EXPECT_EQ(d.AddFromString(c.GetAsStringAt(i, "Name")), "Name");
  EXPECT_EQ(d.CountPoints(), 2);
  // The text carries six decimals, so a coordinate survives the round trip only to that precision.
  EXPECT_NEAR(d.Get2(piL1FR)->X, -1234.567891, 1e-9);
  EXPECT_EQ(d.Get2(piRW)->Y, -3);
}

// A decimal comma and a leading plus are accepted, and extra blanks between numbers are skipped. A
// missing or unreadable number becomes 0 without spoiling the next, so abc 7 gives 0 and 7.
TEST_F(PointsCollectionTest, PointLinesAreReadTolerantly) {
  const struct {
    const char* line;
    const char* longName;
    TPointIndex index;
    double x, y;
  } cases[] = {
      {"RW \"Rear wheel\" 10.5 -3", "Rear wheel", 0, 10.5, -3},
      {"frl1 \"Main pivot\" +1,25 2", "Main pivot", 5, 1.25, 2},
      {"BB \"Bottom bracket\"", "Bottom bracket", 1, 0, 0},
      {"BB \"Bottom bracket\" abc 7", "Bottom bracket", 1, 0, 7},
      {"BB", "", 1, 0, 0},
      {"SWFR \"x\"    4    5", "x", 5, 4, 5},
  };
  for (const auto& k : cases) {
    TPointsCollection c;
    EXPECT_EQ(c.AddFromString(k.line), k.longName) << k.line;
    ASSERT_TRUE(c.HasPoint(k.index)) << k.line;
    EXPECT_EQ(c.Get2(k.index)->X, k.x) << k.line;
    EXPECT_EQ(c.Get2(k.index)->Y, k.y) << k.line;
    EXPECT_EQ(c.CountPoints(), 1) << k.line;
  }
  // An empty result with no point added means that the line did not begin with a registered name.
  // A leading blank is enough for that, and IFC fails as a three-character name.
  for (const char* line : {"XXXX \"Unknown\" 1 2", "", " RW \"leading blank\" 1 2", "IFC \"three\" 1 2"}) {
    TPointsCollection c;
    EXPECT_EQ(c.AddFromString(line), "") << line;
    EXPECT_EQ(c.CountPoints(), 0) << line;
  }
}
