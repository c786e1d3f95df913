#include "drawing/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTolerance = 0.1;  // pixels between a round part and its polygon
constexpr double kPi = std::numbers::pi;

double Cross(QPointF a, QPointF b) {
  return a.x() * b.y() - a.y() * b.x();
}

double Dot(QPointF a, QPointF b) {
  return a.x() * b.x() + a.y() * b.y();
}

// Points this close make no direction to join at (a circle's last point rounded next to its first).
bool Near(QPointF a, QPointF b) {
  const QPointF d = a - b;
  return Dot(d, d) < 1e-6;
}

// The left normal in screen coordinates of a unit direction.
QPointF Normal(QPointF d) {
  return {-d.y(), d.x()};
}

class TOutliner {
 public:
  TOutliner(double width, Qt::PenCapStyle cap)
      : fHalf(width / 2),
        fCap(cap),
        fStep(fHalf > kTolerance ? 2 * std::acos(1 - kTolerance / fHalf) : kPi / 2) {}

  // One side of the pen along q (no two neighbours alike), then the cap at the end of an open one.
  void Side(const std::vector<QPointF>& q, bool closed, QPolygonF& out) const {
    const std::size_t m = q.size();
    std::vector<QPointF> dirs(closed ? m : m - 1);
    std::vector<double> lengths(dirs.size());
    for (std::size_t i = 0; i < dirs.size(); ++i) {
      const QPointF d = q[(i + 1) % m] - q[i];
      lengths[i] = std::hypot(d.x(), d.y());
      dirs[i] = d / lengths[i];
    }
    if (!closed) out.append(q[0] + fHalf * Normal(dirs[0]));
    const std::size_t first = closed ? 0 : 1;
    const std::size_t last = closed ? m : m - 1;
    for (std::size_t j = first; j < last; ++j) {
      const std::size_t a = (j + dirs.size() - 1) % dirs.size();
      Join(q[j], dirs[a], dirs[j], std::min(lengths[a], lengths[j]), out);
    }
    if (closed) return;
    const QPointF d = dirs.back();
    const QPointF n = fHalf * Normal(d);
    out.append(q[m - 1] + n);
    if (fCap == Qt::SquareCap) {
      out.append(q[m - 1] + n + fHalf * d);
      out.append(q[m - 1] - n + fHalf * d);
    } else if (fCap == Qt::RoundCap) {
      Arc(q[m - 1], n, -n, -kPi, out);
    }
  }

  QPolygonF Dot(QPointF c) const {
    QPolygonF out;
    if (fCap == Qt::RoundCap) {
      out.append(c + QPointF(fHalf, 0));
      Arc(c, QPointF(fHalf, 0), QPointF(fHalf, 0), 2 * kPi, out);
    } else if (fCap == Qt::SquareCap) {
      out = QPolygonF(QRectF(c.x() - fHalf, c.y() - fHalf, 2 * fHalf, 2 * fHalf));
    }
    return out;
  }

 private:
  // The left side at vertex c from direction da to db: round on the outside of the turn; on the
  // inside where the two edges meet, or through the vertex when they meet beyond a segment's end
  // (shorter is the length of the shorter segment).
  void Join(QPointF c, QPointF da, QPointF db, double shorter, QPolygonF& out) const {
    const QPointF na = fHalf * Normal(da);
    const double cross = Cross(da, db);
    if (cross > 1e-12) {
      const double cosine = ::Dot(da, db);
      // The edges meet half the pen times tan(turn / 2) before the vertex.
      if (cosine > -0.9 && fHalf * cross <= shorter * (1 + cosine)) {
        out.append(c + (na + fHalf * Normal(db)) / (1 + cosine));
        return;
      }
      out.append(c + na);
      out.append(c);
      out.append(c + fHalf * Normal(db));
    } else if (cross < -1e-12) {
      out.append(c + na);
      Arc(c, na, fHalf * Normal(db), std::atan2(cross, ::Dot(da, db)), out);
    } else if (::Dot(da, db) > 0) {
      out.append(c + na);
    } else {
      out.append(c + na);
      Arc(c, na, -na, -kPi, out);  // turning back: round over the end
    }
  }

  // Points after c + from on the circle around c, turning by sweep to c + to.
  void Arc(QPointF c, QPointF from, QPointF to, double sweep, QPolygonF& out) const {
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / fStep)));
    const double s = std::sin(sweep / n);
    const double k = std::cos(sweep / n);
    QPointF v = from;
    for (int i = 1; i < n; ++i) {
      v = QPointF(v.x() * k - v.y() * s, v.x() * s + v.y() * k);
      out.append(c + v);
    }
    out.append(c + to);
  }

  double fHalf;
  Qt::PenCapStyle fCap;
  double fStep;  // angle of one polygon edge of the round parts
};

}  // namespace

QPainterPath StrokeOutline(const QPolygonF& pts, bool closed, double width, Qt::PenCapStyle cap) {
  QPainterPath outline;
  outline.setFillRule(Qt::WindingFill);
  std::vector<QPointF> q;
  q.reserve(std::size_t(pts.size()));
  for (const QPointF& p : pts)
    if (q.empty() || !Near(p, q.back())) q.push_back(p);
  if (closed && q.size() > 1 && Near(q.front(), q.back())) q.pop_back();
  if (q.empty()) return outline;
  const TOutliner outliner(width, cap);
  if (q.size() == 1) {
    outline.addPolygon(outliner.Dot(q[0]));
    outline.closeSubpath();
    return outline;
  }
  QPolygonF side;
  side.reserve(qsizetype(4 * q.size()));
  outliner.Side(q, closed, side);
  if (closed) {
    outline.addPolygon(side);
    outline.closeSubpath();
    side.clear();
  }
  std::reverse(q.begin(), q.end());
  outliner.Side(q, closed, side);
  outline.addPolygon(side);
  outline.closeSubpath();
  return outline;
}
