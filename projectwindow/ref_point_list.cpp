#include "projectwindow/ref_point_list.h"

#include <algorithm>

#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

std::vector<TRefPointItem> RefPointItems(TFrameCalculator& Bike) {
  std::vector<TRefPointItem> items;
  const auto add = [&](TPointIndex n) {
    const QString shortName = TPointsCollection::PointIndexToShortName(n);
    items.push_back({GetLanguageHandler()->GetPointName(shortName, Bike.LinkMode(), shortName), n});
  };
  if (const TPointsCollection* pts = Bike.OPoints()) {
    for (int n = 0; n < pts->Limit(); ++n)
      if (pts->HasPoint(n) && !TPointsCollection::PointHidden(n) && !TFrameCalculator::IsNoEditPoint(n))
        add(n);
  }
  for (TPointIndex n : {piCR, piCF})
    if (n >= 0) add(n);
  const bool hasBBGR =
      std::any_of(items.begin(), items.end(), [](const TRefPointItem& i) { return i.Index == piBBGR; });
  if (piBBGR >= 0 && !hasBBGR) add(piBBGR);
  return items;
}
