// Point edits with their constraints, element transforms, levelling and scaling of the bike.

#include <cmath>

#include "bikemodel/frame_calc_geo_host.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_edit_rules.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"
#include "geometry/vector_geometry.h"

namespace {

bool IsSteeringPoint(int p) {
  return LinkModeTables().FrontEndPointSet().Contains(p);
}

// The point as present in C, else a NIL point.
TQvPoint PointOf(const TPointsCollection& C, int p) {
  return p >= 0 && C.HasPoint(p) ? C.Get3(p) : TQvPoint();
}

// A copy taken at the time of the call; build a new one after an attachment or the link mode
// changes.
TEditAttachments EditAttachments(const TFrameCalculator& FC) {
  TEditAttachments a;
  static_cast<TGeoCalcAttach&>(a) = AttachmentsOf(FC);
  a.LinkMode = FC.LinkMode();
  return a;
}

// A frame outline when a head-tube point or the front axle is dragged from Old to New; the head tube
// of PC has already followed.
void DistortFrameOutlineBySteering(const TFrameCalculator& FC, TElemPoly& Poly, TPointIndex NameIndex,
                                   const TQvPoint& Old, const TQvPoint& New, const TPointsCollection& PC) {
  const TPointsCollection noFix;
  if (NameIndex == piFW) {
    // The head tube has already followed the axle.
    if (!PC.HasPoint(piHTBT) || !PC.HasPoint(piHTTP)) return;
    // The axle is no part of the frame, so the bend starts at the middle of the head tube and
    // takes only the displacement from the axle: an axle moved by (10, 5) bends the outline there
    // by (10, 5).
    TQvPoint m = PC.Get3(piHTBT);
    m.SetBetween(PC.Get3(piHTTP), 0.5);
    const Vect3 from = m.V();
    const Vect3 to = {from[0] + New.X - Old.X, from[1] + New.Y - Old.Y, 0.0};
    Poly.DistortBy(from, to, &noFix, 450, 150, nullptr, false);
    return;
  }
  // While the top is dragged PC still holds its former place, because ModifyPoint stores the point
  // last; the new place must come from New.
  const TQvPoint top = NameIndex == piHTTP ? New : PointOf(PC, piHTTP);
  TQvPoint minP, maxP;
  Poly.CalcBounds(minP, maxP);
  // A large outline (the whole frame) is bent; a small one (a head-tube shape) moves as a block.
  const bool large = (top.NotNIL && minP.Y <= top.Y - 100) || (PC.HasPoint(piBB) && PC.Get3(piBB).X > minP.X);
  // Both ranges grow with the head tube: a length of 120 gives 180 and 144.
  const double maxRange = 1.5 * FC.HeadTubeLength;
  const double minRange = 1.2 * FC.HeadTubeLength;
  if (NameIndex == piHTTP) {
    if (!PC.HasPoint(piHTBT)) return;
    const TQvPoint bottom = PC.Get3(piHTBT);
    if (large) {
      TPointsCollection fix;
      // The bottom holds still, so that the outline bends around it while the top moves.
      fix.Add(piHTBT, bottom);
      Poly.DistortBy(Old.V(), New.V(), &fix, maxRange, minRange, &bottom, !FC.HEADTUBE_LENGTH_MODIFY);
    } else {
      // The turn is the change of the head tube's direction as seen from its bottom. Turning about
      // Old and then moving by New - Old brings the outline's point at Old onto New, and with an
      // unchanged length the bottom stays in place.
      const double turn = RadToDegree(AngleOfXY(New.X - bottom.X, New.Y - bottom.Y) -
                                      AngleOfXY(Old.X - bottom.X, Old.Y - bottom.Y));
      Poly.RotateDeg(turn, &Old);
      Poly.MoveBy(New.X - Old.X, New.Y - Old.Y);
    }
  } else if (NameIndex == piHTBT) {
    // The top is carried along with the bottom, so neither end of the head tube may hold the
    // outline and the fix set is empty.
    if (large)
      Poly.DistortBy(Old.V(), New.V(), &noFix, maxRange, minRange, nullptr, false);
    else
      Poly.MoveBy(New.X - Old.X, New.Y - Old.Y);
  }
}

}  // namespace

