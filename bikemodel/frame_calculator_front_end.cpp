// Front end: head angle, head tube, fork construction at a fork travel, axle-to-crown, trail and
// the cockpit points and figures.

#include <cmath>
#include <exception>
#include <optional>

#include "bikemodel/bike_geometry.h"
#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_edit_rules.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

// Builds the head tube and fork for a wanted head angle and fork travel, and reads head angle,
// axle-to-crown, trail and cockpit figures back from the points. Construction enters through
// _CalcFrontShockPoints, which may answer from the calculation context, and otherwise reaches
// BuildFrontShockPoints, which calls that entry again for its sub-steps. The methods read and
// write the current set FPoints, and those that work on the design first make FOPoints current
// through a scoped guard. Contact points and fork points must be up to date before trail is
// measured, so CalcTrailValues refreshes them itself.
constexpr double kParallelTrail = 123456789.12;

bool HasBoth(const TPointsCollection* PC, TPointIndex a, TPointIndex b) {
  return PC && PC->HasPoint(a) && PC->HasPoint(b);
}

// Restores the nesting counter and the distortion switch of the fork construction.
class TFrontBuildScope {
 public:
  explicit TFrontBuildScope(TFrameCalculator& FC) : fFC(FC), fDistort(FC.DistortPolysOnEdit) {
    ++fFC._InCalcFrontShockPoints;
  }
  ~TFrontBuildScope() {
    --fFC._InCalcFrontShockPoints;
    fFC.DistortPolysOnEdit = fDistort;
  }
  TFrontBuildScope(const TFrontBuildScope&) = delete;
  TFrontBuildScope& operator=(const TFrontBuildScope&) = delete;

 private:
  TFrameCalculator& fFC;
  bool fDistort;
};

}  // namespace

// The tube's direction in the drawing plus the lean of the ground. X is negated because the top
// lies at smaller X than the bottom: a top 34.2 behind and 94 above gives atan2(94, 34.2), about
// 70 degrees.
double TFrameCalculator::GetCurrentHeadAngleDeg(bool WithAngleOffset, bool UseAbsVertical) {
  CheckHeadTubePointsExist(false);
  // This value stays only if the head tube could not be built, for example without a front wheel
  // point.
  double a = DefaultHeadAngleForTravel(MaxFTravel);
  if (HasBoth(FPoints, piHTTP, piHTBT)) {
    const TQvPoint t = FPoints->Get3(piHTTP), b = FPoints->Get3(piHTBT);
    a = RadToDegree(std::atan2(t.Y - b.Y, -(t.X - b.X)));
  }
  a += UseAbsVertical && AbsVertical ? GetOFlatGroundAngleDeg() : GetFlatGroundAngleDeg();
  return WithAngleOffset ? a + HeadAngleOffset : a;
}

// One degree slacker per 20 of travel, from 70 at 80: a travel of 160 gives 70 - (800 - 400) / 100
// = 66. Dividing by 100.0 keeps the half degrees.
double TFrameCalculator::DefaultHeadAngleForTravel(int t) {
  return 70.0 - (5 * t - 400) / 100.0;
}

double TFrameCalculator::NominalHeadAngle(bool WithAngleOffset) const {
  return WithAngleOffset ? _NominalHeadAngle + HeadAngleOffset : _NominalHeadAngle;
}

// With the design set pushed, both the head tube and the ground are read from the design.
double TFrameCalculator::HeadAngleOriginal(bool WithAngleOffset) {
  const TPointsStackGuard g = UseOPointsScoped();
  return GetCurrentHeadAngleDeg(WithAngleOffset, false);
}

bool TFrameCalculator::HasHeadTubePoints(bool bUseOPoints) const {
  if (!FPoints) return false;
  return HasBoth(bUseOPoints ? FOPoints.get() : FPoints, piHTTP, piHTBT);
}

void TFrameCalculator::CheckHeadTubePointsExist(bool bUseOPoints) {
  // The build starts from the front wheel with a forced angle, so it never asks for the current
  // head angle, which would lead straight back here.
  if (!HasHeadTubePoints(bUseOPoints))
    _CalcFrontShockPoints(true, 0, false, bUseOPoints, nullptr, DefaultHeadAngleForTravel(MaxFTravel));
}

void TFrameCalculator::CalcFrontShockPoints() {
  CalcFrontShockPoints(LastFrontPos, true, true, nullptr);
}

void TFrameCalculator::CalcFrontShockPoints(double Travel, bool WithAngleOffset, bool FromOPoint,
                                            TPointsCollection* Dst) {
  // The -1 means no forced angle, since the build only obeys values above zero.
  _CalcFrontShockPoints(false, Travel, WithAngleOffset, FromOPoint, Dst, -1);
}

