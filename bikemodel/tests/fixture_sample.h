#pragma once
// The test bike of a link mode as a project with a coil shock of 50 N/mm and a 34/21 gear, not
// calculated. Its design holds only the points of the test bike.

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"

inline std::unique_ptr<TFrameCalculator> MakeFixtureSample(int mode) {
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(mode)];
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, bike, bike.Travel);
  fc->BrandName = QStringLiteral("Quivert Samples");
  fc->ModelName = GetLinkModeID(mode);
  fc->Author = QStringLiteral("Quivert");
  fc->Precision = ppDesigned;
  fc->FCogDef = QStringLiteral("34");
  fc->RCogDef = QStringLiteral("21");
  fc->FCogs = 34;
  fc->RCogs = 21;
  fc->Shock.ShockType = stCoil;
  fc->Shock.SpringData.Rate = 50;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.Preload = 0;
  return fc;
}
