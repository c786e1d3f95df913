// Anti-squat and anti-rise of the current position: the line from the rear tyre contact through an
// instant centre is followed to the vertical at the front contact, and its height there is compared
// with the height of the centre of gravity.
#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/gear_pass.h"
#include "bikemodel/ic_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/torvex.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kASARLimit = 1000.0;

// CG for index 0, CGAR for 1; no point for any other index.
TPointIndex CGPointIndex(int CGIdx) {
  if (CGIdx == 0) return piCG;
  if (CGIdx == 1) return piCGAR;
  return -1;
}

bool PointOf(const TPointsCollection* P, TPointIndex i, TQvPoint& R) {
  if (!P || i < 0 || !P->HasPoint(i)) return false;
  R = P->Get3(i);
  return true;
}

// The crossing of the line through P1 along D1 with the line through P2 along D2.
bool CrossAlong(const TQvPoint& P1, const Vect3& D1, const TQvPoint& P2, const Vect3& D2, TQvPoint& R) {
  R = TQvPoint::Create();
  return QvPointLinesIntersectDir(P1, P2, R, D1[0], D1[1], D2[0], D2[1]);
}

bool CrossLines(const TQvPoint& A1, const TQvPoint& A2, const TQvPoint& B1, const TQvPoint& B2, TQvPoint& R) {
  R = TQvPoint::Create();
  return QvPointLinesIntersect(A1, A2, B1, B2, R);
}

// A pivot missing from the set stays unknown: the solve then finds fewer centres instead of raising.
void AddKnownPoint(TICCalculator& Calc, int e1, int e2, const TPointsCollection* P, TPointIndex i) {
  TQvPoint p;
  if (PointOf(P, i, p)) Calc.AddKnown(e1, e2, &p);
}

// The pivots joining the n elements of the link mode.
void AddLinkPivots(TICCalculator& Calc, int Mode, int n, const TPointsCollection* P) {
  const TPivotTable& pivots = LinkModeTables().PivotTableByMode(Mode);
  const int last = std::min(n, MaxModeElement + 1);
  for (int i = 0; i < last; ++i)
    for (int j = i + 1; j < last; ++j) {
      const TPointIndex p = pivots[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (p != -1) AddKnownPoint(Calc, i, j, P, p);
    }
}

TQvPoint* SolvedOrNil(const TQvPoint& R) {
  return R.NotNIL ? TempPQvPoint(R) : nullptr;
}

bool ValidElement(int e, int n) {
  return e >= 0 && e < n;
}

double AntiRiseValue(TFrameCalculator& FC, const TQvPoint& ARIC, int CGIdx) {
  if (FC.FloaterBrake) {
    TQvPoint ic = ARIC;
    return FC.GetCurrentASAR(&ic, CGIdx, false, false);
  }
  return FC.GetCurrentAntiSquat(false, CGIdx, false);
}

// The anti-squat lines of FC's current set for the centre of gravity CGIdx; false when a point is
// missing.
bool AntiSquatGround(TFrameCalculator& FC, int CGIdx, TASGround& G) {
  Vect3 H{};
  FC.GetHVAxle(H, G.V);
  TQvPoint cg;
  const TPointsCollection* P = FC.Points();
  if (!PointOf(P, CGPointIndex(CGIdx), cg) || !PointOf(P, piCF, G.CF) || !PointOf(P, piCR, G.CR))
    return false;
  G.CFUp = TQvPoint::Create(G.CF.X + G.V[0], G.CF.Y + G.V[1]);
  G.LFound = CrossAlong(cg, H, G.CF, G.V, G.L);
  G.B = G.CF;
  G.BFound = !FC.AbsVertical || CrossAlong(G.CR, H, G.CF, G.V, G.B);
  if (G.LFound && G.BFound) G.BaseToLevel = G.B.Distance(G.L);
  return true;
}

// The anti-squat of the line from the rear contact through IC, followed to the front vertical;
// FoundA tells whether it meets the vertical.
double AntiSquatThrough(const TASGround& G, const TQvPoint& IC, bool& FoundA) {
  TQvPoint A;
  FoundA = CrossLines(G.CR, IC, G.CF, G.CFUp, A);
  if (!FoundA || !G.LFound || !G.BFound) return 0.0;
  double r = SafeDivide(G.B.Distance(A), G.BaseToLevel);
  // A line that meets the front vertical under the ground pulls the rear down.
  if (!(G.B.Y <= A.Y)) r = -r;
  return ClampReal(r, -kASARLimit, kASARLimit);
}

}  // namespace