// The single argument is the angle-offset switch, not a travel; the travel is the one of the last
// build.
void TFrameCalculator::CalcFrontShockPoints(bool WithAngleOffset) {
  _CalcFrontShockPoints(false, LastFrontPos, WithAngleOffset, true, nullptr, -1);
}

void TFrameCalculator::_CalcFrontShockPoints(bool FromFW, double Travel, bool WithAngleOffset,
                                             bool FromOPoint, TPointsCollection* Dst,
                                             double ForcedHeadAngle) {
  // The result passes build the same fork from the design into sets whose head tube stays put, a
  // thousand times per calculation: the context remembers each construction.
  if (fCalcContext && !FromFW && FromOPoint && !Dst && ForcedHeadAngle <= 0) {
    std::array<std::uint64_t, 5> key{};
    bool record = false;
    // True means the fork has been put in place already. Otherwise key and record carry over to
    // RememberFork once the build is done.
    if (ForkFromContext(Travel, WithAngleOffset, key, record)) return;
    BuildFrontShockPoints(FromFW, Travel, WithAngleOffset, FromOPoint, Dst, ForcedHeadAngle);
    if (record) RememberFork(key, WithAngleOffset);
    return;
  }
  BuildFrontShockPoints(FromFW, Travel, WithAngleOffset, FromOPoint, Dst, ForcedHeadAngle);
}

