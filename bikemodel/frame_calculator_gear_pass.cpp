// The gear part of the chain results: every gear's kickback and anti-squat at each position.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "bikemodel/chain_points.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "bikemodel/gear_pass.h"
#include "foundation/pt_index.h"
#include "geometry/circle_tangents.h"

TFrameCalculator::TGearPass::TGearPass(TFrameCalculator& FC, int FPos, size_t Positions)
    : AsMin(Positions, 100000.0),
      AsMax(Positions, -100000.0),
      KbMin(Positions, 100000.0),
      KbMax(Positions, -100000.0),
      fFC(FC),
      fFPos(FPos) {
  for (int f : FC.GetFrontCogsInt())
    for (int r : FC.GetRearCogsInt()) {
      TGear g;
      g.F = f;
      g.R = r;
      fGears.push_back(std::move(g));
    }
  const int keptF = FC.FCogs, keptR = FC.RCogs;
  auto restoreGear = [&] {
    FC.FCogs = keptF;
    FC.RCogs = keptR;
  };
  try {
    fPlain = PlainDrivetrain();
    if (fPlain) {
      SetUpPlain();
    } else {
      for (TGear& g : fGears) {
        FC.FCogs = g.F;
        FC.RCogs = g.R;
        FC.DesignChainRes(g.Res0, g.Res10, g.ResT0);
        g.Growth = std::make_unique<TRealCollection>(FC.MaxRTravel + 10);
        g.Growth1 = std::make_unique<TRealCollection>(FC.MaxRTravel + 10);
      }
    }
  } catch (...) {
    restoreGear();
    throw;
  }
  restoreGear();
}

void TFrameCalculator::TGearPass::SetUpPlain() {
  // One copy of the design serves every gear: each places its whole chain anew.
  TFrameCalculator& fc = fFC;
  const auto design = fc.UseOPointsCopyScoped(false);
  for (TGear& g : fGears) {
    fc.FCogs = g.F;
    fc.RCogs = g.R;
    g.RR = fc.GetCogRadius(g.R, false);
    g.RF = fc.GetCogRadius(g.F, false);
    fc.CalcChainPoints(fc.FPoints);
    fc.GetChainRes(fc.FPoints, g.Res0, g.Res10, g.ResT0);
    g.Ref = fc.KickbackDesignRuns(true);
  }
}

void TFrameCalculator::TGearPass::Position(int p) {
  if (fPlain && PlainPosition(p)) return;
  GenericPosition(p);
}

bool TFrameCalculator::TGearPass::PlainPosition(int p) {
  TFrameCalculator& fc = fFC;
  const TPointsCollection* P = fc.FPoints;
  // Without these the chain stays where it was, as the placing leaves it.
  if (!P->HasPoint(piRW) || !P->HasPoint(piFW) || !P->HasPoint(piBB)) return false;
  fc.LastFrontPos = fFPos;
  TPlainPosition pos;
  pos.RW = ChainPt(P, piRW);
  pos.BB = ChainPt(P, piBB);
  PrepareKickback(pos);
  PrepareAntiSquat(pos);
  const size_t i = static_cast<size_t>(p);
  int parallel = -1;
  for (const TGear& g : fGears) {
    Vect3 a{}, b{};
    UpperOpenTangent(pos.RW, g.RR, pos.BB, g.RF, a, b);
    const double run = std::hypot(a[0] - b[0], a[1] - b[1]);
    const double k = PlainKickbackDeg(g, pos, a, b, run);
    const double s = PlainAntiSquat(pos, a, b, parallel);
    AsMin[i] = std::min(AsMin[i], s);
    AsMax[i] = std::max(AsMax[i], s);
    KbMin[i] = std::min(KbMin[i], k);
    KbMax[i] = std::max(KbMax[i], k);
  }
  if (parallel >= 0) fc.ASQParallel = parallel != 0;
  return true;
}

void TFrameCalculator::TGearPass::GenericPosition(int p) {
  // The gears go on from the set the anti-squat left: the fork at zero, its contact points and the
  // centre of gravity are the same for every gear, and each gear writes its whole chain anew, which
  // is all that the kickback and the anti-squat of a gear read besides.
  TFrameCalculator& fc = fFC;
  const size_t i = static_cast<size_t>(p);
  const int keptF = fc.FCogs, keptR = fc.RCogs;
  auto restoreGear = [&] {
    fc.FCogs = keptF;
    fc.RCogs = keptR;
  };
  const TRestore<TGearPassHold> hold(fc.fGearHold, TGearPassHold{true, false, std::nullopt});
  try {
    for (TGear& g : fGears) {
      if (!g.Growth) g.Growth = std::make_unique<TRealCollection>(fc.MaxRTravel + 10);
      if (!g.Growth1) g.Growth1 = std::make_unique<TRealCollection>(fc.MaxRTravel + 10);
      fc.LastFrontPos = fFPos;
      fc.FCogs = g.F;
      fc.RCogs = g.R;
      fc.CalcChainPoints(fc.FPoints);
      fc.fGearHold.ChainPlaced = true;
      double res = 0.0, res1 = 0.0, resT = 0.0;
      fc.GetChainRes(fc.FPoints, res, res1, resT);
      g.Growth->Add(p, res - g.Res0);
      g.Growth1->Add(p, res1 - g.Res10);
      // The kickback reads the growth of the gear as the curves of the selected one.
      std::swap(fc.Res[ChainGrowth], g.Growth);
      std::swap(fc.Res[ChainGrowth1], g.Growth1);
      double k = 0.0;
      try {
        k = fc.GetCurrentPedalKickbackDeg(true, false, false);
      } catch (...) {
        std::swap(fc.Res[ChainGrowth], g.Growth);
        std::swap(fc.Res[ChainGrowth1], g.Growth1);
        throw;
      }
      std::swap(fc.Res[ChainGrowth], g.Growth);
      std::swap(fc.Res[ChainGrowth1], g.Growth1);
      const double a = fc.GetCurrentAntiSquatNP(true, 0, false);
      AsMin[i] = std::min(AsMin[i], a);
      AsMax[i] = std::max(AsMax[i], a);
      KbMin[i] = std::min(KbMin[i], k);
      KbMax[i] = std::max(KbMax[i], k);
      // A gear the kickback had to correct stays corrected for its later positions.
      g.F = fc.FCogs;
      g.R = fc.RCogs;
    }
  } catch (...) {
    restoreGear();
    throw;
  }
  restoreGear();
}
