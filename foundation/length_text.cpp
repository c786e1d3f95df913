/*
 * Turns millimetres into text in the user's unit and typed text back into millimetres, so the unit
 * matters only at the moment of writing or reading. The unit, the base decimals and the degree
 * sign are process-wide values, looked up when a conversion runs. Two ways lead back from text:
 * ReadLength checks number and unit and reports an error in words, with StrToLength and
 * TryStrToLength built on it, while the inch, mm, cm and m readers cut the text and apply a fixed
 * factor without any error result.
 */
#include "foundation/length_text.h"

#include <cmath>

#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/str_util.h"

namespace {

TMetricType gMetricType = mtMM;
int gLengthDecimals = 1;
QString gDegreeSign = QStringLiteral("\u00b0");

const QChar kInchMark = u'"';

}  // namespace

TMetricType GetMetricType() {
  return gMetricType;
}

void SetMetricType(TMetricType t) {
  gMetricType = t;
}

int LengthDecimals() {
  return gLengthDecimals;
}

void SetLengthDecimals(int n) {
  gLengthDecimals = n;
}

QString DegreeSign() {
  return gDegreeSign;
}

void SetDegreeSign(const QString& s) {
  gDegreeSign = s;
}

int GetLengthDecimals(bool rough) {
  switch (gMetricType) {
    case mtInch:
      // With the base of 1 this gives 3 decimals, a resolution of 0.001 inch or 0.0254 mm.
      return rough ? 1 : gLengthDecimals + 2;
    case mtMM:
      return rough ? 0 : gLengthDecimals;
    case mtCM:
      return rough ? 1 : gLengthDecimals + 1;
    case mtM:
      return rough ? 3 : gLengthDecimals + 2;
  }
  return gLengthDecimals;
}

QString LengthToInchStr(int decimals, double x) {
  return FormatFixed(x / 25.4, decimals) + kInchMark;
}

QString LengthToMMStr(int decimals, double x) {
  return FormatFixed(x, decimals);
}

QString LengthToCMStr(int decimals, double x) {
  return FormatFixed(x / 10, decimals);
}

QString LengthToMStr(int decimals, double x) {
  return FormatFixed(x / 1000, decimals);
}

QString LengthToUnitStr(int decimals, double x) {
  switch (gMetricType) {
    case mtInch:
      return LengthToInchStr(decimals, x);
    case mtMM:
      return LengthToMMStr(decimals, x);
    case mtCM:
      return LengthToCMStr(decimals, x);
    case mtM:
      return LengthToMStr(decimals, x);
  }
  return QString();
}

QString LengthToStr(bool rough, bool withUnit, double x) {
  QString s = LengthToUnitStr(GetLengthDecimals(rough), x);
  if (!withUnit) return s;
  switch (gMetricType) {
    case mtInch:
      return s;
    case mtMM:
      return s + QStringLiteral("mm");
    case mtCM:
      return s + QStringLiteral("cm");
    case mtM:
      return s + QStringLiteral("m");
  }
  return s;
}

namespace {

// The number part of an inch text: up to the first inch mark or blank.
QString InchNumberText(const QString& s) {
  QString rest = s;
  return CutTokenTrim(rest, u"\" ", false);
}

// The number part of a metric text: cut at the user's unit name when it holds it.
QString UnitNumberText(const QString& s) {
  QString t = s.toLower();
  // With current set to true the user's unit is asked for, so the mtMM passed here has no effect.
  const QString unit = GetLanguageHandler()->GetMeasureUnitStr(false, true, mtMM).toLower();
  // An empty unit name would be found at position 0 and cut the whole text away, hence the -1.
  // With the unit "cm", "12.5 CM" is lower-cased and cut to "12.5 ".
  const qsizetype at = unit.isEmpty() ? -1 : t.indexOf(unit);
  if (at >= 0) t.truncate(at);
  return t;
}

}  // namespace

double InchStrToLength(const QString& s) {
  return StrToFloatSafe(InchNumberText(s)) * 25.4;
}

double UnitStrToLength(const QString& s, double factor) {
  return StrToFloatSafe(UnitNumberText(s)) * factor;
}

double MMStrToLength(const QString& s) {
  return UnitStrToLength(s, 1);
}

double CMStrToLength(const QString& s) {
  return UnitStrToLength(s, 10);
}

double MStrToLength(const QString& s) {
  return UnitStrToLength(s, 1000);
}

