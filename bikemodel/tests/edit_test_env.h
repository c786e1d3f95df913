#pragma once
// The start-up state the point-editing tests need: the point-name registry with the standard
// names and the link-mode tables built from it.

#include "bikemodel/link_mode_tables.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace edittest {

inline void EnsureBikeTables() {
  static const bool done = [] {
    InitPointNameRegistry();
    RegisterStandardPointNames();
    TPointNameLookup lookup;
    lookup.Translate = [](const QString& n) { return TPointsCollection::TranslateShortStringName(n); };
    lookup.IndexCount = TPointsCollection::RegPointIndexCount();
    lookup.IsFork = [](TPointIndex i) {
      return i >= 0 && i < TPointsCollection::RegPointIndexCount() &&
             TPointsCollection::PointFlags(i).Has(fFork);
    };
    InitLinkModeTables(lookup);
    return true;
  }();
  (void)done;
}

}  // namespace edittest
