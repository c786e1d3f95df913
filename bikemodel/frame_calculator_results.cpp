// Result curves derived from the solved positions, the chain results and the shock force curves.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "bikemodel/gear_pass.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr double kMaxShockForce = 50000.0;

int RoundInt(double x) {
  return static_cast<int>(RoundEven(x));
}

double PtDist(const TQvPoint& a, const TQvPoint& b) {
  return std::hypot(b.X - a.X, b.Y - a.Y);
}

// The entry of Def nearest to Wanted; Wanted itself when its text is an entry.
int NearestCog(const QStringList& Def, int Wanted) {
  if (Def.contains(QString::number(Wanted))) return Wanted;
  int best = 0;
  int bestDist = -1;
  for (const QString& s : Def) {
    const int v = s.toInt();
    const int d = std::abs(v - Wanted);
    if (bestDist < 0 || d < bestDist) {
      best = v;
      bestDist = d;
    }
  }
  return best;
}

// The selection Cogs for the definition Def and the asked number Wanted.
void SelectCog(QString& Def, int& Cogs, int Wanted) {
  const QStringList l = Def.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (l.size() > 1) {
    Cogs = NearestCog(l, Wanted);
  } else {
    Def = QString::number(Wanted);
    Cogs = Wanted;
  }
}

}  // namespace

TRealCollection& TFrameCalculator::ResCurve(TCalcResult c) {
  if (!Res[c]) Res[c] = std::make_unique<TRealCollection>(MaxRTravel + 10);
  return *Res[c];
}

bool TFrameCalculator::HasResultSet(int p) const {
  return FResultPoints && FResultPoints->ValidIndex(p) && FResultPoints->At(p);
}

namespace {

// The chain is placed only in a set with both axles and the bottom bracket.
bool ChainPlacedFrom(const TPointsCollection& P) {
  return P.HasPoint(piRW) && P.HasPoint(piFW) && P.HasPoint(piBB);
}

}  // namespace

bool TFrameCalculator::ForkKeptHeadTube(const TPointsCollection& Stored) const {
  // The construction is then known by what it was built for alone: each query repeats it exactly.
  if (!fCalcContext || !fCalcContext->ForkMemoChecked || !fCalcContext->ForkMemoUsable || !FPoints)
    return false;
  for (const TPointIndex i : {piHTTP, piHTBT}) {
    if (!Stored.HasPoint(i) || !FPoints->HasPoint(i)) return false;
    const TQvPoint &a = Stored.PointRef(i), &b = FPoints->PointRef(i);
    if (std::bit_cast<std::uint64_t>(a.X) != std::bit_cast<std::uint64_t>(b.X) ||
        std::bit_cast<std::uint64_t>(a.Y) != std::bit_cast<std::uint64_t>(b.Y))
      return false;
  }
  return true;
}

TPointsStackGuard TFrameCalculator::UseResultAtFront(TPointsCollection& Scratch, int p, int FPos) {
  // One scratch set for a whole pass: a point table is large, and a pass visits every position.
  Scratch.Assign(FResultPoints->At(p).get());
  TPointsStackGuard guard = PushPointsScoped(&Scratch);
  LastRearPos = p;
  CalcChainPoints(FPoints);
  CalcFrontShockPoints(FPos, true, true, nullptr);
  CalcCurrentWCPs(FPoints);
  return guard;
}

double TFrameCalculator::GetShockForce(double d, bool WithPreload) {
  // A compression that is no number gives no force; the spring laws would raise on it.
  if (std::isnan(d)) return 0.0;
  if (d <= 0.0) d = 0.0;
  const TShockType type = Shock.ShockType;
  if (WithPreload && (type == stCoil || type == stCustom || type == stCoilAir)) d += Shock.Preload;
  double f = 0.0;
  switch (type) {
    case stDualAir:
      f = DualAirForce(Shock, d, GetShockStroke());
      break;
    case stCustom:
      f = ShockCurve.At(d);
      break;
    case stCoilAir:
      f = CoilSpringForce(Shock.SpringData, d) + AirChamberForce(Shock.AirPos, d, GetShockStroke());
      break;
    default:
      f = CoilSpringForce(Shock.SpringData, d);
      break;
  }
  if (std::isnan(f)) return 0.0;
  return std::clamp(f, 0.0, kMaxShockForce);
}

double TFrameCalculator::GetShockForceForTravel(double t, bool WithPreload) {
  return GetShockForce(TRealCollection::At(Res[ShockCompression].get(), t), WithPreload);
}

