// Rear and front sag: ratios turned into travel positions and back.

#include <gtest/gtest.h>

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/real_collection.h"

namespace {

using Access = TFrameCalculatorTestAccess;

// The compression reaches 18 mm (30 % of the 60 mm stroke) at 41.6 mm of travel: steep up to 50 mm,
// flatter up to the end of the travel at 150 mm.
double Compression(double t) {
  constexpr double steep = 18.0 / 41.6;
  return t <= 50 ? steep * t : steep * 50 + (60.0 - steep * 50) * (t - 50) / 100.0;
}

class SagPositions : public ::testing::Test {
 protected:
  // The state a calculation over 150 mm leaves behind.
  void Calculate(double firstX = 0) {
    auto c = std::make_unique<TRealCollection>(100);
    for (int t = static_cast<int>(firstX); t <= 150; ++t) c->Add(t, Compression(t));
    bike.Res[ShockCompression] = std::move(c);
    bike.MaxRTravel = 150;
    bike.CalcRTravel = 150;
    bike.Calculated = true;
  }

  // The bike needs the point names when it is made.
  const bool modelReady = (UseStandardPointRegistry(), true);
  TFrameCalculator bike;
};

TEST_F(SagPositions, RearPositionFollowsTheCompressionCurve) {
  EXPECT_EQ(bike.CalcRSagPosition(0.3), 30);  // no results: share of MaxRTravel (100)
  Calculate();
  EXPECT_DOUBLE_EQ(bike.GetShockStroke(), 60.0);
  EXPECT_EQ(bike.CalcRSagPosition(0.3), 42);
  EXPECT_EQ(bike.CalcRSagPosition(0.0), 0);
  EXPECT_EQ(bike.CalcRSagPosition(1.7), bike.CalcRSagPosition(1.0));
  EXPECT_EQ(bike.CalcRSagPosition(1.0), 150);
  EXPECT_EQ(bike.CalcRSagPosition(-0.5), 0);
  EXPECT_NEAR(bike.CalcRSagForPosition(40), Compression(40) / 60.0, 1e-12);
}

TEST_F(SagPositions, AnEmptyCompressionCurveCountsAsMissing) {
  bike.Res[ShockCompression] = std::make_unique<TRealCollection>(10);
  EXPECT_EQ(bike.CalcRSagPosition(0.25), 25);
  EXPECT_EQ(bike.CalcRSagForPosition(25), 0.0);
}

TEST_F(SagPositions, RearRateIsLimitedAndSetsThePosition) {
  struct TCase {
    double Rate, Stored;
    int Uncalculated, Calculated;
  };
  const TCase cases[] = {{0.95, 0.9, 90, 134}, {0.3, 0.3, 30, 42}, {-0.2, 0.0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate);
    TFrameCalculator fresh;
    fresh.SetRZeroPosRate(c.Rate);
    EXPECT_DOUBLE_EQ(fresh.RZeroPosRate, c.Stored);
    EXPECT_EQ(Access::RZeroPosition(fresh), c.Uncalculated);
    EXPECT_EQ(fresh.GetRZeroPosition(), c.Uncalculated);
  }
  Calculate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate);
    bike.SetRZeroPosRate(c.Rate);
    EXPECT_DOUBLE_EQ(bike.RZeroPosRate, c.Stored);
    EXPECT_EQ(Access::RZeroPosition(bike), c.Calculated);
    EXPECT_EQ(bike.GetRZeroPosition(), c.Calculated);
  }
}

TEST_F(SagPositions, SetRearPositionNeedsSoundResults) {
  bike.RZeroPosRate = 0.2;
  bike.SetRZeroPosition(40);  // not calculated
  EXPECT_DOUBLE_EQ(bike.RZeroPosRate, 0.2);
  EXPECT_EQ(Access::RZeroPosition(bike), 0);

  Calculate(20);
  bike.SetRZeroPosition(10);  // the curve starts at 20
  EXPECT_DOUBLE_EQ(bike.RZeroPosRate, 0.2);

  bike.SetRZeroPosition(40);
  EXPECT_NEAR(bike.RZeroPosRate, Compression(40) / 60.0, 1e-12);
  EXPECT_EQ(Access::RZeroPosition(bike), 40);

  bike.SetRZeroPosition(149);  // limited to 0.9 of the calculated travel
  EXPECT_EQ(Access::RZeroPosition(bike), 135);
  EXPECT_NEAR(bike.RZeroPosRate, Compression(135) / 60.0, 1e-12);

  bike.SetError(true);
  bike.SetRZeroPosition(50);
  EXPECT_EQ(Access::RZeroPosition(bike), 135);
}

TEST_F(SagPositions, StoredRearPositionOfAnOlderFileIsConverted) {
  Access::RZeroPosition(bike) = 42;
  // Before any results the stored position still answers and stays for the next save.
  EXPECT_EQ(bike.GetRZeroPosition(), 42);
  EXPECT_EQ(bike.RZeroPosRate, 0.0);

  Calculate();
  EXPECT_EQ(bike.GetRZeroPosition(), 42);
  EXPECT_TRUE(bike.ZeroPosConverted);
  EXPECT_NEAR(bike.RZeroPosRate, Compression(42) / 60.0, 1e-12);
}

TEST_F(SagPositions, StoredRearPositionSurvivesAFailedCalculation) {
  Access::RZeroPosition(bike) = 35;
  Calculate();
  bike.SetError(true);
  EXPECT_EQ(bike.GetRZeroPosition(), 35);
  EXPECT_FALSE(bike.ZeroPosConverted);
  EXPECT_EQ(bike.RZeroPosRate, 0.0);
}

TEST_F(SagPositions, FrontSagIsAShareOfTheForkTravel) {
  bike.MaxFTravel = 160;
  EXPECT_EQ(bike.CalcFSagPosition(0.25), 40);
  EXPECT_EQ(bike.CalcFSagPosition(1.5), 160);
  EXPECT_DOUBLE_EQ(bike.CalcFSagForPosition(40), 0.25);
  EXPECT_DOUBLE_EQ(bike.CalcFSagForPosition(400), 1.0);
  EXPECT_DOUBLE_EQ(bike.CalcFSagForPosition(-4), 0.0);

  bike.SetFZeroPosRate(0.95);
  EXPECT_DOUBLE_EQ(bike.FZeroPosRate, 0.9);
  EXPECT_EQ(bike.GetFZeroPosition(), 144);

  bike.SetFZeroPosition(200);  // limited to 0.9 of the travel
  EXPECT_EQ(bike.GetFZeroPosition(), 144);
  bike.SetFZeroPosition(32);
  EXPECT_DOUBLE_EQ(bike.FZeroPosRate, 0.2);
  EXPECT_EQ(bike.GetFZeroPosition(), 32);

  bike.MaxFTravel = 0;
  EXPECT_DOUBLE_EQ(bike.CalcFSagForPosition(10), 0.0);
  bike.SetFZeroPosition(10);  // no travel: nothing changes
  EXPECT_DOUBLE_EQ(bike.FZeroPosRate, 0.2);
}

TEST_F(SagPositions, StoredFrontPositionOfAnOlderFileBecomesARate) {
  bike.MaxFTravel = 150;
  Access::FZeroPosition(bike) = 30;
  EXPECT_EQ(bike.GetFZeroPosition(), 30);
  EXPECT_DOUBLE_EQ(bike.FZeroPosRate, 0.2);
}

}  // namespace