// Returns the place for the eye and stores nothing. With the other eye at (0, 0), a length of 200
// and Value (0, 250), the answer is (0, 200). Points other than the two eyes get Value back, and a
// null PC means the current set.
TQvPoint TFrameCalculator::MoveShockPointConstrainted(TPointIndex NameIndex, const TQvPoint& Value,
                                                      TPointsCollection* PC) {
  if (!PC) PC = FPoints;
  if (!PC || (NameIndex != piSHK1 && NameIndex != piSHK2)) return Value;
  const TPointIndex other = NameIndex == piSHK1 ? piSHK2 : piSHK1;
  // Without the other eye or a length there is nothing to keep.
  if (!PC->HasPoint(other) || Shock.Length <= 1e-9) return Value;
  // The former place gives the direction when Value falls on the other eye; an eye not yet present
  // has only Value to offer.
  const TQvPoint old = PC->HasPoint(NameIndex) ? PC->Get3(NameIndex) : Value;
  return PointAtDistanceTowards(PC->Get3(other), Value, old, Shock.Length);
}

// Returns the place for the dragged point but does not store it, while the points carried along
// are written to PC at once. It reads the former place of the dragged point from PC, so call it
// before that point is stored and only once per edit: a second call would add the displacement to
// the carried points again.
TQvPoint TFrameCalculator::MoveForkPointConstrainted(TPointIndex NameIndex, const TQvPoint& Value,
                                                     TPointsCollection* PC) {
  if (!PC) PC = FPoints;
  if (!PC) return Value;
  if (NameIndex == piHTTP) {
    if (!PC->HasPoint(piHTBT) || HeadTubeLength <= 1e-9) return Value;
    const TQvPoint bottom = PC->Get3(piHTBT);
    const bool present = PC->HasPoint(piHTTP);
    const TQvPoint old = present ? PC->Get3(piHTTP) : Value;
    // A drag turns the head tube and keeps the length it has (a built head tube stands on its
    // headset, shorter than HeadTubeLength): the top written back to its own place stays there.
    // Only a change of the length itself takes HeadTubeLength.
    const double kept = old.Distance(bottom);
    // With HeadTubeLength 120 and a top standing 110 from the bottom, a plain drag keeps 110; a
    // new top, or an edit of the length, takes 120.
    const double length = !present || HEADTUBE_LENGTH_MODIFY || kept <= 1e-9 ? HeadTubeLength : kept;
    return PointAtDistanceTowards(bottom, Value, old, length);
  }
  // The head tube (and with the axle the whole front) is carried along unchanged.
  const auto carry = [PC, &Value](TPointIndex from, TPointIndex p) {
    if (!PC->HasPoint(from) || !PC->HasPoint(p)) return;
    const TQvPoint f = PC->Get3(from);
    const TQvPoint q = PC->Get3(p);
    // The offset from the dragged point is kept: with the axle going from (1200, 300) to (1210,
    // 300), a point at (1000, 800) goes to (1010, 800).
    PC->Modify(p, Value.X + q.X - f.X, Value.Y + q.Y - f.Y);
  };
  if (NameIndex == piHTBT) {
    carry(piHTBT, piHTTP);
  } else if (NameIndex == piFW) {
    carry(piFW, piHTTP);
    carry(piFW, piHTBT);
  }
  return Value;
}

