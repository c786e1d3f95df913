#pragma once
// Static equilibrium of the moving links of a bike in one position under the shock's spring force:
// the force the rear wheel must carry in a given direction to hold the spring, and the force in every
// pivot. The forces are written into one force layer of the points.

#include <memory>
#include <vector>

#include "bikemodel/spar_solv.h"
#include "foundation/force_mode.h"
#include "foundation/points_collection.h"

class TFrameCalculator;

// Working storage of the equation builders (force_equations.cpp).
struct TForceWork;
struct TForceWorkDeleter {
  void operator()(TForceWork* work) const;
};

// The inputs and the result of one solve.
struct TForceParams {
  TPointsCollection* Points = nullptr;   // not owned
  const TFrameCalculator* FC = nullptr;  // link mode, shock attachments and options; not owned
  double SpringForce = 0.0;              // N; positive pushes the shock eyes apart
  double ResForceDirX = 0.0;             // direction of the wheel force; normalised
  double ResForceDirY = 0.0;
  double PedalForce = 0.0;
  double PedalForceAngle = 0.0;
  bool WithChainDrive = false;
  std::vector<double> Res;  // [0]: magnitude of the wheel force along its direction
  TForceMode Mode = fmAngled;
};

class TForceCalculator {
 public:
  void Init();

  // Clears the layer Mode of Points and stores the solved forces there. False when the system
  // cannot be solved (Res is then unchanged). A missing point raises the point table's error; an
  // unknown link mode raises EInvalidOperation.
  bool ForceSolveWithShock(TPointsCollection* Points, const TFrameCalculator* FC, double SpringForce,
                           double ResForceDirX, double ResForceDirY, double& Res, TForceMode Mode);
  bool DoForceSolve();

  TForceParams FP;
  // One solver and one working storage for every system: kept from one position to the next.
  TSparSolv Solver;
  std::unique_ptr<TForceWork, TForceWorkDeleter> Work;
};
