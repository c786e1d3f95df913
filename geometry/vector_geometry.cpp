/*
 * Computes angles, distances, perpendicular feet and crossings for points and lines in the plane
 * and in space. The 2D distance functions share one projection onto the line and differ in how
 * they treat a foot beyond the ends; the 2D intersections share one formula for X and one for Y.
 * The 3D crossing solves a pair of coordinates at a time and then checks the result on all three
 * axes. Failure is reported as false or kFarDistance, and output arguments may already have been
 * changed by then, so callers must look at the return value first.
 */
#include "geometry/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/float_checks.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A and B may come in either order; Eps widens the range at both ends.
bool InRange(double V, double A, double B, double Eps) {
  return V >= std::min(A, B) - Eps && V <= std::max(A, B) + Eps;
}

// Nearest point on the line through P1 and P2 and the parameter of its foot; false for a line of
// no length (at most 1e-5).
struct FootInfo {
  double t = 0.0;    // along the line from P1
  double len = 0.0;  // length of P1-P2
  // Positive to the left of the direction from P1 to P2.
  double v = 0.0;    // signed offset along the normal
  double nx = 0.0, ny = 0.0;
};

// Projects P - P1 onto the unit direction and onto its left normal. For P = (3, 4) and the line
// (0, 0)-(10, 0) this gives t = 3, v = 4 and normal (0, 1), so the foot is P - v * normal = (3,
// 0). On false only len has been set.
bool LineFoot(double PX, double PY, double X1, double Y1, double X2, double Y2, FootInfo& f) {
  f.len = Distance2D(X1, Y1, X2, Y2);
  if (IsZeroWithin(f.len, 1e-5)) return false;
  double ux = X2 - X1, uy = Y2 - Y1, uz = 0.0;
  NormalizeXYZ(ux, uy, uz);
  f.nx = -uy;
  f.ny = ux;
  f.t = ux * (PX - X1) + uy * (PY - Y1);
  f.v = f.nx * (PX - X1) + f.ny * (PY - Y1);
  return true;
}

// Y of the crossing at X, from whichever line is not near-vertical; false when both are.
bool CrossingY(double X, double P1x, double P1y, double dx1, double dy1, double P3x, double P3y, double dx2,
               double dy2, double& Y) {
  // Dividing by a tiny x extent would magnify any error in X, so the first line is used only if it
  // spans more than 0.001 in x, and otherwise the second.
  if (std::abs(dx1) <= 0.001) {
    if (std::abs(dx2) <= 0.001) return false;
    Y = P3y + (X - P3x) / dx2 * dy2;
  } else {
    Y = P1y + (X - P1x) / dx1 * dy1;
  }
  return true;
}

double CrossingX(double P1x, double P1y, double dx1, double dy1, double P3x, double P3y, double dx2,
                 double dy2, double c) {
  // Both line equations are equated and multiplied by dx1 * dx2, so no slope is needed and one
  // vertical line is no obstacle. The caller passes c = dy1 * dx2 - dy2 * dx1. For (0, 0) with
  // direction (2, 2) and (0, 2) with direction (2, -2), c is 8, the numerator is 8 and X is 1.
  return CheckedDivide((P3y - P1y) * dx1 * dx2 + P1x * dy1 * dx2 - P3x * dy2 * dx1, c);
}

}  // namespace

double RadToDegree(double X) {
  return X / kPi * 180.0;
}
double DegreeToRad(double X) {
  return X / 180.0 * kPi;
}
double AngleOfXY(double X, double Y) {
  return std::atan2(Y, X);
}
double VectAngleXY(const Vect3& V) {
  return std::atan2(V[1], V[0]);
}

// VAngle is the elevation above the XY plane and HAngle the heading from the X axis, both in
// radians. X, Y and Z are copies, so normalising them leaves the caller's values alone.
void VectAnglesHV(double X, double Y, double Z, double& VAngle, double& HAngle) {
  NormalizeXYZ(X, Y, Z);
  // A normalised z may overshoot 1 by rounding.
  VAngle = std::asin(ClampReal(Z, -1.0, 1.0));
  HAngle = std::atan2(Y, X);
}

