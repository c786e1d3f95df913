#pragma once
// Checked floating-point primitives. There are no hardware traps: where a computation would
// otherwise yield an infinity or NaN without a word, these raise the project's math exceptions
// (EInvalidOp, EZeroDivide) so that callers that catch behave as intended.

#include <QString>
#include <cmath>

// A / B; B = 0 raises EZeroDivide (0 / 0 raises EInvalidOp).
double CheckedDivide(double A, double B);
// Raises EInvalidOp with "Invalid floating point operation" (or What).
[[noreturn]] void RaiseInvalidOp(const char* What = nullptr);

// Square root; a negative argument or NaN raises EInvalidOp. The checks are inline: the solvers
// make them in every trial.
inline double CheckedSqrt(double X) {
  if (!(X >= 0.0)) RaiseInvalidOp();
  return std::sqrt(X);
}
// Arc cosine / arc sine; an argument outside -1..1 or NaN raises EInvalidOp.
double CheckedArcCos(double X);
double CheckedArcSin(double X);
// Raises EInvalidOp with "Invalid floating point operation" (or What) when X is not finite.
inline void CheckFinite(double X, const char* What = nullptr) {
  if (!std::isfinite(X)) RaiseInvalidOp(What);
}
inline void CheckFinite(double X, double Y, const char* What = nullptr) {
  if (!std::isfinite(X) || !std::isfinite(Y)) RaiseInvalidOp(What);
}
