#pragma once
// Whether a bike's linkage kept its shape through an edit: the distances between its pivots, shock
// eyes and rear axle, before and after.

#include <QList>
#include <QString>
#include <algorithm>
#include <cmath>

#include "bikemodel/link_modes.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace biketests {

// The pivots of the mode, the shock eyes and the rear axle.
inline QList<TPointIndex> LinkagePoints(int Mode) {
  QList<TPointIndex> res{piRW, piSHK1, piSHK2};
  for (const QString& name : PointNamesByMode(Mode).ShortNames.split(u',', Qt::SkipEmptyParts))
    if (const TPointIndex i = TPointsCollection::TranslateShortStringName(name.trimmed()); i >= 0) res << i;
  return res;
}

// The largest change of a distance between two of the points from Before to After; a point After
// lacks counts as a change of 1e9.
inline double LargestStretch(const TPointsCollection& Before, const TPointsCollection& After,
                             const QList<TPointIndex>& Points) {
  double worst = 0.0;
  for (TPointIndex a : Points)
    for (TPointIndex b : Points) {
      if (a >= b || !Before.HasPoint(a) || !Before.HasPoint(b)) continue;
      if (!After.HasPoint(a) || !After.HasPoint(b)) return 1e9;
      const double was = Before.Get3(a).Distance(Before.Get3(b));
      worst = std::max(worst, std::abs(After.Get3(a).Distance(After.Get3(b)) - was));
    }
  return worst;
}

}  // namespace biketests
