// The forces over the travel: every stored position gets its chain, geometry and contact points,
// then its force solve; the results reach the force curve in travel order.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "geometry/display_units.h"
#include "geometry/vector_geometry.h"

namespace {

// One force solve and what came of it.
struct TForceSolve {
  double Travel = 0.0;
  TPointsCollection* Set = nullptr;
  double SpringForce = 0.0;
  bool Solved = false;
  double Res = 0.0;
  std::exception_ptr Error;
};

void Solve(TForceCalculator& Calc, const TFrameCalculator& FC, const Vect3& Dir, TForceMode Mode,
           TForceSolve& S) {
  try {
    double r = 0.0;
    S.Solved = Calc.ForceSolveWithShock(S.Set, &FC, S.SpringForce, Dir[0], Dir[1], r, Mode);
    S.Res = r;
  } catch (...) {
    S.Error = std::current_exception();
  }
}

// Every solve on the one calculator, which replays its last elimination where it can.
void SolveAll(TForceCalculator& Calc, const TFrameCalculator& FC, const Vect3& Dir, TForceMode Mode,
              std::vector<TForceSolve>& Solves) {
  for (TForceSolve& s : Solves) Solve(Calc, FC, Dir, Mode, s);
}

}  // namespace

void TFrameCalculator::CalcAllForces(int) {
  if (std::abs(MaxRTravel) <= 1e-5) return;
  for (int m = 0; m < kForceModeCount; ++m) {
    const size_t k = static_cast<size_t>(m);
    for (auto* curve : {&ResForce.F[k], &ResForce.Grad[k]}) {
      if (!*curve) {
        *curve = std::make_unique<TRealCollection>(std::max(MaxRTravel + 10, 1));
        (*curve)->SetInterpolateMode(imCatmullRom);
      }
      (*curve)->FreeAll();
    }
  }
  if (!FResultPoints) return;

  const TCalcContextScope context(*this);
  const double g = DegreeToRad(ForceDeg + (AbsVertical ? 0.0 : GetOFlatGroundAngleDeg()));
  const Vect3 dir = {std::cos(g), std::sin(g), 0.0};
  std::vector<TForceSolve> solves;
  // What is prepared is solved and kept even when a later preparation fails.
  auto finish = [&] {
    SolveAll(ForceCalc, *this, dir, fmAngled, solves);
    for (const TForceSolve& s : solves) StoreForce(s.Travel, fmAngled, s.Solved, s.Res, s.Error);
  };
  try {
    for (int q = 0; q <= MaxRTravel; ++q) {
      if (!FResultPoints->ValidIndex(q) || !FResultPoints->At(q)) break;
      // The stored set itself is shown and solved: it keeps the chain, geometry and contact points
      // and the forces.
      TPointsCollection* set = FResultPoints->At(q).get();
      const TPointsStackGuard shown = PushPointsScoped(set);
      LastRearPos = q;
      CalcChainPoints(FPoints);
      RefreshGeometryPoints(false);
      CalcCurrentWCPs(FPoints);
      TForceSolve s;
      s.Travel = q;
      s.Set = set;
      s.SpringForce = GetShockForceForTravel(q, true);
      solves.push_back(s);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  for (int m = 0; m < kForceModeCount; ++m) {
    const size_t k = static_cast<size_t>(m);
    if (!ResForce.F[k]->Empty()) ResForce.F[k]->CreateGradient(*ResForce.Grad[k], 1, 1);
  }
}

bool TFrameCalculator::CalcForces(double dy, double ShockForce, TForceMode Mode, const Vect3& ForceDir,
                                  double& aRes) {
  aRes = 0.0;
  if (!FPoints) return false;
  TForceSolve s;
  s.Travel = dy;
  s.Set = FPoints;
  s.SpringForce = ShockForce;
  Solve(ForceCalc, *this, ForceDir, Mode, s);
  return StoreForce(dy, Mode, s.Solved, s.Res, s.Error, &aRes);
}

bool TFrameCalculator::StoreForce(double dy, TForceMode Mode, bool Solved, double Solution,
                                  const std::exception_ptr& Error, double* aRes) {
  if (Error) {
    try {
      std::rethrow_exception(Error);
    } catch (const std::exception& e) {
      // A set the force builder cannot handle gives no force, not a failed calculation.
      LogMeasureException("CalcForces", e);
      return false;
    }
  }
  if (!Solved || !std::isfinite(Solution)) return false;
  const double value = std::clamp(Solution, -100000.0, 100000.0) * ForceDisplayFactor();
  if (aRes) *aRes = value;
  TRealCollection* curve = ResForce.F[static_cast<size_t>(Mode)].get();
  if (curve) curve->Add(dy, value);
  return true;
}
