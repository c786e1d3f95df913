// Plane, axes, dot normals, extents and measures of TSimple3DPoly.

#include <algorithm>
#include <cmath>

#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"
#include "geometry/tolerance.h"

using polyhelp::Normalized;

namespace {

bool Parallel(const Vect3& a, const Vect3& b, double eps) {
  return SameDirection(a[0], a[1], a[2], b[0], b[1], b[2], eps);
}

// The auxiliary axis for building a frame on a: x, unless a is (nearly) along x, then y, then z.
Vect3 AuxAxis(const Vect3& a) {
  // The comparison with 1 expects a of unit length. A zero vector also ends here and gets x.
  if (!NearlyEqual(std::fabs(a[0]), 1.0)) return Vect3{1, 0, 0};
  if (!NearlyEqual(std::fabs(a[1]), 1.0)) return Vect3{0, 1, 0};
  return Vect3{0, 0, 1};
}

// Marks "no point" in the results of the extents, centre and closest-point methods when there is
// no dot to report.
Vect3 UnsetVect() {
  Vect3 v;
  SetUnsetVect(v);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Plane and axes

void TSimple3DPoly::GetNormalVect(Vect3& N, double& D) const {
  // The plane is worked out once and then served from the cache, so code that moves dots must
  // reset the caches before asking again.
  if (fHasNormal) {
    N = fNVect;
    D = fDVal;
    return;
  }
  N = Vect3{0, 0, 0};
  D = 0;
  // With fewer than three dots the zero normal is returned but not cached: fHasNormal stays false,
  // and the matrix and the other plane fields are not written.
  if (fCount < 3) return;

  Vect3 sum{0, 0, 0};
  double weight = 0;
  bool counted = false;
  for (int i = 0; i < fCount; ++i) {
    const Vect3 p0 = GetDot(i);
    const Vect3 p1 = GetDot(i + 1);
    const Vect3 p2 = GetDot(i + 2);
    const Vect3 v = VectSub(p1, p0);
    // Both vectors end at p1, which fixes the sense of the normal: for the dots (0,0,0), (10,0,0),
    // (10,10,0), v is (10,0,0), w is (0,-10,0) and the cross product points to -z. A ring that
    // runs counterclockwise seen from +z thus has its normal pointing down.
    const Vect3 w = VectSub(p1, p2);
    const double lv = Vect3Length(v);
    const double lw = Vect3Length(w);
    // Very short edges and straight corners give no dependable direction, so they add neither to
    // the sum nor to the weight.
    if (lv < 0.09999 || lw < 0.09999 || Parallel(v, w, 0.0001)) continue;
    // Long edges weigh more, so short or straight stretches cannot spoil a slightly bent ring.
    sum = VectAddScaled(sum, Normalized(VectCross(v, w)), lv + lw);
    // If all corners of a flat ring turned the same way, the sum would be exactly this long, which
    // makes weight the yardstick for the balance test below.
    weight += lv + lw;
    counted = true;
  }
  if (counted) {
    // Reflex corners count against convex ones: on rings where they balance (stars, saw teeth) the
    // sum shrinks to rounding noise. The enclosed-area (Newell) normal, taken in the same sense,
    // stands in then and keeps the sense of the sum honest.
    Vect3 area{0, 0, 0};
    for (int i = 0; i < fCount; ++i) {
      const Vect3& a = fDots[static_cast<size_t>(i)].P;
      const Vect3& b = fDots[static_cast<size_t>(NextIndex(i))].P;
      area[0] -= (a[1] - b[1]) * (a[2] + b[2]);
      area[1] -= (a[2] - b[2]) * (a[0] + b[0]);
      area[2] -= (a[0] - b[0]) * (a[1] + b[1]);
    }
    // Below a thousandth of the weight the corners have cancelled out. If the area normal cannot
    // be normalised either, the small sum is kept.
    if (Vect3Length(sum) <= 1e-3 * weight) {
      if (VectNormalize(area)) sum = area;
    } else if (VectDot(sum, area) < 0) {
      sum = VectScaled(sum, -1);
    }
    N = Normalized(sum);
    // D is the mean over all dots, so for a slightly bent ring the plane runs through the average
    // of its dots and not through one chosen dot.
    double s = 0;
    for (int i = 0; i < fCount; ++i) s += VectDot(N, fDots[static_cast<size_t>(i)].P);
    D = s / fCount;
  }

  fNVect = N;
  fNVectS = Vect3ToVect3S(N);
  fDVal = D;

  Vect3 r0 = Normalized(N);
  const Vect3 e = AuxAxis(r0);
  Vect3 r1 = Normalized(VectCross(r0, e));
  Vect3 r2 = Normalized(VectCross(r0, r1));
  std::swap(r0, r2);  // row 2 is the normal
  // Row 1 becomes the in-plane axis that rises more, and the sign change below makes it point up.
  // For N = (0,1,0) the rows start as (-1,0,0) and (0,0,-1) and end as (1,0,0) and (0,0,1). In a
  // horizontal plane neither step applies.
  if (std::fabs(r1[2]) < std::fabs(r0[2])) std::swap(r0, r1);
  if (r1[2] < 0) {
    r0 = VectScaled(r0, -1);
    r1 = VectScaled(r1, -1);
  }
  for (int j = 0; j < 3; ++j) {
    f3DMatr[0][j] = r0[j];
    f3DMatr[1][j] = r1[j];
    f3DMatr[2][j] = r2[j];
  }
  // As the normal has unit length, this is the point of the plane nearest to the origin.
  fDVN = VectScaled(fNVect, fDVal);
  fHasNormal = true;
}

// Besides returning the plane, the call fills the cached fields; the axis and angle methods below
// call it for that effect and drop the result.
TVect TSimple3DPoly::NormalVect() const {
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  return MakeVect3Item(n, d);
}

Matrix33 TSimple3DPoly::MainAxles() const {
  NormalVect();
  return f3DMatr;
}

Vect3S TSimple3DPoly::NormalVectS() const {
  if (!fHasNormal) NormalVect();
  return fNVectS;
}

double TSimple3DPoly::GetHAngle() const {
  NormalVect();
  double v, h;
  VectAnglesHV(fNVect[0], fNVect[1], fNVect[2], v, h);
  return h;
}

double TSimple3DPoly::GetVAngle() const {
  NormalVect();
  double v, h;
  VectAnglesHV(fNVect[0], fNVect[1], fNVect[2], v, h);
  return v;
}

bool TSimple3DPoly::IsDistortedPlane(double Eps, double* Res) const {
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  if (Res) *Res = 0;
  bool result = false;
  for (int i = 0; i < fCount; ++i) {
    const double dist = VectDot(n, fDots[static_cast<size_t>(i)].P) - d;
    if (std::fabs(dist) > Eps) {
      result = true;
      // Without Res the first dot beyond Eps settles the answer; with Res the loop goes on, since
      // a later dot may still raise the value.
      if (!Res) return true;
    }
    if (Res && dist > *Res) *Res = dist;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Dot normals

void TSimple3DPoly::SetDefaultDotNormals() {
  // Holes get the normal of the outline and not their own, which could point the other way if they
  // are wound differently.
  const Vect3S n = NormalVectS();
  for (int i = 0; i < fCount; ++i) fDots[static_cast<size_t>(i)].N = n;
  for (auto& h : fHoles)
    for (int i = 0; i < h->fCount; ++i) h->fDots[static_cast<size_t>(i)].N = n;
}

void TSimple3DPoly::CreateEdgeNormals(double SmoothAngle) {
  for (int i = 0; i < fCount; ++i) fDots[static_cast<size_t>(i)].N = Vect3ToVect3S(GetEdgeInnerNormal(i));
  for (int i = 0; i < fCount; ++i) {
    const Vect3S ni = fDots[static_cast<size_t>(i)].N;
    const Vect3S np = fDots[static_cast<size_t>(PrevIndex(i))].N;
    const Vect3 a = Normalized(Vect3SToVect3(ni));
    const Vect3 b = Normalized(Vect3SToVect3(np));
    double c = VectDot(a, b);
    // Rounding can push the product of two unit vectors just past 1, outside the domain of the arc
    // cosine.
    if (std::fabs(c) > 1) c /= std::fabs(c);
    const double angle = SafeArcCos(c);
    if (SmoothAngle <= angle + 1e-5) {
      Vect3S m;
      for (int k = 0; k < 3; ++k) m[k] = ni[k] + (np[k] - ni[k]) * 0.5f;
      fDots[static_cast<size_t>(i)].N = m;
    }
  }
}

void TSimple3DPoly::ReverseDotNormals() {
  auto reverse = [](TSimple3DPoly& p) {
    for (int i = 0; i < p.fCount; ++i)
      for (auto& c : p.fDots[static_cast<size_t>(i)].N) c = -c;
  };
  reverse(*this);
  for (auto& h : fHoles) reverse(*h);
}

void TSimple3DPoly::NormalizeDotNormals() {
  auto normalize = [](TSimple3DPoly& p) {
    for (int i = 0; i < p.fCount; ++i) {
      Vect3 v = Vect3SToVect3(p.fDots[static_cast<size_t>(i)].N);
      // A normal that cannot be normalised, such as a zero one, stays as it was.
      if (VectNormalize(v)) p.fDots[static_cast<size_t>(i)].N = Vect3ToVect3S(v);
    }
  };
  normalize(*this);
  for (auto& h : fHoles) normalize(*h);
}

void TSimple3DPoly::TransformDotNormals(const TMatr2& M) {
  auto transform = [&M](TSimple3DPoly& p) {
    for (int i = 0; i < p.fCount; ++i) {
      Vect3 v = MatrTransformDir(Vect3SToVect3(p.fDots[static_cast<size_t>(i)].N), M.M);
      // The matrix may scale, so the length is brought back to 1.
      VectNormalize(v);
      p.fDots[static_cast<size_t>(i)].N = Vect3ToVect3S(v);
    }
  };
  transform(*this);
  for (auto& h : fHoles) transform(*h);
}

Vect3 TSimple3DPoly::GetEdgeInnerNormal(int n) const {
  return GetEdgeInnerNormal(GetDot(n), GetNextDot(n));
}

Vect3 TSimple3DPoly::GetEdgeInnerNormal(const Vect3& P1, const Vect3& P2) const {
  Vect3 n;
  double dd;
  GetNormalVect(n, dd);
  const Vect3 d = Normalized(VectSub(P2, P1));
  // The cross product is square to the edge within the plane but may point either way; the probe
  // decides. On the counterclockwise square of side 10, n is (0,0,-1) and the edge along x gives m
  // = (0,-1,0). The probe (5,-1,0) lies outside, so m turns to (0,1,0).
  Vect3 m = Normalized(VectCross(n, d));
  const Vect3 mid = VectScaled(VectAdd(P1, P2), 0.5);
  const Vect3 probe = VectAdd(mid, m);
  // The probe lies exactly 1.0 from the edge, the edge tolerance itself: with edges counting as
  // inside it would always be "inside" and the normal could point out. Only the winding decides.
  if (!DotInPoly(probe, -1, -1, true, 1.0, false, false)) m = VectScaled(m, -1);
  return Normalized(m);
}

// ---------------------------------------------------------------------------------------------
// Extents and measures

void TSimple3DPoly::GetExtents(Vect3& vMin, Vect3& vMax) const {
  TMatr2 id;
  IdentityMatr44(id.M);
  GetExtents(vMin, vMax, id);
}

// Each dot is transformed before it is measured, which gives a closer fit under rotation than
// transforming a finished box. An empty ring leaves both results unset.
void TSimple3DPoly::GetExtents(Vect3& vMin, Vect3& vMax, const TMatr2& Transform) const {
  vMin = UnsetVect();
  vMax = UnsetVect();
  for (int i = 0; i < fCount; ++i) {
    const Vect3 p = MatrTransformPoint(fDots[static_cast<size_t>(i)].P, Transform.M);
    if (i == 0) {
      vMin = p;
      vMax = p;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      vMin[k] = std::min(vMin[k], p[k]);
      vMax[k] = std::max(vMax[k], p[k]);
    }
  }
}

Vect3 TSimple3DPoly::GetExtents() const {
  Vect3 lo, hi;
  GetExtents(lo, hi);
  return VectSub(hi, lo);
}

// V is not normalised, so the results grow with its length: V = (2,0,0) yields doubled x values.
// An empty ring yields 0 and 0.
void TSimple3DPoly::GetExtents(const Vect3& V, double& rMin, double& rMax) const {
  rMin = rMax = 0;
  for (int i = 0; i < fCount; ++i) {
    const double t = VectDot(fDots[static_cast<size_t>(i)].P, V);
    if (i == 0 || t < rMin) rMin = t;
    if (i == 0 || t > rMax) rMax = t;
  }
}

double TSimple3DPoly::GetExtents(const Vect3& V) const {
  double lo, hi;
  GetExtents(V, lo, hi);
  return std::fabs(hi - lo);
}

void TSimple3DPoly::GetExtents3D(const Vect3& V, Vect3& vMin, Vect3& vMax) const {
  vMin = Vect3{0, 0, 0};
  vMax = Vect3{0, 0, 0};
  if (fCount <= 0) return;
  // Unlike the projection above, V only gives a direction here, and the results are coordinates in
  // the frame a, b, c with index 0 along V. For V = (0,0,5) the frame is z, y, -x, and the dot
  // (3,4,7) becomes (7,4,-3).
  const Vect3 a = Normalized(V);
  const Vect3 e = AuxAxis(a);
  const Vect3 b = Normalized(VectCross(a, e));
  const Vect3 c = Normalized(VectCross(a, b));
  for (int i = 0; i < fCount; ++i) {
    const Vect3& p = fDots[static_cast<size_t>(i)].P;
    const Vect3 q{VectDot(p, a), VectDot(p, b), VectDot(p, c)};
    for (int k = 0; k < 3; ++k) {
      if (i == 0 || q[k] < vMin[k]) vMin[k] = q[k];
      if (i == 0 || q[k] > vMax[k]) vMax[k] = q[k];
    }
  }
}

void TSimple3DPoly::GetExtents3D(const Vect3& V, const Vect3& /*P0*/, Vect3& vMin, Vect3& vMax) const {
  GetExtents3D(V, vMin, vMax);
}

// The two centres differ when dots are unevenly spread: for x values 0, 8 and 10 the bounds give 5
// and the mean gives 6.
Vect3 TSimple3DPoly::GetCenter(bool ByBoundsHalf) const {
  if (fCount <= 0) return UnsetVect();
  if (ByBoundsHalf) {
    Vect3 lo, hi;
    GetExtents(lo, hi);
    return VectAddScaled(lo, VectSub(hi, lo), 0.5);
  }
  Vect3 s{0, 0, 0};
  for (int i = 0; i < fCount; ++i) s = VectAdd(s, fDots[static_cast<size_t>(i)].P);
  return VectScaled(s, 1.0 / fCount);
}

Vect3 TSimple3DPoly::GetClosestPoint(const Vect3& P) const {
  Vect3 r = UnsetVect();
  // This is also a reach limit: if no dot is nearer than 1e7, the result stays unset. Among
  // equally near dots the first wins.
  double best = 1e7;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& d = fDots[static_cast<size_t>(i)].P;
    const double dist = Distance3D(d[0], d[1], d[2], P[0], P[1], P[2]);
    if (dist < best) {
      best = dist;
      r = d;
    }
  }
  return r;
}

// Distance is taken in x and y only, but the dot is returned with its own z.
Vect3 TSimple3DPoly::GetClosestPoint2D(const Vect3& P) const {
  Vect3 r = UnsetVect();
  double best = 1e7;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& d = fDots[static_cast<size_t>(i)].P;
    const double dist = Distance2D(d[0], d[1], P[0], P[1]);
    if (dist < best) {
      best = dist;
      r = d;
    }
  }
  return r;
}

void TSimple3DPoly::GetLongestEdge(Vect3& V1, Vect3& V2) const {
  double best = 0;
  for (int i = 0; i < fCount; ++i) {
    const Vect3 a = GetDot(i);
    const Vect3 b = GetNextDot(i);
    const double l = Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]);
    // The margin lets the first of several equal edges win despite rounding. If no edge is longer
    // than 1e-5, V1 and V2 keep what the caller put in them.
    if (l > best + 1e-5) {
      best = l;
      V1 = a;
      V2 = b;
    }
  }
}

