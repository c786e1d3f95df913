/*
 * Checks helpers that compare, clamp and round numbers with a tolerance. The tests share no state;
 * several walk a table of inputs and expected results, with values set just inside and just beyond
 * a limit. The exception cases cover input that has no usable result, such as NaN or a number
 * outside the integer range.
 */
#include "geometry/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/exceptions.h"

TEST(ToleranceTest, ComparisonBoundaries) {
  struct Case {
    const char* name;
    bool actual;
    bool expected;
  };
  // The calls run while the table is built, so a failing row can only be told by its name.
  // IsBetweenEps takes its bounds in either order. NearlyEqualDigits allows 10 to the power of
  // minus the digits: 0.0009 passes at 3 digits, 0.9 at 0.
  const Case cases[] = {
      {"NearlyEqual1 at 1.0", NearlyEqual1(5, 6), true},
      {"NearlyEqual1 beyond", NearlyEqual1(5, 6.001), false},
      {"NearlyZero1", NearlyZero1(-1.0), true},
      {"NotBelowTol", NotBelowTol(9.95, 10), true},
      {"NotBelowTol beyond", NotBelowTol(9.85, 10), false},
      {"NotAboveTol", NotAboveTol(10.05, 10), true},
      {"NotAboveTol beyond", NotAboveTol(10.15, 10), false},
      {"IsNotZero", IsNotZero(1e-9), false},
      {"IsNotZero beyond", IsNotZero(-2e-9), true},
      {"IsZeroWithin inclusive", IsZeroWithin(-1e-5, 1e-5), true},
      {"IsZeroWithin2", IsZeroWithin2(2e-5, 1e-5), false},
      {"NearlyEqual", NearlyEqual(1, 1 + 9e-6), true},
      {"NearlyEqual beyond", NearlyEqual(1, 1 + 1.1e-5), false},
      {"GreaterBy3", GreaterBy3(1.0015, 1), true},
      {"GreaterBy3 short", GreaterBy3(1.0005, 1), false},
      {"LessBy3", LessBy3(1, 1.0015), true},
      {"NotAbove3", NotAbove3(1.0009, 1), true},
      {"NotAbove3 beyond", NotAbove3(1.0011, 1), false},
      {"NearlyZero3", NearlyZero3(-0.0009), true},
      {"NotNearlyZero3", NotNearlyZero3(0.001), true},
      {"NearlyEqual3", NearlyEqual3(2, 2.0011), false},
      {"NearlyEqualEps", NearlyEqualEps(2, 2.4, 0.5), true},
      {"NearlyEqualDigits 3", NearlyEqualDigits(1, 1.0009, 3), true},
      {"NearlyEqualDigits 3 beyond", NearlyEqualDigits(1, 1.0011, 3), false},
      {"NearlyEqualDigits 0", NearlyEqualDigits(1, 1.9, 0), true},
      {"GreaterOrEqualEps", GreaterOrEqualEps(0.95, 1, 0.1), true},
      {"LessOrEqualEps", LessOrEqualEps(1.05, 1, 0.1), true},
      {"GreaterEps", GreaterEps(1.05, 1, 0.1), false},
      {"LessEps", LessEps(0.85, 1, 0.1), true},
      {"IsBetweenEps exclusive on bound", IsBetweenEps(10, 10, 0, false), false},
      {"IsBetweenEps inclusive on bound", IsBetweenEps(10, 10, 0, true), true},
      {"IsBetweenEps inclusive within eps", IsBetweenEps(10.000001, 0, 10, true), true},
      {"IsBetweenEps inclusive beyond eps", IsBetweenEps(10.0001, 0, 10, true), false},
      {"IsBetweenEps exclusive inside", IsBetweenEps(5, 10, 0, false), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ToleranceTest, ClampsAndSafeOperations) {
  EXPECT_EQ(ClampReal(5, 10, 8), 8);  // Max wins
  EXPECT_EQ(ClampReal(5, 0, 8), 5);
  EXPECT_EQ(ClampReal(-1, 0, 8), 0);
  EXPECT_EQ(ClampInt(5, 10, 8), 8);
  EXPECT_EQ(ClampInt(-3, 0, 8), 0);
  EXPECT_EQ(MaxReal(-1, -2), -1);
  EXPECT_EQ(SafeDivide(1, 0), 1e6);
  // 1 / 1e-10 would be 1e10, but a divisor this small is treated like zero and gives the fixed
  // 1e6.
  EXPECT_EQ(SafeDivide(1, 1e-10), 1e6);
  EXPECT_EQ(SafeDivide(3, 2), 1.5);
  // Arguments outside -1 to 1 are pulled to the nearer end, giving 0 and pi; NaN has no nearer end
  // and raises.
  EXPECT_EQ(SafeArcCos(1.0000001), 0.0);
  EXPECT_DOUBLE_EQ(SafeArcCos(-1.5), M_PI);
  EXPECT_THROW(SafeArcCos(std::nan("")), EInvalidOp);
  int a = 1, b = 2;
  SwapInt(a, b);
  EXPECT_EQ(a, 2);
  double x = 1, y = 2;
  SwapReal(x, y);
  EXPECT_EQ(y, 1);
}

TEST(ToleranceTest, NormalizeAngleDeg) {
  // Full turns are taken off until the angle lies within -180 to 180, both ends included: 725.5 -
  // 720 = 5.5, while 540 and -540 keep their signs as 180 and -180.
  const double cases[][2] = {{190, -170}, {-190, 170},  {540, 180},   {-540, -180},
                             {180, 180},  {-180, -180}, {725.5, 5.5}, {0, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormalizeAngleDeg(c[0]), c[1]) << c[0];
}

TEST(ToleranceTest, RoundEvenTiesToEven) {
  // 1e15 + 0.5 is still exact in a double, so the last row is a true tie and goes to the even
  // 1e15.
  const double cases[][2] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4},        {0.5, 0},
                             {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {1e15 + 0.5, 1e15}};
  for (const auto& c : cases) EXPECT_EQ(RoundEven(c[0]), c[1]) << c[0];
}

TEST(ToleranceTest, RoundToStep) {
  // The quotient is rounded with ties to even: 12.5 / 5 = 2.5 gives 2 and so 10. A step of 0
  // returns the value as it is.
  const double cases[][3] = {{7, 5, 5}, {7.5, 5, 10}, {12.5, 5, 10}, {3, 0, 3}, {3, 1e-6, 3}, {-7.5, 5, -10}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToStep(c[0], c[1]), c[2]) << c[0] << " step " << c[1];
    EXPECT_EQ(SnapToStep(c[0], c[1]), c[2]);
  }
}

TEST(ToleranceTest, TruncAndFracWithTolerance) {
  EXPECT_EQ(TruncEps(2.9999999999), 3);
  EXPECT_EQ(TruncEps(2.99999), 2);
  EXPECT_EQ(TruncEps(-2.7), -2);
  EXPECT_EQ(TruncEps(2.5), 2);
  EXPECT_EQ(FracEps(2.999995), 0);
  EXPECT_EQ(FracEps(2.5), 0.5);
  EXPECT_NEAR(FracEps(-2.25), -0.25, 1e-15);
  EXPECT_THROW(TruncEps(3e9), ERangeError);
  EXPECT_THROW(TruncEps(-3e9), ERangeError);
  EXPECT_THROW(TruncEps(std::numeric_limits<double>::infinity()), ERangeError);
  EXPECT_THROW(TruncEps(std::nan("")), ERangeError);
  EXPECT_EQ(TruncEps(2147483647.0), 2147483647);
}

TEST(ToleranceTest, RoundToDecimals) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  // 0.125 at 2 decimals is scaled to 12.5; the whole 12 stays, the fraction 0.5 rounds to the even
  // 0, and the result is 0.12.
  const Case cases[] = {
      {0.29, 2, 0.29},  // 0.29 * 100 lies just below 29
      {2.5, 0, 2},      // the fraction alone is rounded, so an exact half drops
      {-2.5, 0, -2},
      {3.5, 0, 3},  // so does an exact half above the whole part: toward zero
      {0.125, 2, 0.12},
      {1.23456, 3, 1.235},
      {-1.23456, 3, -1.235},
      {1.2344, 3, 1.234},
      {7, -2, 7},                              // no scaling below zero decimals
      {2.999995, 0, 3},                        // a fraction within 1e-5 of 1 still rounds up
      {12345678.123456789, 4, 12345678.1235},  // beyond the 32-bit range once scaled
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x << " " << c.n;
}

TEST(ToleranceTest, CountDecimals) {
  const struct {
    double x;
    // Counting stops at nine decimals, as 1/3 and pi show.
    int expected;
  } cases[] = {{0.29, 2}, {5, 0}, {1.0 / 3.0, 9}, {0.125, 3}, {-1.5, 1}, {M_PI, 9}, {12345678.1234567, 7}};
  for (const auto& c : cases) EXPECT_EQ(CountDecimals(c.x), c.expected) << c.x;
}

TEST(ToleranceTest, RoundWithThresholdAndRoundAway) {
  // Columns are value, threshold and result. A fraction above the threshold moves away from zero:
  // 0.4 exceeds 0.3, so 2.4 gives 3, but 2.2 gives 2.
  const double thresholdCases[][3] = {{2.4, 0.3, 3}, {2.2, 0.3, 2},   {-2.4, 0.3, -3},
                                      {0, 0.3, 0},   {-2.2, 0.3, -2}, {2.999995, 0.3, 3}};
  for (const auto& c : thresholdCases) EXPECT_EQ(RoundWithThreshold(c[0], c[1]), c[2]) << c[0];

  // A rest of 1e-6 is ignored; 0.1 already moves to the next whole number away from zero.
  const double awayCases[][2] = {{2.000001, 2}, {2.1, 3}, {-2.000001, -2}, {-2.1, -3}, {0, 0}, {-0.5, -1}};
  for (const auto& c : awayCases) EXPECT_EQ(RoundAwayEps(c[0]), c[1]) << c[0];
}
