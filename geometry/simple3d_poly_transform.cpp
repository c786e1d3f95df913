// Order changes, rigid changes, 2D images, projection, orientation and offsetting of TSimple3DPoly.

#include <algorithm>
#include <cmath>

#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"
#include "geometry/tolerance.h"

using polyhelp::Normalized;

namespace {

// The 2D image of a polygon's own dots (no holes, no cache) on two normalised axes.
std::unique_ptr<TSimple3DPoly> PlainImage(const TSimple3DPoly& src, const Vect3& x, const Vect3& y) {
  auto img = std::make_unique<TSimple3DPoly>(10, 50);
  for (int i = 0; i < src.Count(); ++i) {
    const Vect3 p = src.GetDot(i);
    // The third coordinate is set to 0, so depth is lost: with x = (1,0,0) and y = (0,0,1) the dot
    // (4,5,6) becomes (4,6,0).
    img->AddDot(Vect3{VectDot(x, p), VectDot(y, p), 0}, true);
  }
  return img;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Order and rigid changes

void TSimple3DPoly::ShiftDots(int n) {
  if (fCount <= 0) return;
  // Each step moves one end dot to the other end, so A B C becomes C A B for n = 1 and B C A for n
  // = -1. The dot is copied out first because it is deleted before it is added again.
  for (; n > 0; --n) {
    const Vect3 d = fDots[static_cast<size_t>(fCount - 1)].P;
    DeleteDot(fCount - 1);
    AddDotFront(d);
  }
  for (; n < 0; ++n) {
    const Vect3 d = fDots[0].P;
    DeleteDot(0);
    AddDot(d, true);
  }
}

void TSimple3DPoly::ReverseDots(bool DotNormalsToo) {
  if (fCount < 2) return;
  std::reverse(fDots.begin(), fDots.begin() + fCount);
  if (DotNormalsToo)
    for (int i = 0; i < fCount; ++i)
      for (auto& c : fDots[static_cast<size_t>(i)].N) c = -c;
  // Each flag must again belong to the edge that leaves its dot.
  const bool first = fDots[0].LineHidden;
  // Dots A B C with flags a (A to B), b (B to C) and c (C to A) are now C B A with flags c b a.
  // Moving the flags down by one gives b a c, which fits the new edges C to B, B to A and A to C.
  // The first flag is saved because the loop overwrites it.
  for (int i = 0; i < fCount - 1; ++i)
    fDots[static_cast<size_t>(i)].LineHidden = fDots[static_cast<size_t>(i + 1)].LineHidden;
  fDots[static_cast<size_t>(fCount - 1)].LineHidden = first;
  ResetCaches();
}

void TSimple3DPoly::MoveBy(const Vect3& V) {
  for (int i = 0; i < fCount; ++i)
    fDots[static_cast<size_t>(i)].P = VectAdd(fDots[static_cast<size_t>(i)].P, V);
  ResetCaches();
  for (auto& h : fHoles) h->MoveBy(V);
}

void TSimple3DPoly::Transform(const TMatr2& M) {
  for (int i = 0; i < fCount; ++i)
    fDots[static_cast<size_t>(i)].P = MatrTransformPoint(fDots[static_cast<size_t>(i)].P, M.M);
  ResetCaches();
  for (auto& h : fHoles) h->Transform(M);
}

void TSimple3DPoly::SetZ(double z, int CoordIndex) {
  if (CoordIndex < 1 || CoordIndex > 3) return;
  for (int i = 0; i < fCount; ++i) fDots[static_cast<size_t>(i)].P[static_cast<size_t>(CoordIndex - 1)] = z;
  ResetCaches();
  for (auto& h : fHoles) h->SetZ(z, CoordIndex);
}

// Walks from the end, since deleting a dot shifts only those after it, which have already been
// checked.
void TSimple3DPoly::DeleteNothingVects() {
  for (int i = fCount - 1; i >= 0; --i)
    if (IsUnsetVect(fDots[static_cast<size_t>(i)].P)) DeleteDot(i);
}

// ---------------------------------------------------------------------------------------------
// 2D images and back

std::shared_ptr<TSimple3DPoly> TSimple3DPoly::TransformTo2D(const Vect3& XAxle, const Vect3& YAxle,
                                                            bool HolesToo, bool MoveToZero,
                                                            bool CacheWithCopy) const {
  // The axes are normalised before the cache search, so axes that differ only in length find the
  // same entry.
  const Vect3 x = Normalized(XAxle);
  const Vect3 y = Normalized(YAxle);
  if (fDoTransformCache)
    for (const auto& item : fTransformCache)
      if (item->Equals(x, y, HolesToo, MoveToZero)) {
        // Without CacheWithCopy a hit hands out the cached polygon itself, so a caller that
        // changes it also changes what later hits return. Ask for a copy before editing the
        // result.
        if (!CacheWithCopy) return item->fPoly;
        auto copy = std::make_shared<TSimple3DPoly>(10, 50);
        copy->Assign(*item->fPoly, false);
        return copy;
      }

  std::shared_ptr<TSimple3DPoly> img = PlainImage(*this, x, y);
  Vect3 lo{0, 0, 0};
  if (MoveToZero) {
    Vect3 hi;
    img->GetExtents(lo, hi);
    if (img->Count() > 0) img->MoveBy(VectScaled(lo, -1));
  }
  if (HolesToo)
    for (const auto& h : fHoles) {
      auto himg = PlainImage(*h, x, y);
      // Holes move by the corner of the outer polygon, not by their own, so that they keep their
      // place in it. If the outer image is empty, nothing is moved.
      if (MoveToZero && img->Count() > 0) himg->MoveBy(VectScaled(lo, -1));
      img->AddHole(std::move(himg), false);
    }
  if (fDoTransformCache) {
    auto item = std::make_unique<TPolyTransformItem>();
    item->fXAxle = x;
    item->fYAxle = y;
    item->fHolesToo = HolesToo;
    item->fMoveToZero = MoveToZero;
    item->fPoly = std::make_shared<TSimple3DPoly>(10, 50);
    item->fPoly->Assign(*img, false);
    fTransformCache.push_back(std::move(item));
  }
  return img;
}

std::shared_ptr<TSimple3DPoly> TSimple3DPoly::TransformTo2D(const Vect3& LookDir, bool HolesToo,
                                                            bool MoveToZero, bool CacheWithCopy) const {
  NormalVect();
  const Vect3 l = Normalized(LookDir);
  // The x axis is replaced when l lies along it, because their cross product would be zero.
  // Looking along (0,0,1) gives y = (0,1,0) and x = (-1,0,0), so x cross y points against the look
  // direction and the image is what a viewer looking that way sees.
  Vect3 e{1, 0, 0};
  if (NearlyEqual(std::fabs(l[0]), 1.0))
    e = NearlyEqual(std::fabs(l[1]), 1.0) ? Vect3{0, 0, 1} : Vect3{0, 1, 0};
  const Vect3 y = Normalized(VectCross(l, e));
  const Vect3 x = Normalized(VectCross(l, y));
  return TransformTo2D(x, y, HolesToo, MoveToZero, CacheWithCopy);
}

std::shared_ptr<TSimple3DPoly> TSimple3DPoly::TransformTo2D(bool HolesToo, bool MoveToZero,
                                                            bool CacheWithCopy) const {
  const Matrix33 m = MainAxles();
  return TransformTo2D(Vect3{m[0][0], m[0][1], m[0][2]}, Vect3{m[1][0], m[1][1], m[1][2]}, HolesToo,
                       MoveToZero, CacheWithCopy);
}

Vect3 TSimple3DPoly::TransformFrom2D(const Vect3& P) const {
  // NormalVect is called for its effect on the object, since its result is dropped; keep it ahead
  // of the reads of f3DMatr and fDVN. P[2] is ignored: only the steps along the first two rows
  // count.
  NormalVect();
  const Vect3 a0{f3DMatr[0][0], f3DMatr[0][1], f3DMatr[0][2]};
  const Vect3 a1{f3DMatr[1][0], f3DMatr[1][1], f3DMatr[1][2]};
  return VectAdd(VectAdd(fDVN, VectScaled(a0, P[0])), VectScaled(a1, P[1]));
}

std::unique_ptr<TSimple3DPoly> TSimple3DPoly::TransformFrom2D(const Vect3& XAxle, const Vect3& YAxle,
                                                              bool HolesToo, const Vect3& Translate) const {
  // The axes are used as given, without normalising, so their length scales the result. With XAxle
  // (0,1,0), YAxle (0,0,1) and Translate (5,0,0), the dot (2,3,0) goes to (5,2,3).
  auto map = [&](const TSimple3DPoly& src, TSimple3DPoly& dst) {
    for (int i = 0; i < src.fCount; ++i) {
      const Vect3& p = src.fDots[static_cast<size_t>(i)].P;
      dst.SetDot(i, VectAdd(VectAdd(VectScaled(XAxle, p[0]), VectScaled(YAxle, p[1])), Translate));
    }
  };
  auto r = std::make_unique<TSimple3DPoly>(10, 50);
  r->Assign(*this, false);
  r->fHoles.clear();
  map(*this, *r);
  if (HolesToo)
    for (const auto& h : fHoles) {
      auto hr = std::make_unique<TSimple3DPoly>(10, 50);
      hr->Assign(*h, false);
      hr->fHoles.clear();
      map(*h, *hr);
      r->fHoles.push_back(std::move(hr));
    }
  r->ResetCaches();
  return r;
}

// ---------------------------------------------------------------------------------------------
// Projection and orientation

Vect3 TSimple3DPoly::ProjectDotToPlane(const Vect3& P) const {
  const TVect nv = NormalVect();
  const Vect3 n{nv.X, nv.Y, nv.Z};
  // The factor is the signed distance still to go along n: for n = (0,0,1), A = 5 and P = (1,2,7)
  // it is -2 and the result is (1,2,5). This holds only for a normal of length 1.
  return VectAddScaled(P, n, nv.A - VectDot(n, P));
}

// Slides the dots along ProjectDir, or along the normal when that is null. The direction needs no
// unit length, because t is counted in multiples of it.
bool TSimple3DPoly::ProjectToPlane(const TVect& N, const Vect3* ProjectDir) {
  const Vect3 dir = ProjectDir ? *ProjectDir : Vect3{N.X, N.Y, N.Z};
  // All dots (holes too) are computed first; the polygon changes only when every one succeeds.
  auto project = [&](const TSimple3DPoly& p, std::vector<Vect3>& out) {
    for (int i = 0; i < p.fCount; ++i) {
      const Vect3& d = p.fDots[static_cast<size_t>(i)].P;
      double t;
      if (!LinePlaneParam(N.X, N.Y, N.Z, N.A, dir[0], dir[1], dir[2], d[0], d[1], d[2], t)) return false;
      out.push_back(VectAddScaled(d, dir, t));
    }
    return true;
  };
  std::vector<Vect3> mine;
  if (!project(*this, mine)) return false;
  std::vector<std::vector<Vect3>> holes(fHoles.size());
  for (size_t h = 0; h < fHoles.size(); ++h)
    if (!project(*fHoles[h], holes[h])) return false;
  for (int i = 0; i < fCount; ++i) fDots[static_cast<size_t>(i)].P = mine[static_cast<size_t>(i)];
  ResetCaches();
  for (size_t h = 0; h < fHoles.size(); ++h) {
    for (int i = 0; i < fHoles[h]->fCount; ++i)
      fHoles[h]->fDots[static_cast<size_t>(i)].P = holes[h][static_cast<size_t>(i)];
    fHoles[h]->ResetCaches();
  }
  return true;
}

std::unique_ptr<TSimple3DPoly> TSimple3DPoly::ProjectToPlane(const TSimple3DPoly& P, bool HolesToo) const {
  auto r = std::make_unique<TSimple3DPoly>(10, 50);
  r->Assign(P, false);
  if (r->ProjectToPlane(NormalVect(), nullptr)) {
    if (!HolesToo) r->fHoles.clear();
  } else {
    r->Assign(*this, true);
  }
  return r;
}

// Takes the sign of the doubled shoelace area of the image seen along LookDir. The square (0,0),
// (1,0), (1,1), (0,1) in the xy plane, seen along (0,0,1), has its x mirrored, sums to -2 and is
// clockwise; along (0,0,-1) it is not. An empty polygon gives false.
bool TSimple3DPoly::Clockwise(const Vect3& LookDir) const {
  const auto img = TransformTo2D(LookDir, false, true, false);
  double sum = 0;
  const int n = img->Count();
  for (int i = 0; i < n; ++i) {
    const Vect3 a = img->GetDot(i);
    // The closing edge asks for dot n, which must come back as dot 0.
    const Vect3 b = img->GetDot(i + 1);
    sum += a[0] * b[1] - b[0] * a[1];
  }
  return sum < 0;
}

// ---------------------------------------------------------------------------------------------
// Offsetting

void TSimple3DPoly::Expand2D(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly,
                             int nCoord1, int nCoord2) {
  ExpandCore(Dists, NewPointsWhenParallel, ClosedPoly, false, nCoord1, nCoord2, nullptr);
}

void TSimple3DPoly::Expand2D(double Dist, bool ClosedPoly, int nCoord1, int nCoord2) {
  ExpandCore(TRealArray(static_cast<size_t>(fCount), Dist), false, ClosedPoly, false, nCoord1, nCoord2,
             nullptr);
}

void TSimple3DPoly::Expand(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly,
                           const Vect3* RefLookDir) {
  ExpandCore(Dists, NewPointsWhenParallel, ClosedPoly, true, 1, 2, RefLookDir);
}

void TSimple3DPoly::Expand(double Dist, bool ClosedPoly, const Vect3* RefLookDir) {
  ExpandCore(TRealArray(static_cast<size_t>(fCount), Dist), false, ClosedPoly, true, 1, 2, RefLookDir);
}

void TSimple3DPoly::ExpandCore(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly,
                               bool InSpace, int nCoord1, int nCoord2, const Vect3* RefLookDir) {
  const int n = fCount;
  // An open polyline needs a first and a last dot.
  if (n <= 0 || (!ClosedPoly && n < 2)) return;
  const int c1 = nCoord1 - 1;
  const int c2 = nCoord2 - 1;
  // The coordinate numbers 1, 2 and 3 sum to 6, so this is the zero-based index of the one not
  // chosen: 1 and 3 leave c3 = 1.
  const int c3 = 6 - nCoord1 - nCoord2 - 1;
  if (!InSpace && (c1 < 0 || c1 > 2 || c2 < 0 || c2 > 2 || c3 < 0 || c3 > 2)) return;
  // Dists[i] belongs to the edge from dot i to dot i + 1. Indices wrap, so with n = 4, k = -1
  // reads entry 3, and an edge without an entry gets distance 0.
  auto dist = [&](int k) {
    const int i = ((k % n) + n) % n;
    return i < static_cast<int>(Dists.size()) ? Dists[static_cast<size_t>(i)] : 0.0;
  };
  auto dot = [&](int k) {
    Vect3 p = GetDot(((k % n) + n) % n);
    if (!InSpace) p[static_cast<size_t>(c3)] = 0;
    return p;
  };

  // Reference normal: positive distances move the edges outward.
  Vect3 ref{0, 0, 0};
  if (InSpace) {
    if (RefLookDir) {
      ref = Normalized(*RefLookDir);
    } else if (ClosedPoly) {
      const TVect nv = NormalVect();
      ref = Vect3{nv.X, nv.Y, nv.Z};
      // Clockwise is true here when the dots run counter-clockwise about ref by the right-hand
      // rule, and the flip makes ref cross edge point outward. For such a square in the xy plane
      // ref becomes (0,0,-1), and the bottom edge (1,0,0) gives (0,-1,0).
      if (Clockwise(ref)) ref = VectScaled(ref, -1);
    } else {
      const Vect3 c = VectCross(VectSub(GetDot(0), GetDot(1)), VectSub(GetDot(2), GetDot(1)));
      ref = Vect3Length(c) <= 1e-5 ? Vect3{0, 0, 1} : Normalized(c);
    }
  } else {
    ref[static_cast<size_t>(c3)] = 1;
    if (ClosedPoly) {
      const TVect nv = NormalVect();
      if (VectDot(Vect3{nv.X, nv.Y, nv.Z}, ref) < 0) ref = VectScaled(ref, -1);
    }
  }

  // New dots are collected apart, since each step still reads the unmoved neighbours from this
  // polygon.
  auto res = std::make_unique<TSimple3DPoly>(10, 50);
  res->Assign(*this, true);
  res->Clear(true);

  int first = 0, last = n - 1;
  if (!InSpace && !ClosedPoly) {
    first = 1;
    last = n - 2;
  }
  Vect3 m{0, 0, 0};
  for (int k = first; k <= last; ++k) {
    const Vect3 prev = dot(k - 1);
    const Vect3 cur = dot(k);
    const Vect3 next = dot(k + 1);
    const Vect3 v1 = Normalized(VectSub(cur, prev));
    const Vect3 v2 = Normalized(VectSub(next, cur));
    const Vect3 n1 = VectCross(ref, v1);
    const Vect3 n2 = VectCross(ref, v2);
    const bool atEnd = !ClosedPoly && (k == first || k == last);
    if (!atEnd) {
      Vect3 x;
      // The new corner is where the two shifted edges cross. For the square (0,0), (10,0),
      // (10,10), (0,10) offset in space by 1, the dot (10,0) has the lines y = -1 and x = 11,
      // which meet at (11,-1).
      if (LinesCrossing3D(v1, VectAddScaled(prev, n1, dist(k - 1)), v2, VectAddScaled(cur, n2, dist(k)), x,
                          false)) {
        res->AddDot(InSpace ? x : Vect3{x[static_cast<size_t>(c1)], x[static_cast<size_t>(c2)], 0}, true);
        continue;
      }
    }
    if (ClosedPoly) {
      m = GetEdgeInnerNormal(prev, cur);
      if (!InSpace) m[static_cast<size_t>(c3)] = 0;
      VectNormalize(m);
    } else {
      m = VectScaled(n1, -1);
    }
    if (!InSpace && !ClosedPoly && k == first) res->AddDot(VectAddScaled(prev, m, -dist(k - 1)), true);
    // Edges on one straight with unlike distances need a step: with 1 and 3, one dot lies 1 out
    // and the next 3 out. Without the flag only the dot at dist(k) is added.
    if (NewPointsWhenParallel && std::fabs(dist(k) - dist(k - 1)) >= 1e-5)
      res->AddDot(VectAddScaled(cur, m, -dist(k - 1)), true);
    res->AddDot(VectAddScaled(cur, m, -dist(k)), true);
  }
  if (!InSpace && !ClosedPoly) {
    // With two dots the loop has nothing to run (first = 1, last = 0), so m is still zero and the
    // first dot is missing; both are supplied here.
    if (n == 2) {
      m = VectScaled(VectPerp(Normalized(VectSub(dot(1), dot(0)))), -1);
      res->AddDot(VectAddScaled(dot(0), m, -dist(0)), true);
    }
    res->AddDot(VectAddScaled(dot(n - 1), m, -dist(n - 2)), true);
  }

  // The object data stays where it is: neither side frees it.
  const bool owns = fFreeObjectDataOnDestroy;
  fFreeObjectDataOnDestroy = false;
  Assign(*res, true);
  fFreeObjectDataOnDestroy = owns;
  ResetCaches();
}
