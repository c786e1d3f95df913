/*
 * Starts a drawing result with two empty point sets and one cleared hidden flag per point index.
 */
#include "bikepicture/bike_draw_result.h"

TBikeDrawResult::TBikeDrawResult()
    : DrawPointsScreen(std::make_unique<TPointsCollection>()),
      DrawPointsRealCoord(std::make_unique<TPointsCollection>()),
      LastPtDrawHidden(static_cast<size_t>(TPointsCollection::MaxNameIndex() + 1), false) {}
