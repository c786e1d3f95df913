#pragma once
// The items of the two point lists of a project window. The reference-point list: every editable
// design point of the bike in slot order, then the chainring and cog centres and the bottom bracket
// on the ground line. The point-path list: the editable points that move with the suspension, then
// the chainring and cog centres and the construction centres the bike has.

#include <QString>
#include <vector>

#include "foundation/point_index.h"

class TFrameCalculator;

struct TRefPointItem {
  QString Name;  // the point's name for the bike's link mode
  TPointIndex Index;
};

std::vector<TRefPointItem> RefPointItems(TFrameCalculator& Bike);

// HideWheelOrDrive: the wheels or the drivetrain are hidden, so the anti-squat and anti-rise
// centres are not offered.
std::vector<TRefPointItem> PathPointItems(TFrameCalculator& Bike, bool HideWheelOrDrive);
