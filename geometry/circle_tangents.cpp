#include "geometry/circle_tangents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "geometry/float_checks.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A direction as RotateVectXY sees it: its length and angle, found once for the four touch points.
struct TPolarDir {
  double Length = 0.0;
  double Angle = 0.0;
  double Z = 0.0;
  TPolarDir() = default;
  explicit TPolarDir(const Vect3& V)
      : Length(std::sqrt(V[0] * V[0] + V[1] * V[1])), Angle(std::atan2(V[1], V[0])), Z(V[2]) {}
};

// RotateVectXY(Dir, Angle) scaled by R from C, with Dir's polar form taken from Polar.
Vect3 OnCircle(const Vect3& C, double R, const TPolarDir& Polar, double Angle) {
  const double a = Polar.Angle + Angle;
  return VectAddScaled(C, {Polar.Length * std::cos(a), Polar.Length * std::sin(a), Polar.Z}, R);
}

// The line between two centres as the tangents need it. Every gear of a position asks for the same
// axle and bottom bracket with other radii: the last pair is kept, keyed by the exact bits.
struct TCentreLine {
  std::array<std::uint64_t, 6> Key{};
  double Distance = 0.0;
  TPolarDir Polar;
};

const TCentreLine& CentreLine(const Vect3& C1, const Vect3& C2) {
  thread_local TCentreLine last{{}, -1.0, TPolarDir({0, 0, 0})};
  const std::array<std::uint64_t, 6> key = {
      std::bit_cast<std::uint64_t>(C1[0]), std::bit_cast<std::uint64_t>(C1[1]),
      std::bit_cast<std::uint64_t>(C1[2]), std::bit_cast<std::uint64_t>(C2[0]),
      std::bit_cast<std::uint64_t>(C2[1]), std::bit_cast<std::uint64_t>(C2[2])};
  if (last.Distance >= 0.0 && last.Key == key) return last;
  Vect3 dir = VectSub(C2, C1);
  last.Key = key;
  last.Distance = Vect3Length(dir);
  // Below the distance the tangents give up before they read the direction.
  if (last.Distance > 1e-5) {
    VectNormalize(dir);
    last.Polar = TPolarDir(dir);
  }
  return last;
}

// The touch points on both circles of the tangent that leaves them at Angle from the centre line:
// one turn of the direction serves both.
void OnCircles(const Vect3& C1, double R1, const Vect3& C2, double R2, const TPolarDir& Polar, double Angle,
               Vect3& T1, Vect3& T2) {
  const double a = Polar.Angle + Angle;
  const Vect3 dir = {Polar.Length * std::cos(a), Polar.Length * std::sin(a), Polar.Z};
  T1 = VectAddScaled(C1, dir, R1);
  T2 = VectAddScaled(C2, dir, R2);
}

// The angle of the tangents at the centre line: false when the circles are too close or one holds
// the other.
bool TangentAngle(const TCentreLine& Line, double R1, double R2, bool Crossed, double& G) {
  const double d = Line.Distance;
  if (d <= 1e-5) return false;
  double q = Crossed ? (R1 + R2) / d : std::abs(R2 - R1) / d;
  if (q > 1.00001 || q < -1.0 - 1e-5) return false;
  q = ClampReal(q, -1.0, 1.0);
  G = std::asin(q);
  return true;
}

}  // namespace

bool PointCircleTangents(const Vect3& P, const Vect3& C, Vect3& T1, Vect3& T2, double R) {
  T1 = {0, 0, 0};
  T2 = {0, 0, 0};
  const double d = VectDistance(P, C);
  if (d < R) return false;
  const Vect3 u = VectDiff(P, C, true);
  const double a = CheckedArcSin(CheckedDivide(R, d));
  const double l = CheckedSqrt(d * d - R * R);
  T1 = VectAddScaled(P, RotateVectXY(u, a), -l);
  T2 = VectAddScaled(P, RotateVectXY(u, -a), -l);
  return true;
}

bool CircleTangents(const Vect3& C1, const Vect3& C2, Vect3& T1a, double R1, double R2, Vect3& T2a,
                    Vect3& T1b, Vect3& T2b, bool Crossed) {
  T1a = T2a = C1;
  T1b = T2b = C2;
  const TCentreLine& line = CentreLine(C1, C2);
  double g = 0.0;
  if (!TangentAngle(line, R1, R2, Crossed, g)) return false;
  const TPolarDir& polar = line.Polar;
  if (Crossed) {
    T1a = OnCircle(C1, R1, polar, g - kPi / 2);
    T2a = OnCircle(C1, R1, polar, kPi / 2 - g);
    T1b = OnCircle(C2, R2, polar, g + kPi / 2);
    T2b = OnCircle(C2, R2, polar, -g - kPi / 2);
  } else {
    const double s = R1 >= R2 ? -1.0 : 1.0;
    OnCircles(C1, R1, C2, R2, polar, s * g + kPi / 2, T1a, T1b);
    OnCircles(C1, R1, C2, R2, polar, -kPi / 2 - s * g, T2a, T2b);
  }
  return true;
}

bool UpperOpenTangent(const Vect3& C1, double R1, const Vect3& C2, double R2, Vect3& Ta, Vect3& Tb) {
  Ta = C1;
  Tb = C2;
  const TCentreLine& line = CentreLine(C1, C2);
  double g = 0.0;
  if (!TangentAngle(line, R1, R2, false, g)) return false;
  OnCircles(C1, R1, C2, R2, line.Polar, (R1 >= R2 ? -1.0 : 1.0) * g + kPi / 2, Ta, Tb);
  return true;
}

double ArcLength(double X1, double Y1, double X2, double Y2, double CX, double CY, double R) {
  if (Distance2D(X1, Y1, X2, Y2) <= 1e-5) return 0.0;
  const double a1 = std::atan2(Y1 - CY, X1 - CX);
  double a2 = std::atan2(Y2 - CY, X2 - CX);
  if (a1 > a2) a2 += 2 * kPi;
  return std::abs((a2 - a1) * R);
}

void Solve2x2(const Vect3& A, const Vect3& B, double& S, double& T, double R1, double R2) {
  const double det = A[0] * B[1] - A[1] * B[0];
  if (std::abs(det) <= 1e-9) {
    S = T = 0.0;
    return;
  }
  S = (B[1] * R1 - A[1] * R2) / det;
  T = (A[0] * R2 - B[0] * R1) / det;
}

bool IntervalOverlapEps(double A1, double A2, double B1, double B2, double Eps, double& Lo, double& Hi) {
  struct Interval {
    double min, max;
  };
  const Interval a{std::min(A1, A2), std::max(A1, A2)};
  const Interval b{std::min(B1, B2), std::max(B1, B2)};
  Lo = Hi = 0.0;
  const Interval& later = b.min >= a.min ? b : a;
  const Interval& earlier = b.min >= a.min ? a : b;
  if (earlier.max < later.min - Eps) return false;
  if (later.max <= earlier.max + Eps) {
    Lo = later.min;
    Hi = later.max;
    return true;
  }
  Lo = std::min(earlier.max, later.min);
  Hi = std::max(earlier.max, later.min);
  return true;
}
