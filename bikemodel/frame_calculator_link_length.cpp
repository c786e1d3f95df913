// Setting the length of a two-pivot link: the pivot moves and the connected elements are placed
// again from their anchors, so that every other link keeps its length and the frame pivots stay.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"

namespace {

constexpr int kMaxPropagationRounds = 100;
constexpr int kMaxSearchPasses = 100;
constexpr double kLengthEps = 0.001;

std::vector<TPointIndex> PresentPoints(const TPointsCollection& C) {
  std::vector<TPointIndex> r;
  for (int i = 0; i < C.Limit(); ++i)
    if (C.HasPoint(i)) r.push_back(i);
  return r;
}

bool Contains(const std::vector<TPointIndex>& v, TPointIndex p) {
  return std::find(v.begin(), v.end(), p) != v.end();
}

double Dist(const TQvPoint& a, const TQvPoint& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The point at distance len from A on the line A -> B.
TQvPoint AlongLine(const TQvPoint& A, const TQvPoint& B, double len) {
  const double d = Dist(A, B);
  // Coincident points give no direction, so the result lies len along X; otherwise A (0, 0), B
  // (30, 40) and len 100 give d = 50 and the point (60, 80).
  if (d <= 0) return TQvPoint::Create(A.X + len, A.Y);
  return TQvPoint::Create(A.X + (B.X - A.X) * len / d, A.Y + (B.Y - A.Y) * len / d);
}

// The first two attach points of an element type other than the rear axle.
std::pair<TPointIndex, TPointIndex> LinkEnds(int mode, int element) {
  TPointIndex a = -1;
  TPointIndex b = -1;
  for (TPointIndex p : LinkModeTables().ElemAttach(mode, element)) {
    // Empty slots and the rear axle are passed over, so slots -1, piRW, p, q give (p, q); an end
    // that is not found stays -1.
    if (p < 0 || p == piRW) continue;
    if (a < 0)
      a = p;
    else if (b < 0)
      b = p;
  }
  return {a, b};
}

// The element's reference segment: its first two attach slots, as the outlines use them.
std::pair<TPointIndex, TPointIndex> ReferenceSegment(int mode, int element) {
  // Unlike LinkEnds this keeps empty slots and the rear axle, so either index can be negative and
  // callers have to test for that.
  const TElemAttach& att = LinkModeTables().ElemAttach(mode, element);
  return {att[0], att[1]};
}

}  // namespace

// Lengths are measured in a copy taken at the start, and elements are marked as determined once
// their place is known. Each round finds two undetermined elements that share a pivot, puts that
// pivot at the corner of a triangle over their anchors and carries their remaining points along. A
// point already in place returns true at once; otherwise true means that every element was placed.
// On false, FPoints keeps whatever was moved until then.
bool TFrameCalculator::MovePointConstrainted(TPointIndex P, int FromElement, double X, double Y, TQvPoint*) {
  if (!FPoints || !IsValidLinkMode(_LinkMode)) return false;
  if (FPoints->HasPoint(P)) {
    const TQvPoint cur = FPoints->Get3(P);
    if (std::abs(cur.X - X) <= kLengthEps && std::abs(cur.Y - Y) <= kLengthEps) return true;
  }
  const std::unique_ptr<TPointsCollection> backup = FPoints->Clone();
  const TQvPoint target = TQvPoint::Create(X, Y);

  // E[0..n-1] the elements of the mode, E[n] the shock.
  const int n = ElementCountByMode(_LinkMode);
  // Giving the shock its own entry makes it a link like the others, so its eye-to-eye length is
  // kept while the elements move.
  std::vector<std::vector<TPointIndex>> E(static_cast<size_t>(n) + 1);
  for (int e = 0; e < n; ++e) E[size_t(e)] = PresentPoints(*CollectPointsOnElement(e, nullptr, nullptr));
  for (TPointIndex p : {piSHK1, piSHK2})
    if (FPoints->HasPoint(p)) E[size_t(n)].push_back(p);

  std::vector<std::optional<bool>> frameCache(size_t(FPoints->Limit()));
  auto isFrame = [&](TPointIndex p) {
    if (p < 0 || p >= FPoints->Limit()) return false;
    auto& c = frameCache[size_t(p)];
    if (!c) c = IsFramePoint(p);
    return *c;
  };
  std::vector<bool> touches(size_t(n) + 1, false);
  std::vector<bool> determined(size_t(n) + 1, false);
  for (int e = 1; e <= n; ++e)
    touches[size_t(e)] = std::any_of(E[size_t(e)].begin(), E[size_t(e)].end(), isFrame);
  auto sharedNonFrame = [&](int a, int b) -> TPointIndex {
    for (TPointIndex p : E[size_t(a)])
      if (!isFrame(p) && Contains(E[size_t(b)], p)) return p;
    return -1;
  };
  // Two frame-bound elements joined by a pivot form a rigid triangle with the frame.
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b)
      if (touches[size_t(a)] && touches[size_t(b)] && sharedNonFrame(a, b) >= 0)
        determined[size_t(a)] = determined[size_t(b)] = true;

