#pragma once
// Hit tests of the outline polygons under the mouse, on their screen positions: pure functions, so
// that the polygon tools and their tests share one rule. Every comparison is strict: on equal
// distances the earlier polygon or point wins.

#include <QPointF>
#include <vector>

class TElemPoly;

// One outline as the screen shows it, in whole pixels.
struct TScreenPoly {
  std::vector<QPointF> Points;
  std::vector<QPointF> Smooth;  // the smoothed outline; empty when not smoothed
  bool Open = false;
};

struct TPolyHit {
  int Poly = -1;   // index of the polygon hit, -1 none
  int Point = -1;  // the hit polygon's point within the radius, -1 none
};

// The distance from P to the segment A-B: perpendicular when the foot lies on the segment, else to
// the nearer end. A segment shorter than 1e-5 is infinitely far.
double SegmentDistance(QPointF P, QPointF A, QPointF B);
// The foot of the perpendicular from P on A-B; false when it falls outside or A-B is shorter than
// 1e-5.
bool FootOnSegment(QPointF P, QPointF A, QPointF B, QPointF& Foot);

// The polygon whose point or edge is nearest to At below R (an open polygon has no closing edge),
// the smoothed outlines counting for the polygon too.
TPolyHit HitScreenPolys(const std::vector<TScreenPoly>& Polys, QPointF At, double R);
// The point of Poly nearest to At below R; -1 none.
int NearestScreenVertex(const TScreenPoly& Poly, QPointF At, double R);
// The edge i (from point i to i + 1, the closing edge counting also for an open polygon) whose
// perpendicular foot from At lies on it, nearest below R; -1 none.
int NearestScreenEdge(const TScreenPoly& Poly, QPointF At, double R);
// Among the polygons containing the model point (x, y) (edges counting), the one whose bounds have
// the smallest width + height; the first on ties; -1 none.
int SmallestPolyContaining(const std::vector<TElemPoly*>& Polys, double x, double y);
