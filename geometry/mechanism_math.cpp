#include "geometry/mechanism_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "geometry/float_checks.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

// A fresh set point; a result that is not finite is a failed construction, never a point.
TQvPoint FinitePoint(double X, double Y) {
  CheckFinite(X, Y);
  return TQvPoint::Create(X, Y);
}

TQvPoint FinitePoint(const Vect3& V) {
  return FinitePoint(V[0], V[1]);
}

// The square of Hint.DistanceV(V), before its root.
double SquaredDistance(const TQvPoint& Hint, const Vect3& V) {
  return (Hint.X - V[0]) * (Hint.X - V[0]) + (Hint.Y - V[1]) * (Hint.Y - V[1]);
}

// Hint.DistanceV(P) <= Hint.DistanceV(Q). The squares decide unless they lie so close that both
// roots might round to one value; only then are the roots compared.
bool NotFartherFrom(const TQvPoint& Hint, const Vect3& P, const Vect3& Q) {
  const double p = SquaredDistance(Hint, P), q = SquaredDistance(Hint, Q);
  if (p <= q) return true;
  if (!(p > q * (1 + 1e-13))) return std::sqrt(p) <= std::sqrt(q);
  return false;
}

void SetCoords(TQvPoint& P, double X, double Y) {
  CheckFinite(X, Y);
  P.X = X;
  P.Y = Y;
}

// The two crossings of the circle (Centre, r) with the line through LineA in direction LineB -
// LineA: F + u*s first, F - u*s second.
bool CircleLineCrossings(const Vect3& Centre, double r, const Vect3& LineA, const Vect3& LineB, Vect3& Plus,
                         Vect3& Minus) {
  Vect3 u = VectSub(LineB, LineA);
  if (!VectNormalize(u)) return false;
  const Vect3 n = VectPerp(u);
  const double h = VectDot(n, VectSub(LineA, Centre));
  if (r < std::abs(h)) return false;
  const Vect3 f = VectAddScaled(Centre, n, h);
  const double s = CheckedSqrt(r * r - h * h);
  Plus = VectAddScaled(f, u, s);
  Minus = VectAddScaled(f, u, -s);
  return true;
}

// b * conj(u) * v / |u|^2 for complex numbers x + iy, plus A: the turn and scale that carry u onto b.
// Dividing by |b|^2 would invert the scale whenever the two segments differ in length.
Vect3 MapBySegments(const Vect3& A, const Vect3& B, const Vect3& Ref, const Vect3& U, const Vect3& V) {
  const double ux = U[0] - Ref[0], uy = U[1] - Ref[1];
  const double vx = V[0] - Ref[0], vy = V[1] - Ref[1];
  const double bx = B[0] - A[0], by = B[1] - A[1];
  const double u2 = ux * ux + uy * uy;
  if (IsZeroWithin(bx * bx + by * by, 1e-5) || IsZeroWithin(u2, 1e-5))
    throw EInvalidOp(QStringLiteral("No solution for point."));
  // conj(u) * v
  const double cx = ux * vx + uy * vy;
  const double cy = ux * vy - uy * vx;
  const Vect3 r = {A[0] + (bx * cx - by * cy) / u2, A[1] + (bx * cy + by * cx) / u2, 0.0};
  CheckFinite(r[0], r[1]);
  return r;
}

}  // namespace

bool CircleXAtHeight(const TQvPoint& Centre, const TQvPoint& OnCircle, double& X, double Y) {
  return CircleXAtHeightNear(Centre, OnCircle, nullptr, Y, X);
}

bool CircleXAtHeightNear(const TQvPoint& Centre, const TQvPoint& OnCircle, const TQvPoint* Hint, double Y,
                         double& X) {
  return CircleXAtHeightNearR(Centre, Centre.Distance(OnCircle), Hint, Y, X);
}

bool CircleXAtHeightNearR(const TQvPoint& Centre, double r, const TQvPoint* Hint, double Y, double& X) {
  const double dy = Y - Centre.Y;
  if (std::abs(dy) > r) return false;
  const double s = CheckedSqrt(r * r - dy * dy);
  const double left = Centre.X - s;
  const double right = Centre.X + s;
  double x = left;
  if (Hint && !(std::abs(left - Hint->X) < std::abs(right - Hint->X))) x = right;
  CheckFinite(x);
  X = x;
  return true;
}

