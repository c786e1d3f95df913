#pragma once
// Plain value records in which the geometry passes points, directions and transforms, their
// initialisers, the homogeneous 4-vector and 4x4 matrix helpers, and the markers for a point or a
// value that is not set.

#include <array>
#include <cmath>
#include <vector>

using Vect2 = std::array<double, 2>;
using Vect3 = std::array<double, 3>;
using Vect3S = std::array<float, 3>;
// Row-major; its rows serve as axis vectors.
using Matrix33 = std::array<std::array<double, 3>, 3>;
// Row-major 4x4 transform applied to a column vector, translation in the fourth column.
using TMatr = std::array<std::array<double, 4>, 4>;

// Homogeneous 4-vector: A = 1 for a point, 0 for a direction. Also carries a plane N.P = D with
// the unit normal in X, Y, Z and D in A.
struct TVect {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double A = 0.0;

  Vect3 v3() const { return {X, Y, Z}; }
  void SetV3(const Vect3& V) {
    X = V[0];
    Y = V[1];
    Z = V[2];
  }
  double& d() { return A; }
  double d() const { return A; }
  // The four components by index 0..3.
  double& v(int i);
  double v(int i) const;

  bool operator==(const TVect&) const = default;
};

// The same sixteen doubles as TMatr, also readable as four row vectors (V) or sixteen values (X).
struct TMatr2 {
  TMatr M{};

  TVect V(int Row) const { return {M[Row][0], M[Row][1], M[Row][2], M[Row][3]}; }
  double& X(int i) { return M[i / 4][i % 4]; }
  double X(int i) const { return M[i / 4][i % 4]; }
};

using TRealArray = std::vector<double>;
using TRealDArray = std::vector<double>;
using TVect3Array = std::vector<Vect3>;
using TVect2Array = std::vector<Vect2>;
using PVect2Array = TVect2Array*;
using PVect2 = Vect2*;
using PVect3 = Vect3*;

TVect MakeVect3Item(const Vect3& V, double A);
Vect3 Vect3SToVect3(const Vect3S& V);
Vect3S Vect3ToVect3S(const Vect3& V);
void ClearMatr44(TMatr& M);
void IdentityMatr44(TMatr& M);
void ClearVect4(TVect& V);
void ClearVect3(Vect3& V);

// Markers of "not set".
void SetUnsetPoint(TVect& V);
void SetUnsetVect(Vect3& V);
bool IsUnsetVect(const Vect3& V);
inline constexpr double kUnsetValue = 123456789.12;
inline double UnsetValue() {
  return kUnsetValue;
}
inline bool IsUnsetValue(double X) {
  return std::abs(X - kUnsetValue) < 1e-5;
}

// Homogeneous helpers.
TVect MakeVect4N(double X, double Y, double Z, bool Normalize);
void CopyVect4(const TVect& Source, TVect& Destination);
// Never fails: a vector too short to normalise becomes the x axis; A of the result is 1.
TVect NormalizeVect4(const TVect& V);
bool IsZeroE10(double X);
TVect MatrMulVect4(const TMatr& M, const TVect& V);
TVect TransformVect4(const TVect& V, const TMatr& M, bool IsPoint);
// Rotation and translation.
Vect3 MatrTransformPoint(const Vect3& V, const TMatr& M);
// Rotation only.
Vect3 MatrTransformDir(const Vect3& V, const TMatr& M);
Vect3 Matr33MulVect(const Vect3& V, const Matrix33& M);
