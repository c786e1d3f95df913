#include "tools/sample_bikes_maker/sample_outlines.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"

namespace {

struct TV {
  double x = 0.0;
  double y = 0.0;
};

constexpr double kMemberWidth = 22;
constexpr double kLinkWidth = 18;
// A moving element whose longest edge is shorter than this is drawn as one plate.
constexpr double kPlateSize = 150;
constexpr int kArcSteps = 8;

double Cross(TV o, TV a, TV b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise, without repeated points.
std::vector<TV> Hull(std::vector<TV> p) {
  std::sort(p.begin(), p.end(), [](TV a, TV b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](TV a, TV b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; }),
          p.end());
  if (p.size() < 3) return p;
  std::vector<TV> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// Arc about c with radius r from angle a0 counter-clockwise to a1.
void AddArc(TElemPoly& poly, TV c, double r, double a0, double a1) {
  while (a1 < a0) a1 += 2 * std::numbers::pi;
  for (int i = 0; i <= kArcSteps; ++i) {
    const double a = a0 + (a1 - a0) * i / kArcSteps;
    poly.Add(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
}

// The hull of the points grown by half the width, corners round. Two points give a bar.
std::unique_ptr<TElemPoly> RoundedHull(int type, const std::vector<TV>& hull, double width) {
  auto poly = std::make_unique<TElemPoly>(type, TElemPoly::NewElemPolyTag());
  poly->Smooth = false;
  const size_t n = hull.size();
  for (size_t i = 0; i < n; ++i) {
    const TV prev = hull[(i + n - 1) % n], cur = hull[i], next = hull[(i + 1) % n];
    // Outward normals of the edges before and after the corner (counter-clockwise hull).
    const double a0 = std::atan2(-(cur.x - prev.x), cur.y - prev.y);
    const double a1 = std::atan2(-(next.x - cur.x), next.y - cur.y);
    AddArc(*poly, cur, width / 2, a0, n == 2 ? a0 + std::numbers::pi : a1);
  }
  return poly;
}

std::unique_ptr<TElemPoly> Bar(int type, TV a, TV b, double width) {
  return RoundedHull(type, {a, b}, width);
}

TV At(const TFrameCalculator& fc, TPointIndex i) {
  const TQvPoint p = fc.OPoints()->Get3(i);
  return {p.X, p.Y};
}

std::vector<TPointIndex> Indexes(const QString& names) {
  std::vector<TPointIndex> r;
  for (const QString& n : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const TPointIndex i = TPointsCollection::TranslateShortStringName(n.trimmed());
    if (i >= 0) r.push_back(i);
  }
  return r;
}

// The points that element e carries: its pivots and the shock and shock-link ends on it.
std::vector<TV> ElementPoints(TFrameCalculator& fc, int e) {
  std::vector<TPointIndex> idx = Indexes(ElementPointsByMode(fc.LinkMode(), e));
  if (fc.ShockAttach1 == e) idx.push_back(piSHK1);
  if (fc.ShockAttach2 == e) idx.push_back(piSHK2);
  if (IsShockLinkMode(fc.LinkMode())) {
    if (fc.ShockLinkAttach1 == e) idx.push_back(piSLP1);
    if (fc.ShockLinkAttach2 == e) idx.push_back(piSLP3);
  }
  std::vector<TV> pts;
  for (TPointIndex i : idx)
    if (fc.OPoints()->HasPoint(i)) pts.push_back(At(fc, i));
  return pts;
}

void AddElementOutline(TFrameCalculator& fc, int e) {
  const std::vector<TV> hull = Hull(ElementPoints(fc, e));
  if (hull.size() < 2) return;
  const bool wheel = e == fc.GetRWAttach();
  double longest = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const TV a = hull[i], b = hull[(i + 1) % hull.size()];
    longest = std::max(longest, std::hypot(a.x - b.x, a.y - b.y));
  }
  if (hull.size() == 2 || longest < kPlateSize) {
    fc.AddElemPoly(RoundedHull(e, hull, wheel ? kMemberWidth : kLinkWidth));
    return;
  }
  for (size_t i = 0; i < hull.size(); ++i)
    fc.AddElemPoly(Bar(e, hull[i], hull[(i + 1) % hull.size()], kMemberWidth));
}

// The point of the segment a-b nearest to p.
TV Nearest(TV p, TV a, TV b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return {a.x + t * dx, a.y + t * dy};
}

// A lug from a frame point outside the main frame's outline to the nearest edge of it.
void AddFrameLug(TFrameCalculator& fc, TV p) {
  TV best{};
  double bestDist = std::numeric_limits<double>::max();
  for (const auto& poly : *fc.ElemPolys) {
    if (!poly || poly->GetType() != 0 || poly->Count() < 3) continue;
    if (poly->DotInPoly(p.x, p.y, 0.1, true)) return;
    for (int i = 0; i < poly->Count(); ++i) {
      const int j = (i + 1) % poly->Count();
      const TV q = Nearest(p, {poly->X(i), poly->Y(i)}, {poly->X(j), poly->Y(j)});
      const double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d < bestDist) {
        bestDist = d;
        best = q;
      }
    }
  }
  if (bestDist == std::numeric_limits<double>::max() || bestDist < 1e-6) return;
  // Into the tube a little, so that the lug joins it.
  const TV into{best.x + (best.x - p.x) / bestDist * 8, best.y + (best.y - p.y) / bestDist * 8};
  fc.AddElemPoly(Bar(0, p, into, kMemberWidth));
}

}  // namespace

void AddSampleOutlines(TFrameCalculator& fc) {
  const int mode = fc.LinkMode();
  for (int e = 1; e < ElementCountByMode(mode); ++e) AddElementOutline(fc, e);

  std::vector<TPointIndex> framePoints = Indexes(FramePivotsByMode(mode));
  if (fc.ShockAttach1 == 0) framePoints.push_back(piSHK1);
  if (fc.ShockAttach2 == 0) framePoints.push_back(piSHK2);
  if (IsShockLinkMode(mode) && fc.ShockLinkAttach2 == 0) framePoints.push_back(piSLP3);
  for (TPointIndex i : framePoints)
    if (fc.OPoints()->HasPoint(i)) AddFrameLug(fc, At(fc, i));
}