TQvPoint RotateQvPointDeg(const TQvPoint& P, const TQvPoint* Centre, double AngleDeg) {
  const double a = AngleDeg * std::numbers::pi / 180.0;
  return RotateQvPointCS(P, Centre, std::cos(a), std::sin(a));
}

TQvPoint RotateQvPointCS(const TQvPoint& P, const TQvPoint* Centre, double Cos, double Sin) {
  const double cx = Centre && Centre->NotNIL ? Centre->X : 0.0;
  const double cy = Centre && Centre->NotNIL ? Centre->Y : 0.0;
  // The arm turned as a vector: no polar form of it is needed.
  const double dx = P.X - cx, dy = P.Y - cy;
  return FinitePoint(cx + (dx * Cos - dy * Sin), cy + (dx * Sin + dy * Cos));
}

TQvPoint TrianglePoint(const TQvPoint& A, const TQvPoint& B, const TQvPoint& Hint, double LenA, double LenB) {
  const double bx = B.X - A.X, by = B.Y - A.Y;
  const double d2 = bx * bx + by * by;
  const double d = std::sqrt(d2);
  if (IsZeroWithin(LenA, 1e-5) || IsZeroWithin(d, 1e-5)) throw EInvalidOp(QStringLiteral("bad triangle"));
  // The corner is A + (B - A) t +- perp(B - A) s with t = LenA cos(a) / d and s = LenA sin(a) / d for
  // the angle a at A. Both follow from d squared: the solvers' trials need not wait for one root
  // before they take the next, and no angle is ever formed.
  const double inv = 1.0 / d2;
  double t = 0.5 * (LenA * LenA + d2 - LenB * LenB) * inv;
  const double cosA = t * d / LenA;
  double s = 0.0;
  if (std::abs(cosA - 1.0) < 0.001 || std::abs(cosA + 1.0) < 0.001) {
    // A flat triangle: the corner lies on the line A-B.
    t = (cosA > 0 ? LenA : -LenA) / d;
  } else {
    if (!(std::abs(cosA) <= 1.0)) throw EInvalidOp(QStringLiteral("bad triangle"));
    s = std::sqrt(std::max(0.0, LenA * LenA * inv - t * t));
  }
  const double qx = A.X + bx * t, qy = A.Y + by * t;
  const Vect3 plus = {qx + by * s, qy - bx * s, 0.0};
  const Vect3 minus = {qx - by * s, qy + bx * s, 0.0};
  if (NotFartherFrom(Hint, minus, plus)) return FinitePoint(minus);
  return FinitePoint(plus);
}

TQvPoint TrianglePointKeep(const TQvPoint& A, const TQvPoint& P, const TQvPoint& B, const TQvPoint& BRef,
                           const TQvPoint& Hint) {
  return TrianglePoint(A, B, Hint, A.Distance(P), P.Distance(BRef));
}

TQvPoint MapPointBySegments(const TQvPoint& A, const TQvPoint& B, const TQvPoint& Ref, const TQvPoint& U,
                            const TQvPoint& V) {
  return FinitePoint(MapBySegments(A.V(), B.V(), Ref.V(), U.V(), V.V()));
}

TQvPoint MapPointBySegmentsV(TQvPoint A, TQvPoint B, TQvPoint Ref, TQvPoint U, TQvPoint V) {
  return MapPointBySegments(A, B, Ref, U, V);
}

Vect3 MapVectBySegments(const Vect3& A, const Vect3& B, const Vect3& Ref, const Vect3& U, const Vect3& V) {
  return MapBySegments(A, B, Ref, U, V);
}

bool CircleLineIntersect(const TQvPoint& Centre, const TQvPoint& LinePoint, const TQvPoint& LineDir,
                         double Radius, TQvPoint& PPlus, TQvPoint& PMinus) {
  Vect3 u = LineDir.V();
  if (!VectNormalize(u)) return false;
  const Vect3 f = ProjectOnLine(Centre.V(), LinePoint.V(), u);
  const double dist = Centre.DistanceV(f);
  if (dist > Radius) return false;
  const double e = CheckedSqrt(Radius * Radius - dist * dist);
  const TQvPoint plus = FinitePoint(VectAddScaled(f, u, e));
  const TQvPoint minus = FinitePoint(VectAddScaled(f, u, -e));
  PPlus = plus;
  PMinus = minus;
  return true;
}

