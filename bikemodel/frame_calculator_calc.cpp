// The calculation driver: the whole travel in millimetre steps, then bounds, forces and curves.
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "bikemodel/ic_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/message_box.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "geometry/display_units.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr double kStrokeEps = 1e-5;
// Positions below top-out that every calculation adds.
constexpr int kNegativePositions = 5;
// The travel search of a stroke-driven calculation ends here at the latest.
constexpr int kStrokeTravelLimit = 1000;

// Only the first ten calculations of a project and every hundredth one are logged.
bool LogThisCalc(quint32 counter) {
  return counter <= 10 || counter % 100 == 1;
}

QString FileBaseName(const QString& FileName) {
  return QFileInfo(FileName).completeBaseName();
}

// The modes whose solver can drive the other link when the default one locks.
bool HasSwitchPoints(int mode) {
  return mode == 4 || mode == 6 || mode == 8 || mode == 9 || mode == 10;
}

// Crossing of the line through A and B with the line through P along D; false when parallel.
bool CrossLineDir(const TQvPoint& A, const TQvPoint& B, const TQvPoint& P, double DX, double DY,
                  TQvPoint& R) {
  double x = 0.0, y = 0.0;
  if (!LineIntersectionDir2D(A.X, A.Y, B.X - A.X, B.Y - A.Y, P.X, P.Y, DX, DY, x, y)) return false;
  R = TQvPoint::Create(x, y);
  return true;
}

// Crossing of the line through P along D with the line through Q along E.
bool CrossDirDir(const TQvPoint& P, double DX, double DY, const TQvPoint& Q, double EX, double EY,
                 TQvPoint& R) {
  double x = 0.0, y = 0.0;
  if (!LineIntersectionDir2D(P.X, P.Y, DX, DY, Q.X, Q.Y, EX, EY, x, y)) return false;
  R = TQvPoint::Create(x, y);
  return true;
}

// Centre of the circle through A, B and C: the crossing of the perpendicular bisectors of A-B and
// B-C; false when they are parallel.
bool CircleCentre(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C, TQvPoint& R) {
  const TQvPoint mAB = TQvPoint::Create((A.X + B.X) / 2, (A.Y + B.Y) / 2);
  const TQvPoint mBC = TQvPoint::Create((B.X + C.X) / 2, (B.Y + C.Y) / 2);
  // (dx, dy) turned by 90 degrees is (-dy, dx).
  return CrossDirDir(mAB, -(B.Y - A.Y), B.X - A.X, mBC, -(C.Y - B.Y), C.X - B.X, R);
}

bool HasAll(const TPointsCollection* PC, std::initializer_list<TPointIndex> points) {
  for (TPointIndex p : points)
    if (!PC->HasPoint(p)) return false;
  return true;
}

}  // namespace

void TFrameCalculator::CalcAll(int) {
  if (Calculating) return;
  {
    TRestore<bool> running(Calculating, true);
    FError = false;
    try {
      DoCalcAll();
    } catch (const std::exception& e) {
      // The project window shows the error flag; a calculation never raises into it.
      GetLogger()->Log(e, QStringLiteral("CalcAll"));
      FError = true;
    } catch (...) {
      GetLogger()->Log(llError, QStringLiteral("EXCEPTION: CalcAll"));
      FError = true;
    }
  }
  // One walk over the stored sets serves the bounds and the finite check.
  TNonFiniteSet sets;
  try {
    CalcBounds(&sets);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("CalcAll CalcBounds"));
    FError = true;
  }
  CheckResultsFinite(sets.Walked ? &sets : nullptr);
}

void TFrameCalculator::CheckShockAttachments(bool msg) {
  if (ShockAttach1 != ShockAttach2) return;
  ShockError = true;
  if (msg)
    ShowMessageBox(QString(), GetLanguageHandler()->GetString(QStringLiteral("ShockSameEnds")), mbError);
}