  // The rounds below skip determined elements, so a point on one of them has to be written here;
  // on other elements the target enters through R.
  if (FromElement >= 0 && FromElement <= n && determined[size_t(FromElement)]) FPoints->Modify(P, target);

  // The anchor of an undetermined element: its frame pivot, else a pivot it shares with an element
  // already placed.
  auto anchorOf = [&](int e) -> TPointIndex {
    if (touches[size_t(e)]) {
      for (TPointIndex p : E[size_t(e)])
        if (isFrame(p)) return p;
    }
    // Without a frame pivot the element has to wait until a neighbour is placed; -1 means no
    // anchor in this round, and a later round asks again.
    for (int d = 1; d <= n; ++d)
      if (d != e && determined[size_t(d)]) {
        const TPointIndex s = sharedNonFrame(e, d);
        if (s >= 0) return s;
      }
    return -1;
  };
  auto allDetermined = [&] {
    for (int e = 1; e <= n; ++e)
      if (!determined[size_t(e)]) return false;
    return true;
  };

  // Each completed round settles two elements, so at most n / 2 rounds do work.
  for (int round = 0; round < kMaxPropagationRounds && !allDetermined(); ++round) {
    int L = -1, M = -1;
    TPointIndex N = -1, O = -1, Q = -1;
    for (int l = 1; l <= n && L < 0; ++l) {
      if (determined[size_t(l)]) continue;
      const TPointIndex nl = anchorOf(l);
      if (nl < 0) continue;
      for (int m = l + 1; m <= n; ++m) {
        if (determined[size_t(m)]) continue;
        const TPointIndex q = sharedNonFrame(l, m);
        const TPointIndex om = anchorOf(m);
        // The shared pivot must differ from both anchors, since a side from a pivot to itself has
        // length 0 and fixes no direction.
        if (q < 0 || om < 0 || q == nl || q == om) continue;
        L = l, M = m, N = nl, O = om, Q = q;
        break;
      }
    }
    if (L < 0) break;

    const TQvPoint R = Q == P ? target : backup->Get3(Q);
    // Only the element being changed measures its side to the target. With Q == P, N at (0, 0), Q
    // formerly at (100, 0) and a target of (110, 0), dN is 110 if L is FromElement and 100
    // otherwise.
    const double dN = Dist(backup->Get3(N), L == FromElement ? R : backup->Get3(Q));
    const double dO = Dist(backup->Get3(O), M == FromElement ? R : backup->Get3(Q));
    // An anchor on an element placed in an earlier round may have moved, so the corners come from
    // FPoints while the lengths come from backup.
    const TQvPoint curN = FPoints->Get3(N);
    const TQvPoint curO = FPoints->Get3(O);
    TQvPoint newQ;
    try {
      newQ = TrianglePoint(curN, curO, R, dN, dO);
    } catch (const Exception&) {
      break;  // the links cannot meet
    }
    FPoints->Modify(Q, newQ);
    auto carry = [&](int e, TPointIndex anchor, const TQvPoint& curAnchor) {
      for (TPointIndex u : E[size_t(e)]) {
        if (u == N || u == O || u == Q || isFrame(u)) continue;
        FPoints->Modify(u, TransformByLinkNearEnd(curAnchor, newQ, backup->Get3(anchor), backup->Get3(Q),
                                                  backup->Get3(u)));
      }
    };
    carry(L, N, curN);
    carry(M, O, curO);
    determined[size_t(L)] = determined[size_t(M)] = true;
  }