bool CircleSegmentIntersect(const TQvPoint& Centre, const TQvPoint& S1, const TQvPoint& S2, double Radius,
                            TQvPoint& P1, TQvPoint& P2) {
  const TQvPoint dir = TQvPoint::Create(S2.X - S1.X, S2.Y - S1.Y);
  if (!CircleLineIntersect(Centre, S1, dir, Radius, P1, P2)) return false;
  for (TQvPoint* p : {&P1, &P2})
    if (!IsDotOnSegmentOrEnd(p->X, p->Y, S1.X, S1.Y, S2.X, S2.Y, 0.1)) p->SetNIL();
  if (P1.IsNIL() && P2.NotNIL) {
    P1 = P2;
    P2.SetNIL();
  }
  return P1.NotNIL;
}

bool CircleLineNearest(const Vect3& Centre, const Vect3& R1, const Vect3& R2, const Vect3& Hint,
                       const Vect3& LineA, const Vect3& LineB, Vect3& Result) {
  Vect3 plus, minus;
  if (!CircleLineCrossings(Centre, VectDistance2D(R1, R2), LineA, LineB, plus, minus)) return false;
  const Vect3 r = VectDistance2D(plus, Hint) < VectDistance2D(minus, Hint) ? plus : minus;
  CheckFinite(r[0], r[1]);
  Result = r;
  return true;
}

bool CircleLineNearestLP(const TQvPoint& Centre, const TQvPoint& R1, const TQvPoint& R2, const TQvPoint& Hint,
                         const TQvPoint& LineA, const TQvPoint& LineB, TQvPoint& Result) {
  Vect3 r;
  if (!CircleLineNearest(Centre.V(), R1.V(), R2.V(), Hint.V(), LineA.V(), LineB.V(), r)) return false;
  Result = TQvPoint::Create(r);
  return true;
}

namespace {

// One trial of the two-slider search: the circle about the moving centre through A's design
// distance meets slider A's line (CircleLineNearest, the crossing nearer the hint), B follows the
// body (MapBySegments) and the error is B's distance from slider B's line. Everything that does
// not depend on the centre is worked out once; a trial repeats the rest with the same operations
// in the same order, on plane values (every z of the search is zero), so the results keep their
// bits.
struct TSliderTrial {
  double Hx = 0, Hy = 0;                  // the hint
  double Lx = 0, Ly = 0;                  // a point of slider A's line
  double Ux = 0, Uy = 0, Nx = 0, Ny = 0;  // unit direction of that line and its normal
  bool LineOk = false;
  double Radius = 0, Radius2 = 0;
  double Cx = 0, Cy = 0, U2 = 0;  // conj(u) * v and |u|^2 of the mapping
  bool MapOk = false;
  double Bx = 0, By = 0, S0 = 0;  // slider B's normal and its offset

  TSliderTrial(const Vect3& R1, const Vect3& R2, const Vect3& Hint, const Vect3& LineA, const Vect3& LineB,
               const Vect3& Ref, const Vect3& MapU, const Vect3& MapV, const Vect3& SlideBNormal,
               double SlideBOffset)
      : Hx(Hint[0]), Hy(Hint[1]), Lx(LineA[0]), Ly(LineA[1]) {
    Radius = VectDistance2D(R1, R2);
    Radius2 = Radius * Radius;
    Vect3 u = VectSub(LineB, LineA);
    LineOk = VectNormalize(u);
    const Vect3 n = VectPerp(u);
    Ux = u[0];
    Uy = u[1];
    Nx = n[0];
    Ny = n[1];
    const double ux = MapU[0] - Ref[0], uy = MapU[1] - Ref[1];
    const double vx = MapV[0] - Ref[0], vy = MapV[1] - Ref[1];
    U2 = ux * ux + uy * uy;
    MapOk = !IsZeroWithin(U2, 1e-5);
    Cx = ux * vx + uy * vy;
    Cy = ux * vy - uy * vx;
    Bx = SlideBNormal[0];
    By = SlideBNormal[1];
    S0 = SlideBOffset;
  }

