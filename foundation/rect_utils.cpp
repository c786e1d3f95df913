/*
 * Keeps points inside rectangles and scales one rectangle into another.
 */
#include "foundation/rect_utils.h"

#include <algorithm>
#include <cmath>

#include "foundation/exceptions.h"

QPoint ClampPointToRect(QPoint p, const QRect& r) {
  // An empty QRect has right() below left(), which std::clamp must not get as bounds; with the
  // max, its top left corner results.
  return {std::clamp(p.x(), r.left(), std::max(r.left(), r.right())),
          std::clamp(p.y(), r.top(), std::max(r.top(), r.bottom()))};
}

QRect FitRectInRect(const QRect& src, const QRect& dest, int align) {
  if (src.width() == 0 || src.height() == 0) throw EZeroDivide(QStringLiteral("FitRectInRect: empty source"));
  const float scale =
      std::min(float(dest.width()) / float(src.width()), float(dest.height()) / float(src.height()));
  const int w = int(std::nearbyint(double(src.width()) * double(scale)));
  const int h = int(std::nearbyint(double(src.height()) * double(scale)));
  int gx = dest.width() - w;
  int gy = dest.height() - h;
  // gx and gy hold the space left over: 200x100 in 100x100 gives 100x50 and a gy of 50, halved to
  // 25 when centred.
  switch (align) {
    case 0:
      gx /= 2;
      gy /= 2;
      break;
    case 1:
      gx = 0;
      gy = 0;
      break;
    case 2:
      gy = 0;
      break;
    case 3:
      gx = 0;
      break;
    default:
      break;
  }
  return {dest.left() + gx, dest.top() + gy, w, h};
}
