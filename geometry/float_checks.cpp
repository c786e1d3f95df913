#include "geometry/float_checks.h"

#include <cmath>

#include "foundation/exceptions.h"

namespace {

[[noreturn]] void RaiseInvalidOp(const char* what) {
  throw EInvalidOp(what ? QString::fromUtf8(what) : QStringLiteral("Invalid floating point operation"));
}

}  // namespace

double CheckedDivide(double A, double B) {
  if (B == 0.0) {
    if (A == 0.0 || std::isnan(A)) RaiseInvalidOp(nullptr);
    throw EZeroDivide(QStringLiteral("Floating point division by zero"));
  }
  return A / B;
}

double CheckedSqrt(double X) {
  if (!(X >= 0.0)) RaiseInvalidOp(nullptr);
  return std::sqrt(X);
}

double CheckedArcCos(double X) {
  if (!(X >= -1.0 && X <= 1.0)) RaiseInvalidOp(nullptr);
  return std::acos(X);
}

double CheckedArcSin(double X) {
  if (!(X >= -1.0 && X <= 1.0)) RaiseInvalidOp(nullptr);
  return std::asin(X);
}

void CheckFinite(double X, const char* What) {
  if (!std::isfinite(X)) RaiseInvalidOp(What);
}

void CheckFinite(double X, double Y, const char* What) {
  if (!std::isfinite(X) || !std::isfinite(Y)) RaiseInvalidOp(What);
}
