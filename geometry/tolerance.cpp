/*
 * Compares, clamps and rounds doubles so that small rounding noise does not change a decision. The
 * comparisons differ in their limit and in whether a difference of just that limit still passes,
 * so they are not interchangeable. Rounding is layered: a value is first snapped to a whole number
 * if it is very near one, then split into whole part and fraction, and only results returned as
 * int go through the range check.
 */
#include "geometry/tolerance.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/exceptions.h"

namespace {

// Computes 10 to the power -Digits, so 3 gives about 0.001 and a negative count gives a limit
// above 1.
double DigitsLimit(int Digits) {
  return std::exp(-Digits * std::log(10.0));
}

// TruncEps without the 32-bit limit, so that rounding works for every finite value.
double TruncEpsWide(double X) {
  // 2.9999999999 becomes 3, where plain truncation would give 2; 2.9999 still becomes 2.
  const double r = RoundEven(X);
  if (std::abs(r - X) < 1e-9) return r;
  return std::trunc(X);
}

// Whole part and fraction as TruncEps and FracEps see them, except that a fraction snapped to 0
// for lying within 1e-5 of 1 moves the whole part up, so the pair still adds up to about X.
void SplitEps(double X, double& Whole, double& Frac) {
  Whole = TruncEpsWide(X);
  Frac = X - Whole;
  // 2.999995 is too far from 3 for the 1e-9 snap and arrives here as 2 and 0.999995; it leaves as
  // 3 and 0.
  if (std::abs(Frac - 1.0) < 1e-5) {
    Whole += 1.0;
    Frac = 0.0;
  }
}

int ToInteger(double X) {
  // The negated test also catches NaN, which fails both comparisons. Converting such a value to
  // int would be undefined behaviour.
  if (!(X >= std::numeric_limits<int>::min() && X <= std::numeric_limits<int>::max()))
    throw ERangeError(QStringLiteral("Value %1 is out of the integer range").arg(X));
  return static_cast<int>(X);
}

}  // namespace

bool NearlyEqual1(double A, double B) {
  return std::abs(A - B) <= 1.0;
}
bool NearlyZero1(double X) {
  return std::abs(X) <= 1.0;
}
bool NotBelowTol(double A, double B) {
  return A >= B - kCompareTolerance;
}
bool NotAboveTol(double A, double B) {
  return A <= B + kCompareTolerance;
}
bool IsNotZero(double X) {
  return std::abs(X) > 1e-9;
}
bool IsZeroWithin2(double X, double Eps) {
  return IsZeroWithin(X, Eps);
}
bool GreaterBy3(double A, double B) {
  return A - B >= 0.001;
}
bool LessBy3(double A, double B) {
  return B - A >= 0.001;
}
bool NotAbove3(double A, double B) {
  return A <= B + 0.001;
}
bool NearlyZero3(double X) {
  return std::abs(X) < 0.001;
}
bool NotNearlyZero3(double X) {
  return std::abs(X) >= 0.001;
}
bool NearlyEqual3(double A, double B) {
  return std::abs(A - B) < 0.001;
}
bool NearlyEqualEps(double A, double B, double Eps) {
  return std::abs(A - B) < Eps;
}

bool NearlyEqualDigits(double A, double B, int Digits) {
  // The limits of the usual digit counts are worked out once, by the same expression.
  constexpr int kKnown = 32;
  static const std::array<double, kKnown> limits = [] {
    std::array<double, kKnown> a{};
    for (int d = 0; d < kKnown; ++d) a[static_cast<size_t>(d)] = DigitsLimit(d);
    return a;
  }();
  const double limit =
      Digits >= 0 && Digits < kKnown ? limits[static_cast<size_t>(Digits)] : DigitsLimit(Digits);
  return std::abs(A - B) < limit;
}

bool IsBetweenEps(double Value, double Bound1, double Bound2, bool Inclusive) {
  const double lo = std::min(Bound1, Bound2);
  const double hi = std::max(Bound1, Bound2);
  // With bounds 0 and 1, 1.000005 passes when inclusive, while 0.999995 fails when not.
  if (Inclusive) return lo - 1e-5 <= Value && Value <= hi + 1e-5;
  return lo + 1e-5 < Value && Value < hi - 1e-5;
}

double ClampReal(double Value, double Min, double Max) {
  // NaN fails both comparisons and comes out unchanged, which is why SafeArcCos tests for it
  // before clamping.
  const double t = Min >= Value ? Min : Value;
  return t > Max ? Max : t;
}

int ClampInt(int Value, int Min, int Max) {
  if (Value < Min) Value = Min;
  if (Value > Max) Value = Max;
  return Value;
}

double MaxReal(double A, double B) {
  return A >= B ? A : B;
}
void SwapInt(int& A, int& B) {
  std::swap(A, B);
}
void SwapReal(double& A, double& B) {
  std::swap(A, B);
}

double SafeDivide(double A, double B) {
  // The substitute is positive whatever the sign of A, and also when A is 0.
  return std::abs(B) < 1e-9 ? 1e6 : A / B;
}

double SafeArcCos(double X) {
  if (std::isnan(X)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  return std::acos(ClampReal(X, -1.0, 1.0));
}

double NormalizeAngleDeg(double X) {
  // Truncation keeps the sign of X, leaving r strictly within one turn, so one correction is
  // enough: 270 becomes -90. Both 180 and -180 can come out, from 540 and -540.
  double r = X - std::trunc(X / 360.0) * 360.0;
  if (r > 180.0) r -= 360.0;
  if (r < -180.0) r += 360.0;
  return r;
}

double RoundToStep(double Value, double Step) {
  // A step of about zero means no grid, so the value passes through and the division is avoided.
  if (std::abs(Step) <= 1e-5) return Value;
  return Step * RoundEven(Value / Step);
}

double SnapToStep(double Value, double Step) {
  return RoundToStep(Value, Step);
}

int TruncEps(double X) {
  return ToInteger(TruncEpsWide(X));
}

double FracEps(double X) {
  const double f = X - TruncEpsWide(X);
  return std::abs(f - 1.0) < 1e-5 ? 0.0 : f;
}

double RoundToDecimals(double X, int N) {
  double s = 1.0;
  for (int i = 0; i < N; ++i) s *= 10.0;
  double whole = 0.0;
  double frac = 0.0;
  // Only the fraction is rounded, so a tie goes toward zero: 3.5 with N = 0 splits into 3 and 0.5
  // and gives 3, where RoundEven(3.5) gives 4.
  SplitEps(X * s, whole, frac);
  return (whole + RoundEven(frac)) / s;
}

int CountDecimals(double X) {
  for (int n = 0; n <= 9; ++n)
    if (std::abs(RoundToDecimals(X, n) - X) < 1e-9) return n;
  return 10;
}

int RoundWithThreshold(double X, double Threshold) {
  if (X == 0.0) return 0;
  double whole = 0.0;
  double frac = 0.0;
  // The sign is put back at the end, so both signs round alike: with threshold 0.6, 2.7 gives 3
  // and -2.7 gives -3. A fraction equal to the threshold does not round up.
  SplitEps(std::abs(X), whole, frac);
  const double r = frac > Threshold ? whole + 1.0 : whole;
  return ToInteger(X < 0.0 ? -r : r);
}

double RoundAwayEps(double X) {
  // 2.000005 stays 2, 2.1 becomes 3 and -2.1 becomes -3; values within 1e-5 of zero give zero.
  if (X >= -1e-5) return std::ceil(X - 1e-5);
  return std::floor(X + 1e-5);
}
