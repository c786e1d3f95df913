// Axis steps and label texts over the ranges that real bikes give: leverage ratios, anti-squat in
// per cent or as ratios, forces in N and kN, short and long lengths in every unit, angles, counts.

#include "drawing/graph_axis.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

namespace {

// The display unit is global state, so a test that switches to inches or centimetres would change
// the labels of later tests. The reset sits in the destructor, which also runs when an ASSERT has
// left the test early.
class GraphAxisTest : public ::testing::Test {
 protected:
  ~GraphAxisTest() override { SetMetricType(mtMM); }
};

// The expected step and ends are in the units of lo and hi, not in those shown. With factor 25.4 a
// step of 5.08 is 0.2 of a shown unit, and 152.4 is 30 such steps.
struct RangeCase {
  const char* what;
  double lo, hi;
  int n;  // grid lines the axis has room for
  double factor;
  // Lower bound of the step, 0 for none. The angles span 0.46, and a twentieth of that is 0.023,
  // but the bound of 0.1 wins.
  double minStep;
  double step, niceLo, niceHi;
};

// The step is the first in the table for which n steps exceed the span. From -3.7 to -1.2 with 10
// lines, 0.25 gives just 2.5, which does not exceed the span of 2.5, so 0.5 is taken and the ends
// move out to -4 and -1. Room for 0 lines counts as room for one.
TEST_F(GraphAxisTest, NiceRangeChoosesTheStepAndWidensToWholeSteps) {
  const RangeCase cases[] = {
      {"spec example", 0.12, 0.93, 20, 1, 0, 0.05, 0.1, 0.95},
      {"leverage ratio", 1.9, 3.4, 20, 1, 0, 0.1, 1.9, 3.4},
      {"leverage, short axis", 1.93, 3.41, 6, 1, 0, 0.25, 1.75, 3.5},
      {"anti-squat %", -50, 250, 20, 1, 0, 20, -60, 260},
      {"anti-squat ratio", -0.5, 2.5, 20, 1, 0, 0.2, -0.6, 2.6},
      {"forces N", 0, 25000, 20, 1, 0, 2000, 0, 26000},
      {"forces kN", 0.3, 12.7, 20, 1, 0, 1, 0, 13},
      {"negative only", -3.7, -1.2, 10, 1, 0, 0.5, -4, -1},
      {"falling order", 0.93, 0.12, 20, 1, 0, 0.05, 0.1, 0.95},
      {"tiny span", 2.5, 2.50001, 20, 1, 0, 1e-5, 2.5, 2.50001},
      {"flat at zero", 0, 0, 20, 1, 0, 1e-5, 0, 0},
      {"spring force", 0, 3e7, 20, 1, 0, 2e6, 0, 3e7},
      {"inch lengths", 0, 150, 30, 25.4, 0, 5.08, 0, 152.4},
      {"counts", 1, 3, 20, 1, 1, 1, 1, 3},
      {"angles", 0.12, 0.58, 20, 1, 0.1, 0.1, 0.1, 0.6},
      {"no room", 0.12, 0.93, 0, 1, 0, 1, 0, 1},
  };
  for (const RangeCase& c : cases) {
    // NiceRange writes the widened ends back into its arguments, so it works on copies and the
    // case keeps the original ends for the containment checks.
    double lo = c.lo, hi = c.hi;
    const double step = NiceRange(lo, hi, c.n, c.factor, c.minStep);
    // The tolerances scale with the step, because the cases run from 1e-5 to 2e6 and no fixed
    // tolerance would suit both.
    EXPECT_NEAR(step, c.step, c.step * 1e-9) << c.what;
    EXPECT_NEAR(lo, c.niceLo, c.step * 1e-6) << c.what;
    EXPECT_NEAR(hi, c.niceHi, c.step * 1e-6) << c.what;
    // The "falling order" case passes its larger value first. The result must still come back
    // rising, so it is compared with the smaller and larger input instead of with lo and hi by
    // name.
    EXPECT_LE(lo, std::min(c.lo, c.hi) + 1e-9) << c.what;
    EXPECT_GE(hi, std::max(c.lo, c.hi) - 1e-9) << c.what;
  }
}

// A step of 0 reports that no table step is big enough. Callers have to check for it before they
// divide by the step.
TEST_F(GraphAxisTest, ARangeBeyondEveryStepKeepsItsEnds) {
  double lo = 0, hi = 1e12;
  EXPECT_EQ(NiceRange(lo, hi, 20), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1e12);
}

TEST_F(GraphAxisTest, XStepOfTravelInMillimetresAndInches) {
  EXPECT_DOUBLE_EQ(AxisStep(150, 600 / 20), 10);  // 150 is not below 30 * 5
  // The third argument makes the step round in inches: 150 mm is 5.91 inches, which is below 30 *
  // 0.2 = 6, so the step is 0.2 inch, returned in millimetres.
  EXPECT_DOUBLE_EQ(AxisStep(150, 600 / 20, 25.4), 0.2 * 25.4);
  EXPECT_DOUBLE_EQ(AxisStep(1.9, 800 / 20), 0.05);
  EXPECT_DOUBLE_EQ(AxisStep(2, 800 / 20), 0.1);  // 2 is not below 40 * 0.05
}

// The first argument is the least number of steps between labels. The result is raised until that
// many steps make a table step themselves: from 3 steps of 0.2, the distances 0.6 and 0.8 are
// passed over and 1 is taken, which is 5 steps.
TEST_F(GraphAxisTest, LabelsStandAWholeStepApart) {
  EXPECT_EQ(LabelEvery(0, 2.5), 1);
  EXPECT_EQ(LabelEvery(1, 2.5), 1);
  EXPECT_EQ(LabelEvery(3, 2.5), 4);  // 10, not 7.5
  EXPECT_EQ(LabelEvery(2, 2), 5);    // 10, not 4
  EXPECT_EQ(LabelEvery(3, 5), 4);    // 20, not 15
  EXPECT_EQ(LabelEvery(2, 0.05), 2);
  EXPECT_EQ(LabelEvery(3, 0.2), 5);  // 1, not 0.6
}

TEST_F(GraphAxisTest, StepTableRisesByOneTwoTwoAndAHalfAndFive) {
  const auto steps = AxisSteps();
  ASSERT_FALSE(steps.empty());
  EXPECT_DOUBLE_EQ(steps.front(), 1e-5);
  EXPECT_DOUBLE_EQ(steps[1], 2e-5);
  EXPECT_DOUBLE_EQ(steps[2], 2.5e-5);
  EXPECT_DOUBLE_EQ(steps[3], 5e-5);
  // The four values above cover just the first decade; this loop also checks the joins between
  // decades, where a repeated or falling entry would upset a search for the first step that fits.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
}

// Every tick of the axis gets a text that differs from its neighbours' and reads back as the tick.
struct LabelCase {
  const char* what;
  TMetricType unit;
  TNumMode mode;
  double lo, hi;
  int n;
  const char* firstLabel;
  const char* secondLabel;
};

TEST_F(GraphAxisTest, YLabelsOfRealRangesAreDistinctAndReadBack) {
  const LabelCase cases[] = {
      {"leverage ratio", mtMM, nmFloat, 1.9, 3.4, 20, "1.9", "2"},
      {"anti-squat %", mtMM, nmFloat, -50, 250, 20, "-60", "-40"},
      {"anti-squat ratio", mtMM, nmPercent, -0.5, 2.5, 20, "-60%", "-40%"},
      {"anti-squat ratio, fine", mtMM, nmPercent, 0.9995, 1.0012, 20, "99.9%", "100%"},
      {"forces N", mtMM, nmFloat, 0, 25000, 20, "0", "2000"},
      {"forces kN", mtMM, nmFloat, 0.3, 12.7, 20, "0", "1"},
      {"chain growth mm", mtMM, nmDefault, 0, 42, 20, "0.0", "2.5"},
      {"pedal kickback short", mtMM, nmDefault, 0.01, 0.47, 20, "0.000", "0.025"},
      {"chain growth inch", mtInch, nmDefault, 0, 42, 20, "0.000\"", "0.100\""},
      {"chain growth cm", mtCM, nmDefault, 0, 42, 20, "0.00", "0.25"},
      {"angles", mtMM, nmDeg, 0.12, 0.58, 20, "0.1\u00b0", "0.2\u00b0"},
      {"gears", mtMM, nmInteger, 1, 3, 20, "1", "2"},
      {"ordinals", mtMM, nmOrder, 1, 11, 20, "1.", "2."},
      {"per mm", mtMM, nmDefaultSpec1, 0.1, 0.9, 20, "0.1", "0.15"},
  };
  for (const LabelCase& c : cases) {
    SetMetricType(c.unit);
    // A length is divided by the metric factor for display and a value per length is multiplied by
    // it, so the step of the latter is rounded with the inverse factor.
    double factor = 1;
    if (c.mode == nmDefault) factor = GetMetricFactor();
    if (c.mode == nmDefaultSpec1) factor = 1 / GetMetricFactor();
    double lo = c.lo, hi = c.hi;
    // The minimum keeps the step from being finer than the text can show. The span 0.9995 to
    // 1.0012 has room for 0.0001, but the labels 99.9% and 100% are 0.001 apart.
    const double step = NiceRange(lo, hi, c.n, factor, MinLabelStep(c.mode));
    ASSERT_GT(step, 0) << c.what;
    TYLabelRule rule;
    rule.Mode = c.mode;
    rule.Step = step;
    rule.MetricFactor = GetMetricFactor();
    QSet<QString> seen;
    // Rounded, not truncated: the quotient of two inexact doubles can land just below a whole
    // number, and the last tick would then go unchecked.
    const int ticks = static_cast<int>(std::lround((hi - lo) / step));
    for (int i = 0; i <= ticks; ++i) {
      const double y = lo + i * step;
      const QString text = YAxisLabel(y, rule);
      if (i == 0) {
        EXPECT_EQ(text, QString::fromUtf8(c.firstLabel)) << c.what;
      } else if (i == 1) {
        EXPECT_EQ(text, QString::fromUtf8(c.secondLabel)) << c.what;
      }
      EXPECT_FALSE(seen.contains(text)) << c.what << ": " << text.toStdString() << " twice";
      seen.insert(text);
      // Per-length labels are read as plain numbers, so the reading stays in the displayed unit
      // and the expected value has to be converted to match.
      const TNumReading r = ReadNumber(text, c.mode == nmDefaultSpec1 ? nmFloat : c.mode);
      ASSERT_TRUE(r.Readable) << c.what << ": " << text.toStdString();
      const double expected = c.mode == nmDefaultSpec1 ? y * GetMetricFactor() : y;
      // A tenth of a step leaves room for rounding in the text but not for a reading that belongs
      // to a neighbouring tick.
      EXPECT_NEAR(r.Value, expected, step / 10) << c.what << ": " << text.toStdString();
    }
  }
}

TEST_F(GraphAxisTest, XLabelsOfLengthsCarryTheDecimalsOfTheirStep) {
  SetMetricType(mtMM);
  EXPECT_EQ(XAxisLabel(150, 10, nmDefault, false), "150");
  EXPECT_EQ(XAxisLabel(1.5, 0.5, nmDefault, false), "1.5");
  EXPECT_EQ(XAxisLabel(150, 10, nmDefault, true), "150.0");  // exchanged axes: not rough
  SetMetricType(mtInch);
  EXPECT_EQ(XAxisLabel(5.08, 5.08, nmDefault, false), "0.2\"");
  // The unit is still inches here, yet a plain number is neither converted nor given an inch mark.
  EXPECT_EQ(XAxisLabel(2.5, 0.5, nmFloat, false), "2.5");
}

struct ChangeCase {
  const char* what;
  bool shift, pct;
  // With shift or pct, y is already a difference or a percentage, so ref is not subtracted from it
  // again. In the last case a ref of 0 leaves the percentage without a base, and the label is
  // empty.
  double ref, y;
  const char* text;
};

TEST_F(GraphAxisTest, ChangeModeLabelsShowTheReferenceAndSignedDifferences) {
  const ChangeCase cases[] = {
      {"reference tick", false, false, 2.5, 2.5, "2.5"},
      {"tick near the reference", false, false, 2.5, 2.53, "2.5"},
      {"above", false, false, 2.5, 2.7, "+0.2"},
      {"below", false, false, 2.5, 2.3, "-0.2"},
      {"shifted zero", true, false, 2.5, 0, "\u00b10"},
      {"shifted above", true, false, 2.5, 0.2, "+0.2"},
      {"shifted below", true, false, 2.5, -0.4, "-0.4"},
      {"percent", false, true, 2.5, 105.3, "105.3%"},
      {"percent, shifted", true, true, 2.5, -5, "-5%"},
      {"percent, shifted zero", true, true, 2.5, 0, "\u00b10%"},
      {"percent of nothing", false, true, 0, 50, ""},
  };
  for (const ChangeCase& c : cases) {
    TYLabelRule rule;
    rule.ChangeMode = true;
    rule.ShiftToZero = c.shift;
    rule.Percent = c.pct;
    rule.Ref = c.ref;
    // The step decides which tick counts as the reference: with 0.1, the tick 2.53 is near enough
    // to 2.5 to show the reference itself instead of a difference.
    rule.Step = c.pct ? 5 : 0.1;
    EXPECT_EQ(YAxisLabel(c.y, rule), QString::fromUtf8(c.text)) << c.what;
  }
}

}  // namespace
