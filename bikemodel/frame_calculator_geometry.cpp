// Geometry queries: the ground line through the tyre contact points and the heights, lengths and
// angles measured against it, and the seat tube.

#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>
#include <optional>

#include "bikemodel/bike_geometry.h"
#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"
#include "geometry/wheel_size.h"

namespace {

// Lays a ground line through the two tyre contact points and measures distances, heights and
// angles in its frame; it also places and edits the seat tube. The ground queries first run
// CalcCurrentWCPs, which writes the contact points into the set, so asking for a figure can change
// points. The plain queries work on the current set FPoints, while the design ones make FOPoints
// or a copy of it current through a scoped guard. A default frame is used when the set or its
// contact points are missing. The seat tube setters read angle, length and offset, replace one of
// them and rebuild both ends from the bottom bracket.
TGroundFrame GroundOf(TFrameCalculator& FC, TPointsCollection* PC) {
  if (!PC) return {};
  FC.CalcCurrentWCPs(PC);
  if (!PC->HasPoint(piCR) || !PC->HasPoint(piCF)) return {};
  return MakeGroundFrame(PC->Get3(piCR), PC->Get3(piCF));
}

// The point of the set, or NIL when the set or the point is missing.
TQvPoint SeatTubePoint(const TPointsCollection* pc, TPointIndex index) {
  if (!pc || !pc->HasPoint(index)) return TQvPoint{};
  return pc->Get3(index);
}

}  // namespace

// A null set means the current one. Without both wheels it returns early, and contact points from
// an earlier call stay in the set.
void TFrameCalculator::CalcCurrentWCPs(TPointsCollection* PC) {
  if (!PC) PC = FPoints;
  if (!PC || !PC->HasPoint(piRW) || !PC->HasPoint(piFW)) return;
  TQvPoint CR, CF;
  WheelContactPoints(PC->PointRef(piRW), PC->PointRef(piFW), GetRWheelOuterRadius(), GetFWheelOuterRadius(),
                     AbsVertical, CR, CF);
  PC->Modify(piCR, CR.X, CR.Y);
  PC->Modify(piCF, CF.X, CF.Y);
  if (!PC->HasPoint(piBB)) return;
  const TQvPoint& BB = PC->PointRef(piBB);
  // With AbsVertical the ground point lies straight below the bottom bracket, at the height of the
  // rear contact point; otherwise it is the foot on the line between the contacts.
  if (AbsVertical) {
    PC->Modify(piBBGR, BB.X, CR.Y);
    return;
  }
  TQvPoint foot;
  if (GroundFoot(CR, CF, BB, foot)) PC->Modify(piBBGR, foot.X, foot.Y);
}

void TFrameCalculator::GetFlatGround(Vect3& DirX, Vect3& DirY, Vect3& aPoint) {
  // With no current set the design set supplies the ground.
  const TGroundFrame g = GroundOf(*this, FPoints ? FPoints : FOPoints.get());
  DirX = g.DirX;
  DirY = g.DirY;
  aPoint = g.Origin;
}

Vect3 TFrameCalculator::GetFlatGround() {
  Vect3 x, y, o;
  GetFlatGround(x, y, o);
  return x;
}

void TFrameCalculator::GetOFlatGround(Vect3& DirX, Vect3& DirY, Vect3& aPoint) {
  // During a calculation the design ground is worked out once and kept in the context; while it is
  // held there, later calls return it without looking at the design wheels again.
  if (fCalcContext && fCalcContext->DesignGround) {
    DirX = fCalcContext->DesignGround->DirX;
    DirY = fCalcContext->DesignGround->DirY;
    aPoint = fCalcContext->DesignGround->Origin;
    return;
  }
  {
    // This is the design set itself, not a copy, so its contact points are refreshed on the way.
    const TPointsStackGuard g = UseOPointsScoped();
    GetFlatGround(DirX, DirY, aPoint);
  }
  if (fCalcContext) fCalcContext->DesignGround = TGroundFrame{DirX, DirY, aPoint};
}

Vect3 TFrameCalculator::GetOFlatGround() {
  Vect3 x, y, o;
  GetOFlatGround(x, y, o);
  return x;
}

