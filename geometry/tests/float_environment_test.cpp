/*
 * QvMathInit must install default rounding with clear flags, and QvMathRelease must bring back the
 * state found before it.
 */
#include "geometry/float_environment.h"

#include <gtest/gtest.h>

#include <cfenv>

TEST(FloatEnvironmentTest, StartUpUsesTheDefaultEnvironmentAndExitRestoresTheFormerOne) {
  std::fenv_t before;
  fegetenv(&before);
  ASSERT_EQ(fesetround(FE_UPWARD), 0);
  feraiseexcept(FE_DIVBYZERO);  // a stale flag

  QvMathInit();
  EXPECT_EQ(fegetround(), FE_TONEAREST);
  EXPECT_EQ(fetestexcept(FE_DIVBYZERO), 0);
  EXPECT_EQ(FloatExceptionMask(), 0x3Fu);  // every exception quiet: the maths checks for itself

  QvMathRelease();
  EXPECT_EQ(fegetround(), FE_UPWARD);
  EXPECT_NE(fetestexcept(FE_DIVBYZERO), 0);
  // Without this, upward rounding would leak into later tests.
  fesetenv(&before);
}