double VectAngleBetween(const Vect3& A, const Vect3& B) {
  Vect3 a = A, b = B;
  VectNormalize(a);
  VectNormalize(b);
  double d = VectDot(a, b);
  // Rounding can push the dot product of two unit vectors just past 1; this brings it back to 1 or
  // -1. The angle is unsigned, 0 to pi.
  if (std::abs(d) > 1.0) d = d / std::abs(d);
  return SafeArcCos(d);
}

// Angle that turns U onto W, in radians, positive counterclockwise. The vectors need not be unit
// length, but the 1e-9 limits are absolute, so very short vectors count as parallel.
double SignedAngleOfDirs2D(double Ux, double Uy, double Wx, double Wy) {
  const double cross = Ux * Wy - Uy * Wx;
  const double dot = Ux * Wx + Uy * Wy;
  // Parallel vectors: pi when they point opposite ways, otherwise 0. A zero vector has dot 0 and
  // so also gives pi.
  if (std::abs(cross) < 1e-9) return dot <= 0.0 ? kPi : 0.0;
  if (dot > 1e-9) return std::atan(cross / dot);
  if (std::abs(dot) <= 1e-9) return cross > 0.0 ? kPi / 2 : -kPi / 2;
  // The arctangent covers only a quarter turn to each side, so with a negative dot half a turn is
  // added or taken off. U = (1, 0) and W = (-1, 1) give atan(-1) + pi, which is 3/4 pi.
  return cross >= 0.0 ? std::atan(cross / dot) + kPi : std::atan(cross / dot) - kPi;
}

double AngleBetween2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                      double P4y) {
  const double ux = P2x - P1x, uy = P2y - P1y, wx = P4x - P3x, wy = P4y - P3y;
  // A side under about 0.001 in both x and y has no usable direction. Without these two checks a
  // zero side would come back as pi.
  if (NearlyEqualDigits(ux, 0.0, 3) && NearlyEqualDigits(uy, 0.0, 3)) return 0.0;
  if (NearlyEqualDigits(wx, 0.0, 3) && NearlyEqualDigits(wy, 0.0, 3)) return 0.0;
  return SignedAngleOfDirs2D(ux, uy, wx, wy);
}

Vect3 VectSum(const Vect3& A, const Vect3& B) {
  return VectAdd(A, B);
}
Vect3 VectDiff(const Vect3& A, const Vect3& B, bool Normalize) {
  Vect3 r = VectSub(A, B);
  if (Normalize) VectNormalize(r);
  return r;
}

// T is not limited to 0..1; values outside it extend the line beyond A or B.
Vect3 VectLerp(const Vect3& A, const Vect3& B, float T) {
  return {A[0] + (B[0] - A[0]) * T, A[1] + (B[1] - A[1]) * T, A[2] + (B[2] - A[2]) * T};
}

// Right-handed: X cross Y gives Z. The result is zero for parallel vectors.
Vect3 VectCross(const Vect3& A, const Vect3& B) {
  return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

Vect3 VectScale(Vect3& V, double K) {
  // Changes the caller's vector as well as returning it; VectScaled leaves its argument alone.
  for (double& c : V) c *= K;
  return V;
}

Vect3 VectScaled(const Vect3& V, double K) {
  return {V[0] * K, V[1] * K, V[2] * K};
}

Vect3 VectOffset(const Vect3& A, const Vect3& B, double K) {
  return VectAddScaled(A, B, K);
}

double Vect3Length(const Vect3& V) {
  return std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
}

void Normalize2D(double& X, double& Y) {
  double z = 0.0;
  NormalizeXYZ(X, Y, z);
}

Vect3 MakeVect(double X, double Y, double Z, bool Normalize) {
  if (Normalize) NormalizeXYZ(X, Y, Z);
  return {X, Y, Z};
}

// Turns about the Z axis by Angle radians, counterclockwise when positive, through polar form. Z
// is kept, and a vector without x and y stays at zero because its radius is 0.
Vect3 RotateVectXY(const Vect3& V, double Angle) {
  const double r = std::sqrt(V[0] * V[0] + V[1] * V[1]);
  const double a = std::atan2(V[1], V[0]) + Angle;
  return {r * std::cos(a), r * std::sin(a), V[2]};
}

// Compares axis by axis, not by distance: points 0.0009 apart on every axis are equal although
// they lie about 0.0016 apart.
bool VectEqual3(const Vect3& A, const Vect3& B) {
  return NearlyEqual3(A[0], B[0]) && NearlyEqual3(A[1], B[1]) && NearlyEqual3(A[2], B[2]);
}

double VectDistance(const Vect3& A, const Vect3& B) {
  return Distance3D(A[0], A[1], A[2], B[0], B[1], B[2]);
}
double Distance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  return std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2) + (Z1 - Z2) * (Z1 - Z2));
}