bool TFrameCalculator::CanCalcAntiSquat(bool WithChain) {
  if (!WithChain) return true;
  if (BBAttach != 0) return false;
  if (IsTorvexIdler(*this, true)) return true;
  if ((fChainGuideType == ctSimple || fChainGuideType == ctJackShaft) && ChainGuideAttach != 0 &&
      ChainIsOnCG(FPoints))
    return false;
  if (fChainGuideType == ctGearBox && ChainGuideAttach != 0) return false;
  return true;
}

TQvPoint* TFrameCalculator::GetASIC(bool WithChain) {
  if (WithChain) return GetASICWithChain();
  TQvPoint p;
  if (IsICMode(_LinkMode) && PointOf(FPoints, piIC, p)) return TempPQvPoint(p);
  if (PointOf(FPoints, piL1FR, p)) return TempPQvPoint(p);
  return nullptr;
}

TQvPoint* TFrameCalculator::GetASICWithChain() {
  if (!FPoints) return nullptr;
  if (!fGearHold.ChainPlaced) CalcChainPoints(FPoints);
  const bool guideOnMovingElement = fChainGuideType != ctNone && ChainGuideAttach != 0;
  const bool simple =
      BBAttach == 0 && (!guideOnMovingElement || (fChainGuideType == ctSimple && !ChainIsOnCG(FPoints)));
  if (simple) {
    TQvPoint ic, rw, c1, c2;
    if (!PointOf(FPoints, IsICMode(_LinkMode) ? piIC : piL1FR, ic)) return nullptr;
    if (!PointOf(FPoints, piRW, rw) || !PointOf(FPoints, piCHN1, c1) || !PointOf(FPoints, piCHN2, c2))
      return nullptr;
    TQvPoint r;
    const bool found = CrossLines(rw, ic, c1, c2, r);
    ASQParallel = !found;
    return found ? TempPQvPoint(r) : nullptr;
  }

  if (fChainGuideType > ctGearBox)
    throw EInvalidOperation(QStringLiteral("Unhandled chain guide type in GetASICWithChain"));
  const int n = ElementCountByMode(_LinkMode);
  if (!ValidElement(BBAttach, n) || (guideOnMovingElement && !ValidElement(ChainGuideAttach, n)))
    return nullptr;
  // The rear wheel with its cog and every straight chain run become elements of their own.
  const int wheel = n;
  const int run1 = n + 1;
  int count = n + 2;
  int crank = -1, roller = -1, run2 = -1;
  if (BBAttach != 0 && fChainGuideType != ctGearBox && (fChainGuideType == ctNone || ChainGuideAttach != 0))
    crank = count++;
  if (guideOnMovingElement) {
    roller = count++;
    if (crank >= 0 || fChainGuideType == ctSimple || fChainGuideType == ctJackShaft) run2 = count++;
  }
  const int lastRun = run2 >= 0 ? run2 : run1;
  const TPointIndex lastRunEnd = run2 >= 0 ? piCHN6 : piCHN2;

  TICCalculator calc(count);
  AddLinkPivots(calc, _LinkMode, n, FPoints);
  AddKnownPoint(calc, RearWheelElementByMode(_LinkMode), wheel, FPoints, piRW);
  AddKnownPoint(calc, wheel, run1, FPoints, piCHN1);
  if (crank >= 0) {
    AddKnownPoint(calc, BBAttach, crank, FPoints, piBB);
    AddKnownPoint(calc, crank, lastRun, FPoints, lastRunEnd);
  }
  if (roller >= 0) {
    AddKnownPoint(calc, roller, ChainGuideAttach, FPoints, piCHGU);
    AddKnownPoint(calc, roller, run1, FPoints, piCHN2);
    if (run2 >= 0) AddKnownPoint(calc, roller, run2, FPoints, piCHN5);
  }
  // The rider holds the chainring still against the frame.
  if (BBAttach == 0) AddKnownPoint(calc, 0, lastRun, FPoints, lastRunEnd);
  const TQvPoint r = calc.Calculate(0, wheel);
  ICs = calc.ICs();
  return SolvedOrNil(r);
}

