#include "foundation/critical_section_with_time_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The lock counts whole milliseconds of the tick clock, so a wait may fall short of the real time by
// up to one millisecond.
constexpr long long kWaited = 49;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

TEST(CriticalSectionWithTimeOutTest, FreeLockIsTakenAndHeldLockTimesOut) {
  TCriticalSectionWithTimeOut cs;
  ASSERT_TRUE(cs.Acquire(1000));

  // The same thread again: not re-entrant, waits out its own time-out.
  auto t0 = Clock::now();
  EXPECT_FALSE(cs.Acquire(50));
  EXPECT_GE(MsSince(t0), kWaited);

  // Another thread likewise.
  t0 = Clock::now();
  EXPECT_FALSE(std::async(std::launch::async, [&] { return cs.Acquire(50); }).get());
  EXPECT_GE(MsSince(t0), kWaited);

  EXPECT_FALSE(cs.Acquire(0));

  cs.Release();
  EXPECT_TRUE(cs.Acquire(0));
  cs.Release();
}

TEST(CriticalSectionWithTimeOutTest, WaiterGetsTheLockWhenTheHolderReleasesIt) {
  TCriticalSectionWithTimeOut cs;
  ASSERT_TRUE(cs.Acquire(1000));
  auto waiter = std::async(std::launch::async, [&] { return cs.Acquire(10000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cs.Release();
  EXPECT_TRUE(waiter.get());
  EXPECT_FALSE(cs.Acquire(0));
}

TEST(CriticalSectionWithTimeOutTest, GuardsAPlainCounterAcrossThreads) {
  TCriticalSectionWithTimeOut cs;
  long counter = 0;  // deliberately not atomic: only the lock keeps it right
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        while (!cs.Acquire(1000)) {
        }
        ++counter;
        cs.Release();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

}  // namespace
