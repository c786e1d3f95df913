#pragma once
// Keeping a window where the user can reach it: bounds remembered on a monitor that is gone, or
// moved beyond the desktop, are brought back onto a monitor's work area.

#include <QList>
#include <QRect>
#include <optional>

// Bounds unchanged when their title strip (the top kGrabHeight pixels) lies at least kGrabWidth wide
// on some work area; otherwise the bounds limited to the first work area's size and placed at its
// centre. No work areas: unchanged.
QRect CorrectedWindowBounds(const QRect& Bounds, const QList<QRect>& WorkAreas);

// The bounds a maximised window is given when its outer bounds (frame included) do not cover the
// work area of its monitor: the work area. Nothing when they cover it.
std::optional<QRect> MaximizedBoundsCorrection(const QRect& FrameBounds, const QRect& WorkArea);
