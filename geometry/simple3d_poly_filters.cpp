// Clean-up filters, slicing and concavity tests of TSimple3DPoly.

#include <algorithm>
#include <cmath>

#include "foundation/exceptions.h"
#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"
#include "geometry/tolerance.h"

using polyhelp::kPi;
using polyhelp::Normalized;
using polyhelp::OnSegment3D;
using polyhelp::SameWithin;

namespace {

double Len(const Vect3& v) {
  return Vect3Length(v);
}

// The angle between two directions in radians, from their normalised dot product.
double AngleOf(const Vect3& a, const Vect3& b) {
  double c = VectDot(Normalized(a), Normalized(b));
  // Rounding can push the dot product of two unit vectors slightly past 1 or -1, outside the
  // domain of the arc cosine; dividing by its own size brings it back to exactly 1 or -1.
  if (std::fabs(c) > 1) c /= std::fabs(c);
  return SafeArcCos(c);
}

// Where edge a-b meets edge c-d within eps of both (the crossing of their lines).
bool EdgesCross(const Vect3& a, const Vect3& b, const Vect3& c, const Vect3& d, double eps, Vect3& v) {
  // LinesCrossing3D works on the unbounded lines, so the crossing must then be shown to lie on
  // both edges. The value in v means something only when the result is true.
  return LinesCrossing3D(Normalized(VectSub(b, a)), a, Normalized(VectSub(d, c)), c, v, false) &&
         OnSegment3D(v, a, b, eps) && OnSegment3D(v, c, d, eps);
}

}  // namespace

void TSimple3DPoly::FilterSameDots(double Eps, bool OnlyNeighbours) {
  for (int i = 0; i < fCount; ++i) {
    if (OnlyNeighbours) {
      // The modulo pairs the last dot with dot 0, so the closing edge is checked too. For a single
      // dot j equals i, and the test below keeps it from deleting itself.
      const int j = (i + 1) % fCount;
      if (j != i && SameWithin(fDots[static_cast<size_t>(j)].P, fDots[static_cast<size_t>(i)].P, Eps))
        DeleteDot(j);
    } else {
      // j stays put after a deletion because the next dot has moved into its slot. The earlier dot
      // of an equal pair survives.
      for (int j = i + 1; j < fCount;) {
        if (SameWithin(fDots[static_cast<size_t>(j)].P, fDots[static_cast<size_t>(i)].P, Eps))
          DeleteDot(j);
        else
          ++j;
      }
    }
  }
  for (auto& h : fHoles) h->FilterSameDots(Eps, OnlyNeighbours);
}

// Drops dots that add no corner. In (0,0,0), (5,0,0), (10,0,0) both edges run along (1,0,0) and
// the middle dot lies between its neighbours, so it goes. After a deletion i is not advanced, so
// the dot that moved up is tested against its new neighbours.
void TSimple3DPoly::FilterStraightSections(double Eps) {
  for (int i = 0; i < fCount;) {
    const Vect3 a = GetPrevDot(i);
    const Vect3 b = GetDot(i);
    const Vect3 c = GetNextDot(i);
    const Vect3 u = Normalized(VectSub(b, a));
    const Vect3 v = Normalized(VectSub(c, b));
    // A fold (c beyond a on the same line) does not lie between its neighbours and stays.
    if (SameDirection(u[0], u[1], u[2], v[0], v[1], v[2], 0.0001) && OnSegment3D(b, a, c, Eps))
      DeleteDot(i);
    else
      ++i;
  }
  for (auto& h : fHoles) h->FilterStraightSections(Eps);
}