void TFrameCalculator::UpdateShockCurve() {
  const TShockType type = Shock.ShockType;
  const bool custom = type == stCustom;
  if (!custom) {
    ShockCurve.FreeAll();
    ShockCurveGrad.FreeAll();
  }
  ShockCurvePreloaded.FreeAll();
  ShockCurveGradPreloaded.FreeAll();

  // A stroke that is not a number (a broken shock) gives no curve; the calculation reports it.
  const double stroke = GetShockStroke();
  const int n = std::isfinite(stroke) ? RoundInt(stroke) : -1;
  if (!custom)
    for (int x = 0; x <= n; ++x) ShockCurve.Add(x, GetShockForce(x, true));
  ShockCurve.CreateGradient(ShockCurveGrad, 1, 1);

  // ShockCurve of the user's curve (and of an unknown type) holds no preload yet; the built ones
  // do, coil-plus-air included, and must not get it twice.
  if (type == stCoil || type == stDualAir || type == stCoilAir) {
    ShockCurvePreloaded.Assign(ShockCurve);
  } else {
    for (int x = 0; x <= n; ++x) ShockCurvePreloaded.Add(x, ShockCurve.At(x + Shock.Preload));
  }
  ShockCurvePreloaded.ScaleY(ForceDisplayFactor());
  ShockCurvePreloaded.CreateGradient(ShockCurveGradPreloaded, 1, 1);
}

namespace {

// Height of the centre of gravity over the contact line divided by the contact distance; 0 when a
// point is missing or the wheels touch the ground at one place.
double HeightOverWheelbase(const TPointsCollection* P, int CGIndex) {
  const TPointIndex cgIndex = CGIndex == 1 ? piCGAR : piCG;
  if (!P || !P->HasPoint(piCR) || !P->HasPoint(piCF) || !P->HasPoint(cgIndex)) return 0.0;
  const TQvPoint cr = P->Get3(piCR), cf = P->Get3(piCF), cg = P->Get3(cgIndex);
  const double L = PtDist(cr, cf);
  if (L <= 1e-9) return 0.0;
  double fx = 0.0, fy = 0.0;
  return DistToSegment2D(cg.X, cg.Y, cr.X, cr.Y, cf.X, cf.Y, fx, fy) / L;
}

}  // namespace

double TFrameCalculator::GetCurrentAS_AX(double ASQ, int CGIndex) {
  return ASQ * Rider.Mass * HeightOverWheelbase(FPoints, CGIndex) * (Rider.StrengthPct * 4.905);
}

double TFrameCalculator::GetCurrentAR_AX(double AR, int CGIndex) {
  Rider.BrakingStrength = std::clamp(Rider.BrakingStrength, 0.01, 4.0);
  return AR * Rider.Mass * HeightOverWheelbase(FPoints, CGIndex) * (Rider.BrakingStrength * 9.81);
}

bool TFrameCalculator::SetCogs(int RC, int FC) {
  const TChainGuideType guide = ChainGuideType();
  if (guide != ctNone && guide != ctSimple) return false;
  const int oldF = FCogs, oldR = RCogs;
  SelectCog(RCogDef, RCogs, RC);
  SelectCog(FCogDef, FCogs, FC);
  return FCogs != oldF || RCogs != oldR;
}

void TFrameCalculator::DesignChainRes(double& aRes, double& aRes1, double& aResT) {
  const auto design = UseOPointsCopyScoped(false);
  CalcChainPoints(FPoints);
  GetChainRes(FPoints, aRes, aRes1, aResT);
}

