/*
 * Keeps a range of slopes from the last vertex kept and narrows it with each point that fits; the
 * first that does not makes the point before it a vertex and starts a new run there.
 */
#include "drawing/polyline_thinner.h"

#include <algorithm>
#include <cmath>

void TPolylineThinner::StartRun(const QPointF& p) {
  const QPointF& anchor = fKept.back();
  const double du = p.x() - anchor.x();
  if (du == 0) {
    // Straight along v: nothing to leave out.
    fKept.push_back(p);
    fHasLast = false;
    return;
  }
  // With tolerance 0.5, a point 2 along and 1 up gives slope 0.5 and the range 0.25 to 0.75.
  const double slope = (p.y() - anchor.y()) / du;
  const double spread = fTolerance / std::fabs(du);
  fLo = slope - spread;
  fHi = slope + spread;
  fLast = p;
  fHasLast = true;
}

void TPolylineThinner::Add(double u, double v) {
  const QPointF p(u, v);
  if (fKept.empty()) {
    fKept.push_back(p);
    return;
  }
  if (!fHasLast) {
    StartRun(p);
    return;
  }
  const QPointF& anchor = fKept.back();
  const double du = u - anchor.x();
  if (du != 0) {
    const double slope = (v - anchor.y()) / du;
    if (slope >= fLo && slope <= fHi) {
      const double spread = fTolerance / std::fabs(du);
      fLo = std::max(fLo, slope - spread);
      fHi = std::min(fHi, slope + spread);
      fLast = p;
      return;
    }
  }
  // Pushed before StartRun, which measures from the back of fKept.
  fKept.push_back(fLast);
  StartRun(p);
}

void TPolylineThinner::Break() {
  if (fHasLast) fKept.push_back(fLast);
  fHasLast = false;
}

const std::vector<QPointF>& TPolylineThinner::Finish() {
  Break();
  return fKept;
}
