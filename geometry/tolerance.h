#pragma once
// Comparisons with fixed tolerances, clamps, safe operations and rounding. Every comparison of
// measured or computed geometry goes through one of these; each tolerance is fixed per function.
// Round means to the nearest whole number with ties to even (2.5 -> 2, 3.5 -> 4).

#include <cmath>

// The one program-wide tolerance of NotBelowTol and NotAboveTol.
inline constexpr double kCompareTolerance = 0.1;

// The comparisons the curve lookups and the solvers run millions of times are inline.
inline bool IsZeroWithin(double X, double Eps) {
  return std::abs(X) <= Eps;
}
inline bool NearlyEqual(double A, double B) {
  return std::abs(A - B) < 1e-5;
}
inline bool GreaterOrEqualEps(double X, double Y, double Eps) {
  return X >= Y - Eps;
}
inline bool LessOrEqualEps(double X, double Y, double Eps) {
  return X <= Y + Eps;
}
inline bool GreaterEps(double X, double Y, double Eps) {
  return X > Y + Eps;
}
inline bool LessEps(double X, double Y, double Eps) {
  return X < Y - Eps;
}
// Nearest whole number, ties to even, whatever the current rounding mode.
inline double RoundEven(double X) {
  const double r = std::round(X);  // ties away from zero
  if (std::abs(r - X) == 0.5) return 2.0 * std::round(X / 2.0);
  return r;
}

bool NearlyEqual1(double A, double B);
bool NearlyZero1(double X);
bool NotBelowTol(double A, double B);
bool NotAboveTol(double A, double B);
bool IsNotZero(double X);
bool IsZeroWithin2(double X, double Eps);
bool GreaterBy3(double A, double B);
bool LessBy3(double A, double B);
bool NotAbove3(double A, double B);
bool NearlyZero3(double X);
bool NotNearlyZero3(double X);
bool NearlyEqual3(double A, double B);
bool NearlyEqualEps(double A, double B, double Eps);
bool NearlyEqualDigits(double A, double B, int Digits);
// Bounds in either order, 1e-5 tolerance (widening when inclusive, narrowing when not).
bool IsBetweenEps(double Value, double Bound1, double Bound2, bool Inclusive);

// Max wins when Min > Max.
double ClampReal(double Value, double Min, double Max);
int ClampInt(int Value, int Min, int Max);
double MaxReal(double A, double B);
void SwapInt(int& A, int& B);
void SwapReal(double& A, double& B);
// A / B, or 1e6 when |B| < 1e-9.
double SafeDivide(double A, double B);
// ArcCos of X clipped to -1..1; NaN raises EInvalidOp.
double SafeArcCos(double X);
// Degrees into -180..180.
double NormalizeAngleDeg(double X);

double RoundToStep(double Value, double Step);
double SnapToStep(double Value, double Step);
// Round(X) when X lies within 1e-9 of it, else X truncated toward zero. A result outside the
// 32-bit range (or a value that is not finite) raises ERangeError.
int TruncEps(double X);
// X - TruncEps(X), 0 when that fraction lies within 1e-5 of 1.
double FracEps(double X);
double RoundToDecimals(double X, int N);
// Smallest N in 0..9 at which X rounded to N decimals equals X within 1e-9; 10 when none does.
int CountDecimals(double X);
int RoundWithThreshold(double X, double Threshold);
// A whole number, away from zero, ignoring an excess of up to 1e-5.
double RoundAwayEps(double X);
