/*
 * Answers which points belong to an element and which hold an outline still during a drag, and
 * computes where a constrained point ends up. Everything works on the values handed in: the
 * attachment fields, the link mode and the point tables, of which only the Fix table is written
 * to. An element's points come from two sources, its slots in the link mode tables and the special
 * points hung on it by the attachment fields. An unknown element or mode simply has no slots, so
 * the attachment fields alone decide. The free functions at the end are plain geometry and keep no
 * state.
 */
#include "bikemodel/frame_calculator_edit_rules.h"

#include <cmath>

#include "bikemodel/bike_geometry.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"

namespace {

bool ValidElemType(int e) {
  return e >= 0 && e < ElemTypeCount;
}

// The attach slots of element e in the mode; all -1 for a number the tables do not know.
TElemAttach SlotsOf(int mode, int e) {
  TElemAttach none;
  none.fill(-1);
  if (!ValidElemType(e) || !IsValidLinkMode(mode)) return none;
  return LinkModeTables().ElemAttach(mode, e);
}

// A negative or absent point leaves Dst unchanged, so callers can pass slots straight from the
// tables.
void AddPresent(TPointsCollection& Dst, const TPointsCollection& Src, int p) {
  if (p >= 0 && Src.HasPoint(p)) Dst.Add(p, Src.Get3(p));
}

}  // namespace

bool TEditAttachments::PointOnElement(int p, int e, const TPointsCollection* Design) const {
  // Empty slots hold -1, so a negative p would otherwise match them.
  if (p < 0) return false;
  for (TPointIndex slot : SlotsOf(LinkMode, e))
    if (slot == p) return true;
  const auto inDesign = [Design](int q) { return Design && Design->HasPoint(q); };
  return (p == piSHK1 && e == ShockAttach1) || (p == piSHK2 && e == ShockAttach2) ||
         (p == piSLP1 && inDesign(piSLP1) && e == ShockLinkAttach1) ||
         (p == piSLP2 && inDesign(piSLP2) && e == ShockLinkAttach2) || (p == piBB && e == BBAttach) ||
         (FloaterBrake && p == piFBMT && e == FloaterBrakeAttach2);
}

std::unique_ptr<TPointsCollection> TEditAttachments::PointsOnElement(int e, const TPointsCollection& Current,
                                                                     const TQvPoint* Skip1,
                                                                     const TQvPoint* Skip2) const {
  auto res = std::make_unique<TPointsCollection>();
  // The shock and the two floater parts have fixed points and return early; the skip points do not
  // apply to them.
  if (e == ElemShock) {
    AddPresent(*res, Current, piSHK1);
    AddPresent(*res, Current, piSHK2);
    return res;
  }
  if (e == ElemFloaterCaliper || e == ElemFloaterRod) {
    AddPresent(*res, Current, e == ElemFloaterCaliper ? piFBRW : piFBMT);
    AddPresent(*res, Current, piFBPV);
    return res;
  }
  if (e == ShockAttach1) AddPresent(*res, Current, piSHK1);
  if (e == ShockAttach2) AddPresent(*res, Current, piSHK2);
  if (e == BBAttach) AddPresent(*res, Current, piBB);
  if (FloaterBrake && e == FloaterBrakeAttach2) AddPresent(*res, Current, piFBMT);
  if (FloaterBrake && e == FloaterBrakeAttach1) AddPresent(*res, Current, piFBRW);
  if (IsShockLinkMode(LinkMode)) {
    if (e == ShockLinkAttach1) AddPresent(*res, Current, piSLP1);
    if (e == ShockLinkAttach2) AddPresent(*res, Current, piSLP3);
  }
  for (TPointIndex slot : SlotsOf(LinkMode, e)) {
    if (slot < 0 || !Current.HasPoint(slot)) continue;
    const TQvPoint p = Current.Get3(slot);
    // Skipping goes by coordinates, not by number, so two slots at the same place are left out
    // together.
    if (p.EqualCoord(Skip1) || p.EqualCoord(Skip2)) continue;
    res->Add(slot, p);
  }
  return res;
}

