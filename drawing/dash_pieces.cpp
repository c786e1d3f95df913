#include "drawing/dash_pieces.h"

#include <algorithm>
#include <cmath>

namespace {

// The part [t0, t1] of the line from a to b (t from 0 at a to 1 at b) inside r; t0 > t1 when none.
std::pair<double, double> ClipLine(QPointF a, QPointF b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const QPointF d = b - a;
  const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
  const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return {1, 0};
    } else if (p[i] < 0) {
      t0 = std::max(t0, q[i] / p[i]);
    } else {
      t1 = std::min(t1, q[i] / p[i]);
    }
  }
  return {t0, t1};
}

}  // namespace

std::span<const double> DashPixels(TPenStyle s) {
  static constexpr double kDash[] = {8, 4};
  static constexpr double kDot[] = {4, 4};
  static constexpr double kDashDot[] = {8, 4, 4, 4};
  static constexpr double kDashDotDot[] = {8, 4, 4, 4, 4, 4};
  switch (s) {
    case psDash:
      return kDash;
    case psDot:
      return kDot;
    case psDashDot:
      return kDashDot;
    case psDashDotDot:
      return kDashDotDot;
    default:
      return {};
  }
}

std::vector<QLineF> DashPieces(QPointF a, QPointF b, std::span<const double> pattern, const QRectF& visible) {
  std::vector<QLineF> pieces;
  const QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  const auto [t0, t1] = ClipLine(a, b, visible);
  if (len <= 0 || t0 > t1) return pieces;
  double period = 0;
  for (const double p : pattern) period += p;
  // Whole periods before the visible part are skipped, so a far-reaching line costs no more.
  double start = std::floor(t0 * len / period) * period;
  const double stop = t1 * len;
  for (std::size_t i = 0; start < stop; i = (i + 1) % pattern.size()) {
    const double end = std::min(start + pattern[i], len);
    if (i % 2 == 0) pieces.emplace_back(a + d * (start / len), a + d * (end / len));
    start += pattern[i];
  }
  return pieces;
}
