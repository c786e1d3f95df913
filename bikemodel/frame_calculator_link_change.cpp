// Template parameters and the change of link mode.
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "foundation/elem_poly.h"
#include "foundation/globals.h"
#include "foundation/pt_index.h"
#include "foundation/str_util.h"
#include "geometry/display_units.h"

namespace {

// A figure of a template record counts only when it is not near zero.
bool GivenInt(int v) {
  return v != 0;
}
bool GivenExact(double v) {
  return std::abs(v) > 1e-9;
}
bool Given(double v) {
  return std::abs(v) >= 0.001;
}
bool TopTubeGiven(double v) {
  return std::abs(v) > 1e-5;
}

constexpr int kMaxParamRounds = 100;
// Points this close behind or ahead of the rear axle move with it when the chainstay changes.
constexpr double kRearBlockReach = 120.0;

// Restores the two switches ApplyParams overrides, also when an edit raises.
class TParamSwitchesScope {
 public:
  explicit TParamSwitchesScope(TFrameCalculator& FC)
      : fFC(FC), fAbsVertical(FC.AbsVertical), fDistort(FC.DistortPolysOnEdit) {}
  ~TParamSwitchesScope() {
    fFC.AbsVertical = fAbsVertical;
    fFC.DistortPolysOnEdit = fDistort;
  }
  TParamSwitchesScope(const TParamSwitchesScope&) = delete;
  TParamSwitchesScope& operator=(const TParamSwitchesScope&) = delete;

 private:
  TFrameCalculator& fFC;
  bool fAbsVertical;
  bool fDistort;
};

// One entry of a mode's default places of new pivots: "pivot;reference;dx;dy".
struct TNewPivot {
  TPointIndex Pivot = -1;
  TPointIndex Ref = -1;
  double DX = 0.0;
  double DY = 0.0;
};

std::vector<TNewPivot> NewPivotsOf(int mode) {
  std::vector<TNewPivot> res;
  for (const QString& item : LinkModeNewPivots(mode).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const QStringList f = item.split(QLatin1Char(';'));
    TNewPivot e;
    e.Pivot = TPointsCollection::TranslateShortStringName(f.value(0).trimmed());
    e.Ref = TPointsCollection::TranslateShortStringName(f.value(1).trimmed());
    // A missing or empty number counts 0; a leading "+" is read as a sign.
    e.DX = ParseFloatTolerant(f.value(2));
    e.DY = ParseFloatTolerant(f.value(3));
    if (e.Pivot >= 0) res.push_back(e);
  }
  return res;
}

// The default place of a pivot in a mode: its entry there, else its first entry in any mode. Some
// modes name a pivot without giving it an entry (the mid-bar pivot of the chainstay mid-bar six-bars,
// the first link's frame pivot of the six-bars).
bool FindNewPivot(int mode, TPointIndex pivot, TNewPivot& res) {
  const auto search = [&](int m) {
    for (const TNewPivot& e : NewPivotsOf(m))
      if (e.Pivot == pivot) {
        res = e;
        return true;
      }
    return false;
  };
  if (search(mode)) return true;
  for (int m = 0; m < LinkModeCount; ++m)
    if (search(m)) return true;
  return false;
}

// Places a missing point at its default place in the design set; its reference point first, the
// same way. A point without any default place goes where the point table puts new points.
void PlaceAtDefault(TPointsCollection& O, int mode, TPointIndex p, QSet<TPointIndex>& placing) {
  if (O.HasPoint(p)) return;
  TNewPivot e;
  // A reference chain that leads back to itself ends at the table's default place.
  if (placing.contains(p) || !FindNewPivot(mode, p, e) || e.Ref < 0) {
    O.Get(p, false, true);
    return;
  }
  placing.insert(p);
  PlaceAtDefault(O, mode, e.Ref, placing);
  const TQvPoint ref = O.Get3(e.Ref);
  O.Add(p, ref.X + e.DX, ref.Y + e.DY);
  placing.remove(p);
}

// The bottom bracket has moved up by dy: the seat tube, the pivots, the shock eyes and every other
// design point of the frame and the linkage go with it, the outlines of the moving elements too,
// but not the head tube and front wheel, nor the rear axle and the rear end within reach of it (as
// for a chainstay change). The drop so moves the axle within the frame: left behind, the pivots
// would change their places around the crank, and with them the bike's anti-squat.
void MoveFrameWithBB(TPointsCollection& P, TElemPolyCollection* Polys, double dy) {
  const TLinkModeTables& tables = LinkModeTables();
  const double rearEnd = P.Get3(piRW).X + kRearBlockReach;
  for (TPointIndex p : tables.StoredDesignPoints()) {
    if (p == piBB || p == piRW || tables.FrontEndPointSet().Contains(p) || !P.HasPoint(p)) continue;
    const TQvPoint q = P.Get3(p);
    if (q.X >= rearEnd) P.Modify(p, q.X, q.Y + dy);
  }
  if (!Polys) return;
  for (const auto& poly : *Polys) {
    if (!poly || poly->GetType() == 0) continue;
    for (int i = 0; i < poly->Count(); ++i)
      if (poly->X(i) >= rearEnd) poly->ModifyAt(i, poly->X(i), poly->Y(i) + dy);
  }
}

// The seat tube stands on the bottom bracket, which has moved up by dy; the pivots stay, so the
// linkage keeps its shape.
void MoveSeatTubeWithBB(TPointsCollection& P, double dy) {
  for (TPointIndex i : {piSTBT, piSTTP})
    if (P.HasPoint(i)) {
      const TQvPoint q = P.Get3(i);
      P.Modify(i, q.X, q.Y + dy);
    }
}

QList<TPointIndex> PivotIndexesOf(int mode) {
  QList<TPointIndex> res;
  for (const QString& name : PointNamesByMode(mode).ShortNames.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const TPointIndex i = TPointsCollection::TranslateShortStringName(name.trimmed());
    if (i >= 0) res.append(i);
  }
  return res;
}

}  // namespace

