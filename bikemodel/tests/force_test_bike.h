#pragma once
// A project that carries a fixture bike's link mode and shock attachments, as the force solver
// reads them.

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"

inline void SetUpForceProject(TFrameCalculator& fc, const TFixtureBike& bike) {
  TFrameCalculatorTestAccess::LinkMode(fc) = bike.LinkMode;
  fc.ShockAttach1 = bike.Attach.ShockAttach1;
  fc.ShockAttach2 = bike.Attach.ShockAttach2;
  fc.ShockLinkAttach1 = bike.Attach.ShockLinkAttach1;
  fc.ShockLinkAttach2 = bike.Attach.ShockLinkAttach2;
  fc.MacPhersonShockFixedToFrame = bike.Attach.MacPhersonShockFixedToFrame;
}
