#include "foundation/str_values.h"

#include <cmath>

#include "foundation/format.h"
#include "foundation/str_util.h"

QString PrefixSign(const QString& s, double x) {
  if (s.isEmpty()) return s;
  QChar sign;
  if (std::fabs(x) < 0.00001) {
    sign = QChar(0x00B1);
  } else {
    sign = x > 0 ? QLatin1Char('+') : QLatin1Char('-');
  }
  return s.startsWith(sign) ? s : sign + s;
}

double StrToRatio(QStringView s) {
  QString rest = s.toString();
  const double a = CutFloat(rest, u":");
  const double b = CutFloat(rest, u" ");
  const double r = std::fabs(b) <= 0.00001 ? a : a / b;
  return std::fabs(r) <= 0.00001 ? 1 : r;
}

QString RatioToStr(double x) {
  // std::nearbyint rounds ties to even in the default rounding mode.
  if (x >= 1 || x == 0) return Format(u"%f:1 (%.3f)", std::nearbyint(x * 100) / 100, x);
  return Format(u"1:%f (%.3f)", std::nearbyint(100 / x) / 100, x);
}

QString IntToStrPad(int n, int width, QChar ch) {
  return PadLeftStr(QString::number(n), width, ch);
}