double DistToSegment2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                       double& FY) {
  FootInfo f;
  // A segment of no length gives kFarDistance and a foot of (0, 0), which is a placeholder and not
  // a point on the segment.
  if (!LineFoot(PX, PY, X1, Y1, X2, Y2, f)) {
    FX = FY = 0.0;
    return kFarDistance;
  }
  // Beyond an end, that end is the nearest point. For (13, 4) and the segment (0, 0)-(10, 0), t is
  // 13, so the answer is (10, 0) at distance 5.
  if (f.t > f.len) {
    FX = X2;
    FY = Y2;
    return Distance2D(PX, PY, X2, Y2);
  }
  if (f.t >= 0.0) {
    FX = PX - f.v * f.nx;
    FY = PY - f.v * f.ny;
    return std::abs(f.v);
  }
  FX = X1;
  FY = Y1;
  return Distance2D(PX, PY, X1, Y1);
}

double FootOnSegment2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                       double& FY) {
  FootInfo f;
  // Unlike DistToSegment2D, a foot beyond either end counts as no foot: (13, 4) against (0,
  // 0)-(10, 0) gives kFarDistance here, not 5. A foot exactly on an end is accepted.
  if (!LineFoot(PX, PY, X1, Y1, X2, Y2, f) || f.t > f.len || f.t < 0.0) {
    FX = FY = 0.0;
    return kFarDistance;
  }
  FX = PX - f.v * f.nx;
  FY = PY - f.v * f.ny;
  return std::abs(f.v);
}

double DistToLineFoot2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                        double& FY) {
  FootInfo f;
  // FX and FY keep what the caller put in them when the line has no length; the segment versions
  // set them to 0.
  if (!LineFoot(PX, PY, X1, Y1, X2, Y2, f)) return kFarDistance;
  FX = PX - f.v * f.nx;
  FY = PY - f.v * f.ny;
  return std::abs(f.v);
}

double DistToLine2D(double PX, double PY, double X1, double Y1, double X2, double Y2) {
  double fx = 0.0, fy = 0.0;
  return DistToLineFoot2D(PX, PY, X1, Y1, X2, Y2, fx, fy);
}

double SignedDistToLine2D(double PX, double PY, double X1, double Y1, double X2, double Y2) {
  // Without a direction there is no side, so this is the plain distance to P1, never negative.
  if (Distance2D(X1, Y1, X2, Y2) <= 1e-5) return Distance2D(PX, PY, X1, Y1);
  double ux = X2 - X1, uy = Y2 - Y1;
  Normalize2D(ux, uy);
  // Positive to the right of the direction from P1 to P2, the opposite of FootInfo's v: (3, 4)
  // against (0, 0)-(10, 0) gives -4.
  return uy * (PX - X1) - ux * (PY - Y1);
}

bool IsDotOnSegmentEps(double PX, double PY, double X1, double Y1, double X2, double Y2, double Eps) {
  const double dx = X2 - X1, dy = Y2 - Y1;
  // Eps limits the gap measured along y, not the perpendicular distance, so a steep segment is
  // judged more strictly. The x range has no slack at all, which is why IsDotOnSegmentOrEnd tests
  // the ends first.
  if (std::abs(dx) > 1e-9) return std::abs(Y1 + (PX - X1) * dy / dx - PY) < Eps && InRange(PX, X1, X2, 0.0);
  if (std::abs(dy) > 1e-9) return std::abs(X1 + (PY - Y1) * dx / dy - PX) < Eps && InRange(PY, Y1, Y2, 0.0);
  return std::abs(PX - X1) < Eps && std::abs(PY - Y1) < Eps;
}