TQvPoint* TFrameCalculator::GetARIC() {
  if (!FPoints) return nullptr;
  TQvPoint p;
  if (!FloaterBrake) {
    if (PointOf(FPoints, piIC, p) || PointOf(FPoints, piL1FR, p)) return TempPQvPoint(p);
    return nullptr;
  }
  const int n = ElementCountByMode(_LinkMode);
  if (!ValidElement(FloaterBrakeAttach1, n) || !ValidElement(FloaterBrakeAttach2, n)) return nullptr;
  const int rod = n;
  const int caliper = n + 1;
  TICCalculator calc(n + 2);
  AddLinkPivots(calc, _LinkMode, n, FPoints);
  AddKnownPoint(calc, FloaterBrakeAttach1, caliper, FPoints, piFBRW);
  AddKnownPoint(calc, FloaterBrakeAttach2, rod, FPoints, piFBMT);
  AddKnownPoint(calc, rod, caliper, FPoints, piFBPV);
  const TQvPoint r = calc.Calculate(0, caliper);
  ICs = calc.ICs();
  return SolvedOrNil(r);
}

double TFrameCalculator::GetCurrentASAR(TQvPoint* IC, int CGIdx, bool WithChain, bool) {
  if (!FPoints) return 0.0;
  // The same design centre of gravity at every travel position.
  const TPointIndex cgIndex = CGPointIndex(CGIdx);
  TQvPoint cg;
  if (PointOf(FOPoints.get(), cgIndex, cg)) FPoints->Add(cgIndex, cg);
  // The gear pass holds the set at zero fork travel already.
  if (AbsVertical && !fGearHold.Active) {
    ForkSetToZero(false);
    CalcCurrentWCPs(nullptr);
  }
  TQvPoint ic;
  if (IC)
    ic = *IC;
  else if (!PointOf(FPoints, piIC, ic))
    PointOf(FPoints, piL1FR, ic);
  const double r = GetCurrentASARGeo(ic.NotNIL ? &ic : nullptr, CGIdx, WithChain);
  return ClampReal(r, -kASARLimit, kASARLimit);
}

double TFrameCalculator::GetCurrentASARGeo(TQvPoint* IC, int CGIdx, bool WithChain) {
  if (!CanCalcAntiSquat(WithChain)) return 0.0;
  TASGround ground;
  if (!AntiSquatGround(*this, CGIdx, ground)) return 0.0;

  TQvPoint ic;
  if (WithChain) {
    const TQvPoint* found = GetASICWithChain();
    if (!found) return 0.0;
    ic = *found;
    FPoints->Add(piIFC, ic);
  } else {
    if (!IC) return 0.0;
    ic = *IC;
  }

  bool foundA = false;
  const double r = AntiSquatThrough(ground, ic, foundA);
  if (!WithChain) ASQParallel = !foundA;
  return r;
}

void TFrameCalculator::TGearPass::PrepareAntiSquat(TPlainPosition& Pos) {
  // As GetCurrentAntiSquatNP with the chain finds them, with the design centre of gravity.
  TFrameCalculator& fc = fFC;
  TQvPoint cg;
  if (PointOf(fc.FOPoints.get(), piCG, cg)) fc.FPoints->Add(piCG, cg);
  Pos.HasIC = PointOf(fc.FPoints, IsICMode(fc._LinkMode) ? piIC : piL1FR, Pos.IC) &&
              PointOf(fc.FPoints, piRW, Pos.Axle);
  Pos.HasGround = AntiSquatGround(fc, 0, Pos.Ground);
}

