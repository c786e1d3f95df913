// Natural frequency, sprung mass and gear ratio of a bike project.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/real_collection.h"
#include "geometry/shocks.h"

namespace {

class NatFreqTest : public ::testing::Test {
 protected:
  void SetUp() override { UseStandardPointRegistry(); }
};

// Curves of a coil shock at a constant leverage: the shock compresses travel / leverage.
void SetCoilAtLeverage(TFrameCalculator& bike, double rate, double leverage) {
  // Samples lie every 10 mm from 0 to 150 mm of wheel travel, so the travels the tests ask for
  // fall inside both curves. At leverage 2.5, 100 mm of travel gives 40 mm of compression.
  auto lr = std::make_unique<TRealCollection>(10);
  auto compression = std::make_unique<TRealCollection>(10);
  for (int t = 0; t <= 150; t += 10) {
    lr->Add(t, leverage);
    compression->Add(t, t / leverage);
  }
  bike.Res[LevRatio] = std::move(lr);
  bike.Res[ShockCompression] = std::move(compression);
  BuildLinearCurve(bike.ShockCurve, 80.0, 1.0, rate, 1.0);
  // The gradient is made from ShockCurve, so that curve has to be filled first. GetNatFreq needs
  // the gradient and answers zero once it is cleared.
  bike.ShockCurve.CreateGradient(bike.ShockCurveGrad, 1.0, 1.0);
}

// f = 1/(2 pi) sqrt(k_wheel / m), the wheel rate being the spring rate over the leverage squared.
double HandNatFreq(double rateNPerMm, double leverage, double massKg) {
  // The factor 1000 turns N/mm into N/m. For the first case, 50 N/mm at leverage 2.5 gives 8000
  // N/m, and over 90 kg that is sqrt(88.9) / 6.283 = 1.50 Hz.
  const double wheelRate = rateNPerMm * 1000.0 / (leverage * leverage);
  return std::sqrt(wheelRate / massKg) / (2.0 * std::numbers::pi);
}

TEST_F(NatFreqTest, CoilAtKnownLeverageMatchesTheDefinition) {
  struct TCase {
    double Rate, Leverage, Rider, Bike;
  };
  const TCase cases[] = {{50, 2.5, 80, 10}, {87.5, 3.0, 65, 14}, {120, 1.8, 100, 0}, {30, 2.2, 0, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate);
    TFrameCalculator bike;
    SetCoilAtLeverage(bike, c.Rate, c.Leverage);
    bike.Rider.Mass = c.Rider;
    bike.SprungMass = c.Bike;
    EXPECT_DOUBLE_EQ(bike.GetSprungMass(), c.Rider + c.Bike);
    // 35 mm falls between two samples and so needs interpolation. Leverage and spring rate are
    // constant, hence one frequency for all three travels.
    for (double t : {0.0, 35.0, 100.0})
      EXPECT_NEAR(bike.GetNatFreq(t), HandNatFreq(c.Rate, c.Leverage, c.Rider + c.Bike), 1e-6) << t;
  }
}

TEST_F(NatFreqTest, MissingDataGivesZero) {
  TFrameCalculator bike;
  EXPECT_EQ(bike.GetNatFreq(20.0), 0.0);  // no results yet

  // The curves are present from here on, which leaves the zero total mass as the only cause of the
  // zero answer.
  SetCoilAtLeverage(bike, 50, 2.5);
  bike.Rider.Mass = 0.0;
  bike.SprungMass = 0.0;
  EXPECT_EQ(bike.GetNatFreq(20.0), 0.0);

  bike.Rider.Mass = 80.0;
  bike.ShockCurveGrad.Clear();
  EXPECT_EQ(bike.GetNatFreq(20.0), 0.0);
}

TEST_F(NatFreqTest, FallingOrFlatSpringForceGivesZero) {
  TFrameCalculator bike;
  SetCoilAtLeverage(bike, 50, 2.5);
  // A negative gradient would put a negative number under the root and give NaN, so the answer has
  // to be exactly zero instead.
  for (double grad : {-40.0, 0.0}) {
    bike.ShockCurveGrad.Clear();
    bike.ShockCurveGrad.Add(0.0, grad);
    bike.ShockCurveGrad.Add(80.0, grad);
    EXPECT_EQ(bike.GetNatFreq(30.0), 0.0) << grad;
  }
}

TEST_F(NatFreqTest, ZeroLeverageIsRaisedInsteadOfDividing) {
  TFrameCalculator bike;
  SetCoilAtLeverage(bike, 50, 2.5);
  bike.Res[LevRatio]->Clear();
  bike.Res[LevRatio]->Add(0.0, 0.0);
  bike.Res[LevRatio]->Add(100.0, 0.0);
  const double f = bike.GetNatFreq(10.0);
  EXPECT_TRUE(std::isfinite(f));
  // Frequency goes with 1 / leverage, so the value for leverage 1 divided by 1e-5 belongs to a
  // leverage raised to 1e-5. The 90 kg are the default rider of 80 and bike of 10.
  EXPECT_NEAR(f, HandNatFreq(50, 1.0, 90) / 1e-5, 1e-3 * f);
}

class GearRatioTest : public NatFreqTest {};

TEST_F(GearRatioTest, PitchRadius) {
  TFrameCalculator bike;
  EXPECT_NEAR(bike.GetCogRadius(32, false), 12.7 * 32 / (2 * std::numbers::pi), 1e-12);
  EXPECT_NEAR(bike.GetCogRadius(32, true), 12.7 * 32 / (2 * std::numbers::pi) - 0.1, 1e-12);
  EXPECT_EQ(bike.GetCogRadius(2, false), bike.GetCogRadius(4, false));
}

TEST_F(GearRatioTest, ByDrivetrain) {
  struct TCase {
    TChainGuideType Type;
    int Front, Rear, Guide, Guide2;
    double GearBox;
    double Expected;
  };
  // The jackshaft ratio is front over guide times second guide over rear: 36/18 * 24/12 = 4, and a
  // gearbox ratio of 1.5 makes it 6. The gearbox type leaves the front sprocket out: 30/20 * 0.5 =
  // 0.75.
  const TCase cases[] = {
      {ctNone, 44, 11, 11, 11, 1.0, 4.0},      {ctSimple, 32, 16, 18, 11, 1.0, 2.0},
      {ctNone, 3, 2, 11, 11, 1.0, 1.0},  // sprockets below 4 teeth count as 4
      {ctJackShaft, 36, 12, 18, 24, 1.0, 4.0}, {ctJackShaft, 36, 12, 18, 24, 1.5, 6.0},
      {ctGearBox, 40, 20, 30, 11, 0.5, 0.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    TFrameCalculator bike;
    TFrameCalculatorTestAccess::ChainGuideType(bike) = c.Type;
    bike.FCogs = c.Front;
    bike.RCogs = c.Rear;
    bike.ChainGuideCogs = c.Guide;
    bike.ChainGuideCogs2 = c.Guide2;
    bike.GearBoxRatio = c.GearBox;
    EXPECT_NEAR(bike.GetCurrentGearRatio(), c.Expected, 1e-12);
  }
}

TEST_F(GearRatioTest, NoChainPitchOrUnknownDrivetrainGivesZero) {
  TFrameCalculator bike;
  bike.ChainEyeLength = 0.0;
  EXPECT_EQ(bike.GetCurrentGearRatio(), 0.0);
  // The pitch goes back to 12.7 before the next query, so only the type value 7 can cause the
  // second zero.
  TFrameCalculatorTestAccess::ChainGuideType(bike) = static_cast<TChainGuideType>(7);
  bike.ChainEyeLength = 12.7;
  EXPECT_EQ(bike.GetCurrentGearRatio(), 0.0);
}

}  // namespace
