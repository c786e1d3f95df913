#pragma once
// The texts the mouse tools of the bike view show: point hints, the ruler's distance, the offset of
// a dragged point and the coordinates read-out. Lengths in the user's unit; "\r" breaks lines.

#include <QPointF>
#include <QString>
#include <vector>

// A point under the mouse as its hint shows it.
struct THintPoint {
  QString Name;         // display name for the bike's link mode
  QPointF Own;          // its coordinates in the shown set, millimetres
  QPointF DrawnOffset;  // drawn position minus the drawn reference point, view axes
};

// The names of the points, nearest first, separated by an empty line; unless HideValues each with
// its coordinates: Alt the point's own "[X: .. Y: ..]", otherwise its offset from the reference.
QString PointHintText(const std::vector<THintPoint>& Points, bool Alt, bool HideValues);
// The ruler from Start to End; View is the difference along the view's axes.
QString DistanceHintText(const QString& Caption, double Length, QPointF View);
// The ruler's angle: 180 - atan2(vertical, horizontal) in degrees, in (-180, 180].
double RulerAngleDeg(QPointF View);
// The displacement of a dragged point.
QString MoveHintText(QPointF Delta);
// The coordinates read-out of an offset along the view's axes.
QString CoordsText(QPointF Offset);
// A read-out as long as the longest, for the room kept for it.
QString LongestCoordsText();