void TSimple3DPoly::GetMainAxles(Vect3& V1, Vect3& V2) const {
  V1 = Vect3{0, 0, 0};
  V2 = Vect3{0, 0, 0};
  struct Chord {
    double len = 0;
    Vect3 dir{0, 0, 0};
  };
  // Holds the four longest chords in falling order, taken over all pairs of dots and not just
  // edges. In a 100 by 20 rectangle these are both diagonals and both long sides; once aligned,
  // the sideways parts of the diagonals cancel and V1 follows the long side.
  std::array<Chord, 4> top{};
  for (int i = 0; i < fCount; ++i)
    for (int j = i + 1; j < fCount; ++j) {
      const Vect3 d = VectSub(fDots[static_cast<size_t>(j)].P, fDots[static_cast<size_t>(i)].P);
      const double l = Vect3Length(d);
      for (size_t k = 0; k < top.size(); ++k)
        if (l > top[k].len) {
          for (size_t m = top.size() - 1; m > k; --m) top[m] = top[m - 1];
          top[k] = Chord{l, d};
          break;
        }
    }
  // Without a usable longest chord there is no direction to report.
  if (top[0].len <= 1e-9) return;
  for (auto& c : top) VectNormalize(c.dir);
  // The sign of a chord depends only on the order of its dots, so all are turned to the side of
  // the longest; otherwise parallel chords could cancel.
  for (size_t k = 1; k < top.size(); ++k)
    if (VectDot(top[k].dir, top[0].dir) < 0) top[k].dir = VectScaled(top[k].dir, -1);
  Vect3 sum{0, 0, 0};
  // The length test comes first and keeps empty slots out of the division. With a longest chord of
  // 100, one of 81 still counts and one of 80 does not.
  for (const auto& c : top)
    if (c.len > 0.001 && top[0].len / c.len < 1.25) sum = VectAddScaled(sum, c.dir, c.len);
  V1 = Normalized(sum);
  const TVect n = NormalVect();
  V2 = VectCross(V1, Vect3{n.X, n.Y, n.Z});
}