void TFrameCalculator::CheckHorstLinkVPP() {
  const int mode = _LinkMode;
  if (mode < 3 || mode > 6) return;
  int suggested = -1;
  {
    const TPointsStackGuard design = UseOPointsScoped();
    if (!HasAll(FPoints, {piL1RT, piRW, piHOFR})) return;
    const TQvPoint l1rt = FPoints->Get3(piL1RT), rw = FPoints->Get3(piRW), hofr = FPoints->Get3(piHOFR);
    const double r = std::abs(l1rt.X - rw.X) / std::max(std::abs(hofr.X - l1rt.X), 1.0);
    if (r < 0.7 && mode == 4) suggested = 3;
    if (r < 0.7 && mode == 6) suggested = 5;
    if (r > 1.4 && mode == 3) suggested = 4;
    if (r > 1.4 && mode == 5) suggested = 6;
  }
  if (suggested < 0) return;
  const QString fmt = GetLanguageHandler()->GetString(
      QStringLiteral("needVPPHorstLinkChange"),
      QStringLiteral("This bike should be of type \"%s\",\rinstead of \"%s\"."));
  QString text;
  try {
    text = Format(fmt, GetLinkModeName(suggested), GetLinkModeName(mode));
  } catch (const EConvertError&) {
    // A translation with other directives must not stop the change.
    text = fmt;
  }
  // Asked on every calculation: the user may turn the message off for good.
  ShowMessageHideAgain(QString(), text, mbInformation, QStringLiteral("fixlinkmode"));
  SetLinkMode(suggested, true);
}

void TFrameCalculator::InitCalcAll() {
  ++CalcCounter;
  const bool logIt = LogThisCalc(CalcCounter);
  if (logIt)
    GetLogger()->Log(
        llInfo, Format(u"calc init \"%s\" %d", FileBaseName(FileName), static_cast<qint64>(CalcCounter)));

  FError = false;
  ShockError = false;
  CheckShockAttachments(false);
  ErrorPos = 0;
  Calculated = false;
  DetailAxlePath.FreeAllKeepStore();  // filled to about the same size again

  for (int i = 0; i < kCalcResultCount; ++i) {
    Res[static_cast<size_t>(i)].reset();
    DispRes[static_cast<size_t>(i)].reset();
  }
  if (Shock.ShockType != stCustom) ShockCurve.FreeAll();
  if (Shock.ShockType == stDualAir) {
    try {
      BalanceAirChambers(Shock, Shock.MaxStroke);
    } catch (const std::exception& e) {
      // Chamber data without a stroke or volume: the positions are still worth calculating.
      LogMeasureException("BalanceAirChambers", e);
    }
  }
  for (int m = 0; m < kForceModeCount; ++m) {
    const size_t k = static_cast<size_t>(m);
    ResForce.F[k].reset();
    ResForce.Grad[k].reset();
    ResForceDisp.F[k].reset();
    ResForceDisp.Grad[k].reset();
  }
  if (FResultPoints) {
    for (int i = -kNegativePositions; i < FResultPoints->Count(); ++i) {
      std::shared_ptr<TPointsCollection> set = FResultPoints->At(i);
      FResultPoints->AtPut(i, nullptr);
      // A set somebody else still holds stays theirs.
      if (set && set.use_count() == 1) fSpareResultTables.push_back(std::move(set));
    }
  }
  FResultPoints.reset();

  const int growth = std::max(MaxRTravel + 10, 1);
  for (auto& curve : Res) curve = std::make_unique<TRealCollection>(growth);
  for (int m = 0; m < kForceModeCount; ++m) {
    const size_t k = static_cast<size_t>(m);
    ResForce.F[k] = std::make_unique<TRealCollection>(growth);
    ResForce.F[k]->SetInterpolateMode(imCatmullRom);
    ResForce.Grad[k] = std::make_unique<TRealCollection>(growth);
    ResForce.Grad[k]->SetInterpolateMode(imCatmullRom);
  }

  // A gearbox carries the chain where the bottom bracket sits.
  if (fChainGuideType == ctGearBox) ChainGuideAttach = BBAttach;

  {
    const TPointsStackGuard design = UseOPointsScoped();
    if (SagCalcVersion != 0 || (_RZeroPosition == 0 && GetFZeroPosition() == 0)) {
      ForkSetToZero(false);
      TransformToHorizontal(false, false, false);
    }
    ForkSetToZero(false);
    CalcCurrentWCPs(nullptr);
    CalcChainPoints(nullptr);
    RefreshGeometryPoints(true);
    Shock.Length = GetShockLength();

    if ((TmpFixShockStroke || FixShockStroke) && (Shock.MaxStroke > 0 || std::isnan(Shock.MaxStroke)))
      MaxRTravel = kStrokeTravelLimit;
    FResultPoints = std::make_unique<TPointsCollectionCollection>(MaxRTravel + 5, kNegativePositions, true);

    if (FloaterBrake) {
      const int rwElem = GetRWAttach();
      FloaterBrakeAttach1 = rwElem;
      FloaterBrakeAttach2 = std::clamp(FloaterBrakeAttach2, 0, std::max(ElemCount() - 1, 0));
      if (FloaterBrakeAttach1 == FloaterBrakeAttach2) {
        FloaterBrakeAttach1 = rwElem;
        FloaterBrakeAttach2 = 0;
      }
      if (FPoints->HasPoint(piRW) && FPoints->HasPoint(piBB)) {
        const TQvPoint rw = FPoints->Get3(piRW), bb = FPoints->Get3(piBB);
        if (!FPoints->HasPoint(piFBRW)) FPoints->Modify(piFBRW, rw.X, rw.Y);
        if (!FPoints->HasPoint(piFBPV)) FPoints->Modify(piFBPV, rw.X, rw.Y + 100);
        if (!FPoints->HasPoint(piFBMT)) FPoints->Modify(piFBMT, bb.X, bb.Y + 150);
      }
    } else {
      for (TPointIndex p : {piFBRW, piFBPV, piFBMT}) FPoints->Delete(p);
      for (TElemPolyCollection* polys : {ElemPolys.get(), CurrentPolys.get()}) {
        if (!polys) continue;
        for (int i = polys->Count() - 1; i >= 0; --i) {
          const auto& poly = polys->At(i);
          if (poly && (poly->GetType() == 106 || poly->GetType() == 107)) polys->AtFree(i);
        }
      }
    }
  }
}