bool IsDotOnSegment(double PX, double PY, double X1, double Y1, double X2, double Y2) {
  return IsDotOnSegmentEps(PX, PY, X1, Y1, X2, Y2, 1e-5);
}

bool IsDotOnSegmentOrEnd(double PX, double PY, double X1, double Y1, double X2, double Y2, double Eps) {
  if (std::abs(PX - X1) < Eps && std::abs(PY - Y1) < Eps) return true;
  if (std::abs(PX - X2) < Eps && std::abs(PY - Y2) < Eps) return true;
  return IsDotOnSegmentEps(PX, PY, X1, Y1, X2, Y2, Eps);
}

bool SegmentIntersection2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                           double P4y, double& X, double& Y) {
  // Quick rejection when the other segment lies wholly beside this one's range.
  const auto outside = [](double a1, double a2, double b1, double b2) {
    // Here the range runs downward or is almost flat, so a2 is taken as the low end; the next
    // block takes the upward case. Both ends of the other segment must be at least 0.001 beyond
    // the range, so touching segments go on to the full test.
    if (a2 <= a1 + 0.001) {
      if (LessBy3(b1, a2) && LessBy3(b2, a2)) return true;
      if (GreaterBy3(b1, a1) && GreaterBy3(b2, a1)) return true;
    }
    if (a2 >= a1 + 0.001) {
      if (LessBy3(b1, a1) && LessBy3(b2, a1)) return true;
      if (GreaterBy3(b1, a2) && GreaterBy3(b2, a2)) return true;
    }
    return false;
  };
  if (outside(P1x, P2x, P3x, P4x) || outside(P1y, P2y, P3y, P4y)) return false;

  const double dx1 = P2x - P1x, dy1 = P2y - P1y, dx2 = P4x - P3x, dy2 = P4y - P3y;
  const double c = dy1 * dx2 - dy2 * dx1;
  // The limit grows with the segments' extents, so the result does not depend on their size. With
  // a vertical segment the x product would be about zero, so the y extents serve instead. Equality
  // counts as parallel, which also covers a segment of no length, where both sides are 0.
  const bool parallel = (std::abs(dx1) < 1e-9 || std::abs(dx2) < 1e-9)
                            ? std::abs(c) <= 1e-9 * std::abs(dy1 * dy2)
                            : std::abs(c) <= 1e-9 * std::abs(dx1 * dx2);
  if (parallel) return false;
  X = CrossingX(P1x, P1y, dx1, dy1, P3x, P3y, dx2, dy2, c);
  if (!CrossingY(X, P1x, P1y, dx1, dy1, P3x, P3y, dx2, dy2, Y)) return false;
  // Both axes of both segments are tested, since the x range of a vertical segment says nothing
  // about how far it reaches in y.
  return InRange(X, P1x, P2x, 1e-5) && InRange(X, P3x, P4x, 1e-5) && InRange(Y, P1y, P2y, 1e-5) &&
         InRange(Y, P3y, P4y, 1e-5);
}

bool LineIntersection2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                        double P4y, double& X, double& Y) {
  const double dx1 = P2x - P1x, dy1 = P2y - P1y, dx2 = P4x - P3x, dy2 = P4y - P3y;
  const double c = dy1 * dx2 - dy2 * dx1;
  // An absolute limit, unlike in SegmentIntersection2D: c scales with the lengths passed in, so
  // two very short directions count as parallel even at right angles. This also applies to
  // LineIntersectionDir2D, which does not normalise its directions.
  if (std::abs(c) <= 1e-9) return false;
  X = CrossingX(P1x, P1y, dx1, dy1, P3x, P3y, dx2, dy2, c);
  return CrossingY(X, P1x, P1y, dx1, dy1, P3x, P3y, dx2, dy2, Y);
}