  // The trial with the centre at (X, Y): A at (QX, QY), B at (ZX, ZY) and the error; false, the
  // outputs untouched, when the circle misses slider A's line.
  bool Run(double X, double Y, double& QX, double& QY, double& ZX, double& ZY, double& Error) const {
    if (!LineOk) return false;
    // The zero z terms of the dot products are added as they were: they turn a -0 into +0.
    const double h = Nx * (Lx - X) + Ny * (Ly - Y) + 0.0;
    if (Radius < std::abs(h)) return false;
    const double fx = X + Nx * h, fy = Y + Ny * h;
    const double s = CheckedSqrt(Radius2 - h * h);
    const double px = fx + Ux * s, py = fy + Uy * s;
    const double mx = fx + Ux * -s, my = fy + Uy * -s;
    const bool plus = CloserToHint(px, py, mx, my);
    const double qx = plus ? px : mx, qy = plus ? py : my;
    CheckFinite(qx, qy);
    const double bx = X - qx, by = Y - qy;
    if (IsZeroWithin(bx * bx + by * by, 1e-5) || !MapOk)
      throw EInvalidOp(QStringLiteral("No solution for point."));
    const double zx = qx + (bx * Cx - by * Cy) / U2, zy = qy + (bx * Cy + by * Cx) / U2;
    CheckFinite(zx, zy);
    QX = qx;
    QY = qy;
    ZX = zx;
    ZY = zy;
    Error = Bx * zx + By * zy + 0.0 - S0;
    return true;
  }

  // Distance of P to the hint below Q's. The squares decide unless they lie so close that both
  // roots might round to one value; only then are the roots compared.
  bool CloserToHint(double Px, double Py, double Qx, double Qy) const {
    const double p = (Px - Hx) * (Px - Hx) + (Py - Hy) * (Py - Hy);
    const double q = (Qx - Hx) * (Qx - Hx) + (Qy - Hy) * (Qy - Hy);
    if (!(p < q)) return false;
    if (p <= q * (1 - 1e-13)) return true;
    return std::sqrt(p) < std::sqrt(q);
  }
};

}  // namespace

bool SearchCircleLinePosition(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C,
                              const TQvPoint& SlideA1, const TQvPoint& SlideA2, const TQvPoint& SlideB1,
                              const TQvPoint& SlideB2, const TQvPoint& MoveFrom, const TQvPoint& MoveTo,
                              const TQvPoint& Hint, const TQvPoint& /*Unused1*/, const TQvPoint& /*Unused2*/,
                              int MaxRounds, double Eps, TQvPoint& PA, TQvPoint& PB, TQvPoint& PC) {
  const Vect3 u = MoveFrom.DiffVectTo(MoveTo, true);
  const Vect3 n = VectPerp(SlideB1.DiffVectTo(SlideB2, true));
  const TSliderTrial trial(C.V(), A.V(), Hint.V(), SlideA1.V(), SlideA2.V(), A.V(), C.V(), B.V(), n,
                           VectDot(n, SlideB1.V()));
  const Vect3 x0 = ProjectOnLine(C.V(), MoveFrom.V(), u);
  double x = x0[0], y = x0[1];
  double goodX = x, goodY = y;
  double step = 5.0;
  double lastError = UnsetValue();
  // Until the error has been measured once, nothing counts as converged.
  bool measured = false;
  double error = UnsetValue();
  double qx = 0, qy = 0, zx = 0, zy = 0;
  for (int round = 0; round < MaxRounds; ++round) {
    if (!trial.Run(x, y, qx, qy, zx, zy, error)) {
      step = -step / 4;
      x = goodX + u[0] * step;
      y = goodY + u[1] * step;
    } else {
      goodX = x;
      goodY = y;
      measured = true;
      if (std::abs(error) > Eps) {
        if (!IsUnsetValue(lastError) && (lastError * error < 0 || std::abs(error) > std::abs(lastError)))
          step = -step / 4;
        x += u[0] * step;
        y += u[1] * step;
      }
      lastError = error;
    }
    if (measured && std::abs(error) < Eps) break;
  }
  if (!measured || !(std::abs(error) < Eps)) return false;
  const TQvPoint pa = FinitePoint(qx, qy), pb = FinitePoint(zx, zy), pc = FinitePoint(x, y);
  PA = pa;
  PB = pb;
  PC = pc;
  return true;
}

