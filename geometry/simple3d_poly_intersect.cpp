// Containment and crossing tests of TSimple3DPoly.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"
#include "geometry/tolerance.h"

using polyhelp::kPi;
using polyhelp::Normalized;
using polyhelp::OnSegment3D;
using polyhelp::SameWithin;
using polyhelp::SameWithin1;

namespace {

double Dist3(const Vect3& a, const Vect3& b) {
  return Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]);
}

}  // namespace

// Decides by the sum of the angles under which P sees the edges. If nC1 or nC2 is -1 the test runs
// in the polygon's own plane and P must lie in it; otherwise both name coordinates from 1 to 3 and
// the third one is ignored.
bool TSimple3DPoly::DotInPoly(const Vect3& P, int nC1, int nC2, bool IgnoreHoles, double Eps,
                              bool OnlyEquationCheck, bool AllowEdges) const {
  const bool inPlane = nC1 == -1 || nC2 == -1;
  if (!inPlane && (nC1 < 1 || nC1 > 3 || nC2 < 1 || nC2 > 3))
    throw Exception(QStringLiteral("Invalid index in DotInPoly!"));
  if (fCount <= 2) return false;
  Vect3 n{0, 0, 0};
  double d = 0;
  if (inPlane) {
    GetNormalVect(n, d);
    // The plane is N·P = d. For N (0,0,1) and d 5, a dot at z 5.3 passes with Eps 0.5 and fails
    // with Eps 0.1.
    if (!(std::fabs(VectDot(n, P) - d) < Eps)) return false;
  }
  if (OnlyEquationCheck) return true;

  const int c1 = inPlane ? 0 : nC1 - 1;
  const int c2 = inPlane ? 1 : nC2 - 1;
  // Boundary dots are settled before the angle sum, which is unreliable there because an edge
  // through P is seen under about 180 degrees with an unclear sign.
  if (AllowEdges) {
    for (int i = 0; i < fCount; ++i) {
      const Vect3& a = fDots[static_cast<size_t>(i)].P;
      const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
      if (inPlane) {
        if (VectEqual3(P, a) || OnSegment3D(P, a, b, Eps)) return true;
      } else if ((NearlyEqualEps(P[c1], a[c1], Eps) && NearlyEqualEps(P[c2], a[c2], Eps)) ||
                 IsDotOnSegmentEps(P[c1], P[c2], a[c1], a[c2], b[c1], b[c2], Eps)) {
        return true;
      }
    }
  }

  // Everything in the 2D frame of the test.
  Vect3 ax1{0, 0, 0}, ax2{0, 0, 0};
  if (inPlane) {
    // The first edge and its cross product with the normal span the plane, so the angles are
    // measured undistorted however the polygon is tilted.
    ax1 = Normalized(VectSub(fDots[1].P, fDots[0].P));
    ax2 = Normalized(VectCross(n, ax1));
  } else {
    ax1[c1] = 1;
    ax2[c2] = 1;
  }
  auto project = [&](const Vect3& v) { return Vect2{VectDot(v, ax1), VectDot(v, ax2)}; };
  const Vect2 p = project(P);
  double sum = 0;
  Vect2 a = project(fDots[0].P);
  // Runs one step past the last dot and wraps to dot 0, so the closing edge adds its angle too.
  for (int k = 1; k <= fCount; ++k) {
    const Vect2 b = project(fDots[static_cast<size_t>(k % fCount)].P);
    if (!AllowEdges && IsDotOnSegmentEps(p[0], p[1], a[0], a[1], b[0], b[1], 1e-5)) return false;
    // From the centre of a square each edge adds 90 degrees and the sum is a full turn; from
    // outside, the angles cancel to 0.
    sum += AngleBetween2D(p[0], p[1], a[0], a[1], p[0], p[1], b[0], b[1]);
    a = b;
  }
  // The inner fabs accepts rings of either direction. A sum of two full turns, from a ring that
  // winds twice round P, is not accepted.
  if (!(std::fabs(std::fabs(sum) - 2 * kPi) < 0.1)) return false;

  // Holes are asked with IgnoreHoles true, so holes within holes play no part.
  if (!IgnoreHoles)
    for (const auto& h : fHoles)
      // The edge rule flips for holes: a hole's boundary belongs to the polygon exactly when the
      // outline does.
      if (h->DotInPoly(P, nC1, nC2, true, Eps, false, !AllowEdges)) return false;
  return true;
}