// Works in a fixed order: constrain the value, bend the outlines from the old to the new place,
// store the point. Both earlier steps need the former place, so the point itself is written last.
// A null PC means the current set.
void TFrameCalculator::ModifyPoint(TPointIndex NameIndex, const TQvPoint& Value, bool ForceDistortPolys,
                                   TPointsCollection* PC) {
  if (!PC) PC = FPoints;
  if (!PC || NameIndex < 0) return;
  // A NIL value removes the point's place; there is nothing to constrain or to bend towards.
  if (Value.IsNIL()) {
    PC->Modify(NameIndex, Value);
    return;
  }
  const TQvPoint old = PointOf(*PC, NameIndex);
  TQvPoint v = Value;
  if (FixShockLen && (NameIndex == piSHK1 || NameIndex == piSHK2))
    v = MoveShockPointConstrainted(NameIndex, v, PC);
  const bool steering = IsSteeringPoint(NameIndex);
  // From here on PC holds the carried points at their new places, while the dragged point is still
  // at its old one.
  if (steering) v = MoveForkPointConstrainted(NameIndex, v, PC);
  if (NameIndex == piSTBT && PC->HasPoint(piBB) && PC->HasPoint(piSTTP))
    v = SeatTubeBottomOnGroundLine(PC->Get3(piBB), GetFlatGround(), PC->Get3(piSTTP), v);

  if ((ForceDistortPolys || DistortPolysOnEdit) && CurrentPolys && old.NotNIL) {
    const TEditAttachments att = EditAttachments(*this);
    for (const auto& poly : *CurrentPolys) {
      if (!poly) continue;
      // Steering points bend the frame outline by rules of their own; OutlineFollowsDrag handles
      // the remaining combinations.
      if (steering && poly->GetType() == 0)
        DistortFrameOutlineBySteering(*this, *poly, NameIndex, old, v, *PC);
      else {
        // A fresh table for each outline, since the rules only add to it and points of one element
        // must not hold another.
        TPointsCollection fix;
        if (att.OutlineFollowsDrag(poly->GetType(), NameIndex, *PC, fix))
          poly->DistortBy(old.V(), v.V(), &fix, 300, 75, nullptr, false);
      }
    }
  }
  PC->Modify(NameIndex, v);
}

void TFrameCalculator::ModifyOPoint(TPointIndex NameIndex, const TQvPoint& Value) {
  ModifyPoint(NameIndex, Value, false, FOPoints.get());
}

void TFrameCalculator::ModifyOPoint(TPointIndex NameIndex, const TQvPoint* Value) {
  if (Value) ModifyOPoint(NameIndex, *Value);
}

// Carries P along with an element: the segment between its first two slots is taken in the design
// set and in Points, and P keeps its place relative to it. If the segment has only moved by (10,
// 0), so does P. A null P gives a NIL point.
TQvPoint TFrameCalculator::MovePtByAttach(const TQvPoint* P, const TPointsCollection* Points,
                                          int AttachIndex) const {
  if (!P) return TQvPoint();
  if (AttachIndex <= 0 || AttachIndex >= ElemTypeCount || !Points || !FOPoints ||
      !IsValidLinkMode(LinkMode()))
    return *P;
  const TElemAttach& attach = LinkModeTables().ElemAttach(LinkMode(), AttachIndex);
  const TPointIndex e1 = attach[0];
  const TPointIndex e2 = attach[1];
  // An element without two slots has no segment to follow, so P stays where it is.
  if (e1 < 0 || e2 < 0) return *P;
  const TQvPoint o1 = PointOf(*FOPoints, e1), o2 = PointOf(*FOPoints, e2);
  const TQvPoint n1 = PointOf(*Points, e1), n2 = PointOf(*Points, e2);
  if (o1.IsNIL() || o2.IsNIL() || n1.IsNIL() || n2.IsNIL()) return *P;
  return MapPointBySegments(n1, n2, o1, o2, *P);
}

bool TFrameCalculator::PointOnElement(int p, int e) const {
  return EditAttachments(*this).PointOnElement(p, e, FOPoints.get());
}

// Reads the current points and gives an empty table, not null, when there are none.
std::unique_ptr<TPointsCollection> TFrameCalculator::CollectPointsOnElement(int e, const TQvPoint* PSkip1,
                                                                            const TQvPoint* PSkip2) const {
  if (!FPoints) return std::make_unique<TPointsCollection>();
  return EditAttachments(*this).PointsOnElement(e, *FPoints, PSkip1, PSkip2);
}

