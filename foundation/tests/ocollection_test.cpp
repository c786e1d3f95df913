/*
 * Checks a growing list of shared pointers: its index and growth errors, searches, duplicate
 * filters, copies between lists, and callbacks that change the list while it is being walked. An
 * object dies when its last holder lets go, and the tracked objects record that moment by name.
 * The fixture holds A, B and C itself, so a test either inserts a copy, which keeps the object
 * alive, or moves the pointer in and leaves the list as sole holder. The last test uses the same
 * list for raw memory blocks with their own deleters.
 */
#include "foundation/ocollection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "foundation/exceptions.h"
#include "foundation/tests/tracked_object.h"

namespace {

using TOColl = TOCollection<TTracked>;

// Turns the outcome of an action into text, so that one comparison covers both the code and the
// number in brackets: the bad index for 213, the current limit for 214. An exception of another
// type is not caught here and fails the test.
QString CollectionErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const ECollectionError& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

QStringList OCollNames(const TOColl& c) {
  QStringList names;
  for (const auto& item : c) names.append(item ? item->Name() : QStringLiteral("nil"));
  return names;
}

class OCollectionTest : public ::testing::Test {
 protected:
  // Declared before A, B and C, so it is destroyed after them; their deaths still write to it.
  QStringList deaths;
  std::shared_ptr<TTracked> A = MakeTracked("A", deaths);
  std::shared_ptr<TTracked> B = MakeTracked("B", deaths);
  std::shared_ptr<TTracked> C = MakeTracked("C", deaths);
};

TEST(TBaseObjectTest, StatisticsIsEmpty) {
  EXPECT_TRUE(TBaseObject::Statistics().isEmpty());
}

TEST(TBaseObjectTest, DerivedObjectsDieThroughTheRoot) {
  QStringList deaths;
  // The object is deleted through a pointer to its base, which is only correct because the base
  // has a virtual destructor.
  std::unique_ptr<TBaseObject> obj = std::make_unique<TTracked>("X", deaths);
  obj.reset();
  EXPECT_EQ(deaths, QStringList{"X"});
  {
    // Without a template argument the list takes any object derived from the root, from a unique
    // or a shared pointer. It lets go from the last item, so Z dies before Y.
    TOCollection<> general;
    general.Insert(std::make_unique<TTracked>("Y", deaths));
    general.Insert(MakeTracked("Z", deaths));
  }
  EXPECT_EQ(deaths, (QStringList{"X", "Z", "Y"}));
}

TEST_F(OCollectionTest, GrowsByItsStepFromTheDefaultLimit) {
  TOColl c;
  EXPECT_EQ(c.Limit(), 50);
  // The default limit is 50, and so is the step: item 51 takes the limit to 100.
  for (int i = 0; i < 50; ++i) c.Insert(nullptr);
  EXPECT_EQ(c.Limit(), 50);
  c.Insert(nullptr);
  EXPECT_EQ(c.Limit(), 100);
  EXPECT_EQ(c.Count(), 51);
}

TEST_F(OCollectionTest, BadIndexesRaise213AndLeaveTheListUnchanged) {
  TOColl c;
  c.Insert(A);
  c.Insert(B);
  // The rows share one list, so an action that changed anything before raising its error would
  // also spoil the rows after it. With two items, index 2 is the first bad one for reading.
  const struct {
    const char* what;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"At(-1)", [&] { c.At(-1); }, "Collection error 213 (-1)"},
      {"At(Count)", [&] { c.At(2); }, "Collection error 213 (2)"},
      {"AtPut(5)", [&] { c.AtPut(5, C); }, "Collection error 213 (5)"},
      {"AtDelete(2)", [&] { c.AtDelete(2); }, "Collection error 213 (2)"},
      {"AtFree(-3)", [&] { c.AtFree(-3); }, "Collection error 213 (-3)"},
      {"AtInsert(3)", [&] { c.AtInsert(3, C); }, "Collection error 213 (3)"},
      {"AtInsert(-1)", [&] { c.AtInsert(-1, C); }, "Collection error 213 (-1)"},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(CollectionErrorText(tc.action), tc.message) << tc.what;
    EXPECT_EQ(OCollNames(c), (QStringList{"A", "B"})) << tc.what;
  }
  EXPECT_TRUE(deaths.isEmpty());
}

