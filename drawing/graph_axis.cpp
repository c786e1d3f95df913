/*
 * Works out grid steps and label texts for plot axes. AxisStep searches a constant, rising table
 * for the first step that fits, and NiceRange uses that step to move both ends of a range out to
 * whole multiples. The label functions take a step as well and derive from it how finely a value
 * is rounded or how many decimals it shows.
 */
#include "drawing/graph_axis.h"

#include <array>
#include <cmath>

#include "foundation/format.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"
#include "geometry/tolerance.h"

namespace {

constexpr int kFirstDecade = -5;
constexpr int kLastDecade = 9;
constexpr int kStepsPerDecade = 4;

// Fifteen decades of four steps make 60 entries. The order must stay rising, because AxisStep
// answers the first entry that fits.
std::array<double, (kLastDecade - kFirstDecade + 1) * kStepsPerDecade> MakeSteps() {
  std::array<double, (kLastDecade - kFirstDecade + 1) * kStepsPerDecade> steps{};
  std::size_t i = 0;
  for (int d = kFirstDecade; d <= kLastDecade; ++d) {
    const double p = std::pow(10.0, d);
    for (double m : {1.0, 2.0, 2.5, 5.0}) steps[i++] = m * p;
  }
  return steps;
}

const auto kSteps = MakeSteps();

// The largest (floor) or smallest (!floor) multiple of s on the far side of v.
double WholeSteps(double v, double s, bool floor) {
  double q = RoundAwayEps(v / s);
  const double tolerance = 1e-5 * s;
  // The rounded quotient can land on the wrong side of v and is then moved by one. With v 7.3 and
  // s 2, a quotient of 4 gives 8, which floor takes back to 6.
  if (floor && q * s > v + tolerance) q -= 1;
  if (!floor && q * s < v - tolerance) q += 1;
  return q * s;
}

QString FloatText(double v) {
  return FloatToStrDefault(v);
}

}  // namespace

std::span<const double> AxisSteps() {
  return kSteps;
}

double AxisStep(double span, int n, double factor, double minStep) {
  n = std::max(n, 1);
  for (double entry : kSteps) {
    const double s = entry * factor;
    // The comparison is strict: for span 10 and n 5, step 2 fails because 10 is not below 10, and
    // 2.5 is chosen.
    if (s >= minStep && span < n * s) return s;
  }
  return 0;
}

double NiceRange(double& Lo, double& Hi, int n, double factor, double minStep) {
  if (Lo > Hi) std::swap(Lo, Hi);
  const double s = AxisStep(Hi - Lo, n, factor, minStep);
  // Must return here, as WholeSteps divides by the step.
  if (s == 0) return 0;
  Lo = WholeSteps(Lo, s, true);
  Hi = WholeSteps(Hi, s, false);
  return s;
}

double MinLabelStep(TNumMode mode) {
  switch (mode) {
    case nmWord:
    case nmInteger:
    case nmOrder:
      return 1;
    case nmDeg:
      return 0.1;
    case nmPercent:
      return 0.001;
    default:
      return 0;
  }
}

QString LengthLabel(double x, double step, bool rough) {
  int decimals = GetLengthDecimals(rough);
  // The step is turned from mm into the user's unit before its decimals are counted, and the step
  // can ask for 6 at most.
  if (step > 0) decimals = std::max(decimals, std::min(CountDecimals(step / GetMetricFactor()), 6));
  return LengthToUnitStr(decimals, x);
}

QString XAxisLabel(double x, double step, TNumMode mode, bool changeXY) {
  if (mode == nmDefault) return LengthLabel(x, step, !changeXY);
  return FloatText(x);
}

QString YAxisLabel(double y, const TYLabelRule& r) {
  const double s = r.Step;
  const bool plainChange = r.ChangeMode && !r.ShiftToZero && !r.Percent;
  bool isReferenceTick = false;
  double v = y;
  if (plainChange) {
    // Half a step picks the one tick at the reference. With Ref 100 and Step 10, tick 100 keeps
    // its value and tick 110 shows the difference 10.
    isReferenceTick = std::fabs(y - r.Ref) < s / 2;
    v = isReferenceTick ? r.Ref : y - r.Ref;
  }
  QString text;
  if (r.ChangeMode && r.ShiftToZero && !r.Percent && IsZeroWithin(v, 1e-5)) {
    text = PrefixSign(QStringLiteral("0"), 0);
  } else if (r.ChangeMode && r.Percent && IsZeroWithin(r.Ref, 1e-5)) {
    // Percentages of a zero reference have no meaning, so the label stays empty.
    text.clear();
  } else if (r.ChangeMode && r.Percent && r.ShiftToZero) {
    text = PrefixSign(FloatText(RoundToStep(v, s / 2)) + QLatin1Char('%'), v);
  } else if (r.ChangeMode && r.Percent) {
    text = FloatText(RoundToStep(v, 0.1)) + QLatin1Char('%');
  } else if (!r.HasStyle || r.Mode == nmFloat) {
    text = FloatText(RoundToStep(v, s / 2));
  } else if (r.Mode == nmDefault) {
    text = LengthLabel(v, s, false);
  } else if (r.Mode == nmDefaultSpec1) {
    text = FloatText(RoundToDecimals(v * r.MetricFactor, CountDecimals(s)));
  } else {
    text = NumModeText(RoundToStep(v, s / 10), r.Mode);
  }
  if (r.ChangeMode && !r.Percent && !isReferenceTick) text = PrefixSign(text, v);
  return text;
}
