/*
 * Exercises the signed and unsigned integer lists through their two flags, duplicates allowed and
 * sorted, and through their index rules. Most tests fill a list with Add, change it, and compare
 * the whole contents by way of Values, so an unwanted shift or loss elsewhere in the list shows up
 * too.
 */
#include "foundation/int_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/tests/thrown_text.h"

namespace {

// Copies the items so that they compare with a plain vector. The parentheses matter: braces around
// two iterators would deduce a vector of iterators.
template <class C>
auto Values(const C& c) {
  return std::vector(c.Items().begin(), c.Items().end());
}

using foundationtests::ErrorText;

TEST(TIntCollectionTest, AddFollowsTheSortedAndDuplicateFlags) {
  const struct {
    bool duplicates, sorted;
    std::vector<qint32> expected;
  } cases[] = {
      {false, true, {-7, 1, 3, 5}},
      {true, true, {-7, 1, 1, 3, 5}},
      {false, false, {5, 1, 3, -7}},
      {true, false, {5, 1, 3, 1, -7}},
  };
  for (const auto& tc : cases) {
    // The arguments are the initial capacity, whether duplicates are allowed, and whether the list
    // is sorted. With duplicates banned the second 1 is dropped silently.
    TIntCollection c(4, tc.duplicates, tc.sorted);
    for (qint32 v : {5, 1, 3, 1, -7}) c.Add(v);
    EXPECT_EQ(Values(c), tc.expected) << tc.duplicates << tc.sorted;
  }
}

// Read as signed, 0x80000000 and 0xFFFFFFFF would be negative and come before 0.
TEST(TCardinalCollectionTest, SortsUnsigned) {
  TCardinalCollection c(2, true, true);
  for (quint32 v : {0x80000000u, 1u, 0xFFFFFFFFu, 0u}) c.Add(v);
  EXPECT_EQ(Values(c), (std::vector<quint32>{0, 1, 0x80000000u, 0xFFFFFFFFu}));
}

// The initial size is also the growth step: a fourth item takes the limit from 3 to 6. A size of 0
// counts as 1, since a step of 0 could never make room.
TEST(TIntCollectionTest, GrowsByTheInitialSize) {
  TIntCollection c(3, true, false);
  EXPECT_EQ(c.Limit(), 3);
  for (int i = 0; i < 4; ++i) c.Add(i);
  EXPECT_EQ(c.Limit(), 6);
  TIntCollection tiny(0, true, false);
  EXPECT_EQ(tiny.Limit(), 1);
  tiny.Add(1);
  tiny.Add(2);
  EXPECT_EQ(tiny.Limit(), 2);
}

TEST(TIntCollectionTest, InsertDeleteAndExchange) {
  TIntCollection c(2, true, false);
  for (qint32 v : {1, 2, 3}) c.Add(v);
  c.AtInsert(0, 10);
  // The list holds four items here, so index 4 equals the count and appends.
  c.AtInsert(4, 40);
  c.AtInsert(2, 20);
  EXPECT_EQ(Values(c), (std::vector<qint32>{10, 1, 20, 2, 3, 40}));
  c.AtDelete(2);
  // Indexes outside the list are ignored by AtDelete, and so is an absent value by Delete, which
  // removes by value and not by position.
  c.AtDelete(-1);
  c.AtDelete(99);
  c.Delete(3);
  c.Delete(77);
  EXPECT_EQ(Values(c), (std::vector<qint32>{10, 1, 2, 40}));
  c.XChg(0, 3);
  // Index 4 is one past the last of four items, so this exchange does nothing.
  c.XChg(0, 4);
  EXPECT_EQ(Values(c), (std::vector<qint32>{40, 1, 2, 10}));
  c.ReverseItems();
  EXPECT_EQ(Values(c), (std::vector<qint32>{10, 2, 1, 40}));
  EXPECT_EQ(c.IndexOf(1), 2);
  EXPECT_EQ(c.IndexOf(5), -1);
}

// AtInsert and SetItem raise without naming the index, while GetItem includes it. With three items
// and a capacity of 4, inserting at 4 leaves a gap and fails, and setting 6 lies beyond even the
// capacity. The failed calls must leave both lists unchanged.
TEST(TIntCollectionTest, IndexErrorsNameClassAndMethod) {
  TIntCollection i(4, true, false);
  TCardinalCollection u(4, true, false);
  for (int v : {1, 2, 3}) {
    i.Add(v);
    u.Add(v);
  }
  const struct {
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {[&] { i.AtInsert(4, 0); }, "EInvalidOperation: Invalid index @ TIntCollection.AtInsert"},
      {[&] { u.AtInsert(-1, 0); }, "EInvalidOperation: Invalid index @ TCardinalCollection.AtInsert"},
      {[&] { i.SetItem(-1, 0); }, "EInvalidOperation: Invalid index @ TIntCollection.SetItem"},
      {[&] { u.SetItem(6, 0); }, "EInvalidOperation: Invalid index @ TCardinalCollection.SetItem"},
      {[&] { u.GetItem(5); }, "EInvalidOperation: Invalid index 5 @ TCardinalCollection.GetItem"},
      {[&] { i.GetItem(3); }, "EInvalidOperation: Invalid index 3 @ TIntCollection.GetItem"},
  };
  for (const auto& tc : cases) EXPECT_EQ(ErrorText(tc.action), tc.message);
  EXPECT_EQ(Values(i), (std::vector<qint32>{1, 2, 3}));
  EXPECT_EQ(Values(u), (std::vector<quint32>{1, 2, 3}));
}

TEST(TIntCollectionTest, SetItemBeyondCountExtendsTheList) {
  TIntCollection c(4, true, false);
  c.Add(7);
  c.SetItem(1, 8);
  EXPECT_EQ(Values(c), (std::vector<qint32>{7, 8}));
  c.SetItem(3, 9);  // position 2 was never used: zero
  EXPECT_EQ(Values(c), (std::vector<qint32>{7, 8, 0, 9}));
  c.SetItem(4, 10);  // at the capacity: grows one step first
  EXPECT_EQ(c.Limit(), 8);
  EXPECT_EQ(Values(c), (std::vector<qint32>{7, 8, 0, 9, 10}));
}

// A value already held at another position is not stored twice; the addressed item is removed
// instead, so setting index 0 of 1, 2, 3 to 3 leaves 2, 3. At the count there is no item to
// remove, so a held value changes nothing. Both classes must agree.
TEST(TIntCollectionTest, SetItemWithDuplicatesBanned) {
  const struct {
    const char* what;
    int index;
    qint32 value;
    std::vector<qint32> expected;
  } cases[] = {
      {"new value", 1, 9, {1, 9, 3}},
      {"value held elsewhere removes the item", 0, 3, {2, 3}},
      {"its own value keeps the item", 1, 2, {1, 2, 3}},
      {"held value at Count changes nothing", 3, 1, {1, 2, 3}},
      {"new value at Count appends", 3, 4, {1, 2, 3, 4}},
  };
  for (const auto& tc : cases) {
    TCardinalCollection u(8, false, false);
    TIntCollection c(8, false, false);
    for (int v : {1, 2, 3}) {
      c.Add(v);
      u.Add(v);
    }
    c.SetItem(tc.index, tc.value);
    u.SetItem(tc.index, tc.value);
    EXPECT_EQ(Values(c), tc.expected) << tc.what;
    EXPECT_EQ(Values(u), std::vector<quint32>(tc.expected.begin(), tc.expected.end())) << tc.what;
  }
}

// With duplicates allowed, the 1 already held does not stop the append, unlike in the test above.
TEST(TIntCollectionTest, SetItemAtCountAppendsWhenDuplicatesAllowed) {
  TIntCollection c(8, true, false);
  for (int v : {1, 2}) c.Add(v);
  c.SetItem(2, 1);
  EXPECT_EQ(Values(c), (std::vector<qint32>{1, 2, 1}));
}

TEST(TIntCollectionTest, AssignTakesDuplicateFlagButKeepsOwnSorting) {
  TIntCollection src(4, true, false);
  for (qint32 v : {3, 1, 3, 2}) src.Add(v);
  TIntCollection sorted(4, false, true);
  sorted.Add(99);
  // The old 99 goes and both 3s arrive, although this list banned duplicates until now. The items
  // are put in order because the target's own sorted flag stays.
  sorted.Assign(src);
  EXPECT_EQ(Values(sorted), (std::vector<qint32>{1, 2, 3, 3}));

  TIntCollection noDup(4, false, false);
  TIntCollection plain(4, true, false);
  for (qint32 v : {5, 5}) plain.Add(v);
  noDup.Add(4);
  noDup.Assign(plain);  // duplicates now allowed
  EXPECT_EQ(Values(noDup), (std::vector<qint32>{5, 5}));

  // Assigning a list to itself must keep its items; clearing the target before copying would empty
  // it.
  plain.Assign(plain);
  EXPECT_EQ(Values(plain), (std::vector<qint32>{5, 5}));
}

TEST(TCardinalCollectionTest, CountSameItems) {
  TCardinalCollection a(4, true, false);
  TCardinalCollection b(4, true, false);
  for (quint32 v : {1u, 2u, 2u, 7u}) a.Add(v);
  for (quint32 v : {2u, 7u, 9u}) b.Add(v);
  // The count is not symmetric: it counts the items of the list called on that occur in the other.
  // From a these are 2, 2 and 7, from b only 2 and 7. A null list gives 0.
  EXPECT_EQ(a.CountSameItems(&b), 3);
  EXPECT_EQ(b.CountSameItems(&a), 2);
  EXPECT_EQ(a.CountSameItems(nullptr), 0);
}

}  // namespace
