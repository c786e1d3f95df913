// Outline polygons carried to the current or a calculated position.
#include <algorithm>
#include <limits>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"

namespace {

constexpr int kFramePoly = 0;

// A null set gives a null point, so callers need to test only the result.
TQvPoint* PointOf(TPointsCollection* Pts, TPointIndex i) {
  return Pts ? Pts->Get(i, false, false) : nullptr;
}

}  // namespace

namespace {

constexpr int kLastPolyType = 114;

}  // namespace

// Tells which points an outline of this type hangs on. Both stay -1 when there are none, and p2
// alone is -1 when the outline follows a single point. Types outside the switch are looked up by
// link mode.
void TFrameCalculator::GetAttachmentPointIndexes(int eType, TPointIndex& p1, TPointIndex& p2) const {
  p1 = -1;
  p2 = -1;
  auto set = [&](TPointIndex a, TPointIndex b) {
    p1 = a;
    p2 = b;
  };
  switch (eType) {
    case 100:
      set(piRW, -1);
      return;
    case 101:
      set(piFW, -1);
      return;
    case 102:
      set(piBB, piPEDL);
      return;
    case 106:
      set(piFBRW, piFBPV);
      return;
    case 107:
      set(piFBMT, piFBPV);
      return;
    case 108:
      set(piSHK1, piSHK2);
      return;
    case 109:  // shock body
      // Body and shaft name the same two points in opposite order, and ReverseShock swaps both
      // pairs, so the two cases must be changed together.
      if (ReverseShock)
        set(piSHK2, piSHK1);
      else
        set(piSHK1, piSHK2);
      return;
    case 110:  // shock shaft
      if (ReverseShock)
        set(piSHK1, piSHK2);
      else
        set(piSHK2, piSHK1);
      return;
    case 111:
      set(piCRLO, piLLHI);
      return;
    case 112:
      set(piLLHI, piLLLO);
      return;
    case 113:
      set(piCRHI, piCRLO);
      return;
    default:
      break;
  }
  // Type 114 is the last one the attachment table may name; it holds no row for it, so no points.
  if (eType < 0 || eType > kLastPolyType) {
    GetLogger()->Log(llWarning, QStringLiteral("Unhandled polytype @GetAttachmentPointIndexes"), eType);
    return;
  }
  if (eType >= ElemTypeCount) return;
  const TElemAttach& attach = LinkModeTables().ElemAttach(LinkMode(), eType);
  set(attach[0], attach[1]);
}

// Appends moved copies to DstPolys without emptying it. The positions choose the sets: -2 for both
// goes from the current points to the design ones, two values other than -1 go between result
// sets, and a -1 on either side goes from design to current. Result position -1 can therefore not
// be asked for here.
void TFrameCalculator::CalcPolygons1(const TElemPolyCollection& SrcPolys, TElemPolyCollection& DstPolys,
                                     int SrcPos, int DstPos) {
  // Adding to the collection being walked would disturb the loop below.
  if (&SrcPolys == &DstPolys) return;
  TPointsCollection* oldPts = nullptr;
  TPointsCollection* newPts = nullptr;
  if (SrcPos == -2 && DstPos == -2) {
    oldPts = FPoints;
    newPts = FOPoints.get();
  } else if (SrcPos != -1 && DstPos != -1) {
    oldPts = GetResultPoints(SrcPos);
    newPts = GetResultPoints(DstPos);
  } else {
    oldPts = FOPoints.get();
    newPts = FPoints;
  }
  for (const auto& src : SrcPolys) {
    if (!src) continue;
    src->GetSmoothPoints(false);
    auto copy = TElemPoly::CreateFromPoly(*src);
    if (src->GetType() != kFramePoly) {
      TPointIndex p1 = -1;
      TPointIndex p2 = -1;
      GetAttachmentPointIndexes(src->GetType(), p1, p2);
      // An outline without an attachment is left out of the destination, not copied unmoved.
      if (p1 < 0) continue;
      if (p2 < 0) {
        // A wheel outline hangs on its axle alone: it moves along without turning. Skipping it
        // would lose it once the current outlines become the design ones.
        const TQvPoint* o1 = PointOf(oldPts, p1);
        // An axle going from (0, 0) to (-5, 100) shifts the whole outline by -5 and 100.
        const TQvPoint* n1 = PointOf(newPts, p1);
        if (o1 && n1) copy->MoveBy(n1->X - o1->X, n1->Y - o1->Y);
      } else {
        // A set that lacks an attachment point leaves the outline where it was.
        copy->MoveWith(PointOf(oldPts, p1), PointOf(oldPts, p2), PointOf(newPts, p1), PointOf(newPts, p2));
      }
    }
    DstPolys.Add(std::move(copy));
  }
}

// Rebuilds from ElemPolys, so whatever was in CurrentPolys alone is lost.
void TFrameCalculator::CalcPolygons() {
  CurrentPolys->FreeAll();
  CalcPolygons1(*ElemPolys, *CurrentPolys, -1, -1);
}

// Starts from the outlines as they now stand, so FromPos must be the position they were last
// carried to. They are gathered in a second collection because source and destination may not be
// the same.
void TFrameCalculator::CalcPolygons(int FromPos, int ToPos) {
  auto moved = std::make_unique<TElemPolyCollection>(50, 0, true);
  CalcPolygons1(*CurrentPolys, *moved, FromPos, ToPos);
  CurrentPolys = std::move(moved);
}

void TFrameCalculator::MirrorFrameX() {
  double lo = std::numeric_limits<double>::max();
  // The start must be lowest(), since min() is the smallest positive double and would hide a frame
  // lying wholly at negative x.
  double hi = std::numeric_limits<double>::lowest();
  bool any = false;
  for (const auto& p : *ElemPolys) {
    if (!p || p->GetType() != kFramePoly) continue;
    TQvPoint mn, mx;
    p->CalcBounds(mn, mx);
    lo = std::min(lo, mn.X);
    hi = std::max(hi, mx.X);
    any = true;
  }
  if (!any) return;
  // One middle serves all frame outlines, so they keep their places relative to each other: bounds
  // of -100 and 500 give 200.
  const TQvPoint middle = TQvPoint::Create((lo + hi) / 2.0, 0.0);
  const TQvPoint up = TQvPoint::Create(0.0, 1.0);
  for (const auto& p : *ElemPolys)
    if (p && p->GetType() == kFramePoly) p->Mirror(middle, up);
}

// An empty OnlyElements means every type. Frame outlines go only with frametoo, even when the set
// names their type. CurrentPolys is emptied in any case and needs a CalcPolygons afterwards.
void TFrameCalculator::DelElemPolys(bool frametoo, const TByteSet& OnlyElements) {
  CurrentPolys->FreeAll();
  // Runs backwards so that a removal does not shift the entries still to be visited.
  for (int i = ElemPolys->Count() - 1; i >= 0; --i) {
    const TElemPoly* p = ElemPolys->At(i).get();
    if (!p) continue;
    const int type = p->GetType();
    if ((frametoo || type != kFramePoly) && (OnlyElements.IsEmpty() || OnlyElements.Contains(type)))
      ElemPolys->AtFree(i);
  }
}