  auto carryWith = [&](TPointIndex a, TPointIndex b, TPointIndex u) {
    if (a < 0 || b < 0 || !FPoints->HasPoint(a) || !FPoints->HasPoint(b) || !backup->HasPoint(u)) return;
    FPoints->Modify(u, TransformByLinkNearEnd(FPoints->Get3(a), FPoints->Get3(b), backup->Get3(a),
                                              backup->Get3(b), backup->Get3(u)));
  };
  // These brake points are placed after the rounds because they follow segments whose final
  // position is only known now.
  if (FloaterBrake) {
    const TPointIndex a1 = ReferenceSegment(_LinkMode, FloaterBrakeAttach1).first;
    carryWith(a1, piRW, piFBRW);
    carryWith(a1, piRW, piFBPV);
    if (FloaterBrakeAttach2 != 0) {
      const auto [s1, s2] = ReferenceSegment(_LinkMode, FloaterBrakeAttach2);
      carryWith(s2, s1, piFBMT);
    }
  }

  if (CurrentPolys) {
    const TElemAttachArray& attach = LinkModeTables().ElemAttachByMode(_LinkMode);
    for (const auto& poly : *CurrentPolys) {
      if (!poly || poly->GetType() == 0 || poly->GetType() < 0 || poly->GetType() >= ElemTypeCount) continue;
      const TPointIndex p1 = attach[size_t(poly->GetType())][0];
      const TPointIndex p2 = attach[size_t(poly->GetType())][1];
      if (p1 < 0 || p2 < 0 || !backup->HasPoint(p1) || !backup->HasPoint(p2) || !FPoints->HasPoint(p1) ||
          !FPoints->HasPoint(p2))
        continue;
      poly->TransformBy(backup->Get3(p1).V(), backup->Get3(p2).V(), FPoints->Get3(p1).V(),
                        FPoints->Get3(p2).V());
    }
  }
  return allDetermined();
}

double TFrameCalculator::LinkLengthO(int nElem) const {
  if (!IsModifiableLengthElement(nElem)) return 0;
  const auto [A, B] = LinkEnds(_LinkMode, nElem);
  if (!FOPoints->HasPoint(A) || !FOPoints->HasPoint(B)) return 0;
  return Dist(FOPoints->Get3(A), FOPoints->Get3(B));
}