void TFrameCalculator::DoCalcAll() {
  QElapsedTimer timer;
  timer.start();
  const TRestore<bool> vertical(AbsVertical, true);

  InitCalcAll();
  const bool logIt = LogThisCalc(CalcCounter);
  const QString name = FileBaseName(FileName);
  if (logIt) GetLogger()->Log(llInfo, Format(u"do calc \"%s\" %d", name, static_cast<qint64>(CalcCounter)));

  DoCalcGeometry(0);
  CalcAllForces(0);
  DoCalcGraphs();

  Calculated = true;
  CalculationTime = static_cast<quint32>(timer.elapsed());
  if (logIt)
    GetLogger()->Log(llInfo, Format(u"do calc end \"%s\" %d %d %d", name, static_cast<qint64>(CalcCounter),
                                    static_cast<qint64>(CalculationTime), FError ? 1 : 0));
}

bool TFrameCalculator::TravelFollowsStroke() const {
  return (TmpFixShockStroke || FixShockStroke) && Shock.MaxStroke > 0;
}

int TFrameCalculator::StoredResultCount() const {
  if (!FResultPoints) return 0;
  int n = 0;
  for (const auto& set : *FResultPoints)
    if (set) ++n;
  return n;
}

void TFrameCalculator::ConvertSaggedDesign(TGeoCalculatorOmbrel& S, int SagPos) {
  GetLogger()->Log(llInfo, QStringLiteral("convert sag"));
  S.BeforeCalcAll();
  {
    const TPointsStackGuard copy = UseOPointsCopyScoped(true);
    bool solved = false;
    try {
      double real = 0.0;
      solved = S.CalcPosition(-SagPos, real) && std::isfinite(real) && RoundEven(real) == -SagPos;
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("DoCalcAll"));
    }
    if (!solved) {
      GetLogger()->Log(llError, QStringLiteral("Could not convert back from sagged positions to top-out."),
                       SagPos);
      ShowMessageBox(QString(),
                     QStringLiteral("Could not convert Sag point positions.\rProject may have changed."),
                     mbError);
    }
    // The outlines follow the solved position before it becomes the design.
    CalcPolygons();
    ForkSetToZero(false);
    TransformToHorizontal(true, false, false);
    SaveCurrentAsOPoints();
    SaveCurrentPolysAsZeroPos();
  }
  SagCalcVersion = 1;
  InitCalcAll();
}

