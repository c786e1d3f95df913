// Standard outlines, area, relations between polygons and insertion of dots into edges.

#include <algorithm>
#include <cmath>

#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"
#include "geometry/tolerance.h"

using polyhelp::kPi;
using polyhelp::Normalized;
using polyhelp::SameWithin1;

namespace {

bool Parallel4(const Vect3& a, const Vect3& b) {
  return SameDirection4(a[0], a[1], a[2], b[0], b[1], b[2]);
}

// In-plane axes of the standard outlines: the unit axes turned by the normal's angles.
void PlaneAxes(const Vect3& N, Vect3& A1, Vect3& A2) {
  const Vect3 n = Normalized(N);
  double v, h;
  VectAnglesHV(n[0], n[1], n[2], v, h);
  const Matrix33 rz{{{std::cos(h), -std::sin(h), 0}, {std::sin(h), std::cos(h), 0}, {0, 0, 1}}};
  const Matrix33 rx{{{1, 0, 0}, {0, std::cos(-v), -std::sin(-v)}, {0, std::sin(-v), std::cos(-v)}}};
  std::array<Vect3, 3> a;
  for (int k = 0; k < 3; ++k) {
    Vect3 e{0, 0, 0};
    e[static_cast<size_t>(k)] = 1;
    a[static_cast<size_t>(k)] = Matr33MulVect(Matr33MulVect(e, rx), rz);
  }
  if (Parallel4(a[0], n)) std::swap(a[0], a[1]);
  if (Parallel4(a[1], n)) std::swap(a[1], a[2]);
  A1 = a[0];
  A2 = a[1];
  // The turned axes lie in the plane only for horizontal and upright planes. For a slanted one
  // they would not: there the axes are taken that the turned axes give for the nearer of the two,
  // so that a plane tilted by a hair keeps the outline of the exact one.
  if (std::fabs(VectDot(A1, n)) > 1e-9 || std::fabs(VectDot(A2, n)) > 1e-9) {
    if (std::fabs(n[2]) > std::sqrt(0.5)) {
      // Nearly horizontal: the first axis points along the normal's heading, up or down the slope.
      const Vect3 heading{std::cos(h), std::sin(h), 0};
      A1 = Normalized(VectSub(heading, VectScaled(n, VectDot(heading, n))));
    } else {
      // Nearly upright: the horizontal axis of the plane, the second one across it.
      A1 = Normalized(VectCross(Vect3{0, 0, 1}, n));
    }
    A2 = Normalized(VectCross(n, A1));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Standard outlines

void TSimple3DPoly::CreateRect(const Vect3& O, double w, double h, const Vect3& N) {
  Clear(false);
  Vect3 a1, a2;
  PlaneAxes(N, a1, a2);
  const Vect3 x = VectScaled(a1, w / 2);
  const Vect3 y = VectScaled(a2, h / 2);
  AddDot(VectSub(VectAdd(O, x), y), false);
  AddDot(VectAdd(VectAdd(O, x), y), false);
  AddDot(VectAdd(VectSub(O, x), y), false);
  AddDot(VectSub(VectSub(O, x), y), false);
}

void TSimple3DPoly::CreateEllipse(const Vect3& O, double Rad1, double Rad2, const Vect3& N, int Divs,
                                  double A1, double A2) {
  Clear(false);
  if (Divs >= 1) {
    Vect3 ax1, ax2;
    PlaneAxes(N, ax1, ax2);
    double span = A2 - A1;
    if (std::fabs(span) > 2 * kPi) span = span > 0 ? 2 * kPi : -2 * kPi;
    for (int k = 0; k <= Divs; ++k) {
      const double a = A1 + span * k / Divs;
      // A full circle must not repeat its first dot.
      AddDot(VectAdd(VectAdd(O, VectScaled(ax1, Rad1 * std::cos(a))), VectScaled(ax2, Rad2 * std::sin(a))),
             false);
    }
  }
  ResetCaches();
}

void TSimple3DPoly::CreateCircle(const Vect3& O, double Rad, const Vect3& N, int Divs, double A1, double A2) {
  CreateEllipse(O, Rad, Rad, N, Divs, A1, A2);
}

void TSimple3DPoly::CreateShape(const Vect3& O, const TSimple3DPoly& Shape, const Vect3& N,
                                const Vect3& Axle1, double ScaleX, double ScaleY) {
  const std::vector<Vect3> src = Shape.GetCoordsArray();  // Shape may be this polygon
  Clear(false);
  const Vect3 n = Normalized(N);
  Vect3 y = VectCross(n, Axle1);
  Vect3 x = VectCross(n, y);
  if (VectDot(Axle1, x) < 0) {
    x = VectScaled(x, -1);
    y = VectScaled(y, -1);
  }
  VectNormalize(x);
  VectNormalize(y);
  for (const Vect3& s : src)
    AddDot(VectAdd(VectAdd(O, VectScaled(x, s[0] * ScaleX)), VectScaled(y, s[1] * ScaleY)), false);
  ResetCaches();
}

// ---------------------------------------------------------------------------------------------
// Measures

double TSimple3DPoly::GetArea(bool IgnoreHoles) const {
  if (IgnoreHoles && fHasAreaNoHole) return fAreaNoHole;
  if (!IgnoreHoles && fHasArea) return fArea;

  Vect3 n;
  double d;
  GetNormalVect(n, d);
  std::shared_ptr<TSimple3DPoly> img = TransformTo2D(n, true, true, false);
  // Clipping eats the image: never the one held by the transform cache.
  if (img.use_count() > 1) {
    auto copy = std::make_shared<TSimple3DPoly>(10, 50);
    copy->Assign(*img, false);
    img = copy;
  }

  auto crossesEdges = [&img](int s, int cnt) {
    const Vect3 p0 = img->GetDot(s);
    const Vect3 p2 = img->GetDot(s + 2);
    for (int k = 1; k <= cnt - 3; ++k) {
      const Vect3 e1 = img->GetDot(s + k + 1);
      const Vect3 e2 = img->GetDot(s + k + 2);
      double x, y;
      if (!SegmentIntersection2D(p0[0], p0[1], p2[0], p2[1], e1[0], e1[1], e2[0], e2[1], x, y)) continue;
      bool atEnd = false;
      for (const Vect3* e : {&p0, &p2, &e1, &e2})
        if (NearlyEqual3(x, (*e)[0]) && NearlyEqual3(y, (*e)[1])) atEnd = true;
      if (!atEnd) return true;
    }
    return false;
  };

  double area = 0;
  int passes = img->Count();
  while (img->Count() > 2 && passes >= 0) {
    --passes;
    const int cnt = img->Count();
    int ear = -1;
    if (cnt == 3) {
      ear = 0;
    } else {
      bool lastCrosses = false;
      for (int s = 0; s < cnt && ear < 0; ++s) {
        const Vect3 mid = VectScaled(VectAdd(img->GetDot(s), img->GetDot(s + 2)), 0.5);
        // Truly inside the outline: with the 1.0 edge allowance a diagonal passing just outside a
        // shallow reflex corner would pass, and clipping that corner adds its triangle instead of
        // leaving it out. Holes are subtracted on their own; letting them veto ears only drives
        // the clipping to a reflex corner.
        const bool inside = img->DotInPoly(mid, -1, -1, true, 1.0, false, false);
        if (!inside && s < cnt - 1) continue;
        const bool crosses = crossesEdges(s, cnt);
        if (inside && !crosses) ear = s;
        if (s == cnt - 1) lastCrosses = crosses;
      }
      if (ear < 0 && !lastCrosses) ear = cnt - 1;
    }
    if (ear < 0) continue;
    const Vect3 p0 = img->GetDot(ear);
    const Vect3 p1 = img->GetDot(ear + 1);
    const Vect3 p2 = img->GetDot(ear + 2);
    const double ux = p2[0] - p1[0], uy = p2[1] - p1[1];
    const double wx = p1[0] - p0[0], wy = p1[1] - p0[1];
    area += std::fabs(ux * wy - uy * wx) / 2;
    img->DeleteDot((ear + 1) % cnt);
  }

  if (!IgnoreHoles)
    for (const auto& h : fHoles) area -= h->GetArea(true);

  if (IgnoreHoles) {
    fAreaNoHole = area;
    fHasAreaNoHole = true;
  } else {
    fArea = area;
    fHasArea = true;
  }
  return area;
}

Vect3 TSimple3DPoly::GetFarthestPoint(const Vect3& Dir) const {
  Vect3 r{0, 0, 0};
  double best = -1e7;
  for (int i = 0; i < fCount; ++i) {
    const double t = VectDot(Dir, fDots[static_cast<size_t>(i)].P);
    if (t > best) {
      best = t;
      r = fDots[static_cast<size_t>(i)].P;
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Relations between polygons

bool TSimple3DPoly::NeighbourDots(const Vect3& P1, const Vect3& P2) const {
  const int a = IndexOf(P1, 1.0, 0);
  const int c = IndexOf(P2, 1.0, 0);
  if (a == -1 || c == -1) return false;
  return std::abs(a - c) == 1 || (a == 0 && c == fCount - 1) || (c == 0 && a == fCount - 1);
}

bool TSimple3DPoly::NeighbourWith(const TSimple3DPoly& P, int& p11, int& p12, int& p21, int& p22,
                                  int StartIndex, bool AllowPartialOverlap, double Eps) const {
  p11 = p12 = p21 = p22 = -1;
  const int pc = P.Count();
  const int start = std::max(0, StartIndex);
  for (int i = start; i < fCount; ++i) {
    const int j = NextIndex(i);
    const int d = P.IndexOf(fDots[static_cast<size_t>(i)].P, Eps, 0);
    const int f = P.IndexOf(fDots[static_cast<size_t>(j)].P, Eps, 0);
    if (d == -1 || f == -1) continue;
    if ((AllowPartialOverlap && d == f) || d == (f - 1 + pc) % pc || d == (f + 1) % pc) {
      p11 = i;
      p12 = j;
      p21 = d;
      p22 = f;
      return true;
    }
  }
  if (!AllowPartialOverlap) return false;

  auto mark = [&](int i) {
    const Vect3& p = fDots[static_cast<size_t>(i)].P;
    const int m = P.IndexOf(p, Eps, 0);
    return m != -1 ? m : P.DotOnEdge(p, Eps, true);
  };
  for (int i = start; i < fCount; ++i) {
    const int j = NextIndex(i);
    const int mi = mark(i);
    const int mj = mark(j);
    if (mi == -1 || mj == -1) continue;
    if (mj == mi || mj == P.NextIndex(mi) || mj == P.PrevIndex(mi)) {
      p11 = i;
      p12 = j;
      p21 = mi;
      p22 = mj;
      return true;
    }
  }
  return false;
}

bool TSimple3DPoly::NeighbourWith(const TSimple3DPoly& P) const {
  int a, b, c, d;
  return NeighbourWith(P, a, b, c, d, 0, false, 1.0);
}

bool TSimple3DPoly::Contains(const TSimple3DPoly& P, double Eps) const {
  for (int i = 0; i < P.fCount; ++i)
    if (IndexOf(P.fDots[static_cast<size_t>(i)].P, Eps, 0) == -1) return false;
  return true;
}

bool TSimple3DPoly::Equals(const TSimple3DPoly& P, bool OnlySameClock) const {
  if (fCount != P.fCount) return false;
  const int a = P.IndexOf(GetDot(0), 1.0, 0);
  if (a == -1) return false;
  int fwd = a, bwd = a;
  for (int k = 1; k < fCount; ++k) {
    fwd = (fwd + 1) % fCount;
    bwd = (bwd - 1 + fCount) % fCount;
    const int d = P.IndexOf(fDots[static_cast<size_t>(k)].P, 1.0, 0);
    if (d != fwd && (OnlySameClock || d != bwd)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Insertion

std::vector<int> TSimple3DPoly::InsertDot3(const Vect3& D, double Eps, bool AllowMany, bool AllowSame) {
  std::vector<int> result;
  double best = Eps + 1;
  int bestIndex = -1;
  for (int i = 0; i < fCount; ++i) {
    const Vect3 p = fDots[static_cast<size_t>(i)].P;
    const Vect3 q = GetNextDot(i);
    if (!AllowSame && (SameWithin1(D, p) || SameWithin1(D, q))) continue;
    double dist = 0;
    if (!DotOnLine3D(D[0], D[1], D[2], p[0], p[1], p[2], q[0], q[1], q[2], Eps, dist, true)) continue;
    if (AllowMany) {
      AddDotAt(D, i + 1);
      result.push_back(i + 1);
      ++i;  // the new dot is not tested
    } else if (dist < best) {
      best = dist;
      bestIndex = i;
    }
  }
  if (!AllowMany && bestIndex >= 0) {
    AddDotAt(D, bestIndex + 1);
    result.push_back(bestIndex + 1);
  }
  return result;
}

int TSimple3DPoly::InsertDot2(const Vect3& D, double Eps, bool AllowMany, bool AllowSame) {
  const std::vector<int> r = InsertDot3(D, Eps, AllowMany, AllowSame);
  return r.empty() ? -1 : r.front();
}

bool TSimple3DPoly::InsertDot(const Vect3& D, double Eps, bool AllowMany, bool AllowSame) {
  return InsertDot2(D, Eps, AllowMany, AllowSame) != -1;
}