// ---- template parameters

void TFrameCalculator::ApplyParams(const TTemplateParams& P, TTemplateParamGroups What, TBBMove BBMove) {
  if (What.IsEmpty()) What = {pgSuspension, pgGeometry, pgDriveTrain, pgPolys};
  const TParamSwitchesScope switches(*this);
  DistortPolysOnEdit = P.Edit.DistortExistingPolygons;
  AbsVertical = false;
  SetHeadtubeType(P.FrameShape.Headtubetype);
  LastFrontPos = 0;
  if (!FPoints) return;

  if (What.Contains(pgSuspension)) ApplySuspensionParams(P);
  if (What.Contains(pgDriveTrain))
    SetupDriveTrain(P.Drivetrain.FCogsDef, P.Drivetrain.RCogsDef, P.Drivetrain.FCogs, P.Drivetrain.RCogs);
  ForkSetToZero(false);
  if (What.Contains(pgGeometry)) ApplyGeometryParams(P, BBMove);
  if (What.Contains(pgPolys) && P.Edit.CreateNewFramePolygons) AutoCreateFramePolys(P, true);
}

void TFrameCalculator::ApplySuspensionParams(const TTemplateParams& P) {
  if (GivenInt(P.FTravel)) MaxFTravel = P.FTravel;
  if (GivenExact(P.ShockStroke)) {
    // The travel follows the calculation until the shock has used its stroke.
    MaxRTravel = 100;
    FixShockStroke = true;
    Shock.MaxStroke = P.ShockStroke;
  } else if (GivenInt(P.RTravel)) {
    MaxRTravel = P.RTravel;
    FixShockStroke = false;
    Shock.MaxStroke = 0;
  }
  if (!GivenExact(P.ShockLength) || !FPoints->HasPoint(piSHK1) || !FPoints->HasPoint(piSHK2)) return;
  // Only an eye on the frame can move without moving a link.
  TPointIndex moved = -1, fixed = -1;
  if (ShockAttach1 == 0) {
    moved = piSHK1;
    fixed = piSHK2;
  } else if (ShockAttach2 == 0) {
    moved = piSHK2;
    fixed = piSHK1;
  } else {
    return;
  }
  const TQvPoint f = FPoints->Get3(fixed), m = FPoints->Get3(moved);
  const double len = f.Distance(m);
  if (len <= 1e-9) return;
  const double k = P.ShockLength / len;
  // The stored length is the eye-to-eye length; the edit must not pull the eye back to the old one.
  Shock.Length = P.ShockLength;
  ModifyPoint(moved, TQvPoint::Create(f.X + (m.X - f.X) * k, f.Y + (m.Y - f.Y) * k), false, nullptr);
}