// MinAng is compared in radians, but MaxAngForLen is given in degrees and converted below. A dot
// goes when its corner is flatter than MinAng, or when it is flatter than MaxAngForLen and the
// mean length of its two edges is below MinLength.
void TSimple3DPoly::FilterStraightSectionsAng(double MinAng, double MinLength, double MaxAngForLen) {
  for (int i = 0; i < fCount;) {
    const Vect3 a = GetPrevDot(i);
    const Vect3 b = GetDot(i);
    const Vect3 c = GetNextDot(i);
    const double l1 = Len(VectSub(b, a));
    const double l2 = Len(VectSub(c, b));
    double ang = std::fabs(AngleOf(VectSub(c, b), VectSub(a, b)));
    // Folds the corner angle into 0 to 90 degrees, measured as deviation from a straight line. A
    // corner of 175 degrees becomes 5, and a hairpin of 0 degrees stays 0 and so counts as
    // straight as well.
    if (ang > kPi / 2) ang = std::fabs(kPi - ang);
    // Unordered comparisons count as true.
    const bool tooStraight = !(MinAng <= ang);
    // Written as negated comparisons so that an angle or length that is not a number leads to
    // deletion instead of keeping the dot.
    const bool flatAndShort = !(ang >= MaxAngForLen * kPi / 180) && !(MinLength <= (l1 + l2) / 2);
    if (tooStraight || flatAndShort)
      DeleteDot(i);
    else
      ++i;
  }
  for (auto& h : fHoles) h->FilterStraightSectionsAng(MinAng, MinLength, MaxAngForLen);
}

// Lines up nearly equal coordinates of neighbouring dots by giving each dot the value of its
// successor. With EpsMax 5 and EpsEq 0.01, x values 100 and 103 become 103 and 103, while 100 and
// 108 stay apart. Holes get the same-dot filter but are not snapped.
void TSimple3DPoly::FilterSnap(double EpsMax, double EpsEq, int Coord1, int Coord2) {
  FilterSameDots(EpsMax, true);
  // A snapped value moves back through the ring about one dot per pass, so several passes are
  // needed. The cap ends the work when dots keep chasing each other round the ring.
  const int passes = std::min(fCount, 20);
  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (int j = 0; j < fCount; ++j) {
      Vect3 a = GetDot(j);
      const Vect3 b = GetNextDot(j);
      for (int c : {Coord1 - 1, Coord2 - 1}) {
        // A coordinate number outside 1 to 3 is skipped, so passing 0 limits the snapping to the
        // other coordinate.
        if (c < 0 || c > 2) continue;
        const double d = std::fabs(a[static_cast<size_t>(c)] - b[static_cast<size_t>(c)]);
        // Differences below EpsEq count as equal already; without this bound they would keep
        // setting changed and use up all passes.
        if (d < EpsMax && d >= EpsEq) {
          a[static_cast<size_t>(c)] = b[static_cast<size_t>(c)];
          changed = true;
        }
      }
      SetDot(j, a);
    }
    if (!changed) break;
  }
}

// Removes spikes, where the ring runs out and comes back almost on itself. For a1 (0,0), b (10,0),
// c1 (4,0.1), c2 (4,5) the turn at b is about 179 degrees; b and c1 go, and (4,0), where lines
// a1-b and c1-c2 cross, takes their place.
void TSimple3DPoly::FilterThinLoops(double MinLen) {
  if (fCount <= 3) return;
  bool cut = true;
  while (cut && fCount > 3) {
    cut = false;
    for (int i = 0; i < fCount && !cut; ++i) {
      const Vect3 a2 = GetDot(i + fCount - 2);
      const Vect3 a1 = GetDot(i + fCount - 1);
      const Vect3 b = GetDot(i);
      const Vect3 c1 = GetDot(i + 1);
      const Vect3 c2 = GetDot(i + 2);
      const double l1 = Len(VectSub(b, a1));
      const double l2 = Len(VectSub(c1, b));
      const double turn = AngleOf(VectSub(b, a1), VectSub(c1, b)) * 180 / kPi;
      // The turn is 0 for a straight run and 180 for a full reversal. Both edges must reach
      // MinLen, less 1e-5 for rounding.
      if (!(turn > 178 && MinLen <= l1 + 1e-5 && MinLen <= l2 + 1e-5)) continue;
      Vect3 d;
      // Lines that do not cross give no dot to put in: such a spike stays.
      if (l2 < l1) {
        if (!LinesCrossing3D(Normalized(VectSub(b, a1)), a1, Normalized(VectSub(c2, c1)), c1, d, false))
          continue;
        // Dots are found again by position, within 1.0, because each deletion shifts the indices
        // behind it.
        const int ib = IndexOf(b, 1.0, 0);
        if (ib < 0) continue;
        DeleteDot(ib);
        const int ic = IndexOf(c1, 1.0, 0);
        if (ic >= 0) DeleteDot(ic);
        AddDotAt(d, IndexOf(c2, 1.0, 0));
      } else {
        if (!LinesCrossing3D(Normalized(VectSub(c1, b)), b, Normalized(VectSub(a1, a2)), a2, d, false))
          continue;
        const int ib = IndexOf(b, 1.0, 0);
        if (ib < 0) continue;
        DeleteDot(ib);
        const int ia = IndexOf(a1, 1.0, 0);
        if (ia >= 0) DeleteDot(ia);
        AddDotAt(d, IndexOf(c1, 1.0, 0));
      }
      // Ends the scan, since the ring has changed under the loop; the outer loop starts over from
      // dot 0 while more than three dots remain.
      cut = true;
    }
  }
}

