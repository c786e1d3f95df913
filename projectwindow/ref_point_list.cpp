/*
 * Builds both lists the same way: one walk over the slots of the bike's own points, filtered by
 * the static rules of TPointsCollection and TFrameCalculator, then a tail of points added by
 * index. Each call returns a fresh vector and keeps nothing, so a list goes stale when the bike's
 * points or attachments change.
 */
#include "projectwindow/ref_point_list.h"

#include <algorithm>

#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

QString PointName(const TFrameCalculator& Bike, TPointIndex n) {
  const QString shortName = TPointsCollection::PointIndexToShortName(n);
  return GetLanguageHandler()->GetPointName(shortName, Bike.LinkMode(), shortName);
}

// Keeps a point already taken in the slot walk from being appended a second time; a linear search.
bool Listed(const std::vector<TRefPointItem>& Items, TPointIndex n) {
  return std::any_of(Items.begin(), Items.end(), [n](const TRefPointItem& i) { return i.Index == n; });
}

// A point carried by the frame (element 0) has no path to show.
bool FixedToFrame(const TFrameCalculator& Bike, TPointIndex n) {
  // Filled from the bike's present attachments on each call. With ShockAttach1 at 0, piSHK1 counts
  // as fixed; with 2 it does not. A point outside the table gives false.
  const struct {
    TPointIndex Point;
    int Element;
  } attached[] = {{piSHK1, Bike.ShockAttach1},         {piSHK2, Bike.ShockAttach2},
                  {piSLP1, Bike.ShockLinkAttach1},     {piSLP3, Bike.ShockLinkAttach2},
                  {piFBMT, Bike.FloaterBrakeAttach2},  {piCHGU, Bike.ChainGuideAttach},
                  {piCHG2, Bike.LowerChainGuideAttach}};
  for (const auto& a : attached)
    if (a.Point >= 0 && a.Point == n) return a.Element == 0;
  return false;
}

}  // namespace

std::vector<TRefPointItem> PathPointItems(TFrameCalculator& Bike, bool HideWheelOrDrive) {
  std::vector<TRefPointItem> items;
  const auto add = [&](TPointIndex n, const QString& Name) {
    if (n >= 0) items.push_back({Name, n});
  };
  if (const TPointsCollection* pts = Bike.OPoints()) {
    for (int n = 0; n < pts->Limit(); ++n) {
      if (!pts->HasPoint(n) || TPointsCollection::PointHidden(n)) continue;
      const QString shortName = TPointsCollection::PointIndexToShortName(n);
      bool path =
          !TFrameCalculator::IsNoEditPoint(shortName) && !TFrameCalculator::IsNoPointPathPoint(shortName);
      // The order decides: the bottom bracket is let in when it is not attached to the frame,
      // whatever the name rules said, and the frame test comes last and can still take a point
      // out.
      if (n == piBB && Bike.BBAttach != 0) path = true;
      if (FixedToFrame(Bike, n)) path = false;
      if (path) add(n, PointName(Bike, n));
    }
  }
  if (Bike.HasIC() && !Listed(items, piIC)) add(piIC, PointName(Bike, piIC));
  for (TPointIndex n : {piCR, piCF}) add(n, PointName(Bike, n));
  TLanguageHandler* lang = GetLanguageHandler();
  // Shared tail of the two centre names, which read as "Antisquat - " followed by the P_IC text.
  const QString centre = QStringLiteral(" - ") + lang->GetString(QStringLiteral("P_IC"));
  if (!HideWheelOrDrive && Bike.CanCalcAntiSquat(true))
    add(piIFC, lang->GetString(QStringLiteral("Antisquat")) + centre);
  if (!HideWheelOrDrive && Bike.FloaterBrake)
    add(piFBIC, lang->GetString(QStringLiteral("Antirise")) + centre);
  if (Bike.HasIC()) {
    if (!Listed(items, piIC)) add(piIC, PointName(Bike, piIC));
    if (!Listed(items, piCC)) add(piCC, PointName(Bike, piCC));
  }
  return items;
}

std::vector<TRefPointItem> RefPointItems(TFrameCalculator& Bike) {
  std::vector<TRefPointItem> items;
  const auto add = [&](TPointIndex n) { items.push_back({PointName(Bike, n), n}); };
  if (const TPointsCollection* pts = Bike.OPoints()) {
    for (int n = 0; n < pts->Limit(); ++n)
      if (pts->HasPoint(n) && !TPointsCollection::PointHidden(n) && !TFrameCalculator::IsNoEditPoint(n))
        add(n);
  }
  for (TPointIndex n : {piCR, piCF})
    if (n >= 0) add(n);
  if (piBBGR >= 0 && !Listed(items, piBBGR)) add(piBBGR);
  return items;
}