// Works in one of three ways. With the angle offset it builds without it and then turns the lower
// parts. With a head tube present it keeps that tube and hangs the fork on it. Otherwise it builds
// everything upwards from the front axle.
void TFrameCalculator::BuildFrontShockPoints(bool FromFW, double Travel, bool WithAngleOffset,
                                             bool FromOPoint, TPointsCollection* Dst,
                                             double ForcedHeadAngle) {
  // The steps below re-enter this method, so the depth is limited: eleven nested builds may run,
  // and a twelfth returns without changing anything.
  if (_InCalcFrontShockPoints > 10 || (!Dst && !FPoints)) return;
  const TFrontBuildScope scope(*this);
  TPointsCollection& D = Dst ? *Dst : *FPoints;
  const bool forced = ForcedHeadAngle > 0;
  if (forced) ForcedHeadAngle = std::clamp(ForcedHeadAngle, 30.0, 150.0);

  if (WithAngleOffset) {
    _CalcFrontShockPoints(FromFW, Travel, false, FromOPoint, Dst, ForcedHeadAngle);
    if (std::abs(HeadAngleOffset) <= 1e-9 || !HasBoth(&D, piHSBT, piHTBT)) return;
    // The offset turns the listed points about the middle between HSBT and HTBT. HTTP and HTBT are
    // not in the list, so the head tube itself stays put.
    const TQvPoint mid = D.Get3(piHSBT).SetBetween(D.Get3(piHTBT), 0.5);
    for (TPointIndex i : {piHTLO, piHST2, piHTHI, piCRLO, piCRHI, piLLLO, piLLHI, piFW}) {
      if (D.HasPoint(i)) D.Modify(i, RotateQvPointDeg(D.Get3(i), &mid, -HeadAngleOffset).V());
    }
    return;
  }

  // Remembered for the overloads that take no travel and rebuild at the last one.
  LastFrontPos = Travel;
  if (!FromFW && HasHeadTubePoints(FromOPoint) && HasBoth(FPoints, piHTTP, piHTBT)) {
    if (forced) {
      // Turn the head tube about its bottom until it has the wanted angle; the head tube keeps its
      // length as a drag of its top would.
      const TQvPoint H0 = FPoints->Get3(piHTTP);
      TQvPoint H = H0;
      const bool distort = DistortPolysOnEdit;
      DistortPolysOnEdit = false;
      // Each round corrects three quarters of the error, because rebuilding the fork can move the
      // front wheel and with it the ground the angle is measured against. On unchanged ground an
      // error of 4 degrees shrinks to 1, then 0.25. The first round turns the tube even if the
      // angle already fits.
      for (int round = 0; round < 301; ++round) {
        const double e = GetCurrentHeadAngleDeg(false, false) - ForcedHeadAngle;
        if (round > 0 && std::abs(e) < 0.01) break;
        const TQvPoint top = FPoints->Get3(piHTTP), bottom = FPoints->Get3(piHTBT);
        H = RotateQvPointDeg(top, &bottom, 0.75 * e);
        ModifyPoint(piHTTP, H, false, FPoints);
        _CalcFrontShockPoints(false, Travel, false, FromOPoint, Dst, -1);
      }
      // Put back here rather than at the end of the scope, so that the design edit below runs
      // under the caller's setting.
      DistortPolysOnEdit = distort;
      if (FromOPoint) {
        // The old top goes back first, so ModifyOPoint sees the whole turn as one move from H0 to
        // H instead of starting from a partly turned tube.
        FOPoints->Modify(piHTTP, H0.X, H0.Y);
        ModifyOPoint(piHTTP, H);
        SaveCurrentPolysAsZeroPos();
      }
    }
    // The real head tube is noted before the next build, which overwrites it when D is the current
    // set.
    const TQvPoint T0 = FPoints->Get3(piHTTP), B0 = FPoints->Get3(piHTBT);
    try {
      // A reference fork standing at 90 degrees to the ground. FromFW is true, which skips this
      // branch in the nested call and ends the recursion.
      _CalcFrontShockPoints(true, Travel, false, FromOPoint, Dst, 90);
    } catch (const std::exception& e) {
      LogMeasureException("_CalcFrontShockPoints", e);
      return;
    }
    if (!HasBoth(&D, piHTTP, piHTBT)) return;
    const TQvPoint B1 = D.Get3(piHTBT);
    // The reference tube is cut to the drawn length, so mapping one segment onto the other turns
    // and shifts the fork without stretching it, even where HeadTubeLength differs from the
    // drawing.
    const TQvPoint T1 = QvPointTowards(B1, D.Get3(piHTTP), T0.Distance(B0));
    const TPointIndexSet& forkPoints = LinkModeTables().ForkPointSet();
    // A calculation builds the fork at every front travel: it lists the fork points once.
    std::optional<QList<TPointIndex>> listed;
    std::optional<QList<TPointIndex>>& members = fCalcContext ? fCalcContext->ForkPoints : listed;
    if (!members) members = forkPoints.Members();
    for (const TPointIndex i : *members) {
      if (!D.HasPoint(i)) continue;
      try {
        const TQvPoint moved = MapPointBySegments(T0, B0, T1, B1, D.PointRef(i));
        // A point that cannot be mapped is logged and left at its reference place; the others are
        // still moved.
        D.Modify(i, moved.X, moved.Y);
      } catch (const std::exception& e) {
        LogMeasureException("_CalcFrontShockPoints (1)", e);
      }
    }
    return;
  }

  TPointsCollection* S = FromOPoint ? FOPoints.get() : FPoints;
  // The front axle is the starting point of this construction, so without it nothing is written.
  if (!S || !S->HasPoint(piFW)) return;
  const TQvPoint F = S->Get3(piFW);
  double g = 0.0;
  {
    // GetFlatGroundAngleDeg reads the current set, so the source set is made current just for this
    // measurement.
    const TPointsStackGuard current = PushPointsScoped(S);
    g = GetFlatGroundAngleDeg();
  }
  const double wanted = forced
                            ? ForcedHeadAngle
                            : (FromOPoint ? HeadAngleOriginal(false) : GetCurrentHeadAngleDeg(false, false));
  // The head angle is measured against the ground, which leans by g in the drawing.
  TForkFigures fork;
  fork.AxleToCrown = ForkAxleToCrown;
  fork.OffsetAtAxle = ForkOffsetAtAxle;
  fork.OffsetAtCrown = ForkOffsetAtCrown;
  fork.AngleOffsetDeg = ForkAngleOffset;
  fork.HeadTubeLength = HeadTubeLength;
  fork.StackDown = HSStackHeightDown;
  fork.StackUp = HSStackHeightUp;
  fork.MaxTravel = MaxFTravel;
  fork.UpsideDown = ForkUsD;
  fork.RimRadius = GetFWheelInnerRadius();
  // Subtracting g undoes the addition in GetCurrentHeadAngleDeg: 66 wanted on ground leaning by 1
  // is drawn at 65.
  BuildFrontEndFromAxle(F, wanted - g, Travel, fork, D);
}

void TFrameCalculator::SetHeadAngle(double R, bool FixedFW, bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  // With a fixed wheel the head tube is built anew above the axle; otherwise the tube turns about
  // its bottom and the fork follows. Without a head tube only the first way is possible.
  const bool FromFW = FixedFW || !HasHeadTubePoints(bUseOPoints);
  _CalcFrontShockPoints(FromFW, 0, false, bUseOPoints, nullptr, R);
  // Stored as asked, even where the build limited the angle to 30..150.
  _NominalHeadAngle = R;
}

void TFrameCalculator::SetHeadTubeLength(double a, bool bUseOPoints) {
  // Kept even when there are no head tube points yet, since a later build from the axle reads it.
  HeadTubeLength = a;
  if (!HasHeadTubePoints(bUseOPoints)) return;
  struct TLengthEdit {
    TFrameCalculator& FC;
    // Clears the flag on every way out, including an exception from ModifyPoint.
    ~TLengthEdit() { FC.HEADTUBE_LENGTH_MODIFY = false; }
  } edit{*this};
  HEADTUBE_LENGTH_MODIFY = true;
  const auto g = DesignSetIf(*this, bUseOPoints);
  if (!HasBoth(FPoints, piHTTP, piHTBT)) return;
  const TQvPoint top = FPoints->Get3(piHTTP), bottom = FPoints->Get3(piHTBT);
  ModifyPoint(piHTTP, PointAtDistanceTowards(bottom, top, top, a), false, FPoints);
  if (bUseOPoints) SaveCurrentPolysAsZeroPos();
}

