#pragma once
// A bike project made of a fixture bike: its design points only (the front end is built by the
// calculation), its link mode, attachments and driving link, ready for CalcAll.

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/force_test_bike.h"

inline void LoadFixtureProject(TFrameCalculator& fc, const TFixtureBike& bike, int maxTravel) {
  TFixtureBikeHost host(bike);
  fc.OPoints()->FreeAll();
  fc.OPoints()->Assign(host.GeoDesignPoints());
  SetUpForceProject(fc, bike);
  fc.BBAttach = bike.Attach.BBAttach;
  fc.FloaterBrake = bike.Attach.FloaterBrake;
  fc.MaxRTravel = maxTravel;
  fc.Shock.MaxStroke = 65;
  fc.GetGeoCalc(0)->VPPSwitchPoints = bike.VPPSwitchPoints;
}

// A fixture bike's project over the bike's own travel.
inline std::unique_ptr<TFrameCalculator> FixtureAtItsTravel(const TFixtureBike& bike) {
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, bike, bike.Travel);
  return fc;
}
