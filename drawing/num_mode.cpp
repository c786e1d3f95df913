/*
 * Converts between numbers and their text according to a number mode. ReadNumber trims the text
 * and passes it to the reader for its mode, which reports failure in the returned TNumReading,
 * sometimes with a reason. NumModeText does the reverse, and both must agree on scale: percent
 * text "50%" is held as 0.5 and written back as "50%". StrToInch stands apart as a small state
 * machine for feet and inches that reports bad text by throwing EConvertError.
 */
#include "drawing/num_mode.h"

#include <cmath>

#include "bikemodel/typed_units.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/length_text.h"
#include "foundation/misc_util.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"
#include "geometry/tolerance.h"

namespace {

// Differs from a default TNumReading, which also holds 0 but counts as readable.
TNumReading Unreadable() {
  return {0, false, {}};
}

// A number followed by nothing or by a unit of the mode's own kind; a unit of another kind ("75 in"
// for an angle) or letters are refused, saying why. Kind ukNone: a plain number, which takes a
// percent sign ("50%" as 0.5) and nothing else: "80 kg" in a field of pounds is not 80.
TNumReading UnitReading(const QString& text, TUnitKind kind, double factor) {
  double v = 0;
  QString unit;
  if (SplitNumberAndUnit(text, v, unit)) {
    const TUnitKind found = UnitKindOf(unit);
    const bool refused =
        kind == ukNone ? (found != ukNone && found != ukPercent) : (found != ukNone && found != kind);
    // Tested before the value is used, so a wrong unit is reported with its reason even when the
    // number itself is fine.
    if (refused) return {0, false, WrongUnitReason(unit, kind)};
    if (kind == ukNone && found == ukPercent && std::isfinite(v)) return {v * 0.01 * factor, true, {}};
    if (kind != ukNone || found == ukNone)
      return std::isfinite(v) ? TNumReading{v * factor, true, {}} : Unreadable();
  } else if (kind != ukNone) {
    return Unreadable();
  }
  // Only kind ukNone gets here, when the text did not split into number and unit or its percentage
  // was not finite.
  double w = 0;
  if (!TryParseFloatTolerant(text, w)) return Unreadable();
  return {w * factor, true, {}};
}

TNumReading WholeReading(const QString& text, bool allowNegative) {
  int v = 0;
  if (!TryStrToInt(text, v)) {
    // "1e3" and "12.0" are whole numbers too; "1,5" and "12 mm" are not.
    double d = 0;
    QString unit;
    if (!SplitNumberAndUnit(text, d, unit)) return Unreadable();
    if (!unit.isEmpty())
      return {0, false, UnitKindOf(unit) == ukOther ? QString() : WrongUnitReason(unit, ukNone)};
    // The range test must come before the cast, since converting a double outside int's range is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return Unreadable();
    v = static_cast<int>(d);
  }
  if (!allowNegative && v < 0) return Unreadable();
  return {double(v), true, {}};
}

TNumReading OrderReading(const QString& text) {
  // Only the leading digits count and the rest is ignored: "3." and "3rd" both read as 3. A sign
  // is no digit, so "-3" is unreadable.
  qsizetype n = 0;
  while (n < text.size() && text[n] >= QLatin1Char('0') && text[n] <= QLatin1Char('9')) ++n;
  return n == 0 ? Unreadable() : WholeReading(text.left(n), false);
}

// A whole number of a feet-and-inch text; no digits count as 0. A decimal point would otherwise
// turn "5.5'" silently into nothing, so it is an error like any other misplaced character.
int WholeOfInchText(const QString& digits) {
  int v = 0;
  if (!digits.isEmpty() && !TryStrToInt(digits, v)) throw EConvertError();
  return v;
}

QString RoundedText(double E) {
  const double r = RoundEven(E);
  // Below 9e15 a double holds whole numbers exactly and they fit a qint64. Going through the
  // integer also writes -0 as "0".
  if (std::isfinite(r) && std::fabs(r) < 9e15) return QString::number(static_cast<qint64>(r));
  return FloatToStrDefault(r);
}

}  // namespace