namespace {

// The flat distance in the ground frame Ground fills; 0 after logging when that raises.
template <class GroundFn>
void FlatDistanceIn(GroundFn Ground, const char* Operation, double x1, double y1, double x2, double y2,
                    double& resx, double& resy) {
  try {
    TGroundFrame g;
    // The ground is fetched inside the try, so a failure there also ends in zero distances.
    Ground(g);
    g.FlatDistance(x1, y1, x2, y2, resx, resy);
  } catch (const std::exception& e) {
    LogMeasureException(Operation, e);
    resx = resy = 0.0;
  }
}

// Only the part along the ground is returned and the height difference is dropped. Without AbsVal
// the sign tells the direction from P1 to P2. A null point is logged and gives 0.
template <class DistanceFn>
double AlongOrNil(DistanceFn Distance, const TQvPoint* P1, const TQvPoint* P2, bool AbsVal) {
  if (!P1 || !P2) {
    GetLogger()->Log(llError, QStringLiteral("GetOFlatDistance NIL point..."));
    return 0.0;
  }
  double x = 0.0, y = 0.0;
  Distance(P1->X, P1->Y, P2->X, P2->Y, x, y);
  return AbsVal ? std::abs(x) : x;
}

}  // namespace

void TFrameCalculator::GetFlatDistance(double x1, double y1, double x2, double y2, double& resx,
                                       double& resy) {
  FlatDistanceIn([this](TGroundFrame& g) { GetFlatGround(g.DirX, g.DirY, g.Origin); }, "GetFlatDistance", x1,
                 y1, x2, y2, resx, resy);
}

void TFrameCalculator::GetFlatDistance(const TQvPoint* p1, const TQvPoint* p2, double& resx, double& resy) {
  resx = resy = 0.0;
  // Unlike the overload that returns a value, a null point here leaves both results at 0 without a
  // log entry.
  if (p1 && p2) GetFlatDistance(p1->X, p1->Y, p2->X, p2->Y, resx, resy);
}

double TFrameCalculator::GetFlatDistance(const TQvPoint* P1, const TQvPoint* P2, bool AbsVal) {
  return AlongOrNil([this](double a, double b, double c, double d, double& x,
                           double& y) { GetFlatDistance(a, b, c, d, x, y); },
                    P1, P2, AbsVal);
}

void TFrameCalculator::GetOFlatDistance(double x1, double y1, double x2, double y2, double& resx,
                                        double& resy) {
  // Same measurement in the design's ground frame, whatever set the points come from.
  FlatDistanceIn([this](TGroundFrame& g) { GetOFlatGround(g.DirX, g.DirY, g.Origin); }, "GetOFlatDistance",
                 x1, y1, x2, y2, resx, resy);
}

void TFrameCalculator::GetOFlatDistance(const TQvPoint* p1, const TQvPoint* p2, double& resx, double& resy) {
  resx = resy = 0.0;
  if (p1 && p2) GetOFlatDistance(p1->X, p1->Y, p2->X, p2->Y, resx, resy);
}

double TFrameCalculator::GetOFlatDistance(const TQvPoint* P1, const TQvPoint* P2, bool AbsVal) {
  return AlongOrNil([this](double a, double b, double c, double d, double& x,
                           double& y) { GetOFlatDistance(a, b, c, d, x, y); },
                    P1, P2, AbsVal);
}

double TFrameCalculator::GetFlatGroundAngleRad() {
  Vect3 x, y, o;
  GetFlatGround(x, y, o);
  // The direction of the ground's X axis in the drawing; level ground gives 0.
  return std::atan2(x[1], x[0]);
}

double TFrameCalculator::GetFlatGroundAngleDeg() {
  return RadToDegree(GetFlatGroundAngleRad());
}

double TFrameCalculator::GetOFlatGroundAngleDeg() {
  // Works on a copy, because the fork is rebuilt at zero travel to get the unloaded stance and the
  // design points must not move. GetOFlatGround, by contrast, takes the design wheels as they
  // stand.
  const TPointsStackGuard g = UseOPointsCopyScoped(false);
  CalcFrontShockPoints(0, false, true, nullptr);
  return GetFlatGroundAngleDeg();
}

double TFrameCalculator::GetOFlatGroundAngleRad() {
  return DegreeToRad(GetOFlatGroundAngleDeg());
}

namespace {

// A calculation asks for the wheel radii thousands of times with the same sizes; the last answer
// per function is kept, keyed by the exact bits of the sizes.
struct TWheelRadiusMemo {
  // All bits set is a NaN pattern, which no ordinary size matches, so the first call always
  // computes.
  std::uint64_t Size = ~std::uint64_t{0};
  std::uint64_t Width = ~std::uint64_t{0};
  double Radius = 0.0;
};

double MemoRadius(TWheelRadiusMemo& Memo, double Size, double Width, double (*Radius)(double, double)) {
  const auto s = std::bit_cast<std::uint64_t>(Size), w = std::bit_cast<std::uint64_t>(Width);
  // Both sizes must match bit for bit. Comparing bits also lets a NaN size match itself, which
  // comparing the doubles would not.
  if (s != Memo.Size || w != Memo.Width) Memo = {s, w, Radius(Size, Width)};
  return Memo.Radius;
}

}  // namespace