TEST_F(OCollectionTest, StoreThatCannotGrowRaises214WithTheLimit) {
  // A step of 0 is accepted and fixes the store at its first limit. The third insert fails with
  // that limit, 2, in the message and leaves the two items in place.
  TOColl c(2, 0);
  c.Insert(A);
  c.Insert(B);
  EXPECT_EQ(CollectionErrorText([&] { c.Insert(C); }), "Collection error 214 (2)");
  EXPECT_EQ(OCollNames(c), (QStringList{"A", "B"}));
}

TEST_F(OCollectionTest, ChangeLimitNeverDropsBelowCount) {
  TOColl c(10, 10);
  for (int i = 0; i < 10; ++i) c.Insert(nullptr);
  // A request below Count is raised to Count, so both 5 and 0 leave the limit at 10 and lose no
  // items.
  c.ChangeLimit(5);
  EXPECT_EQ(c.Limit(), 10);
  c.ChangeLimit(0);
  EXPECT_EQ(c.Limit(), 10);
  c.ChangeLimit(30);
  EXPECT_EQ(c.Limit(), 30);
  EXPECT_EQ(c.Count(), 10);
}

TEST_F(OCollectionTest, InsertDeleteAndSearchKeepOrder) {
  TOColl c;
  c.Insert(A);
  c.Insert(C);
  // Inserting moves later items up: A, C becomes A, B, C and then nil, A, B, C.
  c.AtInsert(1, B);
  c.AtInsert(0, nullptr);
  EXPECT_EQ(OCollNames(c), (QStringList{"nil", "A", "B", "C"}));
  EXPECT_EQ(c.IndexOf(B.get()), 2);
  // An empty entry is found like an object, and for the same reason InsertNoDuplicate adds no
  // second one below.
  EXPECT_EQ(c.IndexOf(nullptr), 0);
  c.InsertNoDuplicate(B);
  c.InsertNoDuplicate(nullptr);
  EXPECT_EQ(c.Count(), 4);
  // A goes from index 1, then the empty entry from index 0, which leaves B and C.
  c.Delete(A.get());
  c.AtDelete(0);
  EXPECT_EQ(OCollNames(c), (QStringList{"B", "C"}));
  c.Delete(A.get());  // absent: nothing
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.IndexOf(A.get()), -1);
  EXPECT_FALSE(c.HasItem(A.get()));
}

TEST_F(OCollectionTest, FreeingReleasesObjectsNobodyElseHolds) {
  // A weak pointer watches B without holding it; a shared one would keep B alive after AtFree.
  std::weak_ptr<TTracked> b = B;
  {
    TOColl c;
    c.Insert(A);
    c.Insert(std::move(B));
    c.Insert(std::move(C));
    c.AtFree(1);
    EXPECT_EQ(deaths, QStringList{"B"});
    EXPECT_TRUE(b.expired());
    c.FreeAndDelete(A.get());  // the test still holds A
    EXPECT_EQ(deaths, QStringList{"B"});
    EXPECT_EQ(OCollNames(c), QStringList{"C"});
  }
  EXPECT_EQ(deaths, (QStringList{"B", "C"}));
}

TEST_F(OCollectionTest, FreeAllFreesEveryObjectOnceWithOrWithoutFilter) {
  // A sits in two entries but may die only once. The expected order is the same for both settings:
  // B goes first and A with the last of its entries.
  for (bool filter : {true, false}) {
    QStringList log;
    TOColl c;
    c.Insert(MakeTracked("A", log));
    c.Insert(c.At(0));
    c.Insert(nullptr);
    c.Insert(MakeTracked("B", log));
    c.FreeAll(filter);
    EXPECT_EQ(c.Count(), 0) << filter;
    EXPECT_EQ(log, (QStringList{"B", "A"})) << filter;
  }
}