bool TSimple3DPoly::DotInPolyNormalDir(const Vect3& P, bool IgnoreHoles, double Eps, bool AllowEdges) const {
  // Projecting first puts P into the plane, so its distance from the polygon does not matter.
  return DotInPoly(ProjectDotToPlane(P), -1, -1, IgnoreHoles, Eps, false, AllowEdges);
}

bool TSimple3DPoly::IntersectLine(const Vect3& P1, const Vect3& P2, Vect3& IP, bool IgnoreHoles,
                                  bool AllowOutside) const {
  IP = Vect3{0, 0, 0};
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  const Vect3 dir = Normalized(VectSub(P2, P1));
  const double den = VectDot(dir, n);
  // A line parallel to the plane has no single crossing. This also catches P1 equal to P2, where
  // the direction stays near zero.
  if (std::fabs(den) <= 1e-9) return false;
  // Solves N·(P1 + dir·s) = d. For the plane z = 5 and a line from (0,0,0) to (0,0,10) s is 5,
  // which gives (0,0,5).
  const double s = (d - VectDot(n, P1)) / den;
  // dir has unit length, so s is a distance and can be compared with the length of the segment. IP
  // stays at zero when this fails.
  if (s < 0 || s > Vect3Length(VectSub(P2, P1))) return false;
  IP = VectAddScaled(P1, dir, s);
  // When the crossing lies outside the polygon the result is false, but IP still holds the
  // crossing with the plane.
  return AllowOutside || DotInPoly(IP, -1, -1, IgnoreHoles, 1.0, false, true);
}

bool TSimple3DPoly::IntersectDir(const Vect3& P0, const Vect3& Dir, Vect3& IP, bool IgnoreHoles,
                                 bool AllowOutside) const {
  IP = Vect3{0, 0, 0};
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  const double den = VectDot(Dir, n);
  if (std::fabs(den) <= 1e-9) return false;
  // Dir is not normalised here, so s counts in lengths of Dir; the crossing itself comes out the
  // same.
  const double s = (d - VectDot(n, P0)) / den;
  IP = VectAddScaled(P0, Dir, s);
  return AllowOutside || DotInPoly(IP, -1, -1, IgnoreHoles, 1.0, false, true);
}

// Index counts the accepted crossings from 0 in edge order, then the holes. IP also serves as
// scratch space for rejected candidates, so it must not be read after a result of -1.
int TSimple3DPoly::IntersectEdgeNTh(const Vect3& P1, const Vect3& P2, Vect3& IP, int Index, double Eps,
                                    bool IgnoreHoles, bool AllowEndPoints) const {
  SetUnsetVect(IP);
  if (Index < 0) throw EInvalidOperation(QStringLiteral("Neagtive index in TSimple3DPoly.IntersectEdgeNTh"));
  const Vect3 dir = Normalized(VectSub(P2, P1));
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    if (!LinesCrossing3D(dir, P1, Normalized(VectSub(b, a)), a, IP, false)) continue;
    if (!OnSegment3D(IP, P1, P2, Eps) || !OnSegment3D(IP, a, b, Eps)) continue;
    // Without AllowEndPoints a crossing within 1.0 of an end of either segment does not count and
    // does not use up an Index.
    if (!AllowEndPoints &&
        (SameWithin1(IP, P1) || SameWithin1(IP, P2) || SameWithin1(IP, a) || SameWithin1(IP, b)))
      continue;
    if (Index == 0) return i;
    --Index;
  }
  if (!IgnoreHoles)
    for (int h = 0; h < HolesCount(); ++h) {
      Vect3 hp;
      // IntersectEdge reports the hole's crossing nearest to P1, so a hole counts once however
      // often the line cuts it. With two outline crossings, Index 2 is the first hole that is hit.
      if (!fHoles[static_cast<size_t>(h)]->IntersectEdge(P1, P2, hp, Eps, false, true)) continue;
      if (Index == 0) {
        IP = hp;
        return -(h + 2);
      }
      --Index;
    }
  return -1;
}