bool LineIntersectionDir2D(double P1x, double P1y, double D1x, double D1y, double P2x, double P2y, double D2x,
                           double D2y, double& X, double& Y) {
  return LineIntersection2D(P1x, P1y, P1x + D1x, P1y + D1y, P2x, P2y, P2x + D2x, P2y + D2y, X, Y);
}

bool DotOnLine3D(double PX, double PY, double PZ, double X1, double Y1, double Z1, double X2, double Y2,
                 double Z2, double Eps, double& Dist, bool Strict) {
  const double c = Distance3D(X1, Y1, Z1, X2, Y2, Z2);
  Vect3 u = {X2 - X1, Y2 - Y1, Z2 - Z1};
  VectNormalize(u);
  const Vect3 d = {PX - X1, PY - Y1, PZ - Z1};
  // With u of unit length, t is a distance from the first point and can be compared with the
  // segment length c.
  const double t = VectDot(d, u);
  const Vect3 foot = VectAddScaled({X1, Y1, Z1}, u, t);
  Dist = Distance3D(PX, PY, PZ, foot[0], foot[1], foot[2]);
  if (Strict) return Dist <= Eps && t > 0.0 && t < c;
  // The ends are stretched by Eps. On a segment from 0 to 10 along x with Eps 0.1, a dot at 10.05
  // passes here but fails when Strict. Dist is the distance to the endless line and is set in
  // either case.
  return Dist <= Eps && t >= -Eps && t <= c + Eps;
}

bool DotOnSegment3D(double PX, double PY, double PZ, double X1, double Y1, double Z1, double X2, double Y2,
                    double Z2, double Eps, bool Strict) {
  double dist = 0.0;
  return DotOnLine3D(PX, PY, PZ, X1, Y1, Z1, X2, Y2, Z2, Eps, dist, Strict);
}

bool LinePlaneParam(double Nx, double Ny, double Nz, double D, double Dx, double Dy, double Dz, double Px,
                    double Py, double Pz, double& T) {
  const double den = Nx * Dx + Ny * Dy + Nz * Dz;
  if (std::abs(den) <= 1e-9) {
    T = 0.0;
    return false;
  }
  // The plane holds the points whose dot product with N is D, and T counts in multiples of the
  // direction vector. For N = (0, 0, 1), D = 5, a start at z = 1 and direction (0, 0, 2), T is (5
  // - 1) / 2 = 2.
  T = (D - (Nx * Px + Ny * Py + Nz * Pz)) / den;
  return true;
}

bool SameDirection(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double Eps) {
  NormalizeXYZ(X1, Y1, Z1);
  NormalizeXYZ(X2, Y2, Z2);
  const double dot = X1 * X2 + Y1 * Y2 + Z1 * Z2;
  // The inner absolute value makes opposite directions count as the same.
  return std::abs(std::abs(dot) - 1.0) < Eps;
}

bool SameDirection4(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  // A dot product within 0.0001 of 1 allows an angle of about 0.8 degrees.
  return SameDirection(X1, Y1, Z1, X2, Y2, Z2, 0.0001);
}

bool LinesCrossing3D(const Vect3& DirA, const Vect3& PointA, const Vect3& DirB, const Vect3& PointB,
                     Vect3& Res, bool AllowParallel) {
  double s = 0.0, t = 0.0;
  return LinesCrossing3DXYZ(DirA[0], DirA[1], DirA[2], PointA[0], PointA[1], PointA[2], DirB[0], DirB[1],
                            DirB[2], PointB[0], PointB[1], PointB[2], s, t, Res[0], Res[1], Res[2],
                            AllowParallel);
}

