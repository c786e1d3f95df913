/*
 * Tests how values kept in metric units are shown in the chosen units and read back, and how
 * edited lengths, angles and tube sizes are snapped or clamped. The unit choices are shared
 * settings that outlive a test, so TearDown resets them and a test may count on unit 0 and mtMM at
 * its start. Expected numbers are written out by hand rather than taken from the functions under
 * test.
 */
#include "geometry/display_units.h"

#include <gtest/gtest.h>

#include <numbers>

#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

namespace {

// Puts every unit setting back to its start value.
class DisplayUnitsTest : public ::testing::Test {
 protected:
  // Also runs after a failed test, so a setting left at 7 or mtInch cannot spoil the next one.
  void TearDown() override {
    SetSpringRateUnit(0);
    SetPressureUnit(0);
    SetWeightUnit(0);
    SetForceUnit(0);
    SetMetricType(mtMM);
  }
};

// 500 lbs/in by hand: 500 / 25.4 in/mm * 0.454 kg/lb * 9.81 N/kg.
constexpr double k500LbsIn = 500.0 / 25.4 * 9.81 * 0.454;

TEST_F(DisplayUnitsTest, ConversionsAgainstHandValues) {
  const struct {
    const char* what;
    double (*f)(double);
    double in;
    double out;
  } cases[] = {
      {"lbs/in to N/mm", LbsInToNmm, 500, 87.672047244094},
      {"N/mm to lbs/in", NmmToLbsIn, 87.672047244094, 500},
      {"N/mm to lbs/in", NmmToLbsIn, 100, 570.3072},
      {"PSI to bar", PsiToBar, 145.0377, 10},
      {"bar to PSI", BarToPsi, 2, 29.00754},
      {"lbs to kg", LbsToKg, 200, 90.8},
      {"kg to lbs", KgToLbs, 90.8, 200},
      {"N to lbf", NewtonToLbf, 4.4497411497 * 3, 3},
  };
  // Table figures such as 570.3072 are rounded, hence the loose 1e-4; the check after the loop
  // holds the spring rate factor to 1e-12.
  for (const auto& c : cases) EXPECT_NEAR(c.f(c.in), c.out, 1e-4) << c.what;
  EXPECT_NEAR(LbsInToNmm(500), k500LbsIn, 1e-12);
}

TEST_F(DisplayUnitsTest, ShownValuesFollowTheUnitSettings) {
  SetSpringRateUnit(0);
  EXPECT_NEAR(SpringRateToDisplay(k500LbsIn), 500, 1e-9);
  EXPECT_NEAR(SpringRateFromDisplay(500), k500LbsIn, 1e-9);
  SetSpringRateUnit(1);
  EXPECT_EQ(SpringRateToDisplay(80), 80);
  EXPECT_EQ(SpringRateFromDisplay(80), 80);

  SetPressureUnit(0);
  EXPECT_EQ(PressureToDisplay(12), 12);
  SetPressureUnit(1);
  EXPECT_NEAR(PressureToDisplay(10), 145.0377, 1e-9);
  EXPECT_NEAR(PressureFromDisplay(145.0377), 10, 1e-9);

  SetWeightUnit(1);
  EXPECT_NEAR(WeightToDisplay(45.4), 100, 1e-9);
  EXPECT_NEAR(WeightFromDisplay(100), 45.4, 1e-9);

  SetForceUnit(0);
  EXPECT_EQ(ForceToDisplay(250), 250);
  EXPECT_EQ(ForceDisplayFactor(), 1);
  SetForceUnit(1);
  // The pound-force here is 0.45359237 * 9.81 = 4.4497411497 N, not based on the 0.454 kg per lb
  // of weights and spring rates.
  EXPECT_DOUBLE_EQ(ForceToDisplay(4.4497411497), 1);
  EXPECT_DOUBLE_EQ(ForceDisplayFactor(), 1 / 4.4497411497);
}

TEST_F(DisplayUnitsTest, UnitValuesWithoutMeaning) {
  SetSpringRateUnit(1);
  SetSpringRateUnit(2);  // ignored
  EXPECT_EQ(GetSpringRateUnit(), 1);

  // These setters keep a number without meaning, unlike the one for the spring rate. Pressure and
  // weight then read as 0 both ways, while a force of 10 passes through unchanged.
  SetPressureUnit(2);
  SetWeightUnit(7);
  SetForceUnit(2);
  EXPECT_EQ(GetPressureUnit(), 2);
  EXPECT_EQ(PressureToDisplay(10), 0);
  EXPECT_EQ(PressureFromDisplay(10), 0);
  EXPECT_EQ(DefaultAirPressure(), 0);
  EXPECT_EQ(WeightToDisplay(10), 0);
  EXPECT_EQ(WeightFromDisplay(10), 0);
  EXPECT_EQ(ForceToDisplay(10), 10);
  EXPECT_EQ(GetPressureUnitText(), "");
  EXPECT_EQ(PressureUnitText(2, "kept"), "kept");
  EXPECT_EQ(WeightUnitText(7, "kept"), "kept");
  EXPECT_EQ(SpringRateUnitText(2, "kept"), "kept");
  EXPECT_EQ(GetForceUnitText(), "?");
}

TEST_F(DisplayUnitsTest, LabelsAndDefaults) {
  EXPECT_EQ(GetSpringRateUnitText(), "lbs/in");
  EXPECT_EQ(GetPressureUnitText(), "Bar");
  EXPECT_EQ(GetWeightUnitText(), "kg");
  EXPECT_EQ(GetForceUnitText(), "N");
  EXPECT_NEAR(DefaultSpringRate(), k500LbsIn, 1e-12);
  EXPECT_EQ(DefaultAirPressure(), 10);

  SetSpringRateUnit(1);
  SetPressureUnit(1);
  SetWeightUnit(1);
  SetForceUnit(1);
  EXPECT_EQ(GetSpringRateUnitText(), "N/mm");
  EXPECT_EQ(GetPressureUnitText(), "PSI");
  EXPECT_EQ(GetWeightUnitText(), "lbs");
  EXPECT_EQ(GetForceUnitText(), "lbf");
  EXPECT_EQ(DefaultSpringRate(), 100);
  // Not a conversion of the 10 bar default, which would be 145.0377 PSI.
  EXPECT_EQ(DefaultAirPressure(), 150);
}

TEST_F(DisplayUnitsTest, EditingSteps) {
  SetMetricType(mtMM);
  EXPECT_NEAR(SnapLength(12.34), 12.3, 1e-12);
  EXPECT_NEAR(SnapLength(-0.06), -0.1, 1e-12);
  SetMetricType(mtInch);
  EXPECT_NEAR(SnapLength(1.0), 1.016, 1e-12);  // 4 steps of 0.254 mm
  // Each component snaps to the nearest step by itself: 0.1 / 0.254 = 0.39 gives 0 steps, -0.2 /
  // 0.254 = -0.79 gives -1.
  const Vect3 v = SnapVect({1.0, 0.1, -0.2});
  EXPECT_NEAR(v[0], 1.016, 1e-12);
  EXPECT_NEAR(v[1], 0.0, 1e-12);
  EXPECT_NEAR(v[2], -0.254, 1e-12);

  const double deg = std::numbers::pi / 180;
  // Angles go in and out in radians but snap to tenths of a degree.
  EXPECT_NEAR(SnapAngle(65.44 * deg), 65.4 * deg, 1e-12);
  EXPECT_NEAR(SnapAngle(-12.36 * deg), -12.4 * deg, 1e-12);

  EXPECT_EQ(ClampTubeSize(2), 5);
  EXPECT_EQ(ClampTubeSize(35), 35);
  EXPECT_EQ(ClampTubeSize(1000), 300);
}

}  // namespace