double TFrameCalculator::FreshReach() {
  // The reach corner is kept between refreshes; every edit here moves it.
  RefreshGeometryPoints(false);
  return GetCurrentReach();
}

void TFrameCalculator::ApplyGeometryParams(const TTemplateParams& P, TBBMove BBMove) {
  if (Given(P.ForkOffsetAtAxle)) ForkOffsetAtAxle = P.ForkOffsetAtAxle;
  if (Given(P.ForkA2C) && std::abs(P.ForkA2C - ForkAxleToCrown) >= 0.001 && FPoints->HasPoint(piFW)) {
    // The head tube rises or sinks by what the axle would, so the axle stays on the ground line.
    const double oldY = FPoints->Get3(piFW).Y;
    ForkAxleToCrown = P.ForkA2C;
    ForkSetToZero(false);
    if (FPoints->HasPoint(piFW) && FPoints->HasPoint(piHTBT)) {
      const double dy = oldY - FPoints->Get3(piFW).Y;
      const TQvPoint b = FPoints->Get3(piHTBT);
      ModifyPoint(piHTBT, TQvPoint::Create(b.X, b.Y + dy), false, nullptr);
    }
    ForkSetToZero(false);
  }
  if (Given(P.RWSize1) && Given(P.RWSize2)) {
    RWSize1 = P.RWSize1;
    RWSize2 = P.RWSize2;
  }
  if (Given(P.FWSize1) && Given(P.FWSize2)) {
    FWSize1 = P.FWSize1;
    FWSize2 = P.FWSize2;
  }
  TransformToHorizontal(true, false, false);
  for (int round = 0; round < kMaxParamRounds; ++round) {
    ApplyGeometryRound(P, BBMove);
    const TParamResiduals r = GetParamResiduals(P);
    if (std::abs(r.HeadAngle) < 0.001 && std::abs(r.FrontLength) < 0.001 && std::abs(r.BB) < 0.001 &&
        std::abs(r.SeatTubeAngle) < 0.01 && std::abs(r.Chainstay) < 0.001)
      break;
  }
  TransformToHorizontal(true, false, false);
}

void TFrameCalculator::ApplyGeometryRound(const TTemplateParams& P, TBBMove BBMove) {
  if (Given(P.HeadAngle)) {
    SetHeadAngle(P.HeadAngle, false, false);
    TransformToHorizontal(true, false, false);
  }
  if (Given(P.HeadTubeLength)) SetHeadTubeLength(P.HeadTubeLength, false);
  CheckSeatTubePointsExist(false);
  if (Given(P.SeatTubeAngle)) {
    SetSeatTubeAngle(P.SeatTubeAngle, false);
    SetSeatTubeOffset(P.SeatTubeOffset, false);
  }
  if (Given(P.SeatTubeLength)) SetSeatTubeLength(P.SeatTubeLength, false);
  if (Given(P.ChainstayLength)) {
    const double d = GetCurrentChainStayLength() - P.ChainstayLength;
    if (std::abs(d) >= 0.001) MoveRearBlock(d);
  }
  ForkSetToZero(false);
  TransformToHorizontal(true, false, false);

  double grow = 0.0;
  if (!TopTubeGiven(P.TopTubeLength)) {
    if (Given(P.WheelBase))
      grow = P.WheelBase - GetCurrentWheelBase();
    else if (Given(P.Reach))
      grow = P.Reach - FreshReach();
  } else {
    const double d = P.TopTubeLength - GetTopTubeLength(false);
    if (std::abs(d) >= 0.001) grow = d;
  }
  if (grow != 0.0) GrowWBTTLReach(grow, false);

  double dy = 0.0;
  if (Given(P.BBHeight))
    dy = P.BBHeight - GetCurrentBBHeight();
  else if (!std::isnan(P.BBDrop))
    dy = -(P.BBDrop - GetCurrentBBDrop());
  if (dy != 0.0 && FPoints->HasPoint(piBB)) {
    const TQvPoint bb = FPoints->Get3(piBB);
    ModifyPoint(piBB, TQvPoint::Create(bb.X, bb.Y + dy), false, nullptr);
    if (BBMove == bmFrame)
      MoveFrameWithBB(*FPoints, CurrentPolys.get(), dy);
    else
      MoveSeatTubeWithBB(*FPoints, dy);
  }
}

