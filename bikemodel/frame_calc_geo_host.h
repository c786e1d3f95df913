#pragma once
// The bike project as the position solver sees it.

#include "bikemodel/geo_calculator.h"

class TFrameCalculator;

// The attachment fields of the project.
TGeoCalcAttach AttachmentsOf(const TFrameCalculator& Bike);

class TFrameCalcGeoHost : public TGeoCalcHost {
 public:
  explicit TFrameCalcGeoHost(TFrameCalculator& Bike) : fBike(Bike) {}

  TPointsCollection* GeoDesignPoints() override;
  TPointsCollection* GeoCurrentPoints() override;
  int GeoLinkMode() const override;
  TGeoCalcAttach GeoAttach() const override;
  void GeoAddAxlePathPoint(double RealDY, double X) override;

 private:
  TFrameCalculator& fBike;
};