void TSimple3DPoly::CutLoopAt(const Vect3& V, bool Backward, double Eps, TSimple3DPolyList& Loops) {
  int a = IndexOf(V, 1.0, 0);
  if (a == -1) return;
  auto loop = std::make_unique<TSimple3DPoly>(10, 50);
  // Assign followed by Clear gives the loop the settings of this polygon without its dots.
  loop->Assign(*this, true);
  loop->Clear(false);
  loop->fFreeObjectDataOnDestroy = false;  // shares this polygon's object data without owning it
  do {
    loop->AddDot(fDots[static_cast<size_t>(a)].P, true);
    DeleteDot(a);
    // After the deletion, index a already names the following dot, which suits the forward walk;
    // the backward walk has to step to the dot before it.
    if (Backward) a = PrevIndex(a);
  } while (a < fCount && !SameWithin(fDots[static_cast<size_t>(a)].P, V, Eps));
  // A piece with fewer than three dots has no area and is dropped, though its dots have already
  // left the ring.
  if (loop->fCount >= 3) Loops.push_back(std::move(loop));
}

// Splits a self-crossing outline at its crossings and keeps the piece with the largest area. The
// crossings are collected first, then inserted as dots, then used one by one as cutting places.
void TSimple3DPoly::FilterLoops(double Eps) {
  FilterSameDots(Eps, true);
  FilterStraightSections(Eps);

  std::vector<Vect3> crossings;
  auto listed = [&crossings](const Vect3& v) {
    for (const Vect3& c : crossings)
      if (SameWithin(c, v, 1.0)) return true;
    return false;
  };
  for (int i = 0; i < fCount; ++i) {
    const Vect3 a = GetDot(i);
    const Vect3 b = GetNextDot(i);
    for (int j = i + 2; j < fCount; ++j) {
      // The last edge and edge 0 share dot 0, so their meeting is no crossing.
      if (NextIndex(j) == i) continue;
      Vect3 v;
      if (EdgesCross(a, b, GetDot(j), GetNextDot(j), Eps, v) && !listed(v)) crossings.push_back(v);
    }
  }
  if (crossings.empty()) return;

  // A crossing lies on two edges and needs a dot on each, hence AllowMany. Without both dots a
  // walk could not return to the crossing after one loop.
  for (const Vect3& v : crossings) InsertDot(v, Eps, true, false);

  TSimple3DPolyList loops;
  while (!crossings.empty()) {
    const Vect3 v = crossings.front();
    // Taken off the list before the walks, so that listed() reports only the other crossings still
    // waiting.
    crossings.erase(crossings.begin());
    if (fCount <= 0) break;
    const int p = IndexOf(v, 1.0, 0);
    const int start = p == -1 ? 0 : p;

    // Walks both ways round from the crossing; a walk fails on meeting another pending crossing.
    auto walk = [&](bool forward, TSimple3DPoly& loop) {
      loop.AddDot(v, true);
      int k = forward ? NextIndex(start) : PrevIndex(start);
      while (k != start) {
        const Vect3& dk = fDots[static_cast<size_t>(k)].P;
        if (SameWithin(dk, v, Eps)) return true;
        if (listed(dk)) return false;
        loop.AddDot(dk, true);
        k = forward ? NextIndex(k) : PrevIndex(k);
      }
      return true;
    };
    // Both rings are trial copies for choosing a direction. A walk that returns without meeting a
    // pending crossing wins; if both or neither do, the shorter way is cut off. With perimeters of
    // 40 forward and 12 backward it cuts backward, and a tie goes forward.
    TSimple3DPoly f(10, 50), r(10, 50);
    const bool fOk = walk(true, f);
    const bool rOk = walk(false, r);
    bool backward;
    if (fOk && !rOk)
      backward = false;
    else if (!fOk && rOk)
      backward = true;
    else
      backward = !(r.Perimeter(0, 0, 1) >= f.Perimeter(0, 0, 1));
    CutLoopAt(v, backward, Eps, loops);
  }

  FilterSameDots(Eps, true);
  FilterStraightSections(Eps);

  // The largest piece survives, keeping this polygon's object data and its ownership.
  double area = GetArea(false);
  for (const auto& loop : loops) {
    const double la = loop->GetArea(false);
    if (la > area) {
      const TPolygonObjectDataArray objects = ObjectData;
      const bool owns = fFreeObjectDataOnDestroy;
      // Ownership is switched off during Assign so that replacing the content does not release the
      // objects, which the loop shares. The saved objects and the flag are put back afterwards.
      fFreeObjectDataOnDestroy = false;
      Assign(*loop, true);
      ObjectData = objects;
      fFreeObjectDataOnDestroy = owns;
      area = la;
    }
  }
}

