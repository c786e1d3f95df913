#pragma once
// Stateless vector geometry on Vect3 and on plain coordinates: arithmetic, distances, angles, a
// point against a segment or line in the XY plane, intersections of segments and lines, and the
// crossing of two lines in space. Angles are radians; plane functions ignore z.
// A distance to something that does not exist (a segment of no length, a foot off the segment)
// is kFarDistance instead of a failure.

#include <cmath>

#include "geometry/vectors.h"

inline constexpr double kFarDistance = 2e22;

// Angles.
double RadToDegree(double X);
double DegreeToRad(double X);
double AngleOfXY(double X, double Y);
double VectAngleXY(const Vect3& V);
void VectAnglesHV(double X, double Y, double Z, double& VAngle, double& HAngle);
// Unsigned angle 0..pi.
double VectAngleBetween(const Vect3& A, const Vect3& B);
// Signed angle from direction P2 - P1 to direction P4 - P3, in (-pi, pi]; 0 when either direction
// is shorter than 0.001 in both coordinates.
double AngleBetween2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                      double P4y);
// The signed angle from direction U to direction W without the short-direction test.
double SignedAngleOfDirs2D(double Ux, double Uy, double Wx, double Wy);

// Arithmetic; the small ones inline, as the solvers call them in every trial.
inline Vect3 VectAdd(const Vect3& A, const Vect3& B) {
  return {A[0] + B[0], A[1] + B[1], A[2] + B[2]};
}
Vect3 VectSum(const Vect3& A, const Vect3& B);
inline Vect3 VectSub(const Vect3& A, const Vect3& B) {
  return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}
// A - B, the direction from B to A.
Vect3 VectDiff(const Vect3& A, const Vect3& B, bool Normalize);
Vect3 VectLerp(const Vect3& A, const Vect3& B, float T);
inline double VectDot(const Vect3& A, const Vect3& B) {
  return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}
Vect3 VectCross(const Vect3& A, const Vect3& B);
// Scales V in place and returns it.
Vect3 VectScale(Vect3& V, double K);
Vect3 VectScaled(const Vect3& V, double K);
// A + B * K.
inline Vect3 VectAddScaled(const Vect3& A, const Vect3& B, double K) {
  return {A[0] + B[0] * K, A[1] + B[1] * K, A[2] + B[2] * K};
}
Vect3 VectOffset(const Vect3& A, const Vect3& B, double K);
double Vect3Length(const Vect3& V);
// Divides by the length when it exceeds 1e-9 and returns true; else leaves the values.
inline bool NormalizeXYZ(double& X, double& Y, double& Z) {
  const double l = std::sqrt(X * X + Y * Y + Z * Z);
  if (!(std::abs(l) > 1e-9)) return false;
  X /= l;
  Y /= l;
  Z /= l;
  return true;
}
inline bool VectNormalize(Vect3& V) {
  return NormalizeXYZ(V[0], V[1], V[2]);
}
void Normalize2D(double& X, double& Y);
Vect3 MakeVect(double X, double Y, double Z, bool Normalize);
// Turned by -90 degrees in the XY plane.
inline Vect3 VectPerp(const Vect3& V) {
  return {V[1], -V[0], V[2]};
}
Vect3 RotateVectXY(const Vect3& V, double Angle);
bool VectEqual3(const Vect3& A, const Vect3& B);
double VectDistance(const Vect3& A, const Vect3& B);
inline double Distance2D(double X1, double Y1, double X2, double Y2) {
  return std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2));
}
inline double VectDistance2D(const Vect3& A, const Vect3& B) {
  return Distance2D(A[0], A[1], B[0], B[1]);
}
double Distance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
// Dir is expected to have unit length.
inline Vect3 ProjectOnLine(const Vect3& P, const Vect3& Origin, const Vect3& Dir) {
  return VectAddScaled(Origin, Dir, VectDot(VectSub(P, Origin), Dir));
}

// A point and a segment or line in the XY plane.
double DistToSegment2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                       double& FY);
double FootOnSegment2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                       double& FY);
double DistToLineFoot2D(double PX, double PY, double X1, double Y1, double X2, double Y2, double& FX,
                        double& FY);
double DistToLine2D(double PX, double PY, double X1, double Y1, double X2, double Y2);
// Positive when P lies to the right of P1->P2 (y axis up).
double SignedDistToLine2D(double PX, double PY, double X1, double Y1, double X2, double Y2);
bool IsDotOnSegmentEps(double PX, double PY, double X1, double Y1, double X2, double Y2, double Eps);
bool IsDotOnSegment(double PX, double PY, double X1, double Y1, double X2, double Y2);
bool IsDotOnSegmentOrEnd(double PX, double PY, double X1, double Y1, double X2, double Y2, double Eps);

// Intersections in the XY plane. X and Y keep the line crossing also when false is returned,
// unless the segments are parallel.
bool SegmentIntersection2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                           double P4y, double& X, double& Y);
bool LineIntersection2D(double P1x, double P1y, double P2x, double P2y, double P3x, double P3y, double P4x,
                        double P4y, double& X, double& Y);
bool LineIntersectionDir2D(double P1x, double P1y, double D1x, double D1y, double P2x, double P2y, double D2x,
                           double D2y, double& X, double& Y);

// Points, lines and planes in space.
bool DotOnLine3D(double PX, double PY, double PZ, double X1, double Y1, double Z1, double X2, double Y2,
                 double Z2, double Eps, double& Dist, bool Strict);
bool DotOnSegment3D(double PX, double PY, double PZ, double X1, double Y1, double Z1, double X2, double Y2,
                    double Z2, double Eps, bool Strict);
bool LinePlaneParam(double Nx, double Ny, double Nz, double D, double Dx, double Dy, double Dz, double Px,
                    double Py, double Pz, double& T);
// Parallel in either sense.
bool SameDirection(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double Eps);
bool SameDirection4(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
bool LinesCrossing3D(const Vect3& DirA, const Vect3& PointA, const Vect3& DirB, const Vect3& PointB,
                     Vect3& Res, bool AllowParallel);
bool LinesCrossing3DXYZ(double DirAx, double DirAy, double DirAz, double PointAx, double PointAy,
                        double PointAz, double DirBx, double DirBy, double DirBz, double PointBx,
                        double PointBy, double PointBz, double& s, double& t, double& ResX, double& ResY,
                        double& ResZ, bool AllowParallel);
// Parameters of two lines in one coordinate plane (axes a, b); a zero divisor raises EZeroDivide.
void Solve2Lines(double D1a, double D1b, double P1a, double P1b, double D2a, double D2b, double P2a,
                 double P2b, double& s, double& t);