void CircleFrom3Points(const TQvPoint& P1, const TQvPoint& P2, const TQvPoint& P3, TQvPoint& Centre,
                       double& Radius) {
  const double m1x = (P1.X + P2.X) / 2, m1y = (P1.Y + P2.Y) / 2;
  const double m2x = (P2.X + P3.X) / 2, m2y = (P2.Y + P3.Y) / 2;
  const Vect3 n1 = VectPerp(P1.DiffVectTo(P2, true));
  const Vect3 n2 = VectPerp(P2.DiffVectTo(P3, true));
  double x = 0.0, y = 0.0;
  if (SegmentIntersection2D(m1x - 1000 * n1[0], m1y - 1000 * n1[1], m1x + 1000 * n1[0], m1y + 1000 * n1[1],
                            m2x - 1000 * n2[0], m2y - 1000 * n2[1], m2x + 1000 * n2[0], m2y + 1000 * n2[1], x,
                            y))
    SetCoords(Centre, x, y);
  Radius = (Centre.Distance(P1) + Centre.Distance(P2) + Centre.Distance(P3)) / 3;
}

bool QvPointSegmentsCross(const TQvPoint& A1, const TQvPoint& A2, const TQvPoint& B1, const TQvPoint& B2,
                          bool IncludeEnds) {
  double x = 0.0, y = 0.0;
  if (!SegmentIntersection2D(A1.X, A1.Y, A2.X, A2.Y, B1.X, B1.Y, B2.X, B2.Y, x, y)) return false;
  if (IncludeEnds) return true;
  for (const TQvPoint* end : {&A1, &A2, &B1, &B2})
    if (end->EqualCoord(x, y)) return false;
  return true;
}

bool QvPointLinesIntersect(const TQvPoint& A1, const TQvPoint& A2, const TQvPoint& B1, const TQvPoint& B2,
                           TQvPoint& R) {
  double x = 0.0, y = 0.0;
  if (!LineIntersection2D(A1.X, A1.Y, A2.X, A2.Y, B1.X, B1.Y, B2.X, B2.Y, x, y)) return false;
  SetCoords(R, x, y);
  return true;
}

bool QvPointLinesIntersectDir(const TQvPoint& P1, const TQvPoint& P2, TQvPoint& R, double DX1, double DY1,
                              double DX2, double DY2) {
  double x = 0.0, y = 0.0;
  if (!LineIntersectionDir2D(P1.X, P1.Y, DX1, DY1, P2.X, P2.Y, DX2, DY2, x, y)) return false;
  SetCoords(R, x, y);
  return true;
}

TQvPoint TransformByLink(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C, const TQvPoint& E,
                         const TQvPoint& D) {
  const Vect3 u = C.DiffVectTo(E, true);
  const Vect3 n = VectPerp(u);
  const Vect3 u2 = A.DiffVectTo(B, true);
  const Vect3 n2 = VectPerp(u2);
  const Vect3 dc = C.DiffVectTo(D, false);
  return FinitePoint(VectAddScaled(VectAddScaled(A.V(), u2, VectDot(dc, u)), n2, VectDot(dc, n)));
}

TQvPoint TransformByLinkNearEnd(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C, const TQvPoint& E,
                                const TQvPoint& D) {
  if (E.Distance(D) <= C.Distance(D)) return TransformByLink(B, A, E, C, D);
  return TransformByLink(A, B, C, E, D);
}

TQvPoint QvPointTowards(const TQvPoint& A, const TQvPoint& B, double Dist) {
  Vect3 u = A.DiffVectTo(B, false);
  if (!VectNormalize(u)) return FinitePoint(A.X, A.Y);
  return FinitePoint(VectAddScaled(A.V(), u, Dist));
}
