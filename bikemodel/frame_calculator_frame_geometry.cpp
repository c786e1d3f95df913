// Classic frame figures (wheelbase, top tube, reach, stack, centre-of-gravity height) and the
// construction points behind them.

#include <cmath>
#include <memory>
#include <optional>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

// A copy of a present point; false, P untouched, when the set or the point is missing.
bool GetPoint(const TPointsCollection* pc, int index, TQvPoint& P) {
  if (!pc || !pc->HasPoint(index)) return false;
  P = pc->Get3(index);
  return true;
}

// Straight distance of two present points, 0 when one is missing.
double PointDistance(const TPointsCollection* pc, int a, int b) {
  TQvPoint pa, pb;
  return GetPoint(pc, a, pa) && GetPoint(pc, b, pb) ? pa.Distance(pb) : 0.0;
}

// SEAT where a leg of Inseam from the low pedal meets the saddle line; deleted when it cannot reach.
void RefreshSaddlePoint(TFrameCalculator& bike) {
  TPointsCollection* pc = bike.Points();
  TQvPoint obb, stbt, sttp;
  TQvPoint p1, p2;
  bool found = false;
  if (GetPoint(bike.OPoints(), piBB, obb) && GetPoint(pc, piSTBT, stbt) && GetPoint(pc, piSTTP, sttp)) {
    // The leg reaches from the pedal at the bottom of its stroke to the saddle line behind the tube.
    const TQvPoint p0 = TQvPoint::Create(obb.X, obb.Y - bike.CrankLength);
    const TQvPoint s0 = TQvPoint::Create(stbt.X - bike.Seat.HOffset, stbt.Y);
    const Vect3 dir = VectDiff(sttp.V(), stbt.V(), true);
    const TQvPoint s1 = TQvPoint::Create(s0.X + 5000.0 * dir[0], s0.Y + 5000.0 * dir[1]);
    found = CircleSegmentIntersect(p0, s0, s1, bike.Rider.Inseam, p1, p2);
  }
  if (!found) {
    pc->Delete(piSEAT);
    return;
  }
  const TQvPoint& seat = (p2.NotNIL && p2.Y > p1.Y) ? p2 : p1;
  pc->Modify(piSEAT, seat.X, seat.Y);
}

}  // namespace

double TFrameCalculator::CalcWB(bool WithOPoints) {
  if (WithOPoints) {
    TPointsStackGuard copy = UseOPointsCopyScoped(false);
    // The fork unloaded, built from the design points.
    CalcFrontShockPoints(0.0, true, true, nullptr);
    CalcCurrentWCPs(nullptr);
    TQvPoint cr, cf;
    if (!GetPoint(Points(), piCR, cr) || !GetPoint(Points(), piCF, cf)) return 0.0;
    return AbsVertical ? GetOFlatDistance(&cf, &cr, true) : cf.Distance(cr);
  }
  if (!Points()) return 0.0;
  if (AbsVertical) {
    TQvPoint rw, fw;
    if (!GetPoint(Points(), piRW, rw) || !GetPoint(Points(), piFW, fw)) return 0.0;
    return GetOFlatDistance(&rw, &fw, true);
  }
  CalcCurrentWCPs(nullptr);
  return PointDistance(Points(), piCR, piCF);
}

double TFrameCalculator::CalcWB(const TQvPoint* PBB, const TQvPoint* PRW, double STA, double STO, double HTA,
                                double HTL, double FA2C, double FOFFSET, double TTL, bool FrameAbsVertical,
                                double aRWSize1, double aFWSize1, double aRWSize2, double aFWSize2) {
  if (!PBB || !PRW) return 0.0;
  // A fresh bike for every call: the head tube that earlier calls left behind would change the result.
  TFrameCalculator b;
  TPointsStackGuard design = b.UseOPointsScoped();
  TPointsCollection* o = b.OPoints();
  o->Modify(piBB, PBB->X, PBB->Y);
  o->Modify(piRW, PRW->X, PRW->Y);
  b.ForkOffsetAtAxle = FOFFSET;
  o->Modify(piFW, 0.0, PRW->Y);
  // A new bike has a head tube over its own front axle: this one is built over the axle just placed.
  o->Delete(piHTTP);
  o->Delete(piHTBT);
  // The head tube is built over the fork of the given length, not over the default one.
  b.ForkAxleToCrown = FA2C;
  b.SetHeadAngle(HTA, false, true);
  b.SetHeadTubeLength(HTL, true);
  b.RefreshGeometryPoints(false);

  TQvPoint httt;
  if (!GetPoint(o, piHTTT, httt)) return 0.0;
  const TQvPoint t = TQvPoint::Create(httt.X - TTL, httt.Y);
  const double sta = DegreeToRad(STA);
  const TQvPoint t2 = TQvPoint::Create(t.X - 100.0 * std::cos(sta), t.Y + 100.0 * std::sin(sta));
  TQvPoint h0 = TQvPoint::Create();
  if (!QvPointLinesIntersect(t, t2, TQvPoint::Create(0.0, PBB->Y), TQvPoint::Create(1000.0, PBB->Y), h0))
    h0.X = -600.0;
  o->Modify(piFW, PBB->X - h0.X + STO, PRW->Y);

  b.RWSize1 = aRWSize1;
  b.FWSize1 = aFWSize1;
  b.RWSize2 = aRWSize2;
  b.FWSize2 = aFWSize2;
  b.CalcCurrentWCPs(o);
  TQvPoint cr, cf;
  if (!GetPoint(o, piCR, cr) || !GetPoint(o, piCF, cf)) return 0.0;
  return FrameAbsVertical ? b.GetOFlatDistance(&cf, &cr, true) : cf.Distance(cr);
}