// Works on positions only and converts nothing: "-1,5e3mm" gives 6, ".5" gives 2, and "." or "-"
// alone gives 0. The digit test checks the end of the text itself, so a position past the end
// simply counts as no digit.
qsizetype LeadingNumberLength(const QString& s) {
  const auto digit = [&s](qsizetype i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  const qsizetype start = i;
  bool digits = false;
  while (digit(i)) {
    ++i;
    digits = true;
  }
  if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
    ++i;
    while (digit(i)) {
      ++i;
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    const qsizetype sign = i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-') ? 1 : 0;
    // The exponent counts only once a digit is seen behind its letter and sign; until then i stays
    // put, so "1e+" gives 1 and leaves "e+" to be taken as the unit.
    if (digit(i + 1 + sign)) {
      i += 1 + sign;
      while (digit(i)) ++i;
    }
  }
  return i > start ? i : 0;
}

namespace {

// Millimetres per unit of a unit name; 0 for a name the program does not know.
double UnitFactor(const QString& unit) {
  const QString u = unit.toLower();
  if (u == QLatin1String("mm")) return 1;
  if (u == QLatin1String("cm")) return 10;
  if (u == QLatin1String("m")) return 1000;
  if (u == QLatin1String("\"") || u == QLatin1String("in") || u == QLatin1String("inch") ||
      u == QLatin1String("inches"))
    return 25.4;
  const QString translated = GetLanguageHandler()->GetString(QStringLiteral("Inch")).trimmed().toLower();
  // An empty translation is ruled out first, since it would equal an empty unit.
  if (!translated.isEmpty() && u == translated) return 25.4;
  return 0;
}

}  // namespace

TLengthReading ReadLength(const QString& s) {
  TLengthReading r;
  const QString t = s.trimmed();
  const qsizetype n = LeadingNumberLength(t);
  TLanguageHandler* lh = GetLanguageHandler();
  if (n == 0) {
    r.Error = lh->GetString(QStringLiteral("LengthNoNumber"),
                            QStringLiteral("\"%1\" does not begin with a number."))
                  .arg(t);
    return r;
  }
  double value = 0;
  // A number can have the right form and still not fit a double, such as "1e999"; it is refused
  // with the same message.
  if (!TryParseFloatTolerant(QStringView(t).left(n), value) || !std::isfinite(value)) {
    r.Error = lh->GetString(QStringLiteral("LengthNoNumber"),
                            QStringLiteral("\"%1\" does not begin with a number."))
                  .arg(t);
    return r;
  }
  const QString unit = t.mid(n).trimmed();
  const double factor = unit.isEmpty() ? GetMetricFactor() : UnitFactor(unit);
  // 0 can only come from UnitFactor, as the factors of GetMetricFactor are all non-zero, so it
  // serves as the mark of an unknown unit.
  if (factor == 0) {
    r.Error = lh->GetString(QStringLiteral("LengthUnknownUnit"),
                            QStringLiteral("\"%1\" is not a unit of length: use mm, cm, m, in or \"."))
                  .arg(unit);
    return r;
  }
  // MM and OK are set only here, so the earlier returns leave them at 0 and false. "2 in" gives 2
  // * 25.4 = 50.8.
  r.MM = value * factor;
  r.OK = true;
  return r;
}

// mm is overwritten even on failure, so a caller that wants to keep its old value must pass
// another variable.
bool TryStrToLength(const QString& s, double& mm) {
  const TLengthReading r = ReadLength(s);
  mm = r.MM;
  return r.OK;
}

// A typed "0" and an unreadable text both give 0; TryStrToLength tells them apart.
double StrToLength(const QString& s) {
  return ReadLength(s).MM;
}

QString GetLengthUnitStr(bool isShort) {
  if (gMetricType == mtInch && isShort) return QString(kInchMark);
  return GetLanguageHandler()->GetMeasureUnitStr(true, true, gMetricType);
}

QString WithLengthUnit(const QString& lengthText) {
  if (gMetricType == mtInch) return lengthText.endsWith(kInchMark) ? lengthText : lengthText + kInchMark;
  return lengthText + QLatin1Char(' ') + GetLengthUnitStr(true);
}

double GetMetricFactor() {
  switch (gMetricType) {
    case mtInch:
      return 25.4;
    case mtMM:
      return 1;
    case mtCM:
      return 10;
    case mtM:
      return 1000;
  }
  return 1;
}

double GetLengthStep() {
  // 0.254 mm is a hundredth of an inch, so one step changes an inch value by 0.01.
  return gMetricType == mtInch ? 0.254 : 0.1;
}

QString AngleToStr(bool withDegree, bool twoDecimals, double x) {
  return FormatFixed(x, twoDecimals ? 2 : 1) + (withDegree ? gDegreeSign : QString());
}