double TFrameCalculator::GetRWheelInnerRadius() const {
  // Each thread keeps its own answer, so no lock is needed. The memo is shared by all bikes of the
  // thread, which works because the sizes are the key. Inner and outer radius need separate memos,
  // as both have the same key.
  thread_local TWheelRadiusMemo memo;
  return MemoRadius(memo, RWSize1, RWSize2, WheelInnerRadius);
}
double TFrameCalculator::GetRWheelOuterRadius() const {
  thread_local TWheelRadiusMemo memo;
  return MemoRadius(memo, RWSize1, RWSize2, WheelOuterRadius);
}
double TFrameCalculator::GetFWheelInnerRadius() const {
  thread_local TWheelRadiusMemo memo;
  return MemoRadius(memo, FWSize1, FWSize2, WheelInnerRadius);
}
double TFrameCalculator::GetFWheelOuterRadius() const {
  thread_local TWheelRadiusMemo memo;
  return MemoRadius(memo, FWSize1, FWSize2, WheelOuterRadius);
}

// resy of From -> To in the current set, measured in the design ground with AbsVertical.
static double FlatRise(TFrameCalculator& FC, TPointIndex From, TPointIndex To) {
  TPointsCollection* PC = FC.Points();
  if (!PC) return 0.0;
  // Has to come before the check below, since the rear contact point may only come into being
  // here.
  FC.CalcCurrentWCPs(PC);
  if (!PC->HasPoint(From) || !PC->HasPoint(To)) return 0.0;
  const TQvPoint a = PC->Get3(From), b = PC->Get3(To);
  double x = 0.0, y = 0.0;
  if (FC.AbsVertical) {
    FC.GetOFlatDistance(&a, &b, x, y);
  } else {
    FC.GetFlatDistance(&a, &b, x, y);
  }
  return y;
}

double TFrameCalculator::GetCurrentBBHeight() {
  // Starts at the rear contact point, so the ground is the zero level.
  return FlatRise(*this, piCR, piBB);
}

double TFrameCalculator::GetCurrentBBDrop() {
  // The rise from the bottom bracket to the rear axle; swapping the two points would flip the
  // sign.
  return FlatRise(*this, piBB, piRW);
}

double TFrameCalculator::GetBBHeightO() {
  // The design set becomes current, and its contact points are refreshed by the measurement.
  const TPointsStackGuard g = UseOPointsScoped();
  return GetCurrentBBHeight();
}

double TFrameCalculator::GetBBDropO() {
  const TPointsStackGuard g = UseOPointsScoped();
  return GetCurrentBBDrop();
}

double TFrameCalculator::GetCurrentChainStayLength() {
  if (!FPoints || !FPoints->HasPoint(piRW) || !FPoints->HasPoint(piBB)) return 0.0;
  const TQvPoint rw = FPoints->Get3(piRW), bb = FPoints->Get3(piBB);
  // The length along the ground, not the straight one: a straight 435 with the axle 30 off the
  // bottom bracket's height gives about 434.
  return AbsVertical ? GetOFlatDistance(&rw, &bb, true) : GetFlatDistance(&rw, &bb, true);
}

double TFrameCalculator::GetCurrentRWRotationDeg() {
  // While a gear pass holds a position, the rotation is the same for every gear, so the first gear
  // computes it and the others reuse it. Outside a hold nothing is stored.
  if (fGearHold.RWRotationDeg) return *fGearHold.RWRotationDeg;
  const double r = RWRotationDeg();
  if (fGearHold.Active) fGearHold.RWRotationDeg = r;
  return r;
}

double TFrameCalculator::RWRotationDeg() {
  // Until result points exist there is no rotation to report.
  if (!FResultPoints || FResultPoints->Count() == 0 || !FPoints) return 0.0;
  const TPointsCollection& O = *FOPoints;
  if (!O.HasPoint(piRW) || !O.HasPoint(piFW) || !O.HasPoint(piBB)) return 0.0;
  const double r = GetRWheelOuterRadius();
  const Vect3 u = VectDiff(O.Get3(piFW).V(), O.Get3(piRW).V(), true);
  // The design length is the part of the way from rear axle to bottom bracket that runs along the
  // line through both design axles.
  const double L0 = VectDot(u, O.Get3(piBB).V()) - VectDot(u, O.Get3(piRW).V());
  // The change in length is rolled off on the tyre: 10 more at a radius of 350 is 10 / 350 rad,
  // about 1.64 degrees.
  return RadToDegree((GetCurrentChainStayLength() - L0) / r);
}

