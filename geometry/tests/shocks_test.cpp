/*
 * Tests the force laws of coil springs and air chambers, the balancing of two opposed chambers,
 * and the builders that sample a law into a curve. Lengths are in mm, pressures in bar and forces
 * in N, so bar times mm² needs a factor of 0.1. Air is expected to keep pressure times volume
 * constant, whether a chamber is described by diameters and length or, with SimpleVolume, by
 * volumes and an area. Some calls change the record they are given, so tests rebuild a chamber
 * before using it for another case.
 */
#include "geometry/shocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "foundation/real_collection.h"
#include "geometry/display_units.h"

namespace {

// About 1963.5. As 10 bar is 1 N/mm², the force at 10 bar in N equals this number, so it also
// serves as the expected force below.
const double kBore50 = std::numbers::pi * 25 * 25;  // mm² of a 50 mm bore

// Leaves SimpleVolume at its default, which the tests rely on to select the form with diameters
// and length.
TAirShockChamberData Chamber(double dOuter, double dInner, double p0, double l0) {
  TAirShockChamberData c;
  c.DOuter = dOuter;
  c.DInner = dInner;
  c.P0 = p0;
  c.L0 = l0;
  return c;
}

// The area is in cm², unlike the mm² of the other form: 1 bar on 1 cm² gives 10 N.
TAirShockChamberData VolumeChamber(double volStart, double volEnd, double areaCm2, double p0) {
  TAirShockChamberData c;
  c.SimpleVolume = true;
  c.VolStart = volStart;
  c.VolEnd = volEnd;
  c.Area = areaCm2;
  c.P0 = p0;
  return c;
}

TEST(CoilSpring, ForceIsRateTimesCompressionWithPreload) {
  const struct {
    double rate, exponent, x, preload, force;
  } cases[] = {
      {100, 1, 10, 0, 1000},
      {100, 1, 10, 5, 1500},  // the bike adds the preload to the compression
      {100, 0, 10, 0, 1000},  // exponent 0 means linear
      {100, 0.000001, 10, 0, 1000},
      {50, 1.2, 8, 0, 606.2866266041592},
      {80, 1, -2, 0, -160},  // a linear spring may be drawn out
      {80, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The exponent acts on the compression with the preload already added: 100 * (10 + 5) = 1500,
    // and 50 * 8^1.2 = 606.29. An exponent as small as 0.000001 is treated like 0, since a true
    // power would give about 100 instead of 1000.
    const TCoilShockData d{c.rate, c.exponent, 45};
    EXPECT_NEAR(CoilSpringForce(d, c.x + c.preload), c.force, 1e-9)
        << c.rate << " " << c.exponent << " " << c.x;
  }
}

TEST(CoilSpring, ArithmeticFaultsRaise) {
  // A negative compression to a fractional power has no real value, and 0 to the power -1 divides
  // by zero. Both must raise rather than return NaN or infinity.
  EXPECT_THROW(CoilSpringForce({100, 1.5, 45}, -1), EInvalidOp);
  EXPECT_THROW(CoilSpringForce({100, -1, 45}, 0), EZeroDivide);
}

TEST(CoilSpring, DefaultDataFollowsTheSpringRateUnit) {
  TCoilShockData d;
  SetSpringRateUnit(0);
  InitCoilShockData(d);
  EXPECT_NEAR(d.Rate, 500 / 25.4 * 9.81 * 0.454, 1e-12);
  EXPECT_EQ(d.Exponent, 1);
  EXPECT_EQ(d.Diameter, 45);
  SetSpringRateUnit(1);
  InitCoilShockData(d);
  EXPECT_EQ(d.Rate, 100);
  // There is no fixture here to reset the shared unit, so the test does it itself.
  SetSpringRateUnit(0);
}

TEST(AirChamber, GeometricChamberKeepsPressureTimesVolume) {
  // 10 bar on a 50 mm bore is 1963.5 N; halving the length doubles the pressure.
  const TAirShockChamberData c = Chamber(50, 0, 10, 100);
  const struct {
    double x, force;
  } cases[] = {
      {0, kBore50},         {50, 2 * kBore50},     {75, 4 * kBore50},
      {-100, kBore50 / 2},  {99.5, 100 * kBore50},  // the length term is never below 1 mm
      {150, 100 * kBore50},
  };
  for (const auto& t : cases) EXPECT_NEAR(AirChamberForce(c, t.x, 0), t.force, 1e-7) << t.x;

  // The last value reached is 97, which leaves 3 mm of length; closer to 100 the 1 mm floor would
  // break the constant product.
  for (double x = -50; x <= 98; x += 7) {
    const double pressure = AirChamberForce(c, x, 0) / kBore50 / 0.1;
    EXPECT_NEAR(pressure * kBore50 * (100 - x), 10 * kBore50 * 100, 1e-6) << x;
  }
}

TEST(AirChamber, AnnulusAreaWhicheverDiameterIsLarger) {
  const double annulus = kBore50 - std::numbers::pi * 7.5 * 7.5;
  EXPECT_NEAR(AirChamberForce(Chamber(50, 15, 10, 40), 0, 0), annulus, 1e-9);
  EXPECT_NEAR(AirChamberForce(Chamber(15, 50, 10, 40), 0, 0), annulus, 1e-9);
}

TEST(AirChamber, VolumeChamberKeepsPressureTimesVolume) {
  // 10 bar on 5 cm² is 500 N; the volume falls from 200 to 50 over 50 mm.
  const TAirShockChamberData c = VolumeChamber(200, 50, 5, 10);
  const struct { double x, force; } cases[] = {{0, 500}, {25, 800}, {50, 2000}, {-50, 10 * 200 / 350.0 * 50}};
  // Halfway through the stroke the volume is 200 - 75 = 125, so the pressure is 16 bar and the
  // force 16 * 5 * 10 = 800 N. Drawing out by 50 continues the same slope to a volume of 350.
  for (const auto& t : cases) EXPECT_NEAR(AirChamberForce(c, t.x, 50), t.force, 1e-9) << t.x;

  EXPECT_EQ(AirChamberForce(c, 25, 0), 0);                              // no stroke
  EXPECT_EQ(AirChamberForce(VolumeChamber(200, 0, 5, 10), 25, 50), 0);  // no end volume
  // The volume falls by 1 per mm, so at x = 100 it is exactly 0.
  EXPECT_THROW(AirChamberForce(VolumeChamber(100, 50, 5, 10), 100, 50), EZeroDivide);
}

TEST(DualAir, GeometricForceIsPositiveMinusGrowingNegative) {
  TShockDataRecord s;
  s.AirPos = Chamber(50, 0, 10, 100);
  s.AirNeg = Chamber(50, 15, 5, 40);
  // Positive: 10 bar, 100 -> 80 mm. Negative: 5 bar on the annulus, 40 -> 60 mm.
  const double annulus = kBore50 - std::numbers::pi * 7.5 * 7.5;
  EXPECT_NEAR(DualAirForce(s, 20, 0), kBore50 * 10 * 100 / 80 * 0.1 - annulus * 5 * 40 / 60 * 0.1, 1e-9);
  EXPECT_NEAR(DualAirForce(s, 20, 0), 1858.7756533739612, 1e-9);

  s.AirNeg = s.AirPos;
  EXPECT_EQ(DualAirForce(s, 0, 0), 0);
}

TEST(DualAir, CompressionOutsideTheChamberGivesNaN) {
  TShockDataRecord s;
  s.AirPos = Chamber(50, 0, 10, 100);
  s.AirNeg = Chamber(50, 15, 5, 40);
  // NaN starts 0.1 short of the positive chamber's length of 100: 99.9 already gives it, 99.85
  // does not. AirChamberForce on its own still returns a number at 150.
  for (const double x : {99.95, 99.9, -99.95, 150.0}) EXPECT_TRUE(std::isnan(DualAirForce(s, x, 0))) << x;
  EXPECT_FALSE(std::isnan(DualAirForce(s, 99.85, 0)));
}

TEST(DualAir, VolumeModeMendsChamberVolumesInTheRecord) {
  TShockDataRecord s;
  s.AirPos = VolumeChamber(40, 50, 5, 10);
  s.AirNeg = VolumeChamber(30, 20, 5, 2);
  const double f = DualAirForce(s, 10, 50);
  // The positive chamber has to shrink and the negative one to grow. Volumes of 40 to 50 and 30 to
  // 20 run the wrong way, so the call writes to the record: VolStart becomes 50 + 1 and VolEnd 30
  // + 1.
  EXPECT_EQ(s.AirPos.VolStart, 51);
  EXPECT_EQ(s.AirNeg.VolEnd, 31);
  // Positive: 51 -> 50 over 50 mm; negative: 30 -> 31.
  const double pos = 10 * 51 / (51 - 10 * 1.0 / 50) * 5 * 10;
  const double neg = 2 * 30 / (30 + 10 * 1.0 / 50) * 5 * 10;
  EXPECT_NEAR(f, pos - neg, 1e-9);

  // Sound volumes stay as they are.
  s.AirPos = VolumeChamber(200, 50, 5, 10);
  s.AirNeg = VolumeChamber(30, 60, 5, 2);
  DualAirForce(s, 10, 50);
  EXPECT_EQ(s.AirPos.VolStart, 200);
  EXPECT_EQ(s.AirNeg.VolEnd, 60);
}

TEST(DualAir, BalanceMakesBothChambersPushEquallyAtRest) {
  TShockDataRecord s;
  s.AirPos = Chamber(50, 0, 10, 100);
  s.AirNeg = Chamber(50, 15, 1, 40);
  BalanceAirChambers(s, 0);
  EXPECT_LT(std::abs(AirChamberForce(s.AirPos, 0, 0) - AirChamberForce(s.AirNeg, 0, 0)), 1);
  // About 10 bar on the smaller annulus.
  EXPECT_NEAR(s.AirNeg.P0, 10 * kBore50 / (kBore50 - std::numbers::pi * 7.5 * 7.5), 0.01);
}

TEST(DualAir, BalanceEndsWhenChambersNeverMeet) {
  TShockDataRecord s;
  s.AirPos = Chamber(50, 0, 10, 100);
  s.AirNeg = Chamber(50, 15, 0, 40);  // an empty chamber stays empty
  BalanceAirChambers(s, 0);
  EXPECT_EQ(s.AirNeg.P0, 0);

  // Forces so large that one step of the pressure jumps over the 1 N band.
  s.AirPos = Chamber(5000, 0, 10, 100);
  s.AirNeg = Chamber(5000, 0, 9.5, 100);
  BalanceAirChambers(s, 0);
  // One bar on a 5000 mm bore is nearly 2 million N, so the forces need not come within 1 N of
  // each other. The test asks only that the call ends with the pressure near 10.
  EXPECT_NEAR(s.AirNeg.P0, 10, 1.1);
}

TEST(SpringLaws, AgainstHandValues) {
  const struct {
    const char* law;
    double force, expected;
  } cases[] = {
      {"power", PowerSpringForce(10, 100, 0), 1000},
      {"power", PowerSpringForce(4, 10, 2), 160},
      {"bilinear below", BilinearSpringForce(10, 50, 100, 1, 20), 500},
      {"bilinear at break", BilinearSpringForce(20, 50, 100, 1, 20), 1000},
      {"bilinear beyond", BilinearSpringForce(30, 50, 100, 1, 20), 2000},
      {"bilinear squared", BilinearSpringForce(30, 1, 2, 2, 20), 400 + 200},
      {"trilinear first", TrilinearSpringForce(10, 50, 100, 200, 1, 20, 40), 500},
      {"trilinear second", TrilinearSpringForce(30, 50, 100, 200, 1, 20, 40), 2000},
      {"trilinear at break 2", TrilinearSpringForce(40, 50, 100, 200, 1, 20, 40), 3000},
      {"trilinear third", TrilinearSpringForce(50, 50, 100, 200, 1, 20, 40), 5000},
      {"progressive", ProgressiveSpringForce(30, 50, 150, 60), 1500 + 750},
      {"progressive end", ProgressiveSpringForce(60, 50, 150, 60), 6000},
      {"air positive", AirSpringForceAt(false, 50, 100, 50, 0, 10), 2 * kBore50},
      {"air negative", AirSpringForceAt(true, 0, 100, 50, 0, 10), -kBore50},
      // The negative chamber starts from the full bore volume: 50² / (50² - 30²) times the pressure.
      {"air negative shaft", AirSpringForceAt(true, 0, 100, 30, 50, 10), -kBore50},
      {"air chamber emptied", AirSpringForceAt(false, 100, 100, 50, 0, 10),
       10 * 100 * kBore50 / 10 * kBore50},
  };
  // Each section counts from its own break: trilinear at 50 is 20 * 50 + 20 * 100 + 10 * 200 =
  // 5000. The progressive rate rises evenly from 50 to 150 over 60 mm, so at 30 the force is 50 *
  // 30 + 100 * 30² / 120 = 2250. The tolerance grows with the result because the emptied chamber,
  // figured as if 1 mm³ were left, reaches hundreds of millions of N.
  for (const auto& c : cases)
    EXPECT_NEAR(c.force, c.expected, 1e-9 * std::max(1.0, std::abs(c.expected))) << c.law;
  EXPECT_THROW(ProgressiveSpringForce(10, 50, 150, 0), EZeroDivide);
  EXPECT_THROW(BilinearSpringForce(-1, 50, 100, 0.5, 20), EInvalidOp);
}

TEST(SpringLaws, DualAirCrossesZeroWhereBothChambersPushEqually) {
  // Equal chambers, negative at twice the pressure: 100 / (100 - x) = 2 * 100 / (100 + x) at x = 100 / 3.
  const double crossover = 100.0 / 3;
  // Both chambers stand at 7.5 bar there: 5 * 100 / 66.67 and 10 * 100 / 133.33. Before that point
  // the negative chamber wins and the force is below zero.
  EXPECT_NEAR(DualAirSpringForceAt(crossover, 100, 100, 50, 0, 5, 10), 0, 1e-9);
  EXPECT_LT(DualAirSpringForceAt(crossover - 1, 100, 100, 50, 0, 5, 10), 0);
  EXPECT_GT(DualAirSpringForceAt(crossover + 1, 100, 100, 50, 0, 5, 10), 0);
  // At rest the two chambers of equal pressure cancel.
  EXPECT_NEAR(DualAirSpringForceAt(0, 100, 100, 50, 0, 5, 5), 0, 1e-9);
}

TEST(SpringCurves, PointsAtMultiplesOfTheStepUpToMaxX) {
  TRealCollection curve(10);
  curve.Add(-5, 7);  // emptied first
  BuildLinearCurve(curve, 10, 3, 100, 1);
  // The last point may lie beyond the requested end: with a step of 3 and an end of 10 the curve
  // runs on to 12, so that it covers the whole range.
  ASSERT_EQ(curve.Count(), 5);
  const double xs[] = {0, 3, 6, 9, 12};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(curve.Items()[i].x, xs[i]);
    EXPECT_DOUBLE_EQ(curve.Items()[i].y, 100 * xs[i]);
  }

  BuildLinearCurve(curve, 9.000001, 3, 100, 1);  // within 1e-5 of 9
  EXPECT_EQ(curve.Count(), 4);
  BuildLinearCurve(curve, 0, 3, 100, 1);
  EXPECT_EQ(curve.Count(), 1);
  // The step 0.1 has no exact binary form, so a strict comparison with the end could add a twelfth
  // point.
  BuildLinearCurve(curve, 1, 0.1, 100, 1);
  EXPECT_EQ(curve.Count(), 11);
}

TEST(SpringCurves, EachBuilderUsesItsLaw) {
  TRealCollection curve(10);
  BuildBilinearCurve(curve, 30, 10, 50, 100, 1, 20);
  EXPECT_DOUBLE_EQ(curve.At(30), 2000);
  BuildTrilinearCurve(curve, 50, 10, 50, 100, 200, 1, 20, 40);
  EXPECT_DOUBLE_EQ(curve.At(50), 5000);
  // The end of this curve is also the length over which the rate rises from 50 to 150, so changing
  // it changes the law and not just the number of points.
  BuildProgressiveCurve(curve, 60, 30, 50, 150);
  ASSERT_EQ(curve.Count(), 3);
  EXPECT_DOUBLE_EQ(curve.At(30), 2250);
  EXPECT_DOUBLE_EQ(curve.At(60), 6000);
  BuildDualAirCurve(curve, 50, 10, 100, 100, 50, 0, 5, 5);
  EXPECT_NEAR(curve.At(0), 0, 1e-9);
  EXPECT_GT(curve.At(50), 0);
}

TEST(SpringCurves, AStepThatIsNotPositiveIsRefused) {
  TRealCollection curve(10);
  curve.Add(1, 1);
  for (const double step : {0.0, -1.0, std::nan("")}) {
    EXPECT_THROW(BuildLinearCurve(curve, 10, step, 100, 1), EInvalidArgument) << step;
    // The step is checked before the curve is emptied, so a refused call keeps the old point.
    EXPECT_EQ(curve.Count(), 1);
  }
}

}  // namespace