// Fix can be filled even when the answer is false, so look at the result first.
bool TEditAttachments::OutlineFollowsDrag(int PType, int Moved, const TPointsCollection& PC,
                                          TPointsCollection& Fix) const {
  bool onElem = false;
  struct TCarried {
    TPointIndex Point;
    int Element;
    bool NeedsFloater;
  };
  const TCarried carried[] = {{piSHK1, ShockAttach1, false},
                              {piSHK2, ShockAttach2, false},
                              {piBB, BBAttach, false},
                              {piFBMT, FloaterBrakeAttach2, true},
                              {piFBRW, FloaterBrakeAttach1, true}};
  for (const TCarried& c : carried) {
    if (c.Point == Moved) {
      onElem = onElem || PType == c.Element;
    } else if (PType == c.Element && (!c.NeedsFloater || FloaterBrake)) {
      AddPresent(Fix, PC, c.Point);
    }
  }

  // Other elements are decided by their slots here; only the frame, type 0, goes on to the key
  // points and pivots.
  if (PType != 0) {
    for (TPointIndex slot : SlotsOf(LinkMode, PType)) {
      if (slot < 0) continue;
      if (slot == Moved)
        onElem = true;
      else
        AddPresent(Fix, PC, slot);
    }
    return onElem;
  }

  const QList<TPointIndex>& keyPoints = LinkModeTables().FrameFixedPoints();
  if (!keyPoints.contains(static_cast<TPointIndex>(Moved)) && !onElem) return false;
  if (IsValidLinkMode(LinkMode)) {
    for (int e = 1; e <= MaxModeElement; ++e) {
      const TPointIndex pivot = LinkModeTables().FramePivotOfElement(LinkMode, e);
      if (pivot < 0) continue;
      if (pivot == Moved)
        onElem = true;
      else
        AddPresent(Fix, PC, pivot);
    }
  }
  // A key point that is neither carried by the frame nor a pivot in this mode leaves onElem false,
  // and the outline stays.
  if (onElem)
    for (TPointIndex k : keyPoints)
      if (k != Moved) AddPresent(Fix, PC, k);
  return onElem;
}

TQvPoint PointAtDistanceTowards(const TQvPoint& Anchor, const TQvPoint& Wanted, const TQvPoint& Old,
                                double Length) {
  // A drag onto the anchor has no direction of its own: keep the one the point had.
  for (const TQvPoint* towards : {&Wanted, &Old}) {
    // From an anchor at (0, 0) with Wanted (30, 40) and Length 100 the result is (60, 80).
    if (Anchor.Distance(*towards) > 1e-9) return QvPointTowards(Anchor, *towards, Length);
  }
  return Wanted;
}

TQvPoint SeatTubeBottomOnGroundLine(const TQvPoint& BB, const Vect3& GroundDir, const TQvPoint& STTP,
                                    const TQvPoint& Wanted) {
  TQvPoint res = Wanted;
  // With BB (0, 0), ground (1, 0), STTP (-100, 400) and Wanted (-60, 200), the line meets the
  // ground direction at (-20, 0).
  if (!QvPointLinesIntersectDir(BB, STTP, res, GroundDir[0], GroundDir[1], Wanted.X - STTP.X,
                                Wanted.Y - STTP.Y))
    return Wanted;
  return res;
}

TQvPoint TurnAndMove(const TQvPoint& P, double DX, double DY, double RotateBy, double CX, double CY) {
  TQvPoint res = P;
  if (std::abs(RotateBy) > 1e-9) {
    const TQvPoint c = TQvPoint::Create(CX, CY);
    // Turning comes first: (10, 0) turned by 180 about the origin and moved by 5 gives (-5, 0),
    // while the other order gives (-15, 0).
    res.RotateDeg(RotateBy, &c);
  }
  res.Add(DX, DY);
  return res;
}

Vect3 ToGroundFrame(const Vect3& P, const Vect3& O, const Vect3& G) {
  Vect3 r = P;
  GroundFrameAlong(G, O).FlatDistance(O[0], O[1], P[0], P[1], r[0], r[1]);
  return r;
}