// The end is tested after the step, so nStart equal to nEnd measures the whole ring. With four
// dots, going forward from 3 to 1 adds the edges 3-0 and 0-1. A Dir of 0 counts as forward.
double TSimple3DPoly::Perimeter(int nStart, int nEnd, int Dir) const {
  if (fCount <= 0) return 0;
  const int step = Dir < 0 ? -1 : 1;
  double r = 0;
  int i = nStart;
  // Bounded by one round: an end index outside the ring is never reached.
  for (int k = 0; k < fCount; ++k) {
    const Vect3 a = GetDot(i);
    const int j = step > 0 ? NextIndex(i) : PrevIndex(i);
    const Vect3 b = GetDot(j);
    r += Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]);
    i = j;
    if (i == nEnd) break;
  }
  return r;
}

void TSimple3DPoly::RoundCoords(double Eps, bool InPlane) {
  if (!InPlane) {
    for (int i = 0; i < fCount; ++i) {
      Vect3 p = fDots[static_cast<size_t>(i)].P;
      for (auto& c : p) c = SnapToStep(c, Eps);
      SetDot(i, p);
    }
    ResetCaches();
    return;
  }
  Vect3 n;
  double d;
  // The plane is copied before the first dot moves, so every dot is placed on the same old plane.
  GetNormalVect(n, d);
  Vect3 q;
  // Near a horizontal plane the cross product with z almost vanishes, so the first edge sets the
  // direction of the grid instead.
  if (std::fabs(std::fabs(n[2]) - 1) < 0.01 && fCount >= 2)
    q = VectSub(GetDot(1), GetDot(0));
  else
    q = VectCross(n, Vect3{0, 0, 1});
  VectNormalize(q);
  const Vect3 r = Normalized(VectCross(q, n));
  for (int i = 0; i < fCount; ++i) {
    const Vect3 p = fDots[static_cast<size_t>(i)].P;
    const double x = SnapToStep(VectDot(q, p), Eps);
    const double y = SnapToStep(VectDot(r, p), Eps);
    // Adding n times d puts each dot exactly on the plane, which also removes any deviation it had
    // before.
    SetDot(i, VectAdd(VectAdd(VectScaled(q, x), VectScaled(r, y)), VectScaled(n, d)));
  }
  ResetCaches();
}