void TFrameCalculator::DoCalcGeometry(TSuspensionKind skType) {
  TGeoCalculatorOmbrel& S = *GetGeoCalc(skType);
  AvgIter = 1.0f;
  CalcRTravel = 0;
  int T1 = -1, T2 = -1;

  if (SagCalcVersion == 0 && _RZeroPosition != 0)
    ConvertSaggedDesign(S, _RZeroPosition);
  else
    SagCalcVersion = 1;

  // Pass 1 from top-out down the travel, with the switch-point retries of the modes that have one.
  for (int failures = 0;;) {
    S.BeforeCalcAll();
    const int last = CalcTravelPass(S, 0, MaxRTravel + 5, 1);
    if (!FixShockStroke) CalcRTravel = std::min(std::max(last, CalcRTravel), MaxRTravel);
    if (!FError || !HasSwitchPoints(_LinkMode)) break;
    ++failures;
    if (failures == 1) {
      T1 = CalcRTravel;
    } else if (failures == 2) {
      T2 = CalcRTravel;
      if (T1 <= T2) break;
    } else {
      break;
    }
    // Try the other driving link; after two failures go back to the one that got further.
    S.VPPSwitchPoints = !S.VPPSwitchPoints;
    CalcRTravel = 0;
    FError = false;
    ErrorPos = 0;
  }
  // Pass 2 above top-out.
  if (!FError) {
    S.BeforeCalcAll();
    const int last = CalcTravelPass(S, -1, -kNegativePositions, -1);
    if (!FixShockStroke) CalcRTravel = std::min(std::max(last, CalcRTravel), MaxRTravel);
  }

  const TRealCollection* compression = Res[ShockCompression].get();
  const double maxCompression = compression && !compression->Empty() ? compression->YMax() : 0.0;
  if (TravelFollowsStroke()) {
    if (compression && !compression->Empty() && maxCompression >= Shock.MaxStroke - kStrokeEps)
      MaxRTravel = static_cast<int>(RoundEven(compression->XMax()));
    else
      MaxRTravel = CalcRTravel;
  }
  TmpFixShockStroke = false;

  const int stored = StoredResultCount();
  if (FixShockStroke && maxCompression < Shock.MaxStroke - kStrokeEps) {
    FError = true;
    ErrorPos = CalcRTravel;
  } else {
    FError = stored < MaxRTravel + 1;
  }
  AvgIter = S.GetAvgIter();
  if (stored < MaxRTravel) FError = true;

  if (!FError) {
    CalcAxlePathNormals();
    if (HasIC()) CalcAxlePathCurvature();
  }

  fSpareResultTables.clear();

  _NominalHeadAngle = HeadAngleOriginal(false);
  // Converts a sag position stored by an older file into a ratio.
  GetRZeroPosition();
}

int TFrameCalculator::CalcTravelPass(TGeoCalculatorOmbrel& S, int First, int Last, int Step) {
  const bool firstPass = Step > 0;
  int q = First;
  for (;; q += Step) {
    if (FError) break;
    // The previous position is the start guess: top-out starts from the design, the first
    // position above it from top-out.
    const int prev = q - Step;
    const bool hasPrev = (firstPass ? q > 0 : true) && FResultPoints->ValidIndex(prev);
    const TPointsCollection* start = hasPrev ? FResultPoints->At(prev).get() : nullptr;
    if (!CalcTravelPosition(S, q, firstPass, start)) break;
    if (q == Last) break;
  }
  return q;
}

bool TFrameCalculator::CalcTravelPosition(TGeoCalculatorOmbrel& S, int q, bool FirstPass,
                                          const TPointsCollection* StartFrom) {
  try {
    // The position is solved right in the table that is stored for it.
    std::shared_ptr<TPointsCollection> set = NewResultTable();
    set->AssignMerged(FOPoints.get(), StartFrom);
    TPointsStackGuard current = PushPointsScoped(set.get());

    double real = 0.0;
    const bool solved = S.CalcPosition(q, real);
    if (!solved || !std::isfinite(real) || RoundEven(real) != q) SetError(true);

    bool goOn = true;
    if (!FError) {
      double compression = Shock.Length - GetCurrentShockLength(FPoints);
      if (Shock.PullShock) compression = -compression;
      if (q >= 0 && q <= MaxRTravel) Res[ShockCompression]->Add(q, compression);

      TQvPoint ic;
      if (FindInstantCentre(ic)) {
        FPoints->Add(piIC, ic);
        if (q == 0) FOPoints->Add(piIC, ic);
      }
      CalcCurrentWCPs(FPoints);
      current.Pop();
      FResultPoints->AtPut(q, std::move(set), q >= 0);

      if (FirstPass && TravelFollowsStroke()) {
        const TRealCollection& curve = *Res[ShockCompression];
        if (compression >= Shock.MaxStroke - kStrokeEps) {
          CalcRTravel = std::min(std::max(q, CalcRTravel), MaxRTravel);
          return false;
        }
        // The shock extends again: the stroke cannot be reached.
        if (q > 1 && curve.HasX(q) && curve.HasX(q - 1) && curve.At(q) < curve.At(q - 1)) {
          MaxRTravel = q;
          CalcRTravel = q;
          return false;
        }
      }
      if (FirstPass) {
        CalcRTravel = q;
        if (CalcRTravel > kStrokeTravelLimit) goOn = false;
      }
    }
    if (FError) {
      ErrorPos = q;
      return false;
    }
    return goOn;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("DoCalcAll"));
    SetError(true);
    ErrorPos = q;
    if (TravelFollowsStroke()) MaxRTravel = ErrorPos < 1 ? 100 : ErrorPos;
    return false;
  }
}

