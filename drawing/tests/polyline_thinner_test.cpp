// Thinning of sampled curves: every sample stays within the tolerance of the thinned line, straight
// runs shrink to their ends, and corners are kept.

#include "drawing/polyline_thinner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// v of the thinned polyline at u (its vertices in order along u, rising or falling).
double VAt(const std::vector<QPointF>& line, double u) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    const QPointF a = line[i - 1];
    const QPointF b = line[i];
    if ((u - a.x()) * (u - b.x()) <= 0 && a.x() != b.x())
      return a.y() + (b.y() - a.y()) * (u - a.x()) / (b.x() - a.x());
  }
  return NAN;
}

TEST(PolylineThinner, EverySampleStaysWithinTheTolerance) {
  for (const double direction : {1.0, -1.0}) {
    TPolylineThinner thinner(0.2);
    std::vector<QPointF> samples;
    for (int i = 0; i <= 1100; ++i) {
      const double u = 100 + direction * i;
      samples.emplace_back(u, 300 + 80 * std::sin(i * 0.01) + 0.001 * i * i / 10);
      thinner.Add(samples.back().x(), samples.back().y());
    }
    const std::vector<QPointF> kept = thinner.Finish();
    EXPECT_LT(kept.size(), samples.size() / 10);
    EXPECT_EQ(kept.front(), samples.front());
    EXPECT_EQ(kept.back(), samples.back());
    for (const QPointF& s : samples) EXPECT_NEAR(VAt(kept, s.x()), s.y(), 0.2 + 1e-9) << s.x();
  }
}

TEST(PolylineThinner, AStraightRunKeepsItsEnds) {
  TPolylineThinner thinner(0.2);
  for (int i = 0; i < 500; ++i) thinner.Add(i, 2.0 * i + 1);
  const std::vector<QPointF> kept = thinner.Finish();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1], QPointF(499, 999));
}

TEST(PolylineThinner, BreaksKeepCornersAndSteps) {
  TPolylineThinner thinner(0.2);
  thinner.Add(0, 10);
  thinner.Add(1, 10);
  thinner.Add(2, 10);
  thinner.Break();
  thinner.Add(2, 50);  // a step straight up at the same u
  thinner.Break();
  thinner.Add(3, 50);
  thinner.Add(4, 50);
  const std::vector<QPointF> kept = thinner.Finish();
  EXPECT_EQ(kept, (std::vector<QPointF>{{0, 10}, {2, 10}, {2, 50}, {4, 50}}));
}

}  // namespace
