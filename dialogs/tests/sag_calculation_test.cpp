/*
 * Runs the sag calculation on a coil bike and checks the required rate, the resulting sag
 * percentage, the automatic rear share and the storing of results. Most cases build a TSagInput
 * through Input, pass it to CalcSag and compare the result with the bike's own position functions
 * or with a second CalcSag run. Storing goes through StoreSagResults, which needs the result of an
 * earlier CalcSag. The force unit is shared by the whole process, so a case that changes it has to
 * put it back.
 */
#include "dialogs/sag_calculation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "dialogs/tests/dialog_test_support.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"

namespace {

using dialogtests::CoilBike;
using dialogtests::ProjectText;

// The default load 535.6 is the one the first test expects for 70, 14 and a rear share of 0.65, so
// the cases below work with a realistic wheel load.
TSagInput Input(double Rate, double Ft = 535.6) {
  TSagInput in;
  in.SagR = 0.25;
  in.SagF = 0.2;
  in.TargetForce = Ft;
  in.Setting.Rate1 = Rate;
  return in;
}

// Sag percent at travel positions P - 1 and P + 1: what one millimetre of travel resolves.
std::pair<double, double> SagWindow(TFrameCalculator& B, int P) {
  // At P = 0 the lower end stays at position 0 instead of asking for -1. The bike returns a
  // fraction, and the factor 100 makes it comparable with ResultSagPct.
  return {B.CalcRSagForPosition(std::max(0, P - 1)) * 100, B.CalcRSagForPosition(P + 1) * 100};
}

TEST(SagCalculationTest, TargetLoadIsTheRearShareOfBothWeights) {
  EXPECT_DOUBLE_EQ(TargetWheelLoad(70, 14, 0.65), 535.6);
  EXPECT_DOUBLE_EQ(TargetWheelLoad(0, 0, 0.65), 0.0);
}

TEST(SagCalculationTest, TheRequiredRateGivesBackTheChosenSag) {
  auto bike = CoilBike();
  ASSERT_FALSE(bike->Error());
  const TSagResult first = CalcSag(*bike, Input(50));
  ASSERT_TRUE(first.Calculable);
  // The tolerances below are fractions of this rate, so a rate of zero would leave them without
  // meaning.
  ASSERT_GT(first.Result1, 1.0);
  EXPECT_EQ(first.RearPos, bike->CalcRSagPosition(0.25));
  EXPECT_EQ(first.FrontPos, bike->CalcFSagPosition(0.2));

  // With the required rate entered, the spring carries the load at the chosen sag.
  const TSagResult second = CalcSag(*bike, Input(first.Result1));
  EXPECT_NEAR(second.Result1, first.Result1, 1e-6 * first.Result1);
  const auto [low, high] = SagWindow(*bike, first.RearPos);
  EXPECT_GE(second.ResultSagPct, low);
  EXPECT_LE(second.ResultSagPct, high);

  // Doubling the entered rate halves the factor: the required rate stays.
  const TSagResult doubled = CalcSag(*bike, Input(2 * first.Result1));
  EXPECT_NEAR(doubled.Result1, first.Result1, 1e-6 * first.Result1);
  EXPECT_LT(doubled.ResultSagPct, second.ResultSagPct);
}

TEST(SagCalculationTest, ASpringTooSoftForTheLoadGivesFullSag) {
  auto bike = CoilBike();
  // With a rate this small the travel runs out before the spring can carry the load, and the sag
  // ends at exactly 100 percent.
  EXPECT_DOUBLE_EQ(CalcSag(*bike, Input(0.01)).ResultSagPct, 100.0);
}

TEST(SagCalculationTest, ZeroLoadOrRateCalculatesNothing) {
  auto bike = CoilBike();
  // The first input has a rate but no load, the second a load but no rate; either zero must give
  // exact zeros.
  for (const TSagInput& in : {Input(50, 0.0), Input(0.0)}) {
    const TSagResult r = CalcSag(*bike, in);
    EXPECT_EQ(r.Result1, 0.0);
    EXPECT_EQ(r.ResultSagPct, 0.0);
  }
}

TEST(SagCalculationTest, PoundsForceAndNewtonsGiveTheSameResults) {
  auto bike = CoilBike();
  const TSagResult n = CalcSag(*bike, Input(50));
  SetForceUnit(1);
  const TSagResult lbf = CalcSag(*bike, Input(50));
  // The unit goes back before the comparisons, so that later code in this process does not
  // calculate in the other one.
  SetForceUnit(0);
  EXPECT_NEAR(lbf.Result1, n.Result1, 1e-9 * n.Result1);
  EXPECT_DOUBLE_EQ(lbf.ResultSagPct, n.ResultSagPct);
}

TEST(SagCalculationTest, CalculatingLeavesTheBikeAsItWas) {
  auto bike = CoilBike();
  const QStringList before = ProjectText(*bike);
  const int curve = bike->ShockCurve.Count();
  const double force = bike->ShockCurvePreloaded.At(10);
  // -1 stands for a curve that does not exist, so a curve missing both before and after compares
  // equal.
  const int forces = bike->ResForce.F[fmCurrent] ? bike->ResForce.F[fmCurrent]->Count() : -1;
  TSagInput in = Input(123);
  in.Setting.Rate2 = 7;  // a preload
  CalcSag(*bike, in);
  EXPECT_EQ(dialogtests::FirstDifference(ProjectText(*bike), before), QString());
  EXPECT_EQ(bike->ShockCurve.Count(), curve);
  EXPECT_DOUBLE_EQ(bike->ShockCurvePreloaded.At(10), force);
  EXPECT_EQ(bike->ResForce.F[fmCurrent] ? bike->ResForce.F[fmCurrent]->Count() : -1, forces);
  EXPECT_EQ(bike->PointsStackDepth(), 0);
}

TEST(SagCalculationTest, DualAirScalesBothChambersAndCoilAirIsNotCalculated) {
  auto bike = CoilBike();
  bike->Shock.ShockType = stDualAir;
  bike->SetDefaultAirShockDatas();
  bike->CalcAll(0);
  ASSERT_FALSE(bike->Error());
  TSagInput in = Input(10);
  in.Setting.Rate2 = 4;
  const TSagResult air = CalcSag(*bike, in);
  ASSERT_GT(air.Result1, 0.0);
  // Both chambers are scaled by one factor, so the entered ratio 4 / 10 = 0.4 must survive in the
  // results.
  EXPECT_NEAR(air.Result2 / air.Result1, 0.4, 1e-9);
  EXPECT_EQ(air.ShockResult.AirPos.P0, 10.0);

  bike->Shock.ShockType = stCoilAir;
  const TSagResult none = CalcSag(*bike, in);
  EXPECT_FALSE(none.Calculable);
  EXPECT_EQ(none.Result1, 0.0);
}

TEST(SagCalculationTest, AutoShareFollowsTheCentreOfGravityAndIsLimited) {
  auto bike = CoilBike();
  ASSERT_TRUE(bike->OPoints()->HasPoint(piCG));
  const std::optional<double> share = AutoRearShare(*bike, 0, 0);
  ASSERT_TRUE(share);
  EXPECT_GT(*share, 0.0);
  EXPECT_LT(*share, 1.0);
  const TQvPoint fw = bike->OPoints()->Get3(piFW);
  const TQvPoint rw = bike->OPoints()->Get3(piRW);
  struct TCase {
    double X;
    double Share;
  };
  // Positions beyond a wheel must be cut to 0 or 1. With wheels 1200 apart, a centre 300 ahead of
  // the front wheel would give -300 / 1200 = -0.25 by the plain ratio, and one 300 behind the rear
  // wheel 1.25.
  for (const TCase& c : {TCase{fw.X + 300, 0.0}, TCase{rw.X - 300, 1.0}}) {
    bike->OPoints()->Get2(piCG)->X = c.X;
    bike->CalcAll(0);
    // -1 lies outside the range of shares, so an empty result fails the comparison.
    EXPECT_DOUBLE_EQ(AutoRearShare(*bike, 0, 0).value_or(-1), c.Share);
  }
}

TEST(SagCalculationTest, SaveStoresTheRateWeightsSagsAndMovesTheCentreOfGravity) {
  auto bike = CoilBike();
  const TSagResult r = CalcSag(*bike, Input(50));
  TSagSave s;
  s.RiderKg = 80;
  s.SprungKg = 13;
  s.SagR = 0.3;
  s.SagF = 0.2;
  s.ManualRearShare = 0.6;
  s.RearPos = r.RearPos;
  s.FrontPos = r.FrontPos;
  const int rounds = StoreSagResults(*bike, r, s);
  EXPECT_GE(rounds, 1);
  EXPECT_LE(rounds, kMaxCGCorrections);
  EXPECT_DOUBLE_EQ(bike->Shock.SpringData.Rate, r.Result1);
  EXPECT_EQ(bike->Rider.Mass, 80);
  EXPECT_EQ(bike->SprungMass, 13);
  EXPECT_DOUBLE_EQ(bike->RZeroPosRate, 0.3);
  EXPECT_DOUBLE_EQ(bike->FZeroPosRate, 0.2);
  EXPECT_EQ(bike->PointsStackDepth(), 0);
  // The design centre of gravity now splits the weight as chosen at the sag position.
  bike->CalcAll(0);
  EXPECT_NEAR(AutoRearShare(*bike, r.RearPos, r.FrontPos).value_or(-1), 0.6, 1e-5);
}

TEST(SagCalculationTest, CustomCurveIsScaledOnlyWhenAgreed) {
  auto bike = CoilBike();
  bike->Shock.ShockType = stCustom;
  bike->ShockCurve.FreeAll();
  for (int x = 0; x <= 70; ++x) bike->ShockCurve.Add(x, 40.0 * x);
  bike->CalcAll(0);
  // For a custom curve the result is a factor on the forces, so the entered rate of 0, which stops
  // a coil calculation, does not matter here.
  const TSagResult r = CalcSag(*bike, Input(0));
  ASSERT_GT(r.Result1, 0.0);
  const double f20 = bike->ShockCurve.At(20);
  TSagSave s;
  s.RiderKg = 70;
  s.SagR = 0.25;
  StoreSagResults(*bike, r, s);
  EXPECT_DOUBLE_EQ(bike->ShockCurve.At(20), f20);
  EXPECT_EQ(bike->Rider.Mass, 70);
  s.ScaleCustomCurve = true;
  StoreSagResults(*bike, r, s);
  // The same result is stored a second time, now with consent. The force at 20 mm was 40 * 20 =
  // 800 and becomes 800 times the factor.
  EXPECT_NEAR(bike->ShockCurve.At(20), f20 * r.Result1, 1e-9 * f20);
}

}  // namespace
