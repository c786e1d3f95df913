/*
 * Pure geometry: both functions compute a rectangle from those passed in, and applying the result
 * is left to the caller.
 */
#include "mainwindow/window_bounds.h"

#include <algorithm>

namespace {

constexpr int kGrabHeight = 24;
constexpr int kGrabWidth = 80;

}  // namespace

QRect CorrectedWindowBounds(const QRect& Bounds, const QList<QRect>& WorkAreas) {
  if (WorkAreas.isEmpty() || !Bounds.isValid()) return Bounds;
  const QRect grab(Bounds.left(), Bounds.top(), Bounds.width(), std::min(kGrabHeight, Bounds.height()));
  for (const QRect& area : WorkAreas) {
    const QRect seen = grab.intersected(area);
    // A window narrower than 80 must show its full width: at width 60, all 60. Each area is tested
    // alone, so parts on two monitors are not added up.
    if (seen.width() >= std::min(kGrabWidth, Bounds.width()) && seen.height() > 0) return Bounds;
  }
  const QRect& home = WorkAreas.first();
  QRect r(0, 0, std::min(Bounds.width(), home.width()), std::min(Bounds.height(), home.height()));
  r.moveCenter(home.center());
  return r;
}

std::optional<QRect> MaximizedBoundsCorrection(const QRect& FrameBounds, const QRect& WorkArea) {
  if (!WorkArea.isValid() || FrameBounds.contains(WorkArea)) return std::nullopt;
  return WorkArea;
}