void TFrameCalculator::MoveRearBlock(double d) {
  const TQvPoint rw = FPoints->Get3(piRW);
  const double limit = rw.X + d + kRearBlockReach;
  FPoints->Modify(piRW, rw.X + d, rw.Y);
  for (int p = 0; p < FPoints->Limit(); ++p) {
    if (p == piRW || !FPoints->HasPoint(p)) continue;
    const TQvPoint q = FPoints->Get3(p);
    if (q.X < limit) FPoints->Modify(p, q.X + d, q.Y);
  }
  // The outlines of the moving elements go with their points.
  if (CurrentPolys)
    for (const auto& poly : *CurrentPolys)
      if (poly && poly->GetType() != 0) poly->MoveBy(d, 0.0);
  TransformToHorizontal(true, false, false);
}

TFrameCalculator::TParamResiduals TFrameCalculator::GetParamResiduals(const TTemplateParams& P) {
  TParamResiduals r;
  if (Given(P.HeadAngle)) r.HeadAngle = GetCurrentHeadAngleDeg(false, false) - P.HeadAngle;
  if (TopTubeGiven(P.TopTubeLength))
    r.FrontLength = GetTopTubeLength(false) - P.TopTubeLength;
  else if (Given(P.WheelBase))
    r.FrontLength = GetCurrentWheelBase() - P.WheelBase;
  else if (Given(P.Reach))
    r.FrontLength = FreshReach() - P.Reach;
  if (Given(P.BBHeight))
    r.BB = GetCurrentBBHeight() - P.BBHeight;
  else if (!std::isnan(P.BBDrop))
    r.BB = GetCurrentBBDrop() - P.BBDrop;
  if (Given(P.SeatTubeAngle)) r.SeatTubeAngle = GetSeatTubeAngleDeg(false) - P.SeatTubeAngle;
  if (Given(P.ChainstayLength)) r.Chainstay = GetCurrentChainStayLength() - P.ChainstayLength;
  return r;
}