// ---- seat tube

void TFrameCalculator::_RefreshSeatTubePoints(double Angle, double Length, double Offset, bool WithOPoints) {
  const auto g = DesignSetIf(*this, WithOPoints);
  // Everything hangs on the bottom bracket; without it no seat tube point is written.
  if (!FPoints || !FPoints->HasPoint(piBB)) return;
  const TGroundFrame ground = GroundOf(*this, FPoints);
  // The offset runs along the ground, so a negative one puts the tube's foot behind the bottom
  // bracket.
  const Vect3 stbt = VectAddScaled(FPoints->Get3(piBB).V(), ground.DirX, Offset);
  // The angle is given against the ground, so the ground's own lean is taken off before drawing.
  const double a = DegreeToRad(Angle) - ground.AngleRad();
  FPoints->Modify(piSTBT, stbt);
  // The top leans towards smaller X. On level ground an angle of 73 and a length of 400 put it
  // about 117 behind and 382.5 above the foot.
  FPoints->Modify(piSTTP, stbt[0] - Length * std::cos(a), stbt[1] + Length * std::sin(a));
}

void TFrameCalculator::_CreateDefaultSeatTubePoints(bool bUseOPoints) {
  _RefreshSeatTubePoints(73.0, 400.0, 0.0, bUseOPoints);
}

void TFrameCalculator::CheckSeatTubePointsExist(bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  if (!FPoints) return;
  // If either end is missing both are replaced, including the one that was there. Without a bottom
  // bracket they stay missing, so callers check again.
  if (!FPoints->HasPoint(piSTBT) || !FPoints->HasPoint(piSTTP)) _CreateDefaultSeatTubePoints(bUseOPoints);
}

double TFrameCalculator::GetSeatTubeAngleDeg(bool bUseOPoints) {
  return MeasureOrZero("GetSeatTubeAngleDeg", [&] {
    const auto g = DesignSetIf(*this, bUseOPoints);
    // Measuring can therefore create a default seat tube in the set.
    CheckSeatTubePointsExist(bUseOPoints);
    if (!FPoints || !FPoints->HasPoint(piSTBT) || !FPoints->HasPoint(piSTTP)) return 0.0;
    const TQvPoint b = FPoints->Get3(piSTBT), t = FPoints->Get3(piSTTP);
    const double a = RadToDegree(std::atan2(t.Y - b.Y, b.X - t.X));
    // Adds the ground lean that _RefreshSeatTubePoints takes off. For the design, or with
    // AbsVertical, it is the lean of the design with its fork unloaded.
    return a + (bUseOPoints || AbsVertical ? GetOFlatGroundAngleDeg() : GetFlatGroundAngleDeg());
  });
}

double TFrameCalculator::GetCurrentEffectiveSeatTubeAngleDeg() {
  return MeasureOrZero("GetCurrentEffectiveSeatTubeAngleDeg", [&] {
    double a = 0.0;
    // SEAT is not placed here but by RefreshGeometryPoints, which deletes it when the rider's leg
    // cannot reach the saddle line.
    if (FPoints && FPoints->HasPoint(piSEAT) && FPoints->HasPoint(piBB)) {
      const TQvPoint bb = FPoints->Get3(piBB), seat = FPoints->Get3(piSEAT);
      a = RadToDegree(std::atan2(seat.Y - bb.Y, bb.X - seat.X));
    }
    return a + (AbsVertical ? GetOFlatGroundAngleDeg() : GetFlatGroundAngleDeg());
  });
}

double TFrameCalculator::SeatTubeLength(bool bUseOPoints) {
  CheckSeatTubePointsExist(bUseOPoints);
  const TPointsCollection* PC = bUseOPoints ? FOPoints.get() : FPoints;
  if (!PC || !PC->HasPoint(piSTBT) || !PC->HasPoint(piSTTP)) return 0.0;
  // A straight distance between the ends, so the ground plays no part.
  return PC->Get3(piSTBT).Distance(PC->Get3(piSTTP));
}

double TFrameCalculator::SeatTubeOffset(bool bUseOPoints) {
  const TPointsCollection* PC = bUseOPoints ? FOPoints.get() : FPoints;
  if (!PC || !PC->HasPoint(piBB) || !PC->HasPoint(piSTBT)) return 0.0;
  const TQvPoint bb = PC->Get3(piBB), stbt = PC->Get3(piSTBT);
  // Signed, because the value goes back into _RefreshSeatTubePoints, where a foot behind the
  // bottom bracket needs a negative offset.
  if (bUseOPoints) return GetOFlatDistance(&bb, &stbt, false);
  return GetFlatDistance(&bb, &stbt, AbsVertical);
}

