/*
 * Lets the position solver work on a bike project without knowing its class. Every call goes
 * straight to the referenced project, which must outlive the host.
 */
#include "bikemodel/frame_calc_geo_host.h"

#include "bikemodel/frame_calculator.h"

TPointsCollection* TFrameCalcGeoHost::GeoDesignPoints() {
  return fBike.OPoints();
}

// The set on top of the bike's point-set stack: it changes with pushes and pops and may be nil.
TPointsCollection* TFrameCalcGeoHost::GeoCurrentPoints() {
  return fBike.Points();
}

int TFrameCalcGeoHost::GeoLinkMode() const {
  return fBike.LinkMode();
}

// A copy by value: later changes to the bike do not reach it.
TGeoCalcAttach AttachmentsOf(const TFrameCalculator& Bike) {
  TGeoCalcAttach a;
  a.ShockAttach1 = Bike.ShockAttach1;
  a.ShockAttach2 = Bike.ShockAttach2;
  a.BBAttach = Bike.BBAttach;
  a.ShockLinkAttach1 = Bike.ShockLinkAttach1;
  a.ShockLinkAttach2 = Bike.ShockLinkAttach2;
  a.FloaterBrakeAttach1 = Bike.FloaterBrakeAttach1;
  a.FloaterBrakeAttach2 = Bike.FloaterBrakeAttach2;
  a.FloaterBrake = Bike.FloaterBrake;
  a.MacPhersonShockFixedToFrame = Bike.MacPhersonShockFixedToFrame;
  return a;
}

TGeoCalcAttach TFrameCalcGeoHost::GeoAttach() const {
  return AttachmentsOf(fBike);
}

void TFrameCalcGeoHost::GeoAddAxlePathPoint(double RealDY, double X) {
  fBike.DetailAxlePath.Add(RealDY, X);
}
