/*
 * Runs a table of time-outs, keyed by owner, on a clock that is handed in as a function. The tests
 * start entries, move the clock and ask for TimedOut and ElapsedTime, so no test has to wait. An
 * owner is either given by the caller or picked by Start, which then returns it.
 */
#include "foundation/time_out_manager.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A table on a clock the test moves by hand.
class TimeOutManagerTest : public ::testing::Test {
 protected:
  std::uint32_t now = 5000;
  // The clock function reads now through the fixture at each call, so changing now moves the
  // table's time.
  TTimeOutManager table{[this] { return now; }};
};

// Makes an owner out of a number. No object lies at that address, so the table may use it as a key
// only.
TTimeOutOwner Key(std::uintptr_t n) {
  return reinterpret_cast<TTimeOutOwner>(n);
}

TEST_F(TimeOutManagerTest, TimesOutOnlyAfterItsDuration) {
  int owner = 0;
  table.Start(&owner, 1000);
  EXPECT_FALSE(table.TimedOut(&owner));
  now += 1000;
  // Exactly 1000 ms is still in time; the time-out needs 1001.
  EXPECT_FALSE(table.TimedOut(&owner));
  EXPECT_EQ(table.ElapsedTime(&owner), 1000);
  now += 1;
  EXPECT_TRUE(table.TimedOut(&owner));

  // A restart reuses the entry and counts from now.
  table.Start(&owner, 10);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_FALSE(table.TimedOut(&owner));
  EXPECT_EQ(table.ElapsedTime(&owner), 0);
}

TEST_F(TimeOutManagerTest, SurvivesTheWrapOfTheTickCount) {
  // This is 256 ms before the 32-bit count wraps and 0x100 is 256 ms after it, so the unsigned
  // difference is 512. In the same way 0x2E9 is 745, and 745 + 256 = 1001.
  now = 0xFFFFFF00u;
  table.Start(Key(7), 1000);
  now = 0x100;  // 512 ms later, after the wrap
  EXPECT_FALSE(table.TimedOut(Key(7)));
  EXPECT_EQ(table.ElapsedTime(Key(7)), 512);
  now = 0x2E9;  // 1001 ms after the start
  EXPECT_TRUE(table.TimedOut(Key(7)));
}

TEST_F(TimeOutManagerTest, UnknownOwnersAreHarmless) {
  int stranger = 0;
  // An owner without an entry counts as timed out, and its elapsed time is -1 because 0 is a real
  // result.
  EXPECT_TRUE(table.TimedOut(&stranger));
  EXPECT_EQ(table.ElapsedTime(&stranger), -1);
  table.DeleteTimeOut(&stranger);
  EXPECT_EQ(table.Count(), 0);
}

TEST_F(TimeOutManagerTest, PicksTheSmallestFreeOwner) {
  struct Case {
    std::vector<std::uintptr_t> used;
    std::uintptr_t expected;
  };
  // The order of starting does not matter, and gaps are filled first: {0, 2} gives 1.
  const Case cases[] = {{{}, 0}, {{0, 1}, 2}, {{1, 0}, 2}, {{1}, 0}, {{0, 2}, 1}, {{2, 1, 0}, 3}};
  for (const Case& c : cases) {
    TTimeOutManager t{[] { return 0u; }};
    for (std::uintptr_t n : c.used) t.Start(Key(n), 100);
    EXPECT_EQ(t.Start(100), Key(c.expected)) << "used " << c.used.size();
    // Shows that Start really made the entry, since an unknown owner would count as timed out.
    EXPECT_FALSE(t.TimedOut(Key(c.expected)));
  }
}

TEST_F(TimeOutManagerTest, DeletingKeepsTheOrderOfTheOthers) {
  table.Start(Key(10), 100);
  table.Start(Key(11), 100);
  table.Start(Key(12), 100);
  table.DeleteTimeOut(Key(10));
  EXPECT_EQ(table.Count(), 2);
  EXPECT_TRUE(table.TimedOut(Key(10)));
  EXPECT_EQ(table.Start(100), Key(0));
  EXPECT_FALSE(table.TimedOut(Key(11)));
  EXPECT_FALSE(table.TimedOut(Key(12)));
}

TEST(TimeOutManagerSingletonTest, IsOneTableForTheProcess) {
  EXPECT_EQ(GetTimeOutManager(), GetTimeOutManager());
  EXPECT_NE(GetTimeOutManager(), nullptr);
}

}  // namespace
