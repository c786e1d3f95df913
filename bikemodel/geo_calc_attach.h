#pragma once
// The attachment fields of a bike project, as the position solver and the point editing read them.

// Which element carries the points that are not pivots of the mode's elements (0 = the frame).
struct TGeoCalcAttach {
  int ShockAttach1 = 0;
  int ShockAttach2 = 0;
  int BBAttach = 0;
  int ShockLinkAttach1 = 0;
  int ShockLinkAttach2 = 0;
  int FloaterBrakeAttach1 = 0;  // carries FBRW
  int FloaterBrakeAttach2 = 0;  // carries FBMT
  bool FloaterBrake = false;
  bool MacPhersonShockFixedToFrame = false;
};
