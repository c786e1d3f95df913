/*
 * Finds which outline, point or edge lies near a screen position, and which outline encloses a
 * model position. FootParam does the projection that both segment functions build on, and
 * HitOutline applies the distance test to one outline. The searches start from the radius R as the
 * best distance so far, so something exactly R away is no hit. Nothing is kept between calls.
 */
#include "projectwindow/poly_hit_test.h"

#include <cmath>
#include <limits>

#include "foundation/elem_poly.h"

namespace {

// Also keeps FootParam from dividing by a squared length of zero when both ends coincide.
constexpr double kShortEdge = 1e-5;

double Dist(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Where along A-B the foot of P lies (0 at A, 1 at B); false for a too short segment.
bool FootParam(QPointF P, QPointF A, QPointF B, double& t) {
  const QPointF d = B - A;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  if (std::sqrt(len2) < kShortEdge) return false;
  // The dot product over the squared length: for A (0,0), B (10,0) and P (3,4) it is 30 / 100 =
  // 0.3, so the foot is (3,0).
  t = ((P.x() - A.x()) * d.x() + (P.y() - A.y()) * d.y()) / len2;
  return true;
}

// Points and edges of one outline against At; Best and Found updated on a strictly nearer hit.
void HitOutline(const std::vector<QPointF>& Pts, bool Open, QPointF At, int Index, double& Best, int& Found,
                double* BestPoint, int* PointIndex) {
  const int n = static_cast<int>(Pts.size());
  for (int i = 0; i < n; ++i) {
    const double d = Dist(At, Pts[size_t(i)]);
    if (d < Best) {
      Found = Index;
      Best = d;
    }
    // Kept apart from Best, because an edge is often nearer than its end points. With the edge 1
    // px away and the point 3 px away, Best drops to 1, yet the point must still be reported.
    if (BestPoint && d < *BestPoint) {
      *BestPoint = d;
      *PointIndex = i;
    }
    if (Open && i == n - 1) break;
    // The modulo joins the last point to the first. A closed outline of one point gives an edge of
    // no length, which is infinitely far and never wins.
    const double e = SegmentDistance(At, Pts[size_t(i)], Pts[size_t((i + 1) % n)]);
    if (e < Best) {
      Found = Index;
      Best = e;
    }
  }
}

}  // namespace

double SegmentDistance(QPointF P, QPointF A, QPointF B) {
  double t = 0;
  if (!FootParam(P, A, B, t)) return std::numeric_limits<double>::infinity();
  if (t >= 0 && t <= 1) return Dist(P, A + t * (B - A));
  return std::min(Dist(P, A), Dist(P, B));
}

bool FootOnSegment(QPointF P, QPointF A, QPointF B, QPointF& Foot) {
  double t = 0;
  if (!FootParam(P, A, B, t) || t < 0 || t > 1) return false;
  Foot = A + t * (B - A);
  return true;
}

TPolyHit HitScreenPolys(const std::vector<TScreenPoly>& Polys, QPointF At, double R) {
  double best = R;
  int found = -1;
  TPolyHit hit;
  // The point index belongs to the polygon found: a point of another polygon would be dragged on
  // the wrong outline.
  std::vector<int> points(Polys.size(), -1);
  for (int k = 0; k < static_cast<int>(Polys.size()); ++k) {
    const TScreenPoly& p = Polys[size_t(k)];
    // Starts at R again for each polygon, while best carries on through all of them.
    double bestPoint = R;
    HitOutline(p.Points, p.Open, At, k, best, found, &bestPoint, &points[size_t(k)]);
    // Smoothed points can select the polygon but give no point index, since their numbering is not
    // that of p.Points.
    if (!p.Smooth.empty()) HitOutline(p.Smooth, p.Open, At, k, best, found, nullptr, nullptr);
  }
  if (found >= 0) {
    hit.Poly = found;
    hit.Point = points[size_t(found)];
  }
  return hit;
}

int NearestScreenVertex(const TScreenPoly& Poly, QPointF At, double R) {
  double best = R;
  int found = -1;
  for (int i = 0; i < static_cast<int>(Poly.Points.size()); ++i) {
    const double d = Dist(At, Poly.Points[size_t(i)]);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

int NearestScreenEdge(const TScreenPoly& Poly, QPointF At, double R) {
  const int n = static_cast<int>(Poly.Points.size());
  double best = R;
  int found = -1;
  for (int i = 0; i < n; ++i) {
    QPointF foot;
    // Stricter than SegmentDistance: beyond the ends of an edge there is no foot, so the edge is
    // skipped even when its end point is within R.
    if (!FootOnSegment(At, Poly.Points[size_t(i)], Poly.Points[size_t((i + 1) % n)], foot)) continue;
    const double d = Dist(At, foot);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

int SmallestPolyContaining(const std::vector<TElemPoly*>& Polys, double x, double y) {
  int found = -1;
  double smallest = std::numeric_limits<double>::infinity();
  for (int k = 0; k < static_cast<int>(Polys.size()); ++k) {
    TElemPoly* p = Polys[size_t(k)];
    if (!p || p->Count() < 3 || !p->DotInPoly(x, y, 0.001, true)) continue;
    TQvPoint lo, hi;
    p->CalcBounds(lo, hi);
    // Width plus height stands for the size: a 100 x 20 box counts 120 and wins over a 90 x 40 one
    // with 130, so an outline inside a larger one can be picked.
    const double size = (hi.X - lo.X) + (hi.Y - lo.Y);
    if (size < smallest) {
      smallest = size;
      found = k;
    }
  }
  return found;
}