double TFrameCalculator::TGearPass::PlainAntiSquat(const TPlainPosition& Pos, const Vect3& Ta,
                                                   const Vect3& Tb, int& Parallel) const {
  if (!Pos.HasIC) return 0.0;
  TQvPoint ic;
  const bool found =
      CrossLines(Pos.Axle, Pos.IC, TQvPoint::Create(Ta[0], Ta[1]), TQvPoint::Create(Tb[0], Tb[1]), ic);
  Parallel = found ? 0 : 1;
  if (!found || !Pos.HasGround) return 0.0;
  bool foundA = false;
  return AntiSquatThrough(Pos.Ground, ic, foundA);
}

void TFrameCalculator::CreateASDrawingPoints(double ASValue, const TQvPoint* ASIC, int CGIdx,
                                             TPointIndex ResPointIndex1, TPointIndex ResPointIndex2,
                                             bool CreateRulerPoints, TPointIndex RulerPoint0,
                                             TPointIndex RulerPoint100) {
  TQvPoint cf, cr;
  if (!PointOf(FPoints, piCF, cf) || !PointOf(FPoints, piCR, cr)) return;
  Vect3 H{}, V{};
  GetHVAxle(H, V);
  TQvPoint cg;
  const bool hasCG = PointOf(FPoints, CGPointIndex(CGIdx), cg);
  const TQvPoint underCF = TQvPoint::Create(cf.X, cr.Y);
  if (CreateRulerPoints) {
    if (RulerPoint0 != -1) FPoints->Add(RulerPoint0, AbsVertical ? underCF : cf);
    TQvPoint p100;
    if (RulerPoint100 != -1 && hasCG && CrossAlong(cg, H, cf, V, p100)) FPoints->Add(RulerPoint100, p100);
  }
  TQvPoint B = cf;
  if (AbsVertical && !CrossAlong(cr, H, cf, V, B)) B = underCF;
  TQvPoint level = B;
  if (hasCG) {
    const Vect3 toCG = B.DiffVectTo(cg, false);
    level.Add(V, (toCG[0] * V[0] + toCG[1] * V[1]) * ASValue);
    if (ResPointIndex2 != -1) FPoints->Add(ResPointIndex2, level);
  }
  if (ResPointIndex1 == -1) return;
  if (ASIC)
    FPoints->Add(ResPointIndex1, *ASIC);
  else if (hasCG)
    FPoints->Add(ResPointIndex1, level);
}

double TFrameCalculator::GetCurrentAntiSquatNP(bool WithChain, int CGIdx, bool AllowForceCalc) {
  return GetCurrentASAR(GetASIC(WithChain), CGIdx, WithChain, AllowForceCalc);
}

double TFrameCalculator::GetCurrentAntiSquat(bool WithChain, int CGIdx, bool AllowForceCalc) {
  const double r = GetCurrentAntiSquatNP(WithChain, CGIdx, AllowForceCalc);
  TQvPoint ic;
  const bool hasIC = PointOf(FPoints, piIFC, ic);
  CreateASDrawingPoints(r, hasIC ? &ic : nullptr, 0, piASQ4, piASQ3, true, piASQ1, piASQ2);
  return r;
}

double TFrameCalculator::GetCurrentAntiRiseNP() {
  // The brake's centre is kept even without the construction points: the calculation stores it in
  // every result set, and a centre left from another position must not stand in for a missing one.
  if (FloaterBrake && FPoints) FPoints->Delete(piFBIC);
  const TQvPoint* aric = GetARIC();
  if (!aric) return 0.0;
  if (FloaterBrake && FPoints) FPoints->Add(piFBIC, *aric);
  return AntiRiseValue(*this, *aric, GetARCGIdx());
}

double TFrameCalculator::GetCurrentAntiRise() {
  if (!FPoints) return 0.0;
  FPoints->Delete(piARI1);
  FPoints->Delete(piARIC);
  const TQvPoint* found = GetARIC();
  if (!found) return 0.0;
  const TQvPoint aric = *found;
  FPoints->Add(piARIC, aric);
  if (FloaterBrake) FPoints->Add(piFBIC, aric);
  const int cgIdx = GetARCGIdx();
  const double r = AntiRiseValue(*this, aric, cgIdx);
  CreateASDrawingPoints(r, &aric, cgIdx, piARI2, piARI1, true, -1, piARI3);
  return r;
}
