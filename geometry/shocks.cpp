/*
 * Computes spring force from compression for coil and air shocks and samples the spring laws into
 * curves. The force functions fall into two groups: those working on the shock's data records, of
 * which DualAirForce and BalanceAirChambers also write to the record, and stateless laws that take
 * plain numbers. Powers go through CheckedPower, so a bad base or exponent ends in an exception
 * instead of a NaN in a curve. The curve builders differ in the law they hand to BuildCurve, which
 * does the sampling.
 */
#include "geometry/shocks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "foundation/exceptions.h"
#include "foundation/real_collection.h"
#include "geometry/display_units.h"
#include "geometry/float_checks.h"
#include "geometry/tolerance.h"

namespace {

bool NearZero(double x) {
  return NearlyEqual(x, 0.0);
}

// X^E, raising where the result is not a number: a negative base with a fractional exponent, or
// zero to a negative power.
double CheckedPower(double X, double E) {
  const double r = std::pow(X, E);
  if (std::isnan(r)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  if (std::isinf(r)) {
    if (X == 0.0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    throw EOverflow(QStringLiteral("Floating point overflow"));
  }
  return r;
}

double CircleArea(double d) {
  return std::numbers::pi * (d / 2) * (d / 2);
}

void BuildCurve(TRealCollection& Curve, double MaxX, double Step, const std::function<double(double)>& F) {
  // A zero step would never reach MaxX and the loop would not end; the negated comparison rejects
  // NaN as well.
  if (!(Step > 0.0) || !std::isfinite(Step))
    throw EInvalidArgument(QStringLiteral("Curve step must be positive"));
  // The old points go before the first force is computed, so a law that raises part way leaves a
  // partial curve.
  Curve.Clear();
  Curve.Add(0.0, F(0.0));
  // Multiples of Step rather than a running sum, so that no rounding drift adds a point.
  for (long long i = 1; (i - 1) * Step < MaxX - 1e-5; ++i) {
    // The loop condition looks at the previous point, so the last one may lie past MaxX: MaxX 10
    // with Step 3 gives 0, 3, 6, 9, 12, while MaxX 9 stops at 9.
    const double x = static_cast<double>(i) * Step;
    Curve.Add(x, F(x));
  }
}

}  // namespace

void InitCoilShockData(TCoilShockData& Data) {
  Data.Rate = DefaultSpringRate();
  Data.Exponent = 1.0;
  Data.Diameter = 45.0;
}

double CoilSpringForce(const TCoilShockData& Data, double X) {
  return PowerSpringForce(X, Data.Rate, Data.Exponent);
}

double AirChamberForce(const TAirShockChamberData& Data, double X, double MaxStroke) {
  if (Data.SimpleVolume) {
    if (NearZero(MaxStroke) || NearZero(Data.VolEnd)) return 0.0;
    // The volume falls linearly over the stroke. From 100 to 50 over 50 mm it is 75 at X = 25, so
    // the pressure is P0 · 100 / 75. The volume unit cancels out, and the factor 10 turns bar
    // times cm² into newtons.
    const double volume = Data.VolStart - X * (Data.VolStart - Data.VolEnd) / MaxStroke;
    return Data.P0 * CheckedDivide(Data.VolStart, volume) * Data.Area * 10;
  }
  const double area = std::abs(CircleArea(Data.DOuter) - CircleArea(Data.DInner));
  // A chamber is never shorter than 1 mm, so that the pressure stays finite at the end of travel.
  const double length = std::max(Data.L0 - X, 1.0);
  // The area cancels out of the volume ratio, leaving L0 / length: a 100 mm chamber compressed by
  // 50 mm doubles its pressure.
  return area * Data.P0 * Data.L0 / length * 0.1;
}

double DualAirForce(TShockDataRecord& Shock, double X, double MaxStroke) {
  if (Shock.AirPos.SimpleVolume) {
    Shock.AirPos.VolStart = std::max(Shock.AirPos.VolStart, Shock.AirPos.VolEnd + 1);
    Shock.AirNeg.VolEnd = std::max(Shock.AirNeg.VolEnd, Shock.AirNeg.VolStart + 1);
    // Both chambers get the same X because the direction lies in their volumes, which the two
    // lines above force to shrink in one and grow in the other. The geometric branch negates X
    // instead.
    return AirChamberForce(Shock.AirPos, X, MaxStroke) - AirChamberForce(Shock.AirNeg, X, MaxStroke);
  }
  const double limit = Shock.AirPos.L0 - 0.1;
  if (X >= limit || X <= -limit) return std::numeric_limits<double>::quiet_NaN();
  return AirChamberForce(Shock.AirPos, X, MaxStroke) - AirChamberForce(Shock.AirNeg, -X, MaxStroke);
}

void BalanceAirChambers(TShockDataRecord& Shock, double MaxStroke) {
  for (int pass = 0; pass < 1000; ++pass) {
    const double positive = AirChamberForce(Shock.AirPos, 0.0, MaxStroke);
    const double negative = AirChamberForce(Shock.AirNeg, 0.0, MaxStroke);
    if (std::abs(positive - negative) < 1.0) return;
    // The factors are not reciprocal, so the pressure does not bounce between two values: one
    // raise and three cuts change it by only about 0.4 percent. Scaling cannot move a pressure of
    // 0.
    Shock.AirNeg.P0 *= positive >= negative ? 1.1 : 0.97;
  }
}

double PowerSpringForce(double X, double Rate, double Exponent) {
  // With exponent 0 the power would be 1 and the force would equal Rate at any compression; taken
  // as 1, Rate 50 at 10 mm gives 500 N.
  return Rate * CheckedPower(X, NearZero(Exponent) ? 1.0 : Exponent);
}

double BilinearSpringForce(double X, double Rate1, double Rate2, double Exponent, double Break) {
  if (X <= Break) return Rate1 * CheckedPower(X, Exponent);
  // The force at the break is carried over and the second rate acts on the travel beyond it. With
  // rates 50 and 80, exponent 1 and a break at 20, X = 30 gives 1000 + 800 = 1800 N.
  return Rate1 * CheckedPower(Break, Exponent) + Rate2 * CheckedPower(X - Break, Exponent);
}

double TrilinearSpringForce(double X, double Rate1, double Rate2, double Rate3, double Exponent,
                            double Break1, double Break2) {
  if (X <= Break1) return Rate1 * CheckedPower(X, Exponent);
  const double first = Rate1 * CheckedPower(Break1, Exponent);
  if (X <= Break2) return first + Rate2 * CheckedPower(X - Break1, Exponent);
  // Break1 must not exceed Break2, or the middle span turns negative and raises with a fractional
  // exponent.
  return first + Rate2 * CheckedPower(Break2 - Break1, Exponent) + Rate3 * CheckedPower(X - Break2, Exponent);
}

double AirSpringForceAt(bool Negative, double X, double L, double DOuter, double DInner, double P0) {
  // The parameters are copies, so the swap stays local; it keeps the annulus from going negative.
  if (DInner > DOuter) SwapReal(DInner, DOuter);
  const double outer = CircleArea(DOuter);
  const double annulus = outer - CircleArea(DInner);
  double volume = annulus * (Negative ? L + X : L - X);
  if (volume < 1.0) volume = 1.0;
  // Dividing by 10 turns bar into N/mm², which times the annulus in mm² gives newtons.
  const double p = P0 * (L * outer) / 10 / volume;
  return Negative ? -p * annulus : p * annulus;
}

double DualAirSpringForceAt(double X, double LPos, double LNeg, double DBore, double DShaft, double P0Pos,
                            double P0Neg) {
  return AirSpringForceAt(false, X, LPos, DBore, 0.0, P0Pos) +
         AirSpringForceAt(true, X, LNeg, DBore, DShaft, P0Neg);
}

double ProgressiveSpringForce(double X, double R0, double R1, double Travel) {
  // This is the integral of the rising rate: from 40 to 60 N/mm over 50 mm, full travel gives 2000
  // + 500 = 2500 N.
  return R0 * X + CheckedDivide((R1 - R0) * X * X, 2 * Travel);
}

void BuildLinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate, double Exponent) {
  BuildCurve(Curve, MaxX, Step, [&](double x) { return PowerSpringForce(x, Rate, Exponent); });
}

void BuildBilinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate1, double Rate2,
                        double Exponent, double Break) {
  BuildCurve(Curve, MaxX, Step,
             [&](double x) { return BilinearSpringForce(x, Rate1, Rate2, Exponent, Break); });
}

void BuildTrilinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate1, double Rate2,
                         double Rate3, double Exponent, double Break1, double Break2) {
  BuildCurve(Curve, MaxX, Step, [&](double x) {
    return TrilinearSpringForce(x, Rate1, Rate2, Rate3, Exponent, Break1, Break2);
  });
}

void BuildDualAirCurve(TRealCollection& Curve, double MaxX, double Step, double LPos, double LNeg,
                       double DBore, double DShaft, double P0Pos, double P0Neg) {
  BuildCurve(Curve, MaxX, Step,
             [&](double x) { return DualAirSpringForceAt(x, LPos, LNeg, DBore, DShaft, P0Pos, P0Neg); });
}

void BuildProgressiveCurve(TRealCollection& Curve, double MaxX, double Step, double R0, double R1) {
  BuildCurve(Curve, MaxX, Step, [&](double x) { return ProgressiveSpringForce(x, R0, R1, MaxX); });
}