// The distance from the axle to the head tube bottom measured along the tube, so the sideways fork
// offset does not count. With a vertical tube, bottom (0, 550) and axle (45, 0) give 550. The two
// output points are the ends of that line, here (45, 0) and (45, 550).
double TFrameCalculator::GetCurrentAxleToCrown(double& p1x, double& p1y, double& p2x, double& p2y) {
  p1x = p1y = p2x = p2y = 0.0;
  if (!HasBoth(FPoints, piHTTP, piHTBT) || !FPoints->HasPoint(piFW)) return 0.0;
  const Vect3 b = FPoints->Get3(piHTBT).V(), fw = FPoints->Get3(piFW).V();
  const Vect3 u = VectDiff(FPoints->Get3(piHTTP).V(), b, true);
  const double res = VectDot(VectSub(b, fw), u);
  p1x = fw[0];
  p1y = fw[1];
  p2x = fw[0] + u[0] * res;
  p2y = fw[1] + u[1] * res;
  return res;
}

double TFrameCalculator::GetCurrentAxleToCrown() {
  double a = 0, b = 0, c = 0, d = 0;
  return GetCurrentAxleToCrown(a, b, c, d);
}

void TFrameCalculator::CalcTrailValues(double& Trail, double& NTrail, double& NRTrail) {
  Trail = NTrail = NRTrail = 0.0;
  try {
    if (!FPoints) return;
    CalcCurrentWCPs(nullptr);
    const double ha = DegreeToRad(GetCurrentHeadAngleDeg(true, true));
    if (!FPoints->HasPoint(piHSBT)) CalcFrontShockPoints();
    if (!HasBoth(FPoints, piCF, piCR) || !HasBoth(FPoints, piHSBT, piHST2)) return;
    const TQvPoint cf = FPoints->Get3(piCF), cr = FPoints->Get3(piCR);
    const TQvPoint lo = FPoints->Get3(piHSBT), hi = FPoints->Get3(piHST2);
    double x = 0.0, y = 0.0;
    // The steering axis through HSBT and HST2 is cut with the line through both contact points.
    // Parallel lines have no cut, and the three figures then carry the marker value.
    if (!LineIntersection2D(cf.X, cf.Y, cr.X, cr.Y, lo.X, lo.Y, hi.X, hi.Y, x, y)) {
      Trail = NTrail = NRTrail = kParallelTrail;
      return;
    }
    Trail = Distance2D(x, y, cf.X, cf.Y);
    // The sine turns the length along the ground into the distance square to the steering axis:
    // 110 at 65 degrees gives about 99.7.
    NTrail = std::sin(ha) * Trail;
    NRTrail = std::sin(ha) * Distance2D(x, y, cr.X, cr.Y);
  } catch (const std::exception& e) {
    LogMeasureException("CalcTrailValues", e);
    Trail = NTrail = NRTrail = 0.0;
  }
}

void TFrameCalculator::CalcSteeringPoints(bool bUseOPoints) {
  const auto g = DesignSetIf(*this, bUseOPoints);
  CheckHeadTubePointsExist(bUseOPoints);
  if (!HasBoth(FPoints, piHTLO, piHTHI) || !HasBoth(FPoints, piHST2, piBB)) return;
  Vect3 axis = VectDiff(FPoints->Get3(piHTHI).V(), FPoints->Get3(piHTLO).V(), false);
  // Coinciding HTLO and HTHI give no direction, so the cockpit points stay as they were.
  if (!VectNormalize(axis)) return;
  TGroundFrame ground;
  GetOFlatGround(ground.DirX, ground.DirY, ground.Origin);
  // The usable angle is written back, so this call can change the Steering settings as well as the
  // points.
  Steering.StemAngleDeg = UsableStemAngleDeg(Steering.StemAngleDeg);
  BuildCockpitPoints(axis, FPoints->Get3(piHST2), FPoints->Get3(piBB), ground, Steering, *FPoints);
}

void TFrameCalculator::GetCockpitGeometry(TCockpitGeometryRec& Cockpit) {
  Cockpit = TCockpitGeometryRec{};
  try {
    // The figures are read from points, so these have to be placed first.
    CalcSteeringPoints(false);
    if (FPoints) CockpitFiguresOf(*FPoints, GetFlatGround(), Cockpit);
  } catch (const std::exception& e) {
    LogMeasureException("GetCockpitGeometry", e);
    Cockpit = TCockpitGeometryRec{};
  }
}