int TSimple3DPoly::IntersectEdgeNTh(const Vect3& P1, const Vect3& P2, Vect3& IP, int Coord1, int Coord2,
                                    int Index, double Eps, bool IgnoreHoles, bool AllowEndPoints) const {
  if (fCount <= 0) return -1;
  IP = Vect3{0, 0, 0};
  if (Index < 0) return -1;
  const int c1 = Coord1 - 1;
  const int c2 = Coord2 - 1;
  // The three coordinate numbers add up to 6, so this is the remaining one: for 1 and 2 it gives
  // index 2, which is z.
  const int c3 = 6 - Coord1 - Coord2 - 1;
  auto same2 = [&](const Vect3& u, const Vect3& v) {
    return NearlyEqualEps(u[c1], v[c1], Eps) && NearlyEqualEps(u[c2], v[c2], Eps);
  };
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    double x, y;
    const bool hit = SegmentIntersection2D(P1[c1], P1[c2], P2[c1], P2[c2], a[c1], a[c2], b[c1], b[c2], x, y);
    IP[c1] = x;
    IP[c2] = y;
    if (!hit) continue;
    if (!AllowEndPoints && (same2(IP, P1) || same2(IP, P2) || same2(IP, a) || same2(IP, b))) continue;
    if (Index > 0) {
      --Index;
      continue;
    }
    const double l = Distance2D(a[c1], a[c2], b[c1], b[c2]);
    const double la = Distance2D(a[c1], a[c2], IP[c1], IP[c2]);
    if (l > 1e-9)
      IP[c3] = a[c3] + (b[c3] - a[c3]) * la / l;
    else
      IP[c3] = la < Distance2D(b[c1], b[c2], IP[c1], IP[c2]) ? a[c3] : b[c3];
    return i;
  }
  if (!IgnoreHoles)
    for (int h = 0; h < HolesCount(); ++h) {
      Vect3 hp = IP;
      if (fHoles[static_cast<size_t>(h)]->IntersectEdgeNTh(P1, P2, hp, Coord1, Coord2, 0, Eps, false, true) ==
          -1)
        continue;
      if (Index == 0) {
        IP = hp;
        return -(h + 2);
      }
      --Index;
    }
  return -1;
}

namespace {

// Enumerates the crossings and keeps the one nearest to P1 (the first of equally near ones); with
// none, IP is what the last enumeration left in it.
template <typename NthCrossing>
bool NearestCrossing(const Vect3& P1, Vect3& IP, NthCrossing nth) {
  bool found = false;
  double best = std::numeric_limits<double>::infinity();
  for (int index = 0;; ++index) {
    Vect3 cand = IP;
    // Only -1 ends the enumeration; values of -2 and below are crossings with holes and are
    // compared like the others.
    if (nth(cand, index) == -1) {
      if (!found) IP = cand;
      return found;
    }
    const double dist = Dist3(P1, cand);
    if (!found || dist < best) {
      best = dist;
      IP = cand;
    }
    found = true;
  }
}

}  // namespace

bool TSimple3DPoly::IntersectEdge(const Vect3& P1, const Vect3& P2, Vect3& IP, double Eps, bool IgnoreHoles,
                                  bool AllowEndPoints) const {
  return NearestCrossing(P1, IP, [&](Vect3& x, int index) {
    return IntersectEdgeNTh(P1, P2, x, index, Eps, IgnoreHoles, AllowEndPoints);
  });
}

bool TSimple3DPoly::IntersectEdge(const Vect3& P1, const Vect3& P2, Vect3& IP, int Coord1, int Coord2,
                                  double Eps, bool IgnoreHoles, bool AllowEndPoints) const {
  // The crossings are found in two coordinates, but the nearest is chosen by full 3D distance,
  // including the interpolated third coordinate.
  return NearestCrossing(P1, IP, [&](Vect3& x, int index) {
    return IntersectEdgeNTh(P1, P2, x, Coord1, Coord2, index, Eps, IgnoreHoles, AllowEndPoints);
  });
}