double TFrameCalculator::GetTopTubeLength(bool WithOPoints) {
  // Only a set pushed here is popped: popping the caller's set would leave a foreign one current.
  std::optional<TPointsStackGuard> design;
  if (WithOPoints) design.emplace(UseOPointsScoped());
  if (!Points()) return 0.0;
  RefreshGeometryPoints(false);
  TQvPoint stvt, httt;
  if (!GetPoint(Points(), piSTVT, stvt) || !GetPoint(Points(), piHTTT, httt)) return 0.0;
  if (AbsVertical) return std::abs(stvt.X - httt.X);
  return GetFlatDistance(&stvt, &httt, true);
}

void TFrameCalculator::GetCurrentReachStack(double& Reach, double& Stack) {
  Reach = 0.0;
  Stack = 0.0;
  if (!Points()) return;
  if (!Points()->HasPoint(piREST)) RefreshGeometryPoints(false);
  if (!Points()->HasPoint(piREST)) return;
  Reach = PointDistance(Points(), piREST, piHTTP);
  Stack = PointDistance(Points(), piREST, piBB);
}

double TFrameCalculator::GetCurrentReach() {
  double reach = 0.0, stack = 0.0;
  GetCurrentReachStack(reach, stack);
  return reach;
}

double TFrameCalculator::GetCurrentStack() {
  double reach = 0.0, stack = 0.0;
  GetCurrentReachStack(reach, stack);
  return stack;
}

double TFrameCalculator::GetCurrentCGHeight(int CGIdx) {
  const int cgIndex = CGIdx == 0 ? piCG : (CGIdx == 1 ? piCGAR : -1);
  if (cgIndex < 0) return 0.0;
  TQvPoint cg, cr;
  if (!GetPoint(Points(), cgIndex, cg) || !GetPoint(Points(), piCR, cr)) return 0.0;
  return VectDot(VectSub(cg.V(), cr.V()), GetVAxle());
}

void TFrameCalculator::AutoSetCG(bool onlyifnotexists) {
  TPointsCollection* o = OPoints();
  // The anti-rise centre of gravity goes whatever happens here.
  struct TDropARCG {
    TPointsCollection* o;
    ~TDropARCG() { o->Delete(piCGAR); }
  } dropARCG{o};
  if (onlyifnotexists) {
    TQvPoint cg;
    if (GetPoint(o, piCG, cg) && cg.Y > 1e-5 && std::abs(cg.X) < 1500.0) return;
  }
  // A missing wheel or bottom bracket is read at the table's default place, without adding it.
  auto coords = [o](int index) {
    TQvPoint p = TPointsCollection::DefaultNewPoint();
    GetPoint(o, index, p);
    return p;
  };
  const TQvPoint fw = coords(piFW);
  const TQvPoint rw = coords(piRW);
  const TQvPoint bb = coords(piBB);
  o->Modify(piCG, 0.35 * (fw.X - rw.X), bb.Y + 600.0);
}

void TFrameCalculator::RefreshGeometryPoints(bool WithPedal) {
  TPointsCollection* pc = Points();
  if (!pc) return;
  CheckSeatTubePointsExist(false);
  Vect3 h{}, v{};
  GetHVAxle(h, v);
  TQvPoint http, httt, stbt, sttp, bb, r;

  if (GetPoint(pc, piHTTP, http)) pc->Modify(piHTTT, http.X, http.Y);

  if (GetPoint(pc, piHTTT, httt) && GetPoint(pc, piSTBT, stbt) && GetPoint(pc, piSTTP, sttp) &&
      QvPointLinesIntersectDir(httt, stbt, r, h[0], h[1], sttp.X - stbt.X, sttp.Y - stbt.Y))
    pc->Modify(piSTVT, r.X, r.Y);

  const bool hasBB = GetPoint(pc, piBB, bb);
  if (hasBB && GetPoint(pc, piHTTP, http) && QvPointLinesIntersectDir(http, bb, r, h[0], h[1], v[0], v[1]))
    pc->Modify(piREST, r.X, r.Y);

  // The pedal at the bottom of the crank circle, seen along the ground frame.
  if (WithPedal && hasBB) pc->Modify(piPEDL, bb.X - CrankLength * v[0], bb.Y - CrankLength * v[1]);

  RefreshSaddlePoint(*this);
}

void TFrameCalculator::GrowWBTTLReach(double d, bool bUseOPoints) {
  // Only a set pushed here is popped, also when the edit fails.
  std::optional<TPointsStackGuard> design;
  if (bUseOPoints) design.emplace(UseOPointsScoped());
  if (!Points()) return;
  TransformToHorizontal(!bUseOPoints, true, false);
  TQvPoint htbt;
  if (GetPoint(Points(), piHTBT, htbt)) {
    ModifyPoint(piHTBT, TQvPoint::Create(htbt.X + d, htbt.Y), false, nullptr);
    CalcFrontShockPoints(false);
  }
  if (bUseOPoints) SaveCurrentPolysAsZeroPos();
}

void TFrameCalculator::SetDefaultA2C() {
  ForkAxleToCrown = RoundToStep(MaxFTravel * 1.04 + 375.0, 5.0);
}