TEST_F(OCollectionTest, DestroyingFreesFromTheLastItem) {
  {
    TOColl c;
    c.Insert(std::move(A));
    c.Insert(std::move(B));
    c.Insert(std::move(C));
  }
  EXPECT_EQ(deaths, (QStringList{"C", "B", "A"}));
}

TEST_F(OCollectionTest, ItemTakenOutByTheCallerSurvivesDeletion) {
  TOColl c;
  c.Insert(std::move(A));
  auto kept = c.At(0);
  c.AtDelete(0);
  // The list is already empty here, so this must do nothing, and kept remains the only holder of
  // A.
  c.DeleteAll();
  EXPECT_TRUE(deaths.isEmpty());
  EXPECT_EQ(kept->Name(), "A");
}

// Assign and Merge leave two lists holding the same objects; each must die exactly once, after both
// lists are gone.
TEST_F(OCollectionTest, AssignSharesObjectsWithoutDoubleFree) {
  {
    auto source = std::make_unique<TOColl>();
    source->Insert(std::move(A));
    source->Insert(nullptr);
    source->Insert(std::move(B));
    TOColl copy;
    copy.Insert(std::move(C));
    // Assign drops the previous content, so C dies at once, and it leaves out the empty entry of
    // the source.
    copy.Assign(*source);
    EXPECT_EQ(deaths, QStringList{"C"});
    EXPECT_EQ(OCollNames(copy), (QStringList{"A", "B"}));
    EXPECT_EQ(copy.At(0), source->At(0));
    // Once the source is gone the copy is the sole holder of A and B, and neither may have died
    // with it.
    source.reset();
    EXPECT_EQ(deaths, QStringList{"C"});
    EXPECT_EQ(copy.At(1)->Name(), "B");
  }
  EXPECT_EQ(deaths, (QStringList{"C", "B", "A"}));
}

TEST_F(OCollectionTest, AssignToItselfKeepsTheItems) {
  TOColl c;
  c.Insert(A);
  // Clearing the target before reading the source would lose A here, because both are the same
  // list.
  c.Assign(c);
  EXPECT_EQ(OCollNames(c), QStringList{"A"});
}

TEST_F(OCollectionTest, MergeSkipsHeldPointersAndInsertsNilAtMostOnce) {
  TOColl src;
  // The source is A, nil, B, nil, C. Merged into a list with B, it adds A, the first nil and C; B
  // and the second nil are already there.
  for (const auto& p : {A, std::shared_ptr<TTracked>(), B, std::shared_ptr<TTracked>(), C}) src.Insert(p);
  TOColl c;
  c.Insert(B);
  c.Merge(src, 0, false);
  EXPECT_EQ(OCollNames(c), (QStringList{"B", "A", "nil", "C"}));

  TOColl d;
  // The second argument is the index to start from and the third leaves out empty entries, so from
  // index 2 only B and C arrive. A negative start is an error.
  d.Merge(src, 2, true);
  EXPECT_EQ(OCollNames(d), (QStringList{"B", "C"}));
  EXPECT_THROW(d.Merge(src, -1, true), ECollectionError);
}

TEST_F(OCollectionTest, FilterSameItemsKeepsTheFirstEntries) {
  TOColl c;
  for (const auto& p : {A, B, A, C, B}) c.Insert(p);
  EXPECT_EQ(c.CountItemEntries(A.get()), 2);
  EXPECT_EQ(c.CountItemEntries(C.get()), 1);
  c.FilterSameItems();
  EXPECT_EQ(OCollNames(c), (QStringList{"A", "B", "C"}));
  c.ReverseItems();
  EXPECT_EQ(OCollNames(c), (QStringList{"C", "B", "A"}));
}

TEST_F(OCollectionTest, CountNotNIL) {
  TOColl c;
  for (const auto& p : {A, std::shared_ptr<TTracked>(), B}) c.Insert(p);
  EXPECT_EQ(c.CountNotNIL(), 2);
  EXPECT_EQ(c.CountItemEntries(nullptr), 1);
}