namespace {

// The span of the crossings along d, relative to P0.
template <typename NthCrossing>
bool CrossingSpan(const Vect3& d, const Vect3& P0, double& t1, double& t2, NthCrossing nth) {
  Vect3 lo{}, hi{};
  bool any = false;
  for (int index = 0;; ++index) {
    Vect3 x{0, 0, 0};
    if (nth(x, index) == -1) break;
    if (!any) {
      // The first crossing starts both ends of the span, so a single crossing gives t1 equal to
      // t2.
      lo = hi = x;
      any = true;
    } else if (VectDot(d, VectSub(x, lo)) < 0) {
      lo = x;
    } else if (VectDot(d, VectSub(x, hi)) > 0) {
      hi = x;
    }
  }
  if (!any) return false;
  t1 = VectDot(d, VectSub(lo, P0));
  t2 = VectDot(d, VectSub(hi, P0));
  if (t1 > t2) std::swap(t1, t2);
  return true;
}

}  // namespace

bool TSimple3DPoly::GetExtents2(const Vect3& V, const Vect3& P0, double& t1, double& t2) const {
  t1 = t2 = 0;
  if (fCount <= 0) return false;
  Vect3 d = V;
  VectNormalize(d);
  // A segment of 1e7 to either side of P0 stands in for the unbounded line, since the crossing
  // search works on segments. The outline has to lie within that reach.
  const Vect3 q1 = VectAddScaled(P0, d, -1e7);
  const Vect3 q2 = VectAddScaled(P0, d, 1e7);
  return CrossingSpan(d, P0, t1, t2, [&](Vect3& x, int index) {
    return IntersectEdgeNTh(q1, q2, x, index, 1.0, true, true);
  });
}

bool TSimple3DPoly::GetExtents2(const Vect3& V, const Vect3& P0, int Coord1, int Coord2, double& t1,
                                double& t2) const {
  t1 = t2 = 0;
  if (fCount <= 0) return false;
  Vect3 d = V;
  VectNormalize(d);
  const Vect3 q1 = VectAddScaled(P0, d, -1e7);
  const Vect3 q2 = VectAddScaled(P0, d, 1e7);
  return CrossingSpan(d, P0, t1, t2, [&](Vect3& x, int index) {
    return IntersectEdgeNTh(q1, q2, x, Coord1, Coord2, index, 1.0, true, true);
  });
}

double TSimple3DPoly::GetExtents2(const Vect3& V, const Vect3& P0) const {
  double t1, t2;
  if (!GetExtents2(V, P0, t1, t2)) return 0;
  return t2 - t1;
}

double TSimple3DPoly::GetExtents2(const Vect3& V) const {
  double r = 0;
  // In one direction the width of a polygon changes linearly between dots, so lines through the
  // dots are enough to find the widest place.
  for (int i = 0; i < fCount; ++i) r = std::max(r, GetExtents2(V, fDots[static_cast<size_t>(i)].P));
  return r;
}

TOverlapResult TSimple3DPoly::OverlapsWith(const TSimple3DPoly& P, const Vect3& Dir, double Eps,
                                           bool AllowEndPointsIntersect) const {
  const TVect nv = NormalVect();
  const Vect3 n{nv.X, nv.Y, nv.Z};
  Vect3 x{0, 0, 0};
  // When Dir is along the normal the cross product below would vanish, so an edge of at least 0.01
  // supplies the x axis; it lies in the plane and is therefore perpendicular to Dir.
  if (SameDirection4(Dir[0], Dir[1], Dir[2], n[0], n[1], n[2])) {
    bool found = false;
    for (int i = 0; i < fCount && !found; ++i) {
      const Vect3 e = VectSub(GetNextDot(i), GetDot(i));
      if (Vect3Length(e) >= 0.01) {
        x = e;
        found = true;
      }
    }
    if (!found) {
      GetLogger()->Log(llDebugError, QStringLiteral("TSimple3DPoly.OverlapsWith zero X axle."), QString(),
                       QString(), QString());
      return orNo;
    }
  } else {
    x = VectCross(Dir, n);
  }
  VectNormalize(x);
  const Vect3 y = Normalized(VectCross(x, Dir));
  // MoveToZero is false for both images: moving each to its own origin would lose their position
  // relative to each other. The holes come along because the containment test needs them.
  const auto mine = TransformTo2D(x, y, true, false, false);
  const auto other = P.TransformTo2D(x, y, true, false, false);
  return mine->OverlapsWith(*other, 1, 2, Eps, AllowEndPointsIntersect);
}

