#include "geometry/wheel_size.h"

#include <gtest/gtest.h>

#include "foundation/globals.h"
#include "testsupport/qt_printers.h"

namespace {

class WheelSizeTest : public ::testing::Test {
 protected:
  void TearDown() override { GlobalSettings().WheelFormat = wfInch; }
};

TEST_F(WheelSizeTest, MetricTyrePairs) {
  const struct {
    double a, b;
    bool pair;
  } cases[] = {
      {700, 622, true},   {622, 700, true},    {730, 622, true}, {100, 70, true},  {100, 140, true},
      {100, 69.9, false}, {100, 140.1, false}, {40, 40, false},  {54, 622, false}, {26, 2.3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMetricTyrePair(c.a, c.b), c.pair) << c.a << " " << c.b;
}

TEST_F(WheelSizeTest, RimAndTyreRadii) {
  const struct {
    double size, width, inner, outer;
  } cases[] = {
      // Inch pairs: the rim from the table, else 2 inch below the nominal size.
      {27.5, 2.2, 292, 347.9},  // 292 + 55.88
      {26, 2.3, 279.5, 337.9},  // 279.5 + 58.42 = 337.92
      {28, 1.5, 311, 349.1},    // 28 is the last entry, on the 622 rim
      {20, 2, 203.2, 254.0},    // (10 - 2) * 25.4
      {0, 0, -25.4, 50.8},      // size raised to 2: (1 - 2) * 25.4; the tyre has its least size
      {29, 12, 311, 565},       // width limited to 10 inch
      // Millimetre pairs.
      {700, 622, 311, 350},
      {730, 2.3, 365, 423.4},  // not a pair: half the size, then the width as inches
      {730, 0, 328.5, 328.5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(WheelInnerRadius(c.size, c.width), c.inner, 1e-9) << c.size << " x " << c.width;
    EXPECT_NEAR(WheelOuterRadius(c.size, c.width), c.outer, 1e-9) << c.size << " x " << c.width;
  }
}

TEST_F(WheelSizeTest, ParsedTexts) {
  const struct {
    const char* text;
    bool toInch;
    double size, width;
  } cases[] = {
      {"26x2.3", false, 26, 2.3},
      {"2.3 x 26", false, 26, 2.3},
      {" 26 X 2.3 ", false, 26, 2.3},
      {"26 2.3", false, 26, 2.3},
      {"26*2.3", false, 26, 2.3},
      {"27x2.1 (650B / 27.5\")", false, 27, 2.1},
      {"29", false, 29, 0},
      {"700 / 622", false, 700, 622},
      {"622/700", false, 700, 622},
      {"54 - 622", false, 730, 622},
      {"700-622", false, 700, 622},  // already outer and rim diameter
      {"730", false, 730, 622},
      {"600", false, 600, 507},  // the largest rim more than 3 inch below
      {"150", false, 150, 100},  // no rim fits: 50 below
      {"730 / 622", true, 29, 2.1259842519685037},
      {"700 / 584", true, 27, 2.283464566929134},
      {"700", true, 27, 2.0},  // rim 4 inch below, size from the whole inches
      {"2000 / 5", false, 1270, 50.8},
      {"60 / 100", false, 100, 60},
      {"", false, 2, 0},
      {"abc", false, 2, 0},
      {"x / -", false, 2, 0},
      {"15x26", false, 26, 10},  // the larger number is the size; the width is limited
      {"99999999999999 / 622", true, 29, 10},
      {"99999999999999 / 1", true, 50, 10},
      {"99999999999999", false, 1270, 622},
  };
  for (const auto& c : cases) {
    double size = -1;
    double width = -1;
    ParseWheelSize(c.text, size, width, c.toInch);
    EXPECT_NEAR(size, c.size, 1e-9) << c.text;
    EXPECT_NEAR(width, c.width, 1e-9) << c.text;
  }
}

TEST_F(WheelSizeTest, TextsInEachNotation) {
  const struct {
    TWheelFormat format;
    bool avoidInch;
    double size, width;
    const char* text;
  } cases[] = {
      {wfInch, false, 26, 2.3, "26x2.3"},
      {wfInch, false, 27.5, 2.25, "27.5x2.25"},
      {wfInch, false, 29, 2, "29x2.0"},
      {wfInch, false, 730, 622, "29x2.13"},
      {wfInch, true, 26, 2.3, "675.8 / 559"},
      {wfMetricDiam, false, 700, 622, "700 / 622"},
      {wfMetricDiam, false, 26, 2.3, "675.8 / 559"},
      {wfMetricDiam, false, 20, 2, "508 / 406"},  // rim 406.4 rounded
      {wfMetricTyre, false, 700, 622, "39 - 622"},
      {wfMetricTyre, false, 26, 2.3, "58.4 - 559"},
      {wfMetricTyre, true, 26, 2.3, "58.4 - 559"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WheelSizeToText(c.format, c.avoidInch, c.size, c.width), c.text)
        << int(c.format) << " " << c.size << " x " << c.width;
  }
}

TEST_F(WheelSizeTest, TextFollowsTheWheelFormatSetting) {
  EXPECT_EQ(WheelSizeToText(false, 700, 622), "29x1.54");
  GlobalSettings().WheelFormat = wfMetricTyre;
  EXPECT_EQ(WheelSizeToText(false, 700, 622), "39 - 622");
}

TEST_F(WheelSizeTest, InchTextReadsBackToThePair) {
  for (const double size : {24.0, 26.0, 27.5, 29.0}) {
    for (const double width : {1.9, 2.25, 2.6}) {
      double s = 0;
      double w = 0;
      ParseWheelSize(WheelSizeToText(wfInch, false, size, width), s, w, false);
      EXPECT_DOUBLE_EQ(s, size);
      EXPECT_DOUBLE_EQ(w, width);
    }
  }
}

}  // namespace
