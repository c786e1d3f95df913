#include "bikemodel/bikemodel_units.h"

#include "foundation/points_collection.h"
#include "foundation/unit_init.h"

TPointNameLookup RegisteredPointNameLookup() {
  TPointNameLookup lookup;
  lookup.Translate = [](const QString& name) { return TPointsCollection::TranslateShortStringName(name); };
  lookup.IndexCount = TPointsCollection::RegPointIndexCount();
  lookup.IsFork = [](TPointIndex index) {
    return index >= 0 && index <= TPointsCollection::MaxNameIndex() &&
           TPointsCollection::PointFlags(index).Has(fFork);
  };
  return lookup;
}

void InitFrameCalcUnit() {
  InitLinkModeTables(RegisteredPointNameLookup());
}

void RegisterBikeModelUnits() {
  // The release has nothing to free: the wheelbase of a frame given by numbers is worked out on a
  // bike of its own each time, never on one kept between calls.
  RegisterUnitInit(QStringLiteral("FrameCalc"), InitFrameCalcUnit, TProcref([] {}),
                   QStringLiteral("CollPoints,PtIndex"));
}