bool TSimple3DPoly::HasLoop(double Eps) const {
  if (fCount < 3) return false;
  // Edge j starts two past i, so i can stop at fCount - 3. For four dots this leaves the opposite
  // pairs 0-2 and 1-3.
  for (int i = 0; i <= fCount - 3; ++i) {
    const Vect3 a = GetDot(i);
    const Vect3 b = GetNextDot(i);
    for (int j = i + 2; j < fCount; ++j) {
      // Only neighbouring edges are passed over: skipping the pair one edge apart across dot 0 too
      // would miss a bow-tie and every figure eight whose lobe over dot 0 has three corners.
      if (NextIndex(j) == i) continue;
      const Vect3 c = GetDot(j);
      const Vect3 d = GetNextDot(j);
      Vect3 v;
      if (!EdgesCross(a, b, c, d, Eps, v)) continue;
      // A crossing at a shared end dot is no loop.
      if (!SameWithin(v, a, 1.0) && !SameWithin(v, b, 1.0) && !SameWithin(v, c, 1.0) &&
          !SameWithin(v, d, 1.0))
        return true;
    }
  }
  return false;
}

// Cuts out the band t1 <= Dir·P <= t2 by walking the edges. For the square (0,0), (10,0), (10,10),
// (0,10) with Dir along x and a band of 2 to 5, the first edge gives (2,0) and (5,0), the third
// gives (5,10) and (2,10). Dir need not have unit length, but t1 and t2 are measured in Dir·P.
std::unique_ptr<TSimple3DPoly> TSimple3DPoly::Slice(const Vect3& Dir, double t1, double t2) const {
  if (fCount <= 0) return nullptr;
  auto r = std::make_unique<TSimple3DPoly>(10, 50);
  r->Assign(*this, false);
  r->Clear(false);
  Vect3 p = fDots[0].P;
  double tp = VectDot(Dir, p);
  for (int i = 0; i < fCount; ++i) {
    const Vect3 q = GetNextDot(i);
    const double tq = VectDot(Dir, q);
    const Vect3 e = Normalized(VectSub(q, p));
    const double len = Len(VectSub(q, p));
    const bool up = VectDot(Dir, VectSub(q, p)) > 0;
    auto crossing = [&](double b) {
      // The boundary must lie strictly between the ends of the edge. A dot right on the boundary
      // is added by the inside test below, and would otherwise appear twice.
      if (!((b < tp - 1e-5 && tq < b - 1e-5) || (b < tq - 1e-5 && tp < b - 1e-5))) return;
      const double den = VectDot(e, Dir);
      if (std::fabs(den) <= 1e-9) return;
      // Solves Dir·(p + e·s) = b for s, the distance from p along the unit edge direction.
      const double s = (b - VectDot(Dir, p)) / den;
      if (1e-5 < s && s < len - 1e-5) r->AddDot(VectAddScaled(p, e, s), true);
    };
    // Entry crossing, inside dot, exit crossing: the result stays a proper ring.
    crossing(up ? t1 : t2);
    if (t1 <= tp + 1e-5 && tp <= t2 + 1e-5) r->AddDot(p, true);
    crossing(up ? t2 : t1);
    p = q;
    tp = tq;
  }
  return r;
}