bool LinesCrossing3DXYZ(double DirAx, double DirAy, double DirAz, double PointAx, double PointAy,
                        double PointAz, double DirBx, double DirBy, double DirBz, double PointBx,
                        double PointBy, double PointBz, double& s, double& t, double& ResX, double& ResY,
                        double& ResZ, bool AllowParallel) {
  Vect3 da = {DirAx, DirAy, DirAz};
  Vect3 db = {DirBx, DirBy, DirBz};
  const Vect3 pa = {PointAx, PointAy, PointAz};
  const Vect3 pb = {PointBx, PointBy, PointBz};
  // Unit directions make s and t distances from PointA and PointB, not multiples of the vectors
  // passed in.
  VectNormalize(db);
  VectNormalize(da);

  if (SameDirection(da[0], da[1], da[2], db[0], db[1], db[2], 0.0001)) {
    if (!AllowParallel) return false;
    // Picks an axis where the direction is largest, up to 1e-5, to keep the divisor below well
    // away from zero. A direction of (0.6, 0, 0.8) gives k = 2.
    const double ax = std::abs(da[0]), ay = std::abs(da[1]), az = std::abs(da[2]);
    int k = 2;
    if (!(ax + 1e-5 < ay || ax + 1e-5 < az))
      k = 0;
    else if (!(ay + 1e-5 < ax || ay + 1e-5 < az))
      k = 1;
    // Moves along line A until coordinate k matches PointB; the other axes then tell whether
    // PointB lies on line A. If so the lines coincide, and PointB stands for their many common
    // points, with t = 0.
    const double sp = CheckedDivide(pb[k] - pa[k], da[k]);
    const Vect3 onA = VectAddScaled(pa, da, sp);
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(onA[i] - pb[i]) < 0.1)) return false;
    s = sp;
    t = 0.0;
    ResX = pb[0];
    ResY = pb[1];
    ResZ = pb[2];
    return true;
  }

  if (std::abs(VectDot(VectCross(da, db), VectSub(pa, pb))) >= 0.001) return false;

  // Coordinate planes (a, b) by index, tried with line A's then line B's component as pivot.
  static constexpr int kPlanes[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  bool solved = false;
  for (int pivotLine = 0; pivotLine < 2 && !solved; ++pivotLine) {
    const Vect3& d1 = pivotLine == 0 ? da : db;
    const Vect3& p1 = pivotLine == 0 ? pa : pb;
    const Vect3& d2 = pivotLine == 0 ? db : da;
    const Vect3& p2 = pivotLine == 0 ? pb : pa;
    for (const auto& plane : kPlanes) {
      const int a = plane[0], b = plane[1];
      // Solve2Lines divides by exactly these two values, so a plane where either is about zero is
      // passed over. Swapping the lines offers the other line's components as divisor.
      if (!(std::abs(d1[a]) > 1e-9) || !(std::abs(d1[a] * d2[b] - d1[b] * d2[a]) > 1e-9)) continue;
      double s1 = 0.0, t2 = 0.0;
      Solve2Lines(d1[a], d1[b], p1[a], p1[b], d2[a], d2[b], p2[a], p2[b], s1, t2);
      // On the second pass line B was given first, so the two parameters are swapped back to keep
      // s on line A and t on line B.
      s = pivotLine == 0 ? s1 : t2;
      t = pivotLine == 0 ? t2 : s1;
      solved = true;
      break;
    }
  }
  if (!solved) return false;

  const Vect3 res = VectAddScaled(pa, da, s);
  const Vect3 onB = VectAddScaled(pb, db, t);
  ResX = res[0];
  ResY = res[1];
  ResZ = res[2];
  // Only two coordinates were solved, so the points reached on both lines must also agree on the
  // third. The result is already written even when this returns false.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(res[i] - onB[i]) < 0.01)) return false;
  return true;
}

void Solve2Lines(double D1a, double D1b, double P1a, double P1b, double D2a, double D2b, double P2a,
                 double P2b, double& s, double& t) {
  // Solves P1 + s * D1 = P2 + t * D2 in two coordinates, eliminating s first. With D1 = (1, 0), P1
  // = (0, 0), D2 = (0, 1) and P2 = (3, -2), t is 2 and s is 3, so the lines meet at (3, 0).
  t = CheckedDivide(D1a * P1b + D1b * P2a - D1b * P1a - D1a * P2b, D1a * D2b - D1b * D2a);
  s = CheckedDivide(P2a + D2a * t - P1a, D1a);
}