std::shared_ptr<TPointsCollection> TFrameCalculator::NewResultTable() {
  if (fSpareResultTables.empty()) return std::make_shared<TPointsCollection>();
  std::shared_ptr<TPointsCollection> set = std::move(fSpareResultTables.back());
  fSpareResultTables.pop_back();
  return set;
}

namespace {

// The centre of e1 and e2 of a four-element chain whose four other pivots are all there: the
// crossing of the lines through each third element's pivots with e1 and e2, as the centres table
// finds it; Found is false for parallel lines. False when the chain is not of that shape.
bool FourBarCentre(const TPointsCollection& P, const TPivotTable& Joints, int e1, int e2, bool& Found,
                   TQvPoint& IC) {
  const int i = std::min(e1, e2), j = std::max(e1, e2);
  if (i == j) return false;
  const auto pivot = [&](int a, int b) -> const TQvPoint* {
    const TPointIndex p = Joints[static_cast<size_t>(std::min(a, b))][static_cast<size_t>(std::max(a, b))];
    return p >= 0 && P.HasPoint(p) ? &P.PointRef(p) : nullptr;
  };
  if (pivot(i, j)) return false;
  int third[2] = {-1, -1};
  for (int k = 0, n = 0; k < 4; ++k)
    if (k != i && k != j) third[n++] = k;
  const TQvPoint *ik = pivot(i, third[0]), *jk = pivot(j, third[0]);
  const TQvPoint *il = pivot(i, third[1]), *jl = pivot(j, third[1]);
  if (!ik || !jk || !il || !jl) return false;
  TQvPoint r = TQvPoint::Create();
  Found = QvPointLinesIntersect(*ik, *jk, *il, *jl, r);
  // The table's mean of one crossing.
  if (Found) IC = TQvPoint::Create((0.0 + r.X) / 1, (0.0 + r.Y) / 1);
  return true;
}

}  // namespace

