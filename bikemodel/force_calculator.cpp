/*
 * Prepares and dispatches one force solve. The arguments are packed into FP, the force layer for
 * the mode is cleared, and the link mode picks the equation builder, which reads FP through the
 * calculator and leaves the wheel force in FP.Res[0]. DoForceSolve therefore needs FP filled
 * first.
 */
#include "bikemodel/force_calculator.h"

#include <cmath>
#include <utility>

#include "bikemodel/force_equations.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/exceptions.h"

void TForceCalculator::Init() {
  FP = TForceParams{};
}

bool TForceCalculator::ForceSolveWithShock(TPointsCollection* Points, const TFrameCalculator* FC,
                                           double SpringForce, double ResForceDirX, double ResForceDirY,
                                           double& Res, TForceMode Mode) {
  if (!Points || !FC) throw EInvalidArgument(QStringLiteral("ForceSolveWithShock without points or bike"));
  // The result vector keeps its storage from one position to the next.
  std::vector<double> res = std::move(FP.Res);
  // Also resets the pedal and chain values, so nothing but the vector's storage survives from the
  // previous solve.
  FP = TForceParams{};
  FP.Res = std::move(res);
  FP.Points = Points;
  FP.FC = FC;
  FP.SpringForce = SpringForce;
  const double len = std::hypot(ResForceDirX, ResForceDirY);
  // A direction of (3, 4) becomes (0.6, 0.8); one too short to divide by is passed on unscaled.
  if (len > 1e-9) {
    ResForceDirX /= len;
    ResForceDirY /= len;
  }
  FP.ResForceDirX = ResForceDirX;
  FP.ResForceDirY = ResForceDirY;
  FP.Mode = Mode;
  // The builders write Res[0] by index, so the slot must exist before the solve.
  FP.Res.assign(1, 0.0);
  if (!DoForceSolve()) return false;
  Res = FP.Res[0];
  return true;
}

bool TForceCalculator::DoForceSolve() {
  // Must come before the builders: some of them add to a point's force, which would otherwise pile
  // up on the last solve's values.
  FP.Points->ClearForceData(FP.Mode);
  switch (FP.FC->LinkMode()) {
    case 0:
    case 1:
      return ForceSolveMonoPivot(*this);
    case 2:
    case 3:
    case 4:
      return ForceSolveFourBar(*this);
    case 5:
    case 6:
    case 7:
      return ForceSolveFourBarShockLink(*this);
    case 8:
    case 9:
    case 11:
    case 13:
      return ForceSolveSixBar(*this);
    case 10:
      return ForceSolveSixBarBBL(*this);
    case 12:
    case 14:
      return ForceSolveMacPherson(*this);
    case 15:
      return ForceSolveMacPhersonShockLink(*this);
    case 16:
      return ForceSolveSlider1(*this);
    case 17:
      return ForceSolveSlider2(*this);
    default:
      throw EInvalidOperation(QStringLiteral("Unhandled linkmode @ForceSolveWithShock"));
  }
}
