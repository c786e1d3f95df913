/*
 * Checks an object list with two parts: main items at indexes from 0 up, and a minus part at -1,
 * -2 and so on, whose size is the second constructor argument. The list holds shared pointers, so
 * an object dies when its last holder lets go. Tracked objects add their name to the deaths list
 * as they die, which lets the tests see both the moment and the order of release.
 */
#include "foundation/object_collection.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/exceptions.h"
#include "foundation/tests/thrown_text.h"
#include "foundation/tests/tracked_object.h"

namespace {

using TObjColl = TObjectCollection<TTracked>;

using foundationtests::ErrorText;

// Lists the minus entries first, as "index:name" from -1 down to at most -5, then the main items
// by name; an empty slot reads "nil". A list with M at -1, nothing at -2 and A at 0 gives "-1:M",
// "-2:nil", "A".
QStringList ObjCollNames(const TObjColl& c) {
  QStringList names;
  for (int i = -1; i >= -5 && c.ValidIndex(i); --i)
    names.append(QStringLiteral("%1:%2").arg(i).arg(c.At(i) ? c.At(i)->Name() : "nil"));
  for (int i = 0; i < c.Count(); ++i) names.append(c.At(i) ? c.At(i)->Name() : QStringLiteral("nil"));
  return names;
}

class ObjectCollectionTest : public ::testing::Test {
 protected:
  // The tracked objects write here when they die, so it has to outlive them; the collections are
  // locals of the test bodies and go before the fixture does.
  QStringList deaths;
  std::shared_ptr<TTracked> Make(const char* name) { return MakeTracked(name, deaths); }
};

TEST_F(ObjectCollectionTest, DeltaMustBePositive) {
  for (int delta : {0, -3})
    EXPECT_EQ(ErrorText([&] { TObjColl c(delta, 0, true); }), "Exception: Delta can not be zero or less.")
        << delta;
}

TEST_F(ObjectCollectionTest, ValidIndexesSpanTheMinusPartAndTheItems) {
  // With a minus part of 5 the lowest valid index is -5. The upper bound is Count, not Limit: one
  // item makes index 1 invalid although the store has room for more.
  TObjColl c(4, 5, true);
  c.Add(Make("A"));
  const struct {
    int index;
    bool valid;
  } cases[] = {{-6, false}, {-5, true}, {-1, true}, {0, true}, {1, false}};
  for (const auto& tc : cases) {
    EXPECT_EQ(c.ValidIndex(tc.index), tc.valid) << tc.index;
    const QString err = ErrorText([&] { c.At(tc.index); });
    EXPECT_EQ(err, tc.valid ? "no error" : "Exception: Invalid collection index.") << tc.index;
  }
  TObjColl noMinus(4, 0, true);
  EXPECT_FALSE(noMinus.ValidIndex(-1));
}

TEST_F(ObjectCollectionTest, InvalidIndexChangesNothing) {
  TObjColl c(4, 2, true);
  c.Add(Make("A"));
  c.AtPut(-1, Make("M"));
  // Index 1 equals Count and -3 lies below the minus part of 2. The growth flag does not help for
  // -3, since growth extends the main part only. Each new object has no other holder, so it dies
  // with its failed call.
  const std::function<void()> actions[] = {
      [&] { c.AtDelete(1); },           [&] { c.AtFree(-3); },
      [&] { c.AtPut(1, Make("X")); },   [&] { c.AtPut(-3, Make("Y"), true); },
      [&] { c.AtPut2(-3, Make("Z")); },
  };
  for (const auto& action : actions) {
    EXPECT_EQ(ErrorText(action), "Exception: Invalid collection index.");
    EXPECT_EQ(ObjCollNames(c), (QStringList{"-1:M", "-2:nil", "A"}));
  }
  EXPECT_EQ(deaths, (QStringList{"X", "Y", "Z"}));  // only the rejected new items
}

TEST_F(ObjectCollectionTest, AddGrowsByTheStep) {
  TObjColl c(3, 0, true);
  // The store starts at one step, and the fourth item takes it from 3 to 6.
  EXPECT_EQ(c.Limit(), 3);
  for (int i = 0; i < 3; ++i) c.Add(nullptr);
  EXPECT_EQ(c.Limit(), 3);
  c.Add(nullptr);
  EXPECT_EQ(c.Limit(), 6);
  EXPECT_EQ(c.Count(), 4);
}

TEST_F(ObjectCollectionTest, AtPutWithGrowFillsTheGapWithNil) {
  TObjColl c(4, 0, true);
  // Index 10 needs 11 slots, and the limit moves in whole steps of 4, so it ends at 12 while Count
  // becomes 11.
  c.AtPut(10, Make("X"), true);
  EXPECT_EQ(c.Limit(), 12);
  EXPECT_EQ(c.Count(), 11);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c.At(i), nullptr) << i;
  EXPECT_EQ(c.At(10)->Name(), "X");
  c.AtPut2(2, Make("Y"));
  EXPECT_EQ(c.Count(), 11);
  EXPECT_EQ(c.At(2)->Name(), "Y");
}

TEST_F(ObjectCollectionTest, ReplacingReleasesTheOldObjectUnlessTheCallerHoldsIt) {
  TObjColl c(4, 2, true);
  // AtPut2 grows an empty list to reach index 3 without a growth flag, where a plain AtPut would
  // raise an error.
  c.AtPut2(3, Make("old"));
  c.AtPut(3, Make("Y"));
  EXPECT_EQ(deaths, QStringList{"old"});

  c.AtPut(-2, Make("M1"));
  c.AtPut(-2, Make("M2"));
  EXPECT_EQ(deaths, (QStringList{"old", "M1"}));

  // An exchange of two items: the caller holds both while it swaps them.
  c.AtPut(0, Make("P"));
  auto p = c.At(0);
  auto y = c.At(3);
  // From here until the next line Y sits in both slots and P is kept alive by p alone; without
  // that variable P would die in the middle of the exchange.
  c.AtPut(0, y);
  c.AtPut(3, p);
  EXPECT_EQ(deaths, (QStringList{"old", "M1"}));
  EXPECT_EQ(c.At(0)->Name(), "Y");
  EXPECT_EQ(c.At(3)->Name(), "P");
}