bool TFrameCalculator::FindInstantCentre(TQvPoint& IC) {
  const int mode = _LinkMode;
  if (!IsICMode(mode) || !FPoints) return false;
  TPointsCollection& P = *FPoints;
  switch (mode) {
    case 12:
    case 14:
    case 15: {
      TPointIndex a = mode == 12 ? piSHK1 : piMPFR, b = mode == 12 ? piSHK2 : piMPS2;
      // The rear element slides through the strut's frame end, or along the strut fixed in the frame.
      if (MacPhersonShockFixedToFrame) std::swap(a, b);
      if (!HasAll(&P, {a, b, piHOFR, piL1RT})) return false;
      const TQvPoint pa = P.Get3(a), pb = P.Get3(b);
      return CrossLineDir(P.Get3(piHOFR), P.Get3(piL1RT), pa, -(pb.Y - pa.Y), pb.X - pa.X, IC);
    }
    case 16: {
      if (!HasAll(&P, {piHOFR, piL1RT, piL2RT, piFRL2})) return false;
      const TQvPoint l2 = P.Get3(piL2RT), fr = P.Get3(piFRL2);
      return CrossLineDir(P.Get3(piHOFR), P.Get3(piL1RT), l2, -(fr.Y - l2.Y), fr.X - l2.X, IC);
    }
    case 17: {
      if (!HasAll(&P, {piHOFR, piL1RT, piL2RT, piFRL2})) return false;
      const TQvPoint l1 = P.Get3(piL1RT), ho = P.Get3(piHOFR);
      const TQvPoint l2 = P.Get3(piL2RT), fr = P.Get3(piFRL2);
      return CrossDirDir(l1, -(ho.Y - l1.Y), ho.X - l1.X, l2, -(fr.Y - l2.Y), fr.X - l2.X, IC);
    }
    default: {
      const auto [e1, e2] = LinkModeICPair(mode);
      const int n = ElementCountByMode(mode);
      if (e1 < 0 || e2 < 0 || n < 2) return false;
      const TPivotTable& joints = LinkModeTables().PivotTableByMode(mode);
      bool found = false;
      if (n == 4 && FourBarCentre(P, joints, e1, e2, found, IC)) return found;
      // One table per element count, reused position after position.
      if (!fICCalc || fICCalc->ElementCount() != n) fICCalc = std::make_unique<TICCalculator>(n);
      TICCalculator& calc = *fICCalc;
      calc.Reset();
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
          const TPointIndex pivot = joints[static_cast<size_t>(i)][static_cast<size_t>(j)];
          if (pivot >= 0 && P.HasPoint(pivot)) calc.AddKnown(i, j, P.Get(pivot, false, false));
        }
      const TQvPoint c = calc.Calculate(e1, e2);
      if (c.IsNIL()) return false;
      IC = TQvPoint::Create(c.X, c.Y);
      return true;
    }
  }
}

void TFrameCalculator::CalcAxlePathNormals() {
  for (int p = 0; p <= CalcRTravel; ++p) {
    if (!FResultPoints->ValidIndex(p - 1) || !FResultPoints->ValidIndex(p + 1) ||
        !FResultPoints->ValidIndex(p))
      continue;
    const auto& before = FResultPoints->At(p - 1);
    const auto& after = FResultPoints->At(p + 1);
    const auto& here = FResultPoints->At(p);
    if (!before || !after || !here || !before->HasPoint(piRW) || !after->HasPoint(piRW)) continue;
    const TQvPoint a = after->Get3(piRW), b = before->Get3(piRW);
    double x = b.X - a.X, y = b.Y - a.Y;
    const double len = std::hypot(x, y);
    if (len <= 1e-9) continue;
    x /= len;
    y /= len;
    // Turned by -90 degrees, pointing forward.
    double nx = y, ny = -x;
    if (nx < 0) {
      nx = -nx;
      ny = -ny;
    }
    here->Modify(piAP, nx, ny);
  }
}

void TFrameCalculator::CalcAxlePathCurvature() {
  auto resultRW = [this](int p, TQvPoint& R) {
    if (!FResultPoints->ValidIndex(p)) return false;
    const auto& set = FResultPoints->At(p);
    if (!set || !set->HasPoint(piRW)) return false;
    R = set->Get3(piRW);
    return true;
  };
  const bool detail = CCUseAxlePath;
  const double s = CCCalcDensity;
  if (detail && DetailAxlePath.Empty()) return;
  // With a step of one the neighbours of a position are the centres of the next: each x is read once.
  const bool slide = s == 1.0;
  double xA = 0, xB = 0, xC = 0;
  for (int p = 0; p <= CalcRTravel - 1; ++p) {
    TQvPoint A, B, C;
    if (detail) {
      if (slide && p > 0) {
        xA = xB;
        xB = xC;
      } else {
        xA = DetailAxlePath.At(p - s);
        xB = DetailAxlePath.At(p);
      }
      xC = DetailAxlePath.At(p + s);
      A = TQvPoint::Create(xA, p - s);
      B = TQvPoint::Create(xB, p);
      C = TQvPoint::Create(xC, p + s);
    } else {
      const int n = AxlePathCurvatureNeighbour;
      if (!resultRW(p - n, A) || !resultRW(p, B) || !resultRW(p + n, C)) return;
    }
    TQvPoint centre;
    if (CircleCentre(A, B, C, centre) && FResultPoints->ValidIndex(p) && FResultPoints->At(p))
      FResultPoints->At(p)->Modify(piCC, centre.X, centre.Y);
  }
}

void TFrameCalculator::ForkSetToZero(bool WithAngleOffset) {
  CalcFrontShockPoints(0, WithAngleOffset, true, nullptr);
}
