/*
 * Turns points, offsets and lengths into the short strings shown beside the mouse, keeping no
 * state between calls. Two local helpers fix the formatting flags for the computed lengths, so a
 * change there reaches the hints and the read-out together.
 */
#include "projectwindow/bike_mouse_texts.h"

#include <cmath>
#include <numbers>

#include "foundation/length_text.h"
#include "foundation/str_values.h"

namespace {

QString Len(double x) {
  return LengthToText(false, false, false, x);
}

QString LenWithUnit(double x) {
  return LengthToStr(false, true, x);
}

}  // namespace

QString PointHintText(const std::vector<THintPoint>& Points, bool Alt, bool HideValues) {
  QString s;
  for (const THintPoint& p : Points) {
    if (!s.isEmpty()) s += QStringLiteral("\r\r");
    s += p.Name;
    if (HideValues) continue;
    s += QLatin1Char('\r');
    if (Alt)
      s += QStringLiteral("[X: %1 Y: %2]").arg(Len(p.Own.x()), Len(p.Own.y()));
    else
      s += QStringLiteral("X: %1 Y: %2").arg(Len(p.DrawnOffset.x()), Len(p.DrawnOffset.y()));
  }
  return s;
}

double RulerAngleDeg(QPointF View) {
  // Half turns about the atan2 result, then wrapped: (-1, 0) gives 0, (0, 1) gives 90, and (0, -1)
  // gives 270, which becomes -90. A zero vector gives 180.
  double a = 180.0 - std::atan2(View.y(), View.x()) * 180.0 / std::numbers::pi;
  while (a > 180.0) a -= 360.0;
  while (a <= -180.0) a += 360.0;
  return a;
}

QString DistanceHintText(const QString& Caption, double Length, QPointF View) {
  return Caption + QStringLiteral(": ") + LenWithUnit(Length) + QStringLiteral("\rX: ") + Len(View.x()) +
         QStringLiteral(" Y:") + Len(View.y()) + QStringLiteral(" A: ") +
         QString::number(RulerAngleDeg(View), 'f', 1) + QChar(0x00B0);
}

QString MoveHintText(QPointF Delta) {
  return QStringLiteral("dX: %1 dY: %2").arg(LenWithUnit(Delta.x()), LenWithUnit(Delta.y()));
}

QString CoordsText(QPointF Offset) {
  // Same spacing as in LongestCoordsText; change both together, or the room kept no longer fits.
  return QStringLiteral("%1 X: %2  Y: %3").arg(QString(), Len(Offset.x()), Len(Offset.y()));
}

QString LongestCoordsText() {
  return QStringLiteral(" X: -0000.0  Y: -0000.0");
}