// A pType of -1 takes the outlines of every type. With both P3 and P4 the four-point form of the
// bend is used, otherwise the bend goes from P1 to P2.
void TFrameCalculator::DistortPolys(int pType, const TQvPoint* P1, const TQvPoint* P2, const TQvPoint* P3,
                                    const TQvPoint* P4, double MaxRange, double MinRange) {
  if (!CurrentPolys || !P1 || !P2) return;
  const bool twoSegments = P3 && P4;
  for (const auto& poly : *CurrentPolys) {
    if (!poly || (pType != -1 && poly->GetType() != pType)) continue;
    // Points lying at the skip coordinates are kept out of the fixed ones, or they would hold the
    // outline at the very place it is being bent to.
    const auto fix = CollectPointsOnElement(poly->GetType(), P3 ? P3 : P2, P3 ? P4 : nullptr);
    if (twoSegments)
      poly->DistortBy(P1->V(), P2->V(), P3->V(), P4->V(), fix.get(), MaxRange, MinRange);
    else
      poly->DistortBy(P1->V(), P2->V(), fix.get(), MaxRange, MinRange, nullptr, false);
  }
}

// Moves the points of the chosen elements first, then refits the shock, and treats the outlines
// last, because their bends need the final places.
void TFrameCalculator::TransformElements(double MoveByX, double MoveByY, double RotateBy, double RotCenterX,
                                         double RotCenterY, const TByteSet& elements, bool WithPolys,
                                         bool DistortConnected) {
  (void)WithPolys;  // outlines always follow their elements
  if (!FPoints) return;
  // Keeps the former places, from which the connected outlines are bent below.
  const std::unique_ptr<TPointsCollection> snapshot = FPoints->Clone();
  const TEditAttachments att = EditAttachments(*this);

  // Collected as a set first, so a joint shared by two chosen elements is turned and moved once,
  // not twice. Element 0 is not looked at.
  TPointIndexSet moved;
  for (int p = 0; p < FPoints->Limit(); ++p) {
    if (!FPoints->HasPoint(p)) continue;
    for (int e = 1; e < ElemTypeCount; ++e)
      if (elements.Contains(e) && att.PointOnElement(p, e, FOPoints.get())) {
        moved.Include(p);
        break;
      }
  }
  const QList<TPointIndex> movedList = moved.Members();
  if (movedList.isEmpty()) return;

  for (TPointIndex p : movedList)
    FPoints->Modify(p, TurnAndMove(FPoints->Get3(p), MoveByX, MoveByY, RotateBy, RotCenterX, RotCenterY));
  // Needed only when one eye moved and the other stayed. When both move together, their distance
  // is unchanged.
  if (FixShockLen && moved.Contains(piSHK1) != moved.Contains(piSHK2)) {
    const TPointIndex eye = moved.Contains(piSHK1) ? piSHK1 : piSHK2;
    FPoints->Modify(eye, MoveShockPointConstrainted(eye, FPoints->Get3(eye), FPoints));
  }

  if (!CurrentPolys) return;
  const TQvPoint centre = TQvPoint::Create(RotCenterX, RotCenterY);
  for (const auto& poly : *CurrentPolys) {
    if (!poly) continue;
    const int type = poly->GetType();
    // The frame stays where it is, its outlines included.
    if (type == 0) continue;
    if (elements.Contains(type)) {
      // The same order and threshold as TurnAndMove, so the outline stays in line with its points.
      if (std::abs(RotateBy) > 1e-9) poly->RotateDeg(RotateBy, &centre);
      poly->MoveBy(MoveByX, MoveByY);
      continue;
    }
    if (!DistortConnected || type >= ElemTypeCount || !IsValidLinkMode(LinkMode())) continue;
    const TElemAttach& attach = LinkModeTables().ElemAttach(LinkMode(), type);
    // The slots that did not move hold the outline while it is bent.
    TPointsCollection fix;
    for (TPointIndex s : attach)
      if (s >= 0 && !moved.Contains(s) && FPoints->HasPoint(s)) fix.Add(s, FPoints->Get3(s));
    // An outline with two moved slots is bent twice, the second time starting from the result of
    // the first.
    for (TPointIndex s : attach)
      if (s >= 0 && moved.Contains(s))
        poly->DistortBy(snapshot->Get3(s).V(), FPoints->Get3(s).V(), &fix, 100, 75, nullptr, false);
  }
}

