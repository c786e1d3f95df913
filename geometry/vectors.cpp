/*
 * Fills, converts and compares the small vector and matrix records, and applies 4x4 and 3x3
 * matrices to them. Points and directions share one path through the 4x4 product: each is packed
 * as a 4-vector, TransformVect4 sets its fourth component, and MatrMulVect4 multiplies. That
 * component alone decides whether the translation column counts. The marker for an unset vector is
 * written and recognised through the same constant.
 */
#include "geometry/vectors.h"

#include <cmath>

#include "foundation/exceptions.h"

namespace {

constexpr Vect3 kUnsetVect = {12345678.0, 87654321.0, 78978978.0};
constexpr double kUnsetPointA = 65439876.0;

}  // namespace

double& TVect::v(int i) {
  switch (i) {
    case 0:
      return X;
    case 1:
      return Y;
    case 2:
      return Z;
    case 3:
      return A;
  }
  throw ERangeError(QStringLiteral("Vector component %1 out of range").arg(i));
}

// The cast only lets the const reader share the switch and its range check; the component is
// returned by value, so the caller cannot change it.
double TVect::v(int i) const {
  return const_cast<TVect*>(this)->v(i);
}

TVect MakeVect3Item(const Vect3& V, double A) {
  return {V[0], V[1], V[2], A};
}

Vect3 Vect3SToVect3(const Vect3S& V) {
  return {V[0], V[1], V[2]};
}

Vect3S Vect3ToVect3S(const Vect3& V) {
  return {static_cast<float>(V[0]), static_cast<float>(V[1]), static_cast<float>(V[2])};
}

void ClearMatr44(TMatr& M) {
  for (auto& row : M) row.fill(0.0);
}

void IdentityMatr44(TMatr& M) {
  ClearMatr44(M);
  for (int i = 0; i < 4; ++i) M[i][i] = 1.0;
}

void ClearVect4(TVect& V) {
  V = TVect{};
}

void ClearVect3(Vect3& V) {
  V.fill(0.0);
}

void SetUnsetPoint(TVect& V) {
  V = MakeVect3Item(kUnsetVect, kUnsetPointA);
}

void SetUnsetVect(Vect3& V) {
  V = kUnsetVect;
}

bool IsUnsetVect(const Vect3& V) {
  // Each component may differ by less than 0.001; the negated test makes a NaN component count as
  // set.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(V[i] - kUnsetVect[i]) < 0.001)) return false;
  return true;
}

TVect MakeVect4N(double X, double Y, double Z, bool Normalize) {
  const TVect v{X, Y, Z, 1.0};
  return Normalize ? NormalizeVect4(v) : v;
}

void CopyVect4(const TVect& Source, TVect& Destination) {
  Destination = Source;
}

TVect NormalizeVect4(const TVect& V) {
  const double l = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
  if (IsZeroE10(l)) return {1.0, 0.0, 0.0, 1.0};
  return {V.X / l, V.Y / l, V.Z / l, 1.0};
}

bool IsZeroE10(double X) {
  return std::abs(X) < 1e-10;
}

TVect MatrMulVect4(const TMatr& M, const TVect& V) {
  TVect r;
  for (int i = 0; i < 4; ++i) r.v(i) = M[i][0] * V.X + M[i][1] * V.Y + M[i][2] * V.Z + M[i][3] * V.A;
  return r;
}

TVect TransformVect4(const TVect& V, const TMatr& M, bool IsPoint) {
  TVect c = V;
  // Overrides the A that came with V, so IsPoint alone decides whether M's fourth column is added.
  c.A = IsPoint ? 1.0 : 0.0;
  return MatrMulVect4(M, c);
}

// The fourth component of the product is dropped without dividing by it, so M is taken to have the
// bottom row 0, 0, 0, 1.
Vect3 MatrTransformPoint(const Vect3& V, const TMatr& M) {
  return TransformVect4(MakeVect3Item(V, 1.0), M, true).v3();
}

Vect3 MatrTransformDir(const Vect3& V, const TMatr& M) {
  return TransformVect4(MakeVect3Item(V, 0.0), M, false).v3();
}

Vect3 Matr33MulVect(const Vect3& V, const Matrix33& M) {
  Vect3 r;
  for (int i = 0; i < 3; ++i) r[i] = M[i][0] * V[0] + M[i][1] * V[1] + M[i][2] * V[2];
  return r;
}
