#pragma once
// A fixture bike solved over its travel into a project's result sets with the chain results that
// the calculation pass leaves, and the plain point helpers of the chain tests.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/pt_index.h"

struct TXY {
  double X = 0, Y = 0;
};

inline TXY At(const TPointsCollection* C, TPointIndex i) {
  const TQvPoint p = C->Get3(i);
  return {p.X, p.Y};
}

inline TXY At(const TQvPoint& p) {
  return {p.X, p.Y};
}

inline double Len(TXY a, TXY b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// FC holds the bike's design points and drivetrain. Every millimetre of the travel becomes a
// result set with chain and contact points; ChainGrowth and ChainGrowth1 are measured from the
// design, and with a simple guide CGChainContactPos and CGChainLeavePos mark the first positions
// where the chain touches and does not touch it (-1: none), the hand-over angles reset.
inline void SolveChainResults(TFrameCalculator& FC, const TFixtureBike& Bike) {
  TFixtureBikeHost host(Bike);
  FC.CalcChainPoints(FC.OPoints());
  FC.CalcCurrentWCPs(FC.OPoints());
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  auto& results = TFrameCalculatorTestAccess::ResultPoints(FC);
  results = std::make_unique<TPointsCollectionCollection>(200, 0, true);
  FC.Res[ChainGrowth] = std::make_unique<TRealCollection>(200);
  FC.Res[ChainGrowth1] = std::make_unique<TRealCollection>(200);
  double res0 = 0, res10 = 0, resT0 = 0;
  FC.GetChainRes(FC.OPoints(), res0, res10, resT0);
  FC.CGChainContactPos = FC.CGChainLeavePos = -1;
  FC.CGChainContactdA = FC.CGChainLeaveDA = 0;
  for (int t = 0; t <= Bike.Travel; ++t) {
    double real = 0;
    ASSERT_TRUE(solver.CalcPosition(t, real)) << t;
    std::unique_ptr<TPointsCollection> set = host.GeoCurrentPoints()->Clone();
    FC.CalcChainPoints(set.get());
    FC.CalcCurrentWCPs(set.get());
    double res = 0, res1 = 0, resT = 0;
    FC.GetChainRes(set.get(), res, res1, resT);
    FC.Res[ChainGrowth]->Add(t, res - res0);
    FC.Res[ChainGrowth1]->Add(t, res1 - res10);
    if (FC.ChainGuideType() == ctSimple) {
      const bool on = FC.ChainIsOnCG(set.get());
      if (on && FC.CGChainContactPos < 0) FC.CGChainContactPos = t;
      if (!on && FC.CGChainLeavePos < 0) FC.CGChainLeavePos = t;
    }
    results->Add(std::move(set));
  }
}
