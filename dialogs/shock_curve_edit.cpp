/*
 * Resizes and resamples a shock curve kept as points a chosen step apart, and builds such curves
 * from presets. The step comes from a short ladder that follows the display unit, though its
 * values are in millimetres. For a preset, ShockPresetDescr writes the option text with its
 * defaults and BuildShockPreset reads the answers back under the same keys, so a key changed in
 * one must change in the other and in the checks of ShockPresetInfo.
 */
#include "dialogs/shock_curve_edit.h"

#include <cmath>

#include "dialogs/shock_curve_file.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/options_handler.h"
#include "geometry/display_units.h"
#include "geometry/shocks.h"

namespace {

// Inch steps are floating-point products, so steps and curve ends are compared within this margin
// in mm.
constexpr double kEps = 0.00001;
constexpr double kInch = 25.4;

QString F1(double v) {
  return QString::asprintf("%.1f", v);
}

// "Key|caption" of a preset option: its words and the unit its value is entered in. The caption
// stands as it is (the grid's '"'); what would end the declaration early is kept out of it.
QString Captioned(const char* Key, const QString& Unit) {
  QString words = GetLanguageHandler()->GetString(QLatin1String(Key)) + QStringLiteral(" (") + Unit + u')';
  words.remove(u'[').remove(u']').remove(u':');
  return QLatin1String(Key) + QStringLiteral("|\"") + words;
}

// "[Key|caption:T(default_min_max)]".
QString Option(const char* Key, const QString& Unit, const char* Type, const QString& Default,
               const char* Limits) {
  // With the words Stroke, MaxShockCompr in mm becomes [MaxShockCompr|"Stroke (mm):M(50_10_500)];
  // the quote is opened but not closed.
  return u'[' + Captioned(Key, Unit) + u':' + QLatin1String(Type) + u'(' + Default + u'_' +
         QLatin1String(Limits) + QStringLiteral(")]");
}

}  // namespace

std::vector<double> ShockResolutionLadder() {
  // Must stay in rising order: StartResolution takes the first entry as the finest and
  // StepResolution moves to a neighbour.
  if (GetMetricType() == mtInch) return {0.05 * kInch, 0.1 * kInch, 0.2 * kInch, 0.5 * kInch, 1 * kInch};
  return {1, 2, 5, 10, 20};
}

double StartResolution() {
  return ShockResolutionLadder().front();
}

double GetResolution(const TRealCollection& Curve) {
  const double step = Curve.Count() < 2 ? 0 : Curve.GetXDelta(false);
  const std::vector<double> ladder = ShockResolutionLadder();
  double best = ladder.front();
  // Only a strictly closer step wins, so a tie goes to the finer one: 3.5 gives 2, not 5. A curve
  // of 10 mm steps under inch display gets 12.7, as 5.08 is farther off. With fewer than two
  // points the step counts as 0, which picks the finest.
  for (double r : ladder)
    if (std::fabs(step - r) < std::fabs(step - best)) best = r;
  return best;
}

double StepResolution(double Resolution, bool Up) {
  const std::vector<double> ladder = ShockResolutionLadder();
  for (size_t i = 0; i < ladder.size(); ++i) {
    // A step from the other unit's ladder matches nothing and comes back unchanged, as does a move
    // past either end: 20 up stays 20.
    if (std::fabs(Resolution - ladder[i]) > kEps) continue;
    if (Up && i + 1 < ladder.size()) return ladder[i + 1];
    if (!Up && i > 0) return ladder[i - 1];
  }
  return Resolution;
}

void ResampleShockCurve(TRealCollection& Curve, double Resolution) {
  if (Curve.Count() >= 2) Curve.ResampleD(Resolution);
  Curve.CalcBounds(true);
}

// The tests are negated so that a value or step that is not a number also leaves the curve
// untouched.
void SetMaxCompression(TRealCollection& Curve, double Value, double Resolution) {
  // Beyond the upper end the curve would take a point per step up to any number typed.
  if (!(Value + kEps >= kMinShockCompression && Value - kEps <= kShockCurveMaxCompression) ||
      !(Resolution > 0))
    return;
  // The end lands on a multiple of the step: at step 5, 52 gives 50 and 53 gives 55.
  const double c = Resolution * std::round(Value / Resolution);
  if (Curve.Count() == 0) Curve.Add(0, 0);
  // Reading the last item needs the point ensured above. The margin keeps a rounding error from
  // adding one point too many.
  while (Curve.Items().back().x < c - kEps) {
    const double x = Curve.Items().back().x + Resolution;
    Curve.Add(x, Curve.At(x));
  }
  while (Curve.Count() > 1 && c < Curve.Items().back().x - kEps) Curve.RemoveLastItem();
  Curve.CalcBounds(true);
}