TEST_F(ObjectCollectionTest, AtPutDontFreeHandsBackTheReplacedItem) {
  TObjColl c(4, 2, true);
  c.AtPut2(3, Make("old"));
  c.AtPut(-1, Make("M1"));
  {
    // The returned pointer is now the last hold on "old", which is why its death shows up only
    // after the block, behind M1.
    auto replaced = c.AtPutDontFree(3, Make("Y"), true);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Name(), "old");
    EXPECT_TRUE(deaths.isEmpty());
    // Beyond Count with growth: nothing replaced.
    EXPECT_EQ(c.AtPutDontFree(5, Make("Z"), true), nullptr);
    // A minus entry is released as by AtPut.
    EXPECT_EQ(c.AtPutDontFree(-1, Make("M2")), nullptr);
    EXPECT_EQ(deaths, QStringList{"M1"});
  }
  EXPECT_EQ(deaths, (QStringList{"M1", "old"}));
  EXPECT_EQ(ObjCollNames(c), (QStringList{"-1:M2", "-2:nil", "nil", "nil", "nil", "Y", "nil", "Z"}));
  EXPECT_EQ(ErrorText([&] { c.AtPutDontFree(6 + 2, Make("X")); }), "Exception: Invalid collection index.");
}

TEST_F(ObjectCollectionTest, DeleteAndFreeRemoveMainItemsAndClearMinusEntries) {
  TObjColl c(4, 3, true);
  for (const char* n : {"A", "B", "C"}) c.Add(Make(n));
  c.AtPut(-1, Make("M1"));
  c.AtPut(-2, Make("M2"));
  // Removing a main item closes the gap, so C moves to index 1. Removing a minus entry just
  // empties its slot, so M2 stays at -2.
  c.AtFree(1);
  c.AtDelete(-1);
  EXPECT_EQ(ObjCollNames(c), (QStringList{"-1:nil", "-2:M2", "-3:nil", "A", "C"}));
  EXPECT_EQ(deaths, (QStringList{"B", "M1"}));

  auto kept = c.At(0);
  c.Delete(kept.get());
  EXPECT_EQ(kept->Name(), "A");
  EXPECT_EQ(ObjCollNames(c), (QStringList{"-1:nil", "-2:M2", "-3:nil", "C"}));

  // Items held only in the minus part are not touched by the item-based removals.
  auto m2 = c.At(-2);
  c.FreeItem(m2.get());
  c.Delete(m2.get());
  EXPECT_EQ(c.At(-2), m2);
}

TEST_F(ObjectCollectionTest, FreeAllGoesFromTheFirstItemThenTheMinusPart) {
  {
    TObjColl c(2, 2, true);
    for (const char* n : {"A", "B", "C"}) c.Add(Make(n));
    // The minus part is filled in reverse to show that the release order follows the index, from
    // -1 downwards, and not the order of insertion.
    c.AtPut(-2, Make("M2"));
    c.AtPut(-1, Make("M1"));
    c.FreeAll();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.MinusCount(), 0);
    EXPECT_EQ(deaths, (QStringList{"A", "B", "C", "M1", "M2"}));
    // The list can still be used after FreeAll, and D dies with it at the end of the block.
    c.Add(Make("D"));
  }
  EXPECT_EQ(deaths.last(), "D");
}

TEST_F(ObjectCollectionTest, IndexOfReportsMinusEntriesNegatively) {
  TObjColl c(4, 3, true);
  auto a = Make("A");
  auto m1 = Make("M1");
  auto m3 = Make("M3");
  c.Add(a);
  c.AtPut(-1, m1);
  c.AtPut(-3, m3);
  EXPECT_EQ(c.IndexOf(a.get()), 0);
  EXPECT_EQ(c.IndexOf(m3.get()), -3);
  EXPECT_EQ(c.IndexOf(m1.get()), -1);  // the same answer as an absent item
  EXPECT_EQ(c.IndexOf(Make("absent").get()), -1);
  // With -1 and -3 filled and -2 empty the answer is 1, so MinusCount is not the number of filled
  // entries.
  EXPECT_EQ(c.MinusCount(), 1);

  c.AddReplace(a);
  EXPECT_EQ(c.Count(), 1);
  // m1 is held in the minus part only, so it is appended to the main items and then held in both
  // parts; a was already a main item and was not added twice.
  c.AddReplace(m1);
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.At(1), m1);
}

TEST_F(ObjectCollectionTest, DeleteAllReleasesTheCollectionsHoldOnly) {
  TObjColl src(4, 1, true);
  for (const char* n : {"A", "B"}) src.Add(Make(n));
  src.AtPut(-1, Make("M"));
  TObjColl dst(4, 1, true);
  // Iteration covers the main items only, so dst gets A and B but not M. That makes src the sole
  // holder of M, the one object that dies in DeleteAll.
  for (const auto& item : src) dst.Add(item);
  src.DeleteAll();
  EXPECT_EQ(src.Count(), 0);
  EXPECT_EQ(src.At(-1), nullptr);
  EXPECT_EQ(deaths, QStringList{"M"});
  EXPECT_EQ(dst.At(1)->Name(), "B");
}

}  // namespace
