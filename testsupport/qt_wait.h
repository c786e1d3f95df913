#pragma once
// Waits that fail a GoogleTest test. QtTest's QTRY_* macros only return from the test function
// when their time runs out, which GoogleTest counts as a pass.

#include <gtest/gtest.h>
#include <QTest>

// Processes events until `expr` holds; after `ms` milliseconds the test fails and returns.
#define WAIT_TRUE(expr, ms)                                                 \
  ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(expr); }, ms)) \
      << "waited " << (ms) << " ms for " #expr

// Processes events until `a == b`; after `ms` milliseconds the test fails showing both values.
#define WAIT_EQ(a, b, ms)                                  \
  do {                                                     \
    (void)QTest::qWaitFor([&] { return (a) == (b); }, ms); \
    ASSERT_EQ(a, b) << "after waiting " << (ms) << " ms";  \
  } while (false)
