#include "foundation/length_text.h"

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
      return rough ? 1 : gLengthDecimals;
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
  const QString unit = GetLanguageHandler()->GetMeasureUnitStr(false, true, mtMM).toLower();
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

bool TryStrToLength(const QString& s, double& mm) {
  const QString number = gMetricType == mtInch ? InchNumberText(s) : UnitNumberText(s);
  double value = 0;
  const bool ok = TryParseFloatTolerant(number, value);
  mm = value * GetMetricFactor();
  return ok;
}

double StrToLength(const QString& s) {
  double mm = 0;
  TryStrToLength(s, mm);
  return mm;
}

QString GetLengthUnitStr(bool isShort) {
  if (gMetricType == mtInch && isShort) return QString(kInchMark);
  return GetLanguageHandler()->GetMeasureUnitStr(true, true, gMetricType);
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
  return gMetricType == mtInch ? 0.254 : 0.1;
}

QString AngleToStr(bool withDegree, bool twoDecimals, double x) {
  return FormatFixed(x, twoDecimals ? 2 : 1) + (withDegree ? gDegreeSign : QString());
}