void TSimple3DPoly::RoundCoords2D(double Eps, bool InPlane) {
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  if (std::fabs(std::fabs(n[2]) - 1) < 0.001) InPlane = false;
  // A vertical plane gives no z for a given x and y: such dots keep their z.
  if (std::fabs(n[2]) <= 1e-9) InPlane = false;
  for (int i = 0; i < fCount; ++i) {
    Vect3 p = fDots[static_cast<size_t>(i)].P;
    p[0] = SnapToStep(p[0], Eps);
    p[1] = SnapToStep(p[1], Eps);
    // Solves the plane equation for z at the rounded x and y: with n = (0.6,0,0.8), d = 8 and x =
    // 5, z is (8 - 3) / 0.8 = 6.25.
    if (InPlane) p[2] = (d - p[0] * n[0] - p[1] * n[1]) / n[2];
    SetDot(i, p);
  }
  ResetCaches();
}

void TSimple3DPoly::WidenBoundRect(const Vect3& P) const {
  for (int k = 0; k < 3; ++k) {
    // Written as negated comparisons so that a NaN bound, which fails every comparison, is
    // replaced by the coordinate instead of staying.
    if (!(P[k] >= fBoundMin[k])) fBoundMin[k] = P[k];
    if (!(P[k] <= fBoundMax[k])) fBoundMax[k] = P[k];
  }
}
