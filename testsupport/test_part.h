#pragma once
// A test program run as one part of its tests (ctest's parts, GoogleTest's sharding) takes its
// share, then forgets the part, so that a test that runs this program again for one of its tests
// runs that test whatever part it was in.

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

// GoogleTest has chosen this part's tests by the time the program starts.
class TTestPartForget : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    for (const char* var : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
      unsetenv(var);
  }
};

// Called by the test mains after GoogleTest's set-up.
inline void ForgetTestPartOnStart() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TTestPartForget);  // gtest owns it
}

}  // namespace testsupport
