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

QString LengthToStr(bool rough, bool withUnit, double x) {
  const int n = GetLengthDecimals(rough);
  switch (gMetricType) {
    case mtInch:
      return LengthToInchStr(n, x);
    case mtMM:
      return LengthToMMStr(n, x) + (withUnit ? QStringLiteral("mm") : QString());
    case mtCM:
      return LengthToCMStr(n, x) + (withUnit ? QStringLiteral("cm") : QString());
    case mtM:
      return LengthToMStr(n, x) + (withUnit ? QStringLiteral("m") : QString());
  }
  return QString();
}

double InchStrToLength(const QString& s) {
  QString rest = s;
  return StrToFloatSafe(CutTokenTrim(rest, u"\" ", false)) * 25.4;
}

double UnitStrToLength(const QString& s, double factor) {
  QString t = s.toLower();
  const QString unit = GetLanguageHandler()->GetMeasureUnitStr(false, true, mtMM).toLower();
  const qsizetype at = unit.isEmpty() ? -1 : t.indexOf(unit);
  if (at >= 0) t.truncate(at);
  return StrToFloatSafe(t) * factor;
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

double StrToLength(const QString& s) {
  switch (gMetricType) {
    case mtInch:
      return InchStrToLength(s);
    case mtMM:
      return MMStrToLength(s);
    case mtCM:
      return CMStrToLength(s);
    case mtM:
      return MStrToLength(s);
  }
  return 0;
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
