/*
 * Holds the selected display unit of each quantity in file-wide variables and converts values
 * between the stored and the shown unit. The ToDisplay and FromDisplay functions, the current
 * labels and the defaults read the selection at each call, so after a unit change numbers already
 * shown have to be converted again. Direct converters such as PsiToBar ignore the selection, and
 * the snapping functions do not depend on it.
 */
#include "geometry/display_units.h"

#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/tolerance.h"

namespace {

std::uint8_t springRateUnit = 0;
std::uint8_t pressureUnit = 0;
std::uint8_t weightUnit = 0;
std::uint8_t forceUnit = 0;

constexpr double kPoundKg = 0.454;
constexpr double kGravity = 9.81;
constexpr double kInchMM = 25.4;
constexpr double kPsiPerBar = 14.50377;
// Not the product kPoundKg * kGravity, which is 4.45374; exchanging one for the other would change
// the displayed forces.
constexpr double kNewtonPerLbf = 4.4497411497;
constexpr double kAngleStep = 0.0017453292519943296;  // 0.1 degree

}  // namespace

std::uint8_t GetSpringRateUnit() {
  return springRateUnit;
}
void SetSpringRateUnit(std::uint8_t unit) {
  // Keeps the value at 0 or 1, so GetSpringRateUnitText always has a label to return.
  if (unit <= 1) springRateUnit = unit;
}
std::uint8_t GetPressureUnit() {
  return pressureUnit;
}
void SetPressureUnit(std::uint8_t unit) {
  pressureUnit = unit;
}
std::uint8_t GetWeightUnit() {
  return weightUnit;
}
void SetWeightUnit(std::uint8_t unit) {
  weightUnit = unit;
}
std::uint8_t GetForceUnit() {
  return forceUnit;
}
void SetForceUnit(std::uint8_t unit) {
  forceUnit = unit;
}

// The division turns per inch into per mm, the two factors turn pounds into newtons: 500 lbs/in
// gives 500 / 25.4 * 9.81 * 0.454, about 87.67 N/mm.
double LbsInToNmm(double x) {
  return x / kInchMM * kGravity * kPoundKg;
}
double NmmToLbsIn(double x) {
  return x * kInchMM / kGravity / kPoundKg;
}
double PsiToBar(double x) {
  return x / kPsiPerBar;
}
double BarToPsi(double x) {
  return x * kPsiPerBar;
}
double LbsToKg(double x) {
  return x * kPoundKg;
}
double KgToLbs(double x) {
  return x / kPoundKg;
}
double NewtonToLbf(double x) {
  return x / kNewtonPerLbf;
}

// Unit 0 is the one that needs converting here; for pressure, weight and force 0 is the stored
// unit and passes through.
double SpringRateToDisplay(double x) {
  return springRateUnit == 0 ? NmmToLbsIn(x) : x;
}
double SpringRateFromDisplay(double x) {
  return springRateUnit == 0 ? LbsInToNmm(x) : x;
}

double PressureToDisplay(double x) {
  switch (pressureUnit) {
    case 0:
      return x;
    case 1:
      return BarToPsi(x);
    default:
      return 0.0;
  }
}
double PressureFromDisplay(double x) {
  switch (pressureUnit) {
    case 0:
      return x;
    case 1:
      return PsiToBar(x);
    default:
      return 0.0;
  }
}

double WeightToDisplay(double x) {
  switch (weightUnit) {
    case 0:
      return x;
    case 1:
      return KgToLbs(x);
    default:
      return 0.0;
  }
}
double WeightFromDisplay(double x) {
  switch (weightUnit) {
    case 0:
      return x;
    case 1:
      return LbsToKg(x);
    default:
      return 0.0;
  }
}

double ForceToDisplay(double x) {
  return forceUnit == 1 ? NewtonToLbf(x) : x;
}
// The conversion is a pure scale without offset, so converting 1 yields the factor: 1 for newtons,
// about 0.2247 for lbf.
double ForceDisplayFactor() {
  return ForceToDisplay(1.0);
}

QString SpringRateUnitText(std::uint8_t unit, const QString& unchanged) {
  switch (unit) {
    case 0:
      return GetLanguageHandler()->GetString(QStringLiteral("lbsin"), QStringLiteral("lbs/in"));
    case 1:
      return QStringLiteral("N/mm");
    default:
      return unchanged;
  }
}
QString PressureUnitText(std::uint8_t unit, const QString& unchanged) {
  switch (unit) {
    case 0:
      return QStringLiteral("Bar");
    case 1:
      return QStringLiteral("PSI");
    default:
      return unchanged;
  }
}
QString WeightUnitText(std::uint8_t unit, const QString& unchanged) {
  switch (unit) {
    case 0:
      return QStringLiteral("kg");
    case 1:
      return QStringLiteral("lbs");
    default:
      return unchanged;
  }
}
QString ForceUnitText(std::uint8_t unit) {
  switch (unit) {
    case 0:
      return QStringLiteral("N");
    case 1:
      return QStringLiteral("lbf");
    default:
      return QStringLiteral("?");
  }
}
QString GetSpringRateUnitText() {
  return SpringRateUnitText(springRateUnit);
}
QString GetPressureUnitText() {
  return PressureUnitText(pressureUnit);
}
QString GetWeightUnitText() {
  return WeightUnitText(weightUnit);
}
QString GetForceUnitText() {
  return ForceUnitText(forceUnit);
}

double DefaultSpringRate() {
  return springRateUnit == 0 ? LbsInToNmm(500.0) : 100.0;
}
// Unlike DefaultSpringRate the result is not in the stored unit: 150 PSI becomes about 10.34 bar
// only through PressureFromDisplay.
double DefaultAirPressure() {
  switch (pressureUnit) {
    case 0:
      return 10.0;
    case 1:
      return 150.0;
    default:
      return 0.0;
  }
}

double SnapLength(double x) {
  return RoundToStep(x, GetLengthStep());
}
// Each component snaps on its own, so the direction of v can change slightly.
Vect3 SnapVect(const Vect3& v) {
  return {SnapLength(v[0]), SnapLength(v[1]), SnapLength(v[2])};
}
double SnapAngle(double a) {
  return RoundToStep(a, kAngleStep);
}
double ClampTubeSize(double x) {
  return ClampReal(x, 5.0, 300.0);
}