void TSimple3DPoly::Slice(const Vect3& Dir, int nPieces, TSimple3DPolyList& ResColl) const {
  if (fCount <= 0 || nPieces < 1) return;
  double lo, hi;
  GetExtents(Dir, lo, hi);
  const double step = (hi - lo) / nPieces;
  // Neighbouring bands compute their common boundary by the same formula, so the pieces meet
  // without a gap. A range of 0 to 10 in 4 pieces has cuts at 2.5, 5 and 7.5.
  for (int k = 0; k < nPieces; ++k) ResColl.push_back(Slice(Dir, lo + k * step, lo + (k + 1) * step));
}

bool TSimple3DPoly::IsConcaveSide(int n1, int n2, bool checkprev, bool checknext) const {
  // Puts the pair in ring order, so that below a is followed by b and the sign of the cross
  // products has one meaning.
  if (PrevIndex(n1) == n2) std::swap(n1, n2);
  if (n2 != NextIndex(n1) && n2 != PrevIndex(n1))
    throw EInvalidOperation(QStringLiteral("Not an edge @TSimple3DPoly.IsConcaveSide"));
  if (!checkprev && !checknext)
    throw EInvalidOperation(QStringLiteral("No check specified @TSimple3DPoly.IsConcaveSide"));
  const Vect3 a = GetDot(n1);
  const Vect3 b = GetDot(n2);
  const TVect nv = NormalVect();
  const Vect3 n{nv.X, nv.Y, nv.Z};
  bool result = false;
  if (checkprev) {
    const Vect3 c = GetPrevDot(n1);
    // Crosses the incoming edge with the reversed outgoing edge and compares with the polygon
    // normal. The check at n2 uses the same operand order; swapping it in one place would reverse
    // that answer.
    result = VectDot(Normalized(VectCross(VectSub(a, c), VectSub(a, b))), n) < 0;
  }
  if (checknext && !result) {
    const Vect3 d = GetNextDot(n2);
    result = VectDot(Normalized(VectCross(VectSub(b, a), VectSub(b, d))), n) < 0;
  }
  return result;
}

// Needs no plane normal: the first corner with a usable cross product sets the reference, and a
// corner that turns against it makes the ring concave. Three dots or fewer cannot be concave.
bool TSimple3DPoly::IsConcave() const {
  if (fCount <= 3) return false;
  Vect3 ref{0, 0, 0};
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < fCount; ++i) {
      const Vect3 p1 = GetDot(i + 1);
      const Vect3 v = VectSub(p1, GetDot(i));
      const Vect3 w = VectSub(p1, GetDot(i + 2));
      // Corners with an edge of 1.0 or less are passed over, as their direction is too unreliable
      // to decide the result.
      if (!(Len(v) > 1.0 && Len(w) > 1.0)) continue;
      const Vect3 n = Normalized(VectCross(v, w));
      // A straight corner gives a cross product near zero, which leaves the reference open for the
      // next corner.
      if (Len(ref) < 1e-5)
        ref = n;
      else if (VectDot(ref, n) < 0)
        return true;
    }
  return false;
}