TOverlapResult TSimple3DPoly::OverlapsWith(const TSimple3DPoly& P, int nc1, int nc2, double Eps,
                                           bool AllowEndPointsIntersect) const {
  for (int i = 0; i < fCount; ++i) {
    Vect3 ip;
    // One crossing of the outlines settles the answer; the containment tests below are for
    // outlines that do not cross.
    if (P.IntersectEdge(GetDot(i), GetNextDot(i), ip, Eps, true, AllowEndPointsIntersect)) return orIntersect;
  }
  auto tally = [&](const TSimple3DPoly& from, const TSimple3DPoly& into, bool& all, bool& any) {
    all = true;
    any = false;
    for (int i = 0; i < from.fCount; ++i) {
      // Holes are respected, so a dot inside a hole of the other polygon counts as not contained.
      if (into.DotInPoly(from.fDots[static_cast<size_t>(i)].P, nc1, nc2, false, Eps, false, true))
        any = true;
      else
        all = false;
    }
  };
  bool allMine, anyMine, allOther, anyOther;
  tally(*this, P, allMine, anyMine);
  tally(P, *this, allOther, anyOther);
  // If each polygon contains all dots of the other, this test comes first and the answer is
  // or1in2.
  if (allMine) return or1in2;
  if (allOther) return or2in1;
  if (anyMine || anyOther) return orIntersect;
  return orNo;
}

int TSimple3DPoly::DotOnEdge(const Vect3& P, double Eps, bool AllowSamePoints) const {
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    if (!AllowSamePoints && (SameWithin(P, a, Eps) || SameWithin(P, b, Eps))) continue;
    if (OnSegment3D(P, a, b, Eps)) return i;
  }
  return -1;
}

int TSimple3DPoly::DotOnEdge(const Vect3& P, double Eps, int Coord1, int Coord2, bool AllowSamePoints) const {
  const int c1 = Coord1 - 1;
  const int c2 = Coord2 - 1;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    if (!AllowSamePoints && (SameWithin(P, a, Eps) || SameWithin(P, b, Eps))) continue;
    if (IsDotOnSegmentEps(P[c1], P[c2], a[c1], a[c2], b[c1], b[c2], Eps)) return i;
  }
  return -1;
}

int TSimple3DPoly::LineOnEdge(const Vect3& P1, const Vect3& P2, double Eps) const {
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    // Both ends must lie on the same edge. A line from x 2 to 8 over two straight edges 0-5 and
    // 5-10 gives -1, so run FilterStraightSections first if such edges should count as one.
    if (OnSegment3D(P1, a, b, Eps) && OnSegment3D(P2, a, b, Eps)) return i;
  }
  return -1;
}

int TSimple3DPoly::LineOnEdge(const Vect3& P1, const Vect3& P2, double Eps, int Coord1, int Coord2) const {
  const int c1 = Coord1 - 1;
  const int c2 = Coord2 - 1;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& a = fDots[static_cast<size_t>(i)].P;
    const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
    // Same rule as the 3D form, but only the two chosen coordinates are compared, so a line at
    // another depth can match.
    if (IsDotOnSegmentOrEnd(P1[c1], P1[c2], a[c1], a[c2], b[c1], b[c2], Eps) &&
        IsDotOnSegmentOrEnd(P2[c1], P2[c2], a[c1], a[c2], b[c1], b[c2], Eps))
      return i;
  }
  return -1;
}
