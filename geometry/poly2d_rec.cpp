/*
 * Sets up and frees outline records and tests a point by adding up the signed angles under which
 * the edges are seen from it: a full turn inside, nothing outside.
 */
#include "geometry/poly2d_rec.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector_geometry.h"

void InitPoly2DRec(TPoly2DRec& Rec, int N) {
  Rec.Count = 0;
  Rec.Capacity = std::max(N, 0);
  Rec.Dots.assign(Rec.Capacity, Vect2{0.0, 0.0});
  Rec.Children = std::make_unique<TOCollection<TPoly2DRec>>(5, 5);
}

void FreePoly2DRec(TPoly2DRec& Rec) {
  Rec.Count = 0;
  // A capacity without a buffer would invite writes past it.
  Rec.Capacity = 0;
  Rec.Dots = {};
  if (Rec.Children) {
    Rec.Children->ForEach([](TPoly2DRec* child) {
      if (child) FreePoly2DRec(*child);
    });
    Rec.Children->DeleteAll();
    Rec.Children.reset();
  }
}

bool DotInPoly2DRec(const TPoly2DRec& Rec, double X, double Y, bool AllowEdges) {
  // The smaller of the two sizes keeps the loop within the buffer when Count exceeds it.
  const int n = std::min<int>(Rec.Count, static_cast<int>(Rec.Dots.size()));
  if (n <= 0) return false;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const Vect2& a = Rec.Dots[k];
    const Vect2& b = Rec.Dots[(k + 1) % n];
    if (!AllowEdges && IsDotOnSegmentEps(X, Y, a[0], a[1], b[0], b[1], 1e-5)) return false;
    const auto atPoint = [X, Y](const Vect2& d) {
      return std::abs(d[0] - X) < 0.001 && std::abs(d[1] - Y) < 0.001;
    };
    if (atPoint(a) || atPoint(b)) continue;
    sum += SignedAngleOfDirs2D(a[0] - X, a[1] - Y, b[0] - X, b[1] - Y);
  }
  // The sum is near 2π or -2π depending on which way the outline runs, so its sign is dropped; 0.1
  // rad absorbs rounding.
  return std::abs(std::abs(sum) - 2 * std::numbers::pi) < 0.1;
}