// Turns a point set so that the line from CR to CF becomes level, with the RW point at the origin.
// Outlines and pictures are taken along.
void TFrameCalculator::TransformToHorizontal(bool CurrentPoints, bool OnlyChangeFront,
                                             bool KeepPolygonPoints) {
  TPointsCollection* P = CurrentPoints ? FPoints : FOPoints.get();
  if (!P) return;
  if (FPoints) CalcCurrentWCPs(nullptr);
  // The ground must be that of the set that is turned, also when it is not the current one.
  if (P != FPoints) CalcCurrentWCPs(P);
  if (!P->HasPoint(piCR) || !P->HasPoint(piCF) || !P->HasPoint(piRW)) return;
  const TQvPoint cr = P->Get3(piCR);
  const TQvPoint cf = P->Get3(piCF);
  const double len = cr.Distance(cf);
  if (len <= 1e-9) return;
  // Unit direction of the ground: from (0, 0) to (1200, 500) the length is 1300 and g is about
  // (0.923, 0.385).
  const Vect3 g = {(cf.X - cr.X) / len, (cf.Y - cr.Y) / len, 0.0};
  const Vect3 o = P->Get3(piRW).V();
  // Already level and at the origin within the tolerance, so nothing is touched.
  if (std::abs(g[1]) <= 1e-5 && std::abs(o[0]) <= 1e-5 && std::abs(o[1]) <= 1e-5) return;

  const TPointIndexSet& fork = LinkModeTables().ForkPointSet();
  const Vect3 origin{};
  for (int p = 0; p < P->Limit(); ++p) {
    if (!P->HasPoint(p)) continue;
    const TQvPoint q = P->Get3(p);
    Vect3 v = {q.X - o[0], q.Y - o[1], 0.0};
    // v is already relative to the RW point, hence the zero origin. With OnlyChangeFront the
    // points outside the fork set are moved but not turned.
    if (!OnlyChangeFront || fork.Contains(p)) v = ToGroundFrame(v, origin, g);
    P->Modify(p, v[0], v[1]);
  }

  TElemPolyCollection* polys = CurrentPoints ? CurrentPolys.get() : ElemPolys.get();
  if (!KeepPolygonPoints && polys)
    for (const auto& poly : *polys) {
      if (!poly || (OnlyChangeFront && poly->GetType() != 0)) continue;
      // The corners are still in the old coordinates, so here o is the origin.
      for (int i = 0; i < poly->Count(); ++i)
        poly->ModifyAt(i, ToGroundFrame({poly->X(i), poly->Y(i), 0.0}, o, g));
    }

  // In the example above the ground rises by about 22.6 degrees, and each placed picture is turned
  // back by that much.
  const double groundDeg = RadToDegree(std::atan2(g[1], g[0]));
  for (TFrameCalcImage& image : Images) {
    // Pictures with these attachments are not placed in bike coordinates.
    if (image.Attach == -1 || image.Attach == -2 || (image.Attach >= 111 && image.Attach <= 113)) continue;
    image.Pos = ToGroundFrame(image.Pos, o, g);
    image.Rot -= groundDeg;
  }
}

// Points, bounds and outlines of the design must share the same centre and factor to stay in
// proportion; parts that do not exist are passed over.
void TFrameCalculator::Transform(const TQvPoint& O, double zoomfactor) {
  if (FOPoints) FOPoints->ScaleRel(O, zoomfactor);
  if (Bounds) Bounds->ScaleRel(O, zoomfactor);
  if (ElemPolys)
    for (const auto& poly : *ElemPolys)
      if (poly) poly->Transform(&O, zoomfactor);
}

bool TFrameCalculator::HasPoly(int eType) const {
  if (!ElemPolys) return false;
  for (const auto& poly : *ElemPolys)
    if (poly && poly->GetType() == eType) return true;
  return false;
}