TEST_F(OCollectionTest, FirstThatAndLastThatSearchFromTheirEnd) {
  TOColl c;
  int calls = 0;
  // The test would accept any item and counts its calls, so the zero below proves that an empty
  // list never calls it.
  EXPECT_EQ(c.FirstThat([&](TTracked*) { return ++calls, true; }), nullptr);
  EXPECT_EQ(c.LastThat([&](TTracked*) { return ++calls, true; }), nullptr);
  EXPECT_EQ(calls, 0);

  for (const auto& p : {A, B, C}) c.Insert(p);
  auto notA = [](TTracked* t) { return t->Name() != "A"; };
  EXPECT_EQ(c.FirstThat(notA), B);
  EXPECT_EQ(c.LastThat(notA), C);
  EXPECT_EQ(c.FirstThat([](TTracked*) { return false; }), nullptr);
}

// An action that removes items must not walk past the end of the list.
TEST_F(OCollectionTest, ForEachStaysInsideAListTheActionShrinks) {
  TOColl c;
  for (const auto& p : {A, B, C}) c.Insert(p);
  QStringList visited;
  // A is removed at index 0, so B slides down to 0. The next index, 1, is now C; after its removal
  // the walk is past the end and stops, and B is skipped. The fixture's own holds keep t valid
  // after each removal.
  c.ForEach([&](TTracked* t) {
    visited.append(t->Name());
    c.FreeAndDelete(t);
  });
  EXPECT_EQ(visited, (QStringList{"A", "C"}));
  EXPECT_EQ(OCollNames(c), QStringList{"B"});

  TOColl grow;
  grow.Insert(A);
  visited.clear();
  // Items added during the walk are not visited; otherwise each visit would add another B and the
  // walk would not end.
  grow.ForEach([&](TTracked* t) {
    visited.append(t->Name());
    grow.Insert(B);
  });
  EXPECT_EQ(visited, QStringList{"A"});
}

TEST_F(OCollectionTest, LastThatStaysInsideAListTheTestShrinks) {
  TOColl c;
  for (const auto& p : {A, B, C}) c.Insert(p);
  QStringList visited;
  // The search begins at C, index 2. After FreeAll the list is empty, so index 1 no longer exists
  // and the search must stop rather than read it.
  auto found = c.LastThat([&](TTracked* t) {
    visited.append(t->Name());
    c.FreeAll();
    return false;
  });
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(visited, QStringList{"C"});
}

// A list of raw blocks: disposing one releases that block only and removes its entry; DisposeAll
// releases the rest and leaves the list empty with its limit.
TEST(RawBlockCollectionTest, DisposeReleasesTheBlocksAndRemovesTheirEntries) {
  QStringList released;
  // Makes a block whose deleter logs its name before freeing it. The log is captured by reference
  // and is declared first, so it outlives the blocks and the list.
  auto block = [&released](const char* name, std::size_t size) {
    void* p = nullptr;
    BaseGetMem(p, size);
    std::memset(p, 0x5A, size);  // the whole block is writable
    return std::shared_ptr<void>(p, [&released, name](void* b) {
      released.append(QString::fromLatin1(name));
      BaseFreeMem(b);
    });
  };
  TOCollection<void> c(2, 2);
  c.Insert(block("A", 16));
  c.Insert(block("B", 1));
  c.Insert(block("C", 4096));
  c.AtDispose(1);
  EXPECT_EQ(released, QStringList{"B"});
  ASSERT_EQ(c.Count(), 2);
  EXPECT_EQ(CollectionErrorText([&] { c.AtDispose(2); }), "Collection error 213 (2)");
  c.DisposeAll();
  // DisposeAll goes from the last entry, so C is released before A. The third insert had raised
  // the limit from 2 to 4, and disposing does not lower it.
  EXPECT_EQ(released, (QStringList{"B", "C", "A"}));
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Limit(), 4);

  // A block of NewRawBlock holds what is written to it until its last holder lets it go.
  auto raw = NewRawBlock(8);
  std::memcpy(raw.get(), "12345678", 8);
  // The list and raw now share the block, so DisposeAll gives up just one of two holds and the
  // bytes stay readable.
  c.Insert(raw);
  c.DisposeAll();
  EXPECT_EQ(std::memcmp(raw.get(), "12345678", 8), 0);
}

}  // namespace