// The change is tried on FPoints and saved as the design only if the length is reached within
// kLengthEps. ResLen receives the length that holds afterwards, or 0 for an element without
// exactly two pivots. A request within 1 of the present length, one that is not positive, or one
// with both ends on the frame moves nothing and returns false.
bool TFrameCalculator::SetLinkLength(int nElem, double len, double* ResLen) {
  if (!IsModifiableLengthElement(nElem)) {
    if (ResLen) *ResLen = 0;
    return false;
  }
  // Plain variables, not a structured binding: the lambdas below capture them.
  const std::pair<TPointIndex, TPointIndex> ends = LinkEnds(_LinkMode, nElem);
  const TPointIndex A = ends.first;
  const TPointIndex B = ends.second;
  double cur = 0;
  bool result = false;
  // The shock end that moves less is held by the frame during the change.
  int savedAttach1 = ShockAttach1;
  // The attachments are members that IsFramePoint reads, so every path has to put them back.
  int savedAttach2 = ShockAttach2;
  int releasedAttach = 0;  // 1 or 2: that attachment was set to the frame
  {
    TPointsStackGuard guard = UseOPointsCopyScoped(true);
    const std::unique_ptr<TPointsCollection> backup = FPoints->Clone();
    const std::unique_ptr<TPointsCollection> designBackup = FOPoints->Clone();
    const TQvPoint pA = FPoints->Get3(A);
    const TQvPoint pB = FPoints->Get3(B);
    cur = Dist(pA, pB);

    double shockLength = 0;
    // With one end already on the frame there is nothing to hold, and shockLength stays 0 so that
    // the length is not set again below.
    if (ShockAttach1 != 0 && ShockAttach2 != 0) {
      shockLength = GetShockLength();
      const TPointsCollection* last = FResultPoints && FResultPoints->Count() > 0
                                          ? FResultPoints->At(FResultPoints->Count() - 1).get()
                                          : nullptr;
      if (last && last->HasPoint(piSHK1) && last->HasPoint(piSHK2) && FPoints->HasPoint(piSHK1) &&
          FPoints->HasPoint(piSHK2)) {
        const double m1 = Dist(FPoints->Get3(piSHK1), last->Get3(piSHK1));
        const double m2 = Dist(FPoints->Get3(piSHK2), last->Get3(piSHK2));
        // With m1 = 12 and m2 = 45 the first end moves less and is held; equal distances also hold
        // the first.
        if (m2 >= m1) {
          ShockAttach1 = 0;
          releasedAttach = 1;
        } else {
          ShockAttach2 = 0;
          releasedAttach = 2;
        }
      }
    }

    const bool aFrame = IsFramePoint(A);
    const bool bFrame = IsFramePoint(B);
    if (std::abs(len - cur) > 1 && !(aFrame && bFrame) && len > 0) {
      if (aFrame || bFrame) {
        const TPointIndex moved = aFrame ? B : A;
        const TQvPoint pf = aFrame ? pA : pB;
        const TQvPoint t = AlongLine(pf, aFrame ? pB : pA, len);
        result = MovePointConstrainted(moved, nElem, t.X, t.Y, nullptr);
        cur = Dist(FPoints->Get3(A), FPoints->Get3(B));
        result = result && std::abs(len - cur) < kLengthEps;
      } else {
        // Each end in turn is moved along the link, measured against where the other end is now:
        // the other links carry that end along as well.
        double step = len > cur ? 1 : -1;
        auto nextStep = [&] {
          // The step turns round and halves when the length has passed the target: from 100 to
          // 102.5, if each move succeeds, the lengths are 101, 102, 103, then the step becomes
          // -0.5 and gives 102.5.
          if ((len <= cur) != (step <= 0)) step = -step / 2;
        };
        auto moveEnd = [&](TPointIndex moved, TPointIndex other) {
          const TQvPoint po = FPoints->Get3(other);
          const TQvPoint t = AlongLine(po, FPoints->Get3(moved), cur + step);
          const bool ok = MovePointConstrainted(moved, nElem, t.X, t.Y, nullptr);
          cur = Dist(FPoints->Get3(A), FPoints->Get3(B));
          return ok;
        };
        for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
          const bool okB = moveEnd(B, A);
          if (std::abs(len - cur) < kLengthEps) break;
          nextStep();
          const bool okA = moveEnd(A, B);
          if (std::abs(len - cur) < kLengthEps) break;
          nextStep();
          // One end may be blocked while the other still moves, so only a pass in which both fail
          // ends the search here.
          if (!okA && !okB) break;
        }
        result = std::abs(len - cur) < kLengthEps;
      }
    }

    if (result) {
      try {
        cur = Dist(FPoints->Get3(A), FPoints->Get3(B));
        SaveCurrentAsOPoints();
        SaveCurrentPolysAsZeroPos();
        if (releasedAttach != 0) {
          // The held end stood still while its own element moved, so it is placed again from where
          // that element's reference segment was and is now.
          const int element = releasedAttach == 1 ? savedAttach1 : savedAttach2;
          const TPointIndex end = releasedAttach == 1 ? piSHK1 : piSHK2;
          ShockAttach1 = savedAttach1;
          ShockAttach2 = savedAttach2;
          const auto [s1, s2] = ReferenceSegment(_LinkMode, element);
          if (s1 >= 0 && s2 >= 0 && FPoints->HasPoint(s1) && FPoints->HasPoint(s2) && backup->HasPoint(end))
            FOPoints->Modify(end,
                             TransformByLinkNearEnd(FPoints->Get3(s2), FPoints->Get3(s1), backup->Get3(s2),
                                                    backup->Get3(s1), backup->Get3(end)));
        }
        // Placing the end again can alter the distance between the shock eyes, so the length
        // measured at the start is set once more.
        if (shockLength > 0) ChangeShockLength(shockLength, true, 0);
      } catch (const std::exception& e) {
        GetLogger()->Log(e, QStringLiteral("SetLinkLength"));
        FOPoints->Assign(designBackup.get());
        result = false;
      }
    }
  }
  ShockAttach1 = savedAttach1;
  ShockAttach2 = savedAttach2;
  // After a failed change cur can hold the length of the last trial, so the design points supply
  // the one to report.
  if (!result && FOPoints->HasPoint(A) && FOPoints->HasPoint(B))
    cur = Dist(FOPoints->Get3(A), FOPoints->Get3(B));
  if (ResLen) *ResLen = cur;
  return result;
}