void TFrameCalculator::UpdateChainResults(int FPos, bool PkbNoRWRot) {
  (void)PkbNoRWRot;
  if (FPos == -1) FPos = GetFZeroPosition();
  const TCalcContextScope context(*this);

  // One pass over the positions: each result set is made current once, with the selected gear's
  // chain, the fork at FPos and the contact points, and every curve of the position is taken from
  // it; with more than one gear, each gear's chain, kickback and anti-squat follow on a copy of it.
  CGChainContactPos = -1;
  CGChainLeavePos = -1;
  CGChainContactdA = 0.0;
  CGChainLeaveDA = 0.0;
  TRealCollection& growth = ResCurve(ChainGrowth);
  TRealCollection& growth1 = ResCurve(ChainGrowth1);
  TRealCollection& total = ResCurve(TotalMinChainLength);
  TRealCollection& totalGrowth = ResCurve(TotalChainGrowth);
  TRealCollection& kb = ResCurve(PedalKB);
  TRealCollection& kbNoRot = ResCurve(PedalKBNoRWRot);
  for (TRealCollection* c : {&growth, &growth1, &total, &totalGrowth, &kb, &kbNoRot}) c->FreeAll();

  const int last = FResultPoints ? std::min(FResultPoints->Count() - 1, MaxRTravel) : -1;
  const bool oneGear = GetFrontCogs().size() * GetRearCogs().size() <= 1;
  const size_t n = last >= 0 ? static_cast<size_t>(last) + 1 : 0;

  const bool anyResult = HasResultSet(0);
  double res0 = 0.0, res10 = 0.0, resT0 = 0.0;
  if (anyResult) DesignChainRes(res0, res10, resT0);
  std::optional<TGearPass> gears;
  if (anyResult && !oneGear) gears.emplace(*this, FPos, n);

  // Emptied when the first position gets to them, so that a failing kickback leaves them as they
  // were.
  auto clearAntiSquat = [this] {
    for (TCalcResult c : {AntiSquat, AntiSquatNC, AntiRise, AS_AXF, AS_TXF, AS_AXG, AR_AXF, AR_AXG, AS_TXG,
                          AntiSquatMin, AntiSquatMax, PedalKBMin, PedalKBMax})
      ResCurve(c).FreeAll();
  };
  const TRealCollection* force = ResForce.F[fmAngled].get();
  const std::unique_ptr<TPointsCollection> scratch = _NewPoints(nullptr);
  // Without a guide that follows a moving element the chain is placed from the axle and the bottom
  // bracket alone.
  const bool chainFromAxles = (fChainGuideType == ctNone || ChainGuideAttach <= 0) &&
                              (!fLowerChainGuide || LowerChainGuideAttach <= 0);
  // At zero front travel without an angle offset the fork each position gets is the one the
  // anti-squat would build, with the same contact points.
  const bool forkAtZero = FPos == 0 && std::abs(HeadAngleOffset) <= 1e-9;
  bool chainOn = anyResult, asOn = true, gearsOn = anyResult && !oneGear, chicoOn = true;
  bool asStarted = false, chicoStarted = false;
  for (int p = 0;; ++p) {
    const bool stored = HasResultSet(p);
    chainOn = chainOn && p <= MaxRTravel && stored;
    asOn = asOn && p <= last && stored;
    gearsOn = gearsOn && chainOn && p <= last;
    chicoOn = chicoOn && p <= MaxRTravel && stored;
    if (!chainOn && !asOn && !chicoOn) break;
    const auto result = UseResultAtFront(*scratch, p, FPos);
    // The anti-squat with the chain need not place it again: what follows moves neither axle nor
    // bottom bracket, and corrected cogs clear the mark.
    TGearPassHold placed = fGearHold;
    placed.ChainPlaced = placed.ChainPlaced || (chainFromAxles && ChainPlacedFrom(*FResultPoints->At(p)));
    const TRestore<TGearPassHold> chainKept(fGearHold, placed);

    if (chainOn) {
      if (ChainGuideType() == ctSimple) {
        const bool onGuide = ChainIsOnCG(FPoints);
        if (onGuide && CGChainContactPos == -1) CGChainContactPos = p;
        if (!onGuide && CGChainLeavePos == -1) CGChainLeavePos = p;
      }
      // Ascending positions: the kickback reads the growth up to its own position.
      double res = 0.0, res1 = 0.0, resT = 0.0;
      GetChainRes(FPoints, res, res1, resT);
      growth.Add(p, res - res0);
      growth1.Add(p, res1 - res10);
      total.Add(p, resT);
      totalGrowth.Add(p, resT - resT0);
      double rolling = 0.0, notRolling = 0.0;
      GetCurrentPedalKickbacksDeg(true, &rolling, &notRolling);
      kb.Add(p, rolling);
      kbNoRot.Add(p, notRolling);
    }

    if (chicoOn) {
      TRealCollection& chico = ResCurve(CHICO);
      if (!chicoStarted) chico.FreeAll();
      chicoStarted = true;
      const TPointIndex ic = FPoints->HasPoint(piIC) ? piIC : piL1FR;
      if (FPoints->HasPoint(ic) && FPoints->HasPoint(piCHN1) && FPoints->HasPoint(piCHN2)) {
        const TQvPoint c = FPoints->Get3(ic), a = FPoints->Get3(piCHN2), b = FPoints->Get3(piCHN1);
        chico.Add(p, SignedDistToLine2D(c.X, c.Y, a.X, a.Y, b.X, b.Y));
      }
    }

    if (asOn) {
      if (!asStarted) clearAntiSquat();
      asStarted = true;
      TPointsCollection& storedSet = *FResultPoints->At(p);
      double as = 0.0;
      {
        TGearPassHold held = fGearHold;
        held.Active = held.Active || (forkAtZero && ForkKeptHeadTube(storedSet));
        const TRestore<TGearPassHold> zeroHeld(fGearHold, held);
        as = GetCurrentAntiSquatNP(true, 0, false);
      }
      ResCurve(AntiSquat).Add(p, as);
      if (FPoints->HasPoint(piIFC)) storedSet.Add(piIFC, FPoints->Get3(piIFC));
      // The anti-squat above left the fork at zero with its contact points, as the others want it.
      const TRestore<TGearPassHold> atZero(fGearHold, TGearPassHold{true, false, std::nullopt});
      const double nc = GetCurrentAntiSquatNP(false, 0, false);
      ResCurve(AntiSquatNC).Add(p, nc);
      // Without a floating brake the anti-rise is the anti-squat without the chain.
      const double ar = FloaterBrake ? GetCurrentAntiRiseNP() : nc;
      ResCurve(AntiRise).Add(p, ar);
      if (FloaterBrake && FPoints->HasPoint(piFBIC)) storedSet.Add(piFBIC, FPoints->Get3(piFBIC));
      const double asx = GetCurrentAS_AX(as, 0);
      ResCurve(AS_AXF).Add(p, asx);
      ResCurve(AS_TXF).Add(p, TRealCollection::At(force, p) + asx);
      ResCurve(AR_AXF).Add(p, GetCurrentAR_AX(ar, GetARCGIdx()));
    }

    if (gearsOn) gears->Position(p);
  }

  if (!chicoStarted) ResCurve(CHICO).FreeAll();
  if (!asStarted) clearAntiSquat();
  ResCurve(AR_AXF).CreateGradient(Res[AR_AXG], 1, 1);
  ResCurve(AS_AXF).CreateGradient(Res[AS_AXG], 1, 1);
  const TRealCollection* forceGrad = ResForce.Grad[fmAngled].get();
  const TRealCollection& asGrad = *Res[AS_AXG];
  if (forceGrad && forceGrad->Count() > 0 && asGrad.Count() > 0) {
    const double lo = std::max(forceGrad->XMin(), asGrad.XMin());
    const double hi = std::min(forceGrad->XMax(), asGrad.XMax());
    if (lo <= hi) {
      TRealCollection& sum = ResCurve(AS_TXG);
      auto add = [&](double x) { sum.Add(x, forceGrad->At(x) + asGrad.At(x)); };
      add(lo);
      // A start more than a tenth past a whole number begins at the next one.
      const double whole = std::trunc(lo);
      const int first = static_cast<int>(lo - whole > 0.1 ? whole + 1 : whole);
      for (int x = first; x <= static_cast<int>(std::trunc(hi)); ++x) add(x);
      add(hi);
    }
  }

  if (oneGear) {
    ResCurve(AntiSquatMin).Assign(ResCurve(AntiSquat));
    ResCurve(AntiSquatMax).Assign(ResCurve(AntiSquat));
    ResCurve(PedalKBMin).Assign(ResCurve(PedalKB));
    ResCurve(PedalKBMax).Assign(ResCurve(PedalKB));
  } else if (gears) {
    for (int p = 0; p <= last && HasResultSet(p); ++p) {
      const size_t i = static_cast<size_t>(p);
      ResCurve(AntiSquatMin).Add(p, gears->AsMin[i]);
      ResCurve(AntiSquatMax).Add(p, gears->AsMax[i]);
      ResCurve(PedalKBMin).Add(p, gears->KbMin[i]);
      ResCurve(PedalKBMax).Add(p, gears->KbMax[i]);
    }
  }

  CogResFrontPos = FPos;
}

