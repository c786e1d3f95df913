#pragma once
// Thins a polyline whose points come in order along one axis (u rising or falling): a point is left
// out when it lies within the tolerance (along v) of the straight line between the vertices kept
// around it. A curve sampled once per pixel then strokes with a handful of vertices and looks the
// same.

#include <QPointF>
#include <vector>

class TPolylineThinner {
 public:
  explicit TPolylineThinner(double tolerance) : fTolerance(tolerance) {}

  void Add(double u, double v);
  // Keeps the last point added as a vertex (a corner) and starts a new straight run from it.
  void Break();
  // The vertices kept, the last point added included, as (u, v).
  const std::vector<QPointF>& Finish();

 private:
  void StartRun(const QPointF& p);

  double fTolerance;
  std::vector<QPointF> fKept;
  QPointF fLast;
  bool fHasLast = false;
  // Slopes from the last vertex kept that pass every point of the current run closely enough.
  double fLo = 0;
  double fHi = 0;
};
