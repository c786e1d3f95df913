#include "bikemodel/tests/fixture_bikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bikemodel/geo_calculator.h"
#include "foundation/pt_index.h"

namespace {

class FixtureBikesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

struct TShockRate {
  double Min = 1e9;  // eye distance lost per millimetre of travel
  double Max = -1e9;
  bool Solved = true;
};

// Shock shortening per millimetre over the droop side and the whole travel.
TShockRate ShockRate(const TFixtureBike& bike) {
  TShockRate r;
  for (int dir : {1, -1}) {
    TFixtureBikeHost host(bike);
    TGeoCalculatorOmbrel solver(&host, 0);
    solver.VPPSwitchPoints = bike.VPPSwitchPoints;
    solver.BeforeCalcAll();
    const TPointsCollection* p = host.GeoCurrentPoints();
    double last = p->Get3(piSHK1).Distance(p->Get3(piSHK2));
    const int end = dir > 0 ? bike.Travel + 5 : -5;
    for (int t = dir; t * dir <= end * dir; t += dir) {
      double real = 0.0;
      if (!solver.CalcPosition(t, real)) {
        r.Solved = false;
        return r;
      }
      const double l = p->Get3(piSHK1).Distance(p->Get3(piSHK2));
      const double rate = (last - l) * dir;
      r.Min = std::min(r.Min, rate);
      r.Max = std::max(r.Max, rate);
      last = l;
    }
  }
  return r;
}

TEST_F(FixtureBikesTest, ShocksWorkOneWayOverTheWholeTravel) {
  // A shock that passes a dead point would make leverage, forces and the shock-length search
  // meaningless there. Modes 5 and 17 pull their shocks.
  for (const TFixtureBike& bike : FixtureBikes()) {
    SCOPED_TRACE(bike.Name.toStdString());
    const TShockRate r = ShockRate(bike);
    ASSERT_TRUE(r.Solved);
    const bool pulled = bike.LinkMode == 5 || bike.LinkMode == 17;
    if (pulled) {
      EXPECT_LT(r.Max, -0.02);
    } else {
      EXPECT_GT(r.Min, 0.02);
    }
  }
}

TEST_F(FixtureBikesTest, ShockLinkBikesCompressWithAClearMargin) {
  for (int mode : {6, 15}) {
    const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(mode)];
    SCOPED_TRACE(bike.Name.toStdString());
    const TShockRate r = ShockRate(bike);
    ASSERT_TRUE(r.Solved);
    EXPECT_GT(r.Min, 0.25);
    EXPECT_LT(r.Max, 1.0);
  }
}

}  // namespace
