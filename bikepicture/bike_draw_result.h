#pragma once
// What one bike drawing pass leaves for the project window: the message lines, the dimension
// lines with their label rectangles and hints, the point tables and hidden-point flags the mouse
// code picks points with, and the force points of the current position.

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/color_utils.h"
#include "foundation/points_collection.h"

// One dimension line of the picture; drawn dotted at the end of the pass.
struct TDimLineRec {
  double x1 = 0.0;  // ends in millimetres
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  TColor CL = 0;
  QString S;            // label text
  QString Hint;         // translated sentence shown as the label's hint
  double TextDX = 0.0;  // label offset from the middle of the line, mm
  double TextDY = 0.0;
  bool EndMarkers = false;
  QRect Rect;  // screen rectangle of the label once drawn
};

struct TBikeDrawResult {
  TBikeDrawResult();

  // The picture was drawn: the bike was loaded and calculated and the area not empty.
  bool DrawSuccess = false;
  // Message lines; the first character is the kind: "E" error, "M" notice, "W" warning.
  QStringList Msg;
  std::vector<TDimLineRec> DimLines;
  // Every point of the drawn set: in whole screen pixels, and in view-rotated millimetres.
  std::unique_ptr<TPointsCollection> DrawPointsScreen;
  std::unique_ptr<TPointsCollection> DrawPointsRealCoord;
  // Per point index: the point could have a mark but got none (the mouse cannot pick it).
  std::vector<bool> LastPtDrawHidden;
  // The drawn set with the forces of the window's force mode, when they could be calculated.
  std::unique_ptr<TPointsCollection> ForcePoints;
  // The largest zoom the bike allows (its protection may limit it).
  double ZoomMax = 10.0;
  // Size of point marks in pixels, also for the window's outline editing marks.
  int PointMarkSize = 6;
};