TNumReading ReadNumber(const QString& text, TNumMode mode) {
  const QString t = TrimStr(text);
  // Empty text is a readable 0, unlike text without a number.
  if (t.isEmpty()) return {};
  switch (mode) {
    case nmDefault: {
      const TLengthReading r = ReadLength(t);
      if (!r.OK) return {0, false, r.Error};
      return {r.MM, true, {}};
    }
    case nmFloat:
      return UnitReading(t, ukNone, 1);
    case nmWord:
      return WholeReading(t, false);
    case nmInteger:
      return WholeReading(t, true);
    case nmDeg:
      return UnitReading(t, ukAngle, 1);
    case nmOrder:
      return OrderReading(t);
    case nmPercent:
      return UnitReading(t, ukPercent, 0.01);
    // This mode has no text form, so whatever was typed yields a readable 0.
    case nmDefaultSpec1:
      return {};
  }
  return Unreadable();
}

QString NumModeText(double E, TNumMode nm) {
  switch (nm) {
    case nmDefault:
      return LengthToText(false, false, false, E);
    case nmFloat:
      // Ten significant digits at most before the exponent form takes over.
      if (std::isfinite(E) && std::fabs(E) >= 1e10) return QString::number(E, 'g', 10).toUpper();
      return FormatFixed(E, 2);
    case nmWord:
    case nmInteger:
      return RoundedText(E);
    case nmDeg:
      return Format(AngleFormatStr(1), E);
    case nmOrder:
      return RoundedText(E) + QLatin1Char('.');
    case nmPercent:
      // 0.1234 becomes 12.34 and is written as "12.3%".
      return FloatToStrDefault(RoundToDecimals(E * 100, 1)) + QLatin1Char('%');
    case nmDefaultSpec1:
      return QString();
  }
  return QString();
}

// Digits gather until a mark tells what they are. For 6'2"1/2 the foot mark gives 182.88 with the
// default units, the inch mark adds 5.08 and the end of the text adds half an inch, 1.27: together
// 189.23.
double StrToInch(const QString& s, double Inch, double Feet) {
  enum { stStart, stFeet, stInch, stFraction } state = stStart;
  QString digits;
  int numerator = 0;
  double sign = 1;
  double result = 0;
  for (const QChar c : s) {
    if (c == QLatin1Char(' ')) {
      // Blanks may stand only where no digits are pending: after the foot mark in 6' 2", but not
      // in "6 2".
      if (!digits.isEmpty()) throw EConvertError();
    } else if (c == QLatin1Char('\'')) {
      if (state != stStart) throw EConvertError();
      const int feet = WholeOfInchText(digits);
      // The sign is set aside and applied at the end, so that inches enlarge a negative length:
      // -6'2" is minus 74 inches, not minus 70.
      if (feet < 0) sign = -1;
      result = std::fabs(double(feet)) * Feet;
      digits.clear();
      state = stFeet;
    } else if (c == QLatin1Char('"')) {
      if (state != stStart && state != stFeet) throw EConvertError();
      const int inches = WholeOfInchText(digits);
      if (inches > 11) throw EConvertError();
      result += inches * Inch;
      digits.clear();
      state = stInch;
    } else if (c == QLatin1Char('-')) {
      if (state != stStart) throw EConvertError();
      digits += c;
    } else if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
      // A point is collected here only to make WholeOfInchText refuse the digits later.
      digits += c;
    } else if (c == QLatin1Char('/')) {
      if (state == stFraction) throw EConvertError();
      if (digits.isEmpty()) throw EConvertError();
      // The numerator waits here; the fraction is added after the loop, once the denominator is
      // complete.
      numerator = WholeOfInchText(digits);
      digits.clear();
      state = stFraction;
    } else {
      throw EConvertError();
    }
  }
  switch (state) {
    case stStart:
      // A number without any mark means feet.
      result = WholeOfInchText(digits) * Feet;
      break;
    case stFeet:
      // After a foot mark, trailing digits are inches even without their own mark: 6'2 equals
      // 6'2".
      result += WholeOfInchText(digits) * Inch;
      break;
    case stInch:
      if (!digits.isEmpty()) throw EConvertError();
      break;
    case stFraction: {
      if (digits.isEmpty()) throw EConvertError();
      const int denominator = WholeOfInchText(digits);
      if (denominator == 0) throw EConvertError();
      const double fraction = double(numerator) / denominator;
      if (!(fraction < 1)) throw EConvertError();
      result += fraction * Inch;
      break;
    }
  }
  return result * sign;
}