void TFrameCalculator::GetParams(TTemplateParams& Params, bool bUseOPoints,
                                 bool FillBothShockStrokeAndTravel) {
  std::optional<TPointsStackGuard> copy;
  // A copy is only measured: the pictures and the current outlines stay where they are.
  std::vector<std::pair<Vect3, double>> pictures;
  if (bUseOPoints) {
    copy.emplace(UseOPointsCopyScoped(false));
    for (const TFrameCalcImage& image : Images) pictures.emplace_back(image.Pos, image.Rot);
  }
  if (!FPoints) return;
  ForkSetToZero(false);
  TransformToHorizontal(true, false, bUseOPoints);
  for (size_t i = 0; i < pictures.size() && i < Images.size(); ++i) {
    Images[i].Pos = pictures[i].first;
    Images[i].Rot = pictures[i].second;
  }

  Params.FTravel = MaxFTravel;
  Params.RTravel = MaxRTravel;
  Params.HeadAngle = bUseOPoints ? HeadAngleOriginal(false) : GetCurrentHeadAngleDeg(false, false);
  Params.SeatTubeAngle = GetSeatTubeAngleDeg(bUseOPoints);
  Params.SeatTubeLength = SeatTubeLength(bUseOPoints);
  Params.SeatTubeOffset = SeatTubeOffset(bUseOPoints);
  Params.ChainstayLength = GetCurrentChainStayLength();

  Params.ShockLength = Shock.Length;
  if (bUseOPoints || std::abs(Params.ShockLength) <= 1e-5)
    Params.ShockLength = GetCurrentShockLength(nullptr);
  if (std::abs(Params.ShockLength) <= 1e-5) Params.ShockLength = 200;
  if (FillBothShockStrokeAndTravel || FixShockStroke) {
    Params.ShockStroke = GetShockStroke();
    if (!FillBothShockStrokeAndTravel) Params.RTravel = 0;
  } else {
    Params.ShockStroke = 0;
  }

  Params.HeadTubeLength = HeadTubeLength;
  const auto& tubes = GlobalSettings().TubeSizes;
  Params.FrameShape.TopTubeThick = ClampTubeSize(tubes[0]);
  Params.FrameShape.DownTubeThick = ClampTubeSize(tubes[1]);
  Params.FrameShape.SeatTubeThick = ClampTubeSize(tubes[2]);
  Params.BBHeight = GetCurrentBBHeight();
  Params.BBDrop = GetCurrentBBDrop();
  Params.RWSize1 = RWSize1;
  Params.FWSize1 = FWSize1;
  Params.RWSize2 = RWSize2;
  Params.FWSize2 = FWSize2;
  Params.TopTubeLength = GetTopTubeLength(false);
  Params.WheelBase = GetCurrentWheelBase();
  RefreshGeometryPoints(false);
  GetCurrentReachStack(Params.Reach, Params.Stack);
  Params.ForkA2C = ForkAxleToCrown;
  Params.ForkOffsetAtAxle = ForkOffsetAtAxle;
  Params.Drivetrain.FCogsDef = FCogDef;
  Params.Drivetrain.RCogsDef = RCogDef;
  Params.Drivetrain.FCogs = FCogs;
  Params.Drivetrain.RCogs = RCogs;
  Params.FrameShape.Headtubetype = static_cast<int>(FHeadTubeType);
  Params.Edit.DistortExistingPolygons = DistortPolysOnEdit;
}

// ---- link-mode change

void TFrameCalculator::SetLinkMode(int M, bool RunOnChange) {
  if (M == _LinkMode) return;
  const int old = _LinkMode;
  _LinkMode = M;
  if (RunOnChange && IsValidLinkMode(old) && IsValidLinkMode(M)) LinkModeChanged(old, M);
}

void TFrameCalculator::LinkModeChanged(int OldMode, int NewMode) {
  TPointsCollection& O = *FOPoints;
  const QList<TPointIndex> newPivots = PivotIndexesOf(NewMode);
  QSet<TPointIndex> placing;
  for (TPointIndex p : newPivots) PlaceAtDefault(O, NewMode, p, placing);

  // Attachments name elements of the new mode only.
  const int last = ElementCountByMode(NewMode) - 1;
  for (int* a : {&ShockAttach1, &ShockAttach2, &BBAttach, &ChainGuideAttach, &ShockLinkAttach1,
                 &ShockLinkAttach2, &LowerChainGuideAttach, &FloaterBrakeAttach1, &FloaterBrakeAttach2})
    *a = std::min(*a, last);
  if (NewMode == 12) {
    ShockAttach1 = 0;
    ShockAttach2 = 2;
  }

  if (ElemPolys) {
    for (int i = ElemPolys->Count() - 1; i >= 0; --i) {
      const auto& poly = ElemPolys->At(i);
      if (poly && poly->GetType() > last) ElemPolys->AtFree(i);
    }
  }

  for (TPointIndex p : PivotIndexesOf(OldMode))
    if (!newPivots.contains(p)) O.Delete(p);

  LoadPostProcess();
}
