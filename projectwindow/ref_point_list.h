#pragma once
// The items of the reference-point list of a project window: every editable design point of the
// bike in slot order, then the chainring and cog centres and the bottom bracket on the ground line.

#include <QString>
#include <vector>

#include "foundation/point_index.h"

class TFrameCalculator;

struct TRefPointItem {
  QString Name;  // the point's name for the bike's link mode
  TPointIndex Index;
};

std::vector<TRefPointItem> RefPointItems(TFrameCalculator& Bike);
