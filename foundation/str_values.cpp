/*
 * Writes vectors, lengths, signed texts and ratios, and reads vectors and ratios back through the
 * tolerant cutters of str_util, so a malformed number counts as 0 and raises no error.
 */
#include "foundation/str_values.h"

#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"
#include "geometry/tolerance.h"

QString Vect3ToStr(const Vect3& v) {
  return Format(u"(%.3f %.3f %.3f)", v[0], v[1], v[2]);
}

void CutVect4(QString& s, bool withW, QStringView sep, TVect& v) {
  v = TVect();
  qsizetype lead = 0;
  while (lead < s.size() && s[lead].unicode() <= 32) ++lead;
  s.remove(0, lead);
  // From "(1 2 3) x" this takes "(1 2 3" and leaves " x" in s, so a caller can go on reading
  // behind the vector.
  QString t = CutTokenTrim(s, u")", true);
  if (t.startsWith(QLatin1Char('('))) t.remove(0, 1);
  const QString lastSep = sep.toString() + QLatin1Char(')');
  v.X = CutFloat(t, sep);
  v.Y = CutFloat(t, sep);
  v.Z = CutFloat(t, lastSep);
  if (withW) v.A = CutFloat(t, lastSep);
}

void StrToVect3(const QString& s, TVect& v) {
  QString copy = s;
  CutVect4(copy, false, u" ", v);
}

QString LengthToText(bool withUnitName, bool rough, bool withPlus, double x) {
  QString s = LengthToStr(rough, false, x);
  if (withPlus && GreaterOrEqualEps(x, 0, 0.00001)) s.prepend(QLatin1Char('+'));
  // An inch text ends in its inch mark: the unit is not written twice.
  if (withUnitName) s = WithLengthUnit(s);
  return s;
}

QString PrefixSign(const QString& s, double x) {
  if (s.isEmpty()) return s;
  QChar sign;
  // Near zero is tested first, so 0.000001 gets the plus-minus sign and not "+".
  if (NearlyEqual(x, 0)) {
    sign = QChar(0x00B1);
  } else {
    sign = x > 0 ? QLatin1Char('+') : QLatin1Char('-');
  }
  return s.startsWith(sign) ? s : sign + s;
}

double StrToRatio(QStringView s) {
  QString rest = s.toString();
  const double a = CutFloat(rest, u":");
  // Stopping at a blank lets text from RatioToStr be read back: "2.5:1 (2.500)" gives a = 2.5 and
  // b = 1.
  const double b = CutFloat(rest, u" ");
  const double r = IsZeroWithin(b, 0.00001) ? a : a / b;
  return IsZeroWithin(r, 0.00001) ? 1 : r;
}

QString RatioToStr(double x) {
  // Zero must take this branch because the other one divides by x. There 0.4 gives 100 / 0.4 =
  // 250, hence 2.5 behind the colon.
  if (x >= 1 || x == 0) return Format(u"%f:1 (%.3f)", RoundEven(x * 100) / 100, x);
  return Format(u"1:%f (%.3f)", RoundEven(100 / x) / 100, x);
}

QString IntToStrPad(int n, int width, QChar ch) {
  return PadLeftStr(QString::number(n), width, ch);
}
