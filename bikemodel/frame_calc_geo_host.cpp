#include "bikemodel/frame_calc_geo_host.h"

#include "bikemodel/frame_calculator.h"

TPointsCollection* TFrameCalcGeoHost::GeoDesignPoints() {
  return fBike.OPoints();
}

TPointsCollection* TFrameCalcGeoHost::GeoCurrentPoints() {
  return fBike.Points();
}

int TFrameCalcGeoHost::GeoLinkMode() const {
  return fBike.LinkMode();
}

TGeoCalcAttach TFrameCalcGeoHost::GeoAttach() const {
  TGeoCalcAttach a;
  a.ShockAttach1 = fBike.ShockAttach1;
  a.ShockAttach2 = fBike.ShockAttach2;
  a.BBAttach = fBike.BBAttach;
  a.ShockLinkAttach1 = fBike.ShockLinkAttach1;
  a.ShockLinkAttach2 = fBike.ShockLinkAttach2;
  a.FloaterBrakeAttach1 = fBike.FloaterBrakeAttach1;
  a.FloaterBrakeAttach2 = fBike.FloaterBrakeAttach2;
  a.FloaterBrake = fBike.FloaterBrake;
  a.MacPhersonShockFixedToFrame = fBike.MacPhersonShockFixedToFrame;
  return a;
}

void TFrameCalcGeoHost::GeoAddAxlePathPoint(double RealDY, double X) {
  fBike.DetailAxlePath.Add(RealDY, X);
}
