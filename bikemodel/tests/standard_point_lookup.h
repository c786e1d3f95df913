#pragma once
// The standard point names as the link-mode tables see them after start-up: the registry filled
// with the standard points, read through the lookup that the start-up step "FrameCalc" builds.

#include <QString>
#include <vector>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

inline void UseStandardPointRegistry() {
  if (TPointsCollection::RegPointIndexCount() > 0) return;
  InitPointNameRegistry();
  RegisterStandardPointNames();
}

namespace testpoints {

inline TPointNameLookup StandardLookup() {
  UseStandardPointRegistry();
  return RegisteredPointNameLookup();
}

// Number of registered points.
inline int StandardPointCount() {
  UseStandardPointRegistry();
  return TPointsCollection::RegPointIndexCount();
}

inline TPointIndex IndexOf(const QString& name) {
  UseStandardPointRegistry();
  return TPointsCollection::TranslateShortStringName(name);
}

// The indexes of a comma list of names, in order.
inline std::vector<TPointIndex> IndexesOf(const QString& list) {
  std::vector<TPointIndex> result;
  for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) result.push_back(IndexOf(n));
  return result;
}

}  // namespace testpoints
