#pragma once
// Test bikes shared by the tests and the benchmarks: one mountain bike of 120 to 170 mm travel for
// every link mode, and a few special layouts (a four-bar that locks, a six-bar that needs the other
// driving link, struts with and without the shock
// fixed to the frame).

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "bikemodel/geo_calculator.h"
#include "foundation/points_collection.h"

struct TFixturePoint {
  const char* Name;
  double X;
  double Y;
};

struct TFixtureBike {
  QString Name;
  int LinkMode = 0;
  // Rear-wheel travel the bike must solve, millimetres.
  int Travel = 0;
  std::vector<TFixturePoint> Points;
  TGeoCalcAttach Attach;
  // The bike solves only when its solver drives the other link.
  bool VPPSwitchPoints = false;
};

// Fills the point-name registry and the link-mode tables as the program's start-up does.
void UseFixturePointNames();

// One bike per link mode 0..17, in mode order.
const std::vector<TFixtureBike>& FixtureBikes();
// The special layouts.
const TFixtureBike& LockingFourBar();
// Link mode 11 or 13, whose midbar comes close to its dead point.
const TFixtureBike& MidbarNearItsDeadPoint(int LinkMode);
// Solves only with VPPSwitchPoints set.
const TFixtureBike& SwitchPointSixBar();
const TFixtureBike& StrutShockOnFrame();
const TFixtureBike& StrutFreeShock();

// A fixture bike as the solver sees it: its design set and a current set that keeps the last
// solution, as the calculation pass does.
class TFixtureBikeHost : public TGeoCalcHost {
 public:
  explicit TFixtureBikeHost(const TFixtureBike& bike);

  TPointsCollection* GeoDesignPoints() override { return &fDesign; }
  TPointsCollection* GeoCurrentPoints() override { return &fCurrent; }
  int GeoLinkMode() const override { return fBike.LinkMode; }
  TGeoCalcAttach GeoAttach() const override { return fBike.Attach; }
  void GeoAddAxlePathPoint(double RealDY, double X) override { AxlePath.emplace_back(RealDY, X); }

  // Back to the design position.
  void ResetCurrent() { fCurrent.Assign(&fDesign); }
  const TFixtureBike& Bike() const { return fBike; }

  std::vector<std::pair<double, double>> AxlePath;

 private:
  const TFixtureBike& fBike;
  TPointsCollection fDesign;
  TPointsCollection fCurrent;
};
