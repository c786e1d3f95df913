// The polygon against lines: the part of a line under its plane, the bound-rectangle test and the
// cuts of the polygon by a plane.

#include <cmath>

#include "geometry/simple3d_poly.h"
#include "geometry/simple_line.h"
#include "geometry/tolerance.h"

// Tests lines against the polygon's plane and bounds, and cuts the polygon by a plane. LineIsUnder
// and FindPlaneIntersections both start from the polygon's own normal. LineIsUnder may shorten the
// caller's L to the part below, so a caller that still needs the whole line must pass a copy.
// CheckInBoundRect leaves L alone and fills the bounds on first use. The axis numbers nC1 and nC2
// are 1-based and must differ.
bool TSimple3DPoly::LineIsUnder(TSimpleLine& L, int nC1, int nC2) const {
  const int c1 = nC1 - 1;
  const int c2 = nC2 - 1;
  // The height axis is what is left of 1 + 2 + 3: nC1 = 1 and nC2 = 3 give 6 - 1 - 3 - 1 = 1, the
  // index of y.
  const int c3 = 6 - nC1 - nC2 - 1;
  Vect3 n;
  double d;
  GetNormalVect(n, d);
  // A plane that runs along the height axis has no single height over a point, and the divisions
  // below need n[c3] away from zero.
  if (std::fabs(n[c3]) <= 1e-5) return false;
  if (n[c3] < 0) {
    n = VectScaled(n, -1);
    d = -d;
  }
  const double h1 = (d - L.P1[c1] * n[c1] - L.P1[c2] * n[c2]) / n[c3];
  const double h2 = (d - L.P2[c1] * n[c1] - L.P2[c2] * n[c2]) / n[c3];
  const double z1 = L.P1[c3];
  const double z2 = L.P2[c3];
  if (h1 - z1 >= 0.001 && h2 - z2 >= 0.001) return true;
  const bool oneUnder = (h1 - z1 >= 0.001 && h2 <= z2 + 0.001) || (h1 <= z1 + 0.001 && h2 - z2 >= 0.001);
  if (!oneUnder) return false;
  Vect3 ip;
  if (!IntersectLine(L.P1, L.P2, ip, false, false)) return false;
  // P1 is the end below the plane here, so the other end moves to the cut.
  if (h1 > z1 + 0.001)
    L.P2 = ip;
  else
    L.P1 = ip;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Bound-rectangle test

bool TSimple3DPoly::CheckInBoundRect(const TSimpleLine& L, int nC1, int nC2) const {
  if (fCount <= 0) return false;
  // The bounds span all three axes, so one cache serves every pair of axes.
  if (!fHasBoundRect) {
    fBoundMin = fBoundMax = fDots[0].P;
    for (int i = 0; i < fCount; ++i) WidenBoundRect(fDots[static_cast<size_t>(i)].P);
    fHasBoundRect = true;
  }
  const size_t a = static_cast<size_t>(nC1 - 1);
  const size_t b = static_cast<size_t>(nC2 - 1);
  auto inside = [&](const Vect3& p) {
    return NotBelowTol(p[a], fBoundMin[a]) && NotAboveTol(p[a], fBoundMax[a]) &&
           NotBelowTol(p[b], fBoundMin[b]) && NotAboveTol(p[b], fBoundMax[b]);
  };
  if (inside(L.P1) || inside(L.P2)) return true;
  const double x0 = fBoundMin[a], y0 = fBoundMin[b], x1 = fBoundMax[a], y1 = fBoundMax[b];
  const double sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
  // With both ends outside, the line can still pass through the rectangle, and then it must cross
  // a side.
  for (const auto& s : sides) {
    double x, y;
    if (SegmentIntersection2D(L.P1[a], L.P1[b], L.P2[a], L.P2[b], s[0], s[1], s[2], s[3], x, y)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Plane cuts

TSimpleLineList TSimple3DPoly::FindPlaneIntersections(const Vect3& N, double d,
                                                      bool /*AllowSameAsEdges*/) const {
  TSimpleLineList result;
  const TVect pv = NormalVect();
  const Vect3 pn{pv.X, pv.Y, pv.Z};
  Vect3 l = VectCross(N, pn);
  if (Vect3Length(l) <= 1e-9) return result;
  VectNormalize(l);
  Vect3 m = VectCross(N, l);
  VectNormalize(m);
  if (std::fabs(VectDot(m, pn)) <= 1e-9) return result;

  // Crossing points kept sorted along l.
  std::vector<Vect3> points;
  auto collect = [&](const TSimple3DPoly& poly) {
    for (int i = 0; i < poly.fCount; ++i) {
      const Vect3 p = poly.fDots[static_cast<size_t>(i)].P;
      const Vect3 q = poly.GetNextDot(i);
      Vect3 dir = VectSub(q, p);
      const double len = Vect3Length(dir);
      VectNormalize(dir);
      const double den = VectDot(dir, N);
      if (std::fabs(den) <= 1e-9) continue;
      const double t = (d - VectDot(N, p)) / den;
      // As dir has unit length, t is a distance along the edge. A cut through a dot is found on
      // both adjoining edges, so the same point can be stored twice.
      if (t < -1e-5 || t > len + 1e-5) continue;
      const Vect3 x = VectAddScaled(p, dir, t);
      const double tx = VectDot(l, x);
      auto at = points.begin();
      while (at != points.end() && VectDot(l, *at) < tx) ++at;
      points.insert(at, x);
    }
  };
  collect(*this);
  for (const auto& h : fHoles) collect(*h);

  for (size_t i = 0; i + 1 < points.size();) {
    const Vect3 a = points[i];
    const Vect3 b = points[i + 1];
    if (Vect3Length(VectSub(b, a)) > 1.0 &&
        DotInPoly(VectScaled(VectAdd(a, b), 0.5), -1, -1, false, 1.0, false, true)) {
      result.push_back(std::make_unique<TSimpleLine>(a, b, 0, QString()));
      ++i;
    } else {
      // The next point slides into place i, so i stays. With points at 0, 30, 60 and 100 and the
      // middle of 30-60 rejected, 0-30 is kept, 30 is dropped and 60-100 is kept.
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return result;
}