void TFrameCalculator::DoCalcGraphs() {
  if (CalcRTravel <= 0) return;
  const TCalcContextScope context(*this);
  const int N = std::min(MaxRTravel, CalcRTravel);
  TRealCollection& compression = ResCurve(ShockCompression);
  compression.CreateGradient(Res[GradShockCompression], 1, 1);

  UpdateChainResults(-1, false);

  TRealCollection& apTravel = ResCurve(APTravel);
  apTravel.FreeAll();
  apTravel.Add(0, 0);
  double path = 0.0;
  for (int p = 1; p <= N && HasResultSet(p) && HasResultSet(p - 1); ++p) {
    path += PtDist(FResultPoints->At(p - 1)->Get3(piRW), FResultPoints->At(p)->Get3(piRW));
    apTravel.Add(p, path);
  }

  TRealCollection& bbrw = ResCurve(BBRW);
  bbrw.FreeAll();
  const double design = PtDist(FOPoints->Get3(piRW), FOPoints->Get3(piBB));
  for (int p = 0; p <= N && HasResultSet(p); ++p) {
    const TPointsCollection& r = *FResultPoints->At(p);
    bbrw.Add(p, PtDist(r.Get3(piRW), r.Get3(piBB)) - design);
  }

  TRealCollection& apr = ResCurve(APR);
  TRealCollection& apf = ResCurve(APF);
  TRealCollection& apfStretch = ResCurve(APFStretch);
  TRealCollection& apDiff = ResCurve(APDiff);
  TRealCollection& apDiffStretch = ResCurve(APDiffStretch);
  TRealCollection& compressionAP = ResCurve(ShockCompressionAP);
  for (TRealCollection* c : {&apr, &apf, &apfStretch, &apDiff, &apDiffStretch, &compressionAP}) c->FreeAll();
  {
    const auto result0 = UseResultScoped(0, 0, true);
    const double rw0 = FPoints->Get3(piRW).X;
    for (int p = 0; p <= N && HasResultSet(p); ++p) apr.Add(p, FResultPoints->At(p)->Get3(piRW).X - rw0);

    CalcFrontShockPoints(0, true, true, nullptr);
    const TQvPoint fw0 = FPoints->Get3(piFW);
    for (int t = 0; t <= MaxFTravel; ++t) {
      CalcFrontShockPoints(t, true, true, nullptr);
      const TQvPoint fw = FPoints->Get3(piFW);
      apf.Add(fw.Y - fw0.Y, fw.X - fw0.X);
    }

    // Stretched so that the whole fork travel spans the rear travel; a fork without travel has
    // nothing to stretch.
    const double span = apf.Count() > 0 ? apf.XMax() - apf.XMin() : 0.0;
    if (span > 1e-9) {
      apfStretch.Assign(apf);
      apfStretch.ScaleX(N / span);
      apfStretch.Shift(0, apr.At(0) - apfStretch.At(0));
    }

    if (apr.Count() > 0) {
      const int from = RoundInt(apr.XMin()), to = RoundInt(apr.XMax());
      for (int p = from; p <= to; ++p) {
        if (apf.Count() > 0 && p >= apf.XMin() - 1e-5 && p <= apf.XMax() + 1e-5)
          apDiff.Add(p, apr.At(p) - apf.At(p));
        if (apfStretch.Count() > 0) apDiffStretch.Add(p, apr.At(p) - apfStretch.At(p));
      }
    }

    for (int p = 0; p <= N && p < apTravel.Count(); ++p) compressionAP.Add(apTravel.At(p), compression.At(p));
    compressionAP.CreateGradient(Res[GradShockCompressionAP], 1, 1);

    TRealCollection& lev = ResCurve(LevRatio);
    TRealCollection& levAP = ResCurve(LevRatioAP);
    lev.FreeAll();
    levAP.FreeAll();
    const TRealCollection& grad = *Res[GradShockCompression];
    if (grad.Count() > 0) {
      const int from = RoundInt(grad.XMin()), to = RoundInt(grad.XMax());
      for (int p = from; p <= to; ++p) {
        const double g = grad.At(p);
        if (std::abs(g) > 1e-9) {
          lev.Add(p, 1.0 / g);
          levAP.Add(p, (apTravel.At(p) - apTravel.At(p - 1)) / g);
        } else {
          lev.Add(p, 0.0);
          levAP.Add(p, 0.0);
        }
      }
    }

    TRealCollection& radius = ResCurve(APRadius);
    TRealCollection& angle = ResCurve(APAng);
    radius.FreeAll();
    angle.FreeAll();
    for (int p = 0; p <= N; ++p) {
      if (p == 0 && !HasResultSet(-1)) continue;
      if (!HasResultSet(p) || !HasResultSet(p - 1)) break;
      const TPointsCollection& prev = *FResultPoints->At(p - 1);
      const TPointsCollection& cur = *FResultPoints->At(p);
      // The centre of the position itself: a set without one measures to the main pivot.
      const TPointIndex centre = cur.HasPoint(piIC) ? piIC : piL1FR;
      const TQvPoint rwPrev = prev.Get3(piRW), rw = cur.Get3(piRW);
      radius.Add(p, PtDist(rwPrev, cur.Get3(centre)));
      double a = RadToDegree(std::atan2(rw.Y - rwPrev.Y, rw.X - rwPrev.X));
      if (a < 0.0) a += 360.0;
      angle.Add(p, a);
    }
  }

  UpdateShockCurve();

  TRealCollection& natFreq = ResCurve(NatFreq);
  natFreq.FreeAll();
  for (int p = 0; p <= N; ++p) natFreq.Add(p, GetNatFreq(p));

  CreateDisplayResults();
}
