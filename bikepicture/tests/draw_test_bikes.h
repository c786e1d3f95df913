#pragma once
// The bikes the drawing tests draw: every fixture bike of the bike model's tests (one per link mode
// and the special layouts), set up as the shipped samples are (coil shock, 34/21 gear), read back
// through their project text as a user opens them, and calculated.

#include <QString>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "bikepicture/bike_view_state.h"
#include "foundation/exceptions.h"

inline std::vector<const TFixtureBike*> AllFixtureBikes() {
  std::vector<const TFixtureBike*> bikes;
  for (const TFixtureBike& bike : FixtureBikes()) bikes.push_back(&bike);
  bikes.push_back(&LockingFourBar());
  bikes.push_back(&SwitchPointSixBar());
  bikes.push_back(&StrutShockOnFrame());
  bikes.push_back(&StrutFreeShock());
  return bikes;
}

inline std::unique_ptr<TFrameCalculator> MakeDrawBike(const TFixtureBike& Fixture, bool Calculate = true) {
  TFrameCalculator raw;
  LoadFixtureProject(raw, Fixture, Fixture.Travel);
  raw.BrandName = QStringLiteral("Quivert Tests");
  raw.ModelName = Fixture.Name;
  raw.FCogDef = QStringLiteral("34");
  raw.RCogDef = QStringLiteral("21");
  raw.FCogs = 34;
  raw.RCogs = 21;
  raw.Shock.ShockType = stCoil;
  raw.Shock.SpringData.Rate = 50;
  raw.Shock.SpringData.Exponent = 1;
  auto fc = std::make_unique<TFrameCalculator>();
  if (!fc->LoadFromStringList(*raw.SaveToStringList(smLocalFile), false, true, true))
    throw EInvalidOperation(Fixture.Name + QStringLiteral(": the saved text does not read back"));
  if (Calculate) fc->CalcAll(0);
  return fc;
}

// The four-bar (link mode 3).
inline std::unique_ptr<TFrameCalculator> FourBarBike() {
  return MakeDrawBike(FixtureBikes()[3]);
}

// Every display switch on, no grid, the fitted view of a W x H canvas.
inline TBikeViewState AllOnView(int W, int H) {
  TBikeViewState view;
  view.VP.DrawWidth = W;
  view.VP.DrawHeight = H;
  for (int o = 0; o < kDisplayOptionCount; ++o) view.SetOption(TDisplayOption(o), true);
  for (TDisplayOption hide : {cbHorizontal, cbHideFrontSuspension, cbHideWheel, cbHideDriveTrain})
    view.SetOption(hide, false);
  view.HideGrid = true;
  return view;
}

// A plain view for hand-placed points: 2 pixels per millimetre, the origin at pixel (100, 100),
// y up.
inline TBikeViewState TwoPixelsPerMillimetre(int W, int H) {
  TBikeViewState view;
  view.VP.Zoom = 2;
  view.VP.dx = 100;
  view.VP.dy = 100;
  view.VP.DrawWidth = W;
  view.VP.DrawHeight = H;
  return view;
}
