/*
 * Checks how a slider with a caption maps its whole-number steps to real values: the step derived
 * from the pixel width, one bound pushing the other, and the logarithmic scale. Each test builds
 * its own control; those that set a step switch the automatic one off first.
 */
#include <gtest/gtest.h>

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "appframe/labeled_trackbar.h"

namespace {

TEST(LabeledTrackbar, AutoPrecisionPutsAtMostFiveStepsOnAPixel) {
  TLabeledTrackbar tb;
  tb.resize(240, 24);
  tb.SetLabelWidth(20);
  tb.Trackbar()->resize(220, 24);
  tb.SetMax(1);
  QStyleOptionSlider opt;
  opt.initFrom(tb.Trackbar());
  const int w = std::max(
      10, tb.Trackbar()->width() - tb.Trackbar()->style()->pixelMetric(QStyle::PM_SliderLength, &opt));
  const double p = tb.Precision();
  // 1/p is the number of steps over a length of 1; w is how many pixels the handle can travel.
  EXPECT_LE(1.0 / p, 5.0 * w);
  // The next finer step of the 1-2-5 series would put more than five on a pixel.
  const double mantissa = p / std::pow(10.0, std::floor(std::log10(p) + 1e-9));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
              std::fabs(mantissa - 5) < 1e-6)
      << p;
  // From 5 the next finer step is 2, a factor of 2.5; from 1 or 2 it is half.
  const double finer =
      std::fabs(mantissa - 2) < 1e-6 ? p / 2 : (std::fabs(mantissa - 5) < 1e-6 ? p / 2.5 : p / 2);
  EXPECT_GT(1.0 / finer, 5.0 * w);
  EXPECT_DOUBLE_EQ(tb.PageSize(), 10 * p);
}

TEST(LabeledTrackbar, MaxBelowMinMovesMin) {
  TLabeledTrackbar tb;
  tb.SetAutoPrecision(false);
  tb.SetPrecision(0.5);
  tb.SetMin(10);
  // The bounds stay one step apart: 10 + 0.5 here, and 4 - 0.5 after the maximum drops.
  EXPECT_DOUBLE_EQ(tb.Max(), 10.5);
  tb.SetMax(4);
  EXPECT_DOUBLE_EQ(tb.Min(), 3.5);
}

TEST(LabeledTrackbar, LogarithmicBitRateRange) {
  TLabeledTrackbar tb;
  tb.SetAutoPrecision(false);
  tb.SetPrecision(0.01);
  tb.SetLogarithmic(true);
  tb.SetMin(64);
  tb.SetMax(16384);
  int changes = 0;
  tb.OnChange = [&] { ++changes; };
  tb.SetPosition(4096);
  EXPECT_DOUBLE_EQ(tb.Position(), 4096);
  EXPECT_GT(changes, 0);
  EXPECT_DOUBLE_EQ(tb.ValueAt(tb.Trackbar()->maximum()), 16384);
  EXPECT_DOUBLE_EQ(tb.ValueAt(0), 64);
  // A step in the middle lands on a rounded value close to the position's own.
  const int p = tb.Trackbar()->value();
  EXPECT_NEAR(tb.ValueAt(p), 4096, 4096 * 0.03);
  tb.Trackbar()->setValue(p + 1);
  EXPECT_GT(tb.Position(), 4096 * 0.99);
  EXPECT_EQ(tb.ValueString(), QString::number(tb.Position(), 'f', 2));
}

}  // namespace
