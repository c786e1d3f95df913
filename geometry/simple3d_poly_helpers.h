#pragma once
// Small vector shorthands shared by the polygon's sources; not part of its interface.

#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"
#include "geometry/vectors.h"

namespace polyhelp {

inline constexpr double kPi = 3.14159265358979323846;

// V normalised; a vector too short to normalise stays as it is.
inline Vect3 Normalized(Vect3 V) {
  VectNormalize(V);
  return V;
}

// Every coordinate differs by less than Eps.
inline bool SameWithin(const Vect3& A, const Vect3& B, double Eps) {
  return NearlyEqualEps(A[0], B[0], Eps) && NearlyEqualEps(A[1], B[1], Eps) &&
         NearlyEqualEps(A[2], B[2], Eps);
}

// Every coordinate differs by at most 1.0.
inline bool SameWithin1(const Vect3& A, const Vect3& B) {
  return NearlyEqual1(A[0], B[0]) && NearlyEqual1(A[1], B[1]) && NearlyEqual1(A[2], B[2]);
}

// P lies on the segment A-B within Eps, the ends widened by Eps.
inline bool OnSegment3D(const Vect3& P, const Vect3& A, const Vect3& B, double Eps) {
  return DotOnSegment3D(P[0], P[1], P[2], A[0], A[1], A[2], B[0], B[1], B[2], Eps, false);
}

}  // namespace polyhelp
