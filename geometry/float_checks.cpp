/*
 * Tests operands before the operation and throws, so no division by zero or out-of-range inverse
 * sine or cosine is evaluated.
 */
#include "geometry/float_checks.h"

#include <cmath>

#include "foundation/exceptions.h"

void RaiseInvalidOp(const char* What) {
  throw EInvalidOp(What ? QString::fromUtf8(What) : QStringLiteral("Invalid floating point operation"));
}

double CheckedDivide(double A, double B) {
  if (B == 0.0) {
    if (A == 0.0 || std::isnan(A)) RaiseInvalidOp(nullptr);
    throw EZeroDivide(QStringLiteral("Floating point division by zero"));
  }
  return A / B;
}

double CheckedArcCos(double X) {
  // Written as a negated range test because comparisons with NaN are false, so NaN raises too.
  if (!(X >= -1.0 && X <= 1.0)) RaiseInvalidOp(nullptr);
  return std::acos(X);
}

double CheckedArcSin(double X) {
  if (!(X >= -1.0 && X <= 1.0)) RaiseInvalidOp(nullptr);
  return std::asin(X);
}