const TShockPresetInfo& ShockPresetInfo(TShockPreset Preset) {
  // Read by index, so the rows must stand in the order of the TShockPreset values. The last string
  // holds the relations the options must keep, under the keys ShockPresetDescr writes.
  static const TShockPresetInfo infos[kShockPresetCount] = {
      {QStringLiteral("Linear"), QStringLiteral("SSLinear"), QString()},
      {QStringLiteral("BiLinear"), QStringLiteral("SSBiLinear"),
       QStringLiteral("[ChangePos LT MaxShockCompr]")},
      {QStringLiteral("TriLinear"), QStringLiteral("SSTriLinear"),
       QStringLiteral(
           "[ChangePos1 LT MaxShockCompr][ChangePos2 LT MaxShockCompr][ChangePos1 LT ChangePos2]")},
      {QStringLiteral("Progressive"), QStringLiteral("SSProgressive"), QString()},
      {QStringLiteral("DualAir"), QStringLiteral("SSDualAir"),
       QStringLiteral("[AirChamberLength GT MaxShockCompr][AirNegChamberLen LT AirChamberLength]"
                      "[AirChamberDiam2 LT AirChamberDiam1]")},
  };
  return infos[Preset];
}

QString ShockPresetDescr(TShockPreset Preset, const TRealCollection& Curve) {
  // A curve that reaches no compression counts as empty too; its change positions would otherwise
  // default to 0.
  const bool empty = Curve.Count() == 0 || std::fabs(Curve.XMax()) < 1e-9;
  // An empty curve starts at 50 mm, or 2 inch under inch display.
  const double maxCompr = empty ? (GetMetricType() == mtInch ? 2 * kInch : 50) : Curve.XMax();
  const QString length = GetLengthUnitStr(false);
  const QString s = Option("MaxShockCompr", length, "M",
                           empty ? QString::number(maxCompr) : QString::asprintf("%.2f", maxCompr), "10_500");
  // Converted once here, so the factors below multiply a rate already in the display unit, and the
  // limits 1 to 10000 apply to that shown number.
  const double r0 = SpringRateToDisplay(DefaultSpringRate());
  const QString rateUnit = GetSpringRateUnitText();
  const auto rate = [&](const char* key, double factor) {
    return Option(key, rateUnit, "F", F1(factor * r0), "1_10000");
  };
  const auto position = [&](const char* key, double at) { return Option(key, length, "M", F1(at), "1_500"); };
  switch (Preset) {
    case spLinear:
      return s + rate("SpringRate", 1);
    case spBiLinear:
      return s + rate("SpringRate1", 1) + rate("SpringRate2", 1.5) + position("ChangePos", maxCompr / 2);
    case spTriLinear:
      // Thirds keep this preset's checks true at the defaults: 60 mm gives changes at 20 and 40.
      return s + rate("SpringRate1", 1) + rate("SpringRate2", 1.5) + rate("SpringRate3", 2) +
             position("ChangePos1", maxCompr / 3) + position("ChangePos2", maxCompr * 2 / 3);
    case spProgressive:
      return s + rate("SpringRate1", 1) + rate("SpringRate2", 1.5);
    case spDualAir: {
      const QString p0 = QString::asprintf("%f", DefaultAirPressure());
      const QString p1 = QString::asprintf("%f", 1.5 * DefaultAirPressure());
      const QString pressure = GetPressureUnitText();
      // The chamber defaults fit each other as the checks ask: 10 is below 75 and 20 below 40.
      return s + Option("AirChamberLength", length, "M", QStringLiteral("75"), "10_500") +
             Option("AirNegChamberLen", length, "M", QStringLiteral("10"), "5_500") +
             Option("AirChamberDiam1", length, "M", QStringLiteral("40"), "5_500") +
             Option("AirChamberDiam2", length, "M", QStringLiteral("20"), "5_500") +
             Option("AirPressure0", pressure, "F", p0, "1_1000") +
             Option("AirNegPressure0", pressure, "F", p1, "1_1000");
    }
  }
  return s;
}

void BuildShockPreset(TShockPreset Preset, const TOptionsHandler& V, double Resolution,
                      TRealCollection& Curve) {
  // V must hold the options of this same preset, since beyond the shared compression each case
  // reads its own keys.
  const double maxX = V.GetOptionFloat(QStringLiteral("MaxShockCompr"));
  const auto rate = [&](const char* key) {
    return SpringRateFromDisplay(V.GetOptionFloat(QLatin1String(key)));
  };
  // Lengths are taken as mm without conversion, just as the description writes them, while rates
  // and pressures come back from the display unit.
  const auto mm = [&](const char* key) { return V.GetOptionFloat(QLatin1String(key)); };
  switch (Preset) {
    case spLinear:
      BuildLinearCurve(Curve, maxX, Resolution, rate("SpringRate"), 1);
      break;
    case spBiLinear:
      BuildBilinearCurve(Curve, maxX, Resolution, rate("SpringRate1"), rate("SpringRate2"), 1,
                         mm("ChangePos"));
      break;
    case spTriLinear:
      BuildTrilinearCurve(Curve, maxX, Resolution, rate("SpringRate1"), rate("SpringRate2"),
                          rate("SpringRate3"), 1, mm("ChangePos1"), mm("ChangePos2"));
      break;
    case spProgressive:
      BuildProgressiveCurve(Curve, maxX, Resolution, rate("SpringRate1"), rate("SpringRate2"));
      break;
    case spDualAir:
      BuildDualAirCurve(Curve, maxX, Resolution, mm("AirChamberLength"), mm("AirNegChamberLen"),
                        mm("AirChamberDiam1"), mm("AirChamberDiam2"),
                        PressureFromDisplay(V.GetOptionFloat(QStringLiteral("AirPressure0"))),
                        PressureFromDisplay(V.GetOptionFloat(QStringLiteral("AirNegPressure0"))));
      break;
  }
  Curve.CalcBounds(true);
}