// The frame outlines follow a seat-tube change once point editing can distort them.
void TFrameCalculator::SetSeatTubeLength(double R, bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  // Taken before the angle is read, since that call may create a default tube. A tube that did not
  // exist before stays NIL here and drags no outline.
  const TQvPoint oldTop = SeatTubePoint(FPoints, piSTTP);
  // Angle and offset are read from the old points, so both must be fetched before the refresh
  // overwrites them.
  const double angle = GetSeatTubeAngleDeg(bUseOPoints);
  const double offset = SeatTubeOffset(bUseOPoints);
  _RefreshSeatTubePoints(angle, R, offset, bUseOPoints);
  // Only the top moves: the outline is dragged along with it.
  const TQvPoint newTop = SeatTubePoint(FPoints, piSTTP);
  if (!Loading && DistortPolysOnEdit && oldTop.NotNIL && newTop.NotNIL)
    DistortPolys(0, &oldTop, &newTop, nullptr, nullptr, 300, 75);
}

void TFrameCalculator::SetSeatTubeAngle(double R, bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  // Length and offset are kept, so the tube turns about its foot.
  const double length = SeatTubeLength(bUseOPoints);
  const double offset = SeatTubeOffset(bUseOPoints);
  _SetSeatTubeMovingOutline(R, length, offset, bUseOPoints);
}

void TFrameCalculator::SetSeatTubeOffset(double R, bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  // Angle and length are kept, so both ends shift by the same amount along the ground.
  const double angle = GetSeatTubeAngleDeg(bUseOPoints);
  const double length = SeatTubeLength(bUseOPoints);
  _SetSeatTubeMovingOutline(angle, length, R, bUseOPoints);
}

void TFrameCalculator::_SetSeatTubeMovingOutline(double Angle, double Length, double Offset,
                                                 bool bUseOPoints) {
  // Copies of both ends from before the refresh. They come from the current set, which the callers
  // have already switched to the design when needed.
  const TQvPoint oldTop = SeatTubePoint(FPoints, piSTTP);
  const TQvPoint oldBottom = SeatTubePoint(FPoints, piSTBT);
  _RefreshSeatTubePoints(Angle, Length, Offset, bUseOPoints);
  const TQvPoint newTop = SeatTubePoint(FPoints, piSTTP);
  const TQvPoint newBottom = SeatTubePoint(FPoints, piSTBT);
  // The points are in place by now; while loading, or with distortion off, only the outline is
  // left alone.
  if (Loading || !DistortPolysOnEdit) return;
  if (!oldTop.NotNIL || !oldBottom.NotNIL || !newTop.NotNIL || !newBottom.NotNIL) return;
  // The tube moves as a whole, so the outline follows the segment, not a single point.
  DistortPolys(0, &oldTop, &oldBottom, &newTop, &newBottom, 300, 75);
}

// Slackens from 73 in half-degree steps above a travel of 60: 130 gives 1.4, rounded to 1.5, so
// 71.5. Shorter travels stay at 73 because of the lower limit of 0.
double TFrameCalculator::DefaultSeatTubeAngleForTravel(int t) {
  return 73.0 - std::max(0.0, RoundToStep((t - 60) / 50.0, 0.5));
}

// How far the rear axle has turned about the pivot since the design, in radians. The pivot is the
// bottom bracket when HasIC holds, otherwise L1FR. An axle behind the pivot that goes from 180 to
// 175 degrees counts as +5.
double TFrameCalculator::GetRearToFrameAngle() {
  const TPointIndex P = HasIC() ? piBB : piL1FR;
  const TPointsCollection* O = FOPoints.get();
  const TPointsCollection* C = FPoints;
  for (const TPointsCollection* PC : {O, C}) {
    // Pivot and axle are needed in both sets, or the turn is reported as 0.
    if (!PC || !PC->HasPoint(P) || !PC->HasPoint(piRW)) return 0.0;
  }
  // The two directions can lie on either side of the jump: 179 in the design and -179 now differ
  // by 358, which the remainder brings back to -2.
  const TQvPoint po = O->Get3(P), ro = O->Get3(piRW), pc = C->Get3(P), rc = C->Get3(piRW);
  // The turn itself, -pi..pi: an axle behind the pivot sits where atan2 jumps from pi to -pi.
  return std::remainder(std::atan2(ro.Y - po.Y, ro.X - po.X) - std::atan2(rc.Y - pc.Y, rc.X - pc.X),
                        2 * std::numbers::pi);
}
