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
  RegisterUnitInit(QStringLiteral("FrameCalc"), InitFrameCalcUnit, QStringLiteral("CollPoints,PtIndex"));
}
