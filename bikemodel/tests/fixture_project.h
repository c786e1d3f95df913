#pragma once
// A bike project made of a fixture bike: its design points, link mode and attachments.

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"

inline std::unique_ptr<TFrameCalculator> FixtureProject(const TFixtureBike& bike) {
  auto fc = std::make_unique<TFrameCalculator>();
  TFixtureBikeHost host(bike);
  fc->OPoints()->Assign(host.GeoDesignPoints());
  TFrameCalculatorTestAccess::LinkMode(*fc) = bike.LinkMode;
  fc->ShockAttach1 = bike.Attach.ShockAttach1;
  fc->ShockAttach2 = bike.Attach.ShockAttach2;
  fc->BBAttach = bike.Attach.BBAttach;
  fc->ShockLinkAttach1 = bike.Attach.ShockLinkAttach1;
  fc->ShockLinkAttach2 = bike.Attach.ShockLinkAttach2;
  fc->MacPhersonShockFixedToFrame = bike.Attach.MacPhersonShockFixedToFrame;
  fc->MaxRTravel = bike.Travel;
  return fc;
}
