/*
 * Turns numbers and "%" formats into text, rounding on decimal digits. ToDecimal splits a double
 * into digits and an exponent, RoundDecimal shortens them, and FormatFixed and FloatToStrDefault
 * lay them out. FormatArgs walks the format once, takes the arguments in order and raises
 * EConvertError through Invalid when a placeholder and its argument do not fit. FileErrorText
 * fills its "%s" patterns without FormatArgs.
 */
#include "foundation/format.h"

#include <charconv>
#include <cmath>
#include <string>

#include "foundation/exceptions.h"

namespace {

// A non-negative decimal number 0.d1d2d3... * 10^exponent; no digits means zero.
struct TDecimal {
  // Characters '0' to '9' without trailing zeros: 12.5 is "125" with exponent 2.
  std::string digits;
  int exponent = 0;
};

// Seventeen significant digits hold every double exactly enough; rounding is then done on the
// decimal digits, so a value such as 0.125 rounds up as a reader of the text expects.
TDecimal ToDecimal(double ax) {
  TDecimal d;
  if (ax == 0) return d;
  char buf[64];
  // Precision 16 counts the digits behind the point; with the one in front that makes seventeen.
  const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 16);
  const std::string text(buf, res.ptr);
  const auto e = text.find('e');
  d.digits = text.substr(0, 1) + text.substr(2, e - 2);
  // The text has its point behind the first digit, TDecimal in front of it, hence the 1: 12.5 is
  // written with e+01 and gets exponent 2.
  d.exponent = std::stoi(text.substr(e + 1)) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundDecimal(TDecimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The cut lies at least one place left of the first digit, so the value is too small to round
  // up: 0.004 to one decimal has exponent -2 and keep -1.
  if (keep < 0) {
    d = TDecimal();
    return;
  }
  // With keep 0 the first digit decides alone: 0.5 to no decimals loses its only digit, then the
  // carry makes it "1" with exponent 1.
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // The carry ran through all nines: 9.96 to one decimal keeps "99", which turns to "00" and
      // then "100" with exponent 2, that is 10.0.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

char DigitAt(const TDecimal& d, int index) {
  // Places outside the stored digits read as zero, so callers may run past the trimmed end or
  // start before the first digit.
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

QString NonFinite(double x) {
  if (std::isnan(x)) return QStringLiteral("NAN");
  return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Digits(std::uint64_t v, int base, int minDigits) {
  QString s = QString::number(v, base).toUpper();
  if (s.size() < minDigits) s.prepend(QString(minDigits - s.size(), QLatin1Char('0')));
  return s;
}

std::uint64_t AsUnsigned(const TFormatArg& a) {
  if (a.Kind() == TFormatArg::TKind::UInt) return a.UInt();
  const auto u = static_cast<std::uint64_t>(a.Int());
  // A negative value is cut to its own width: -1 of 8 bits gives 255. Shifting by 64 would be
  // undefined, so full width is passed through.
  return a.Bits() >= 64 ? u : u & ((std::uint64_t{1} << a.Bits()) - 1);
}

[[noreturn]] void Invalid(QStringView fmt) {
  throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

}  // namespace

QString FormatFixed(double x, int decimals) {
  if (!std::isfinite(x)) return NonFinite(x);
  TDecimal d = ToDecimal(std::fabs(x));
  // The sum is the number of significant digits to keep: 3.14159 with two decimals has exponent 1
  // and keeps three.
  RoundDecimal(d, d.exponent + decimals);
  QString s;
  // The sign needs a digit left after rounding, so -0.001 with two decimals gives "0.00".
  if (!d.digits.empty() && std::signbit(x)) s += QLatin1Char('-');
  if (d.exponent <= 0) {
    s += QLatin1Char('0');
  } else {
    for (int i = 0; i < d.exponent; ++i) s += QLatin1Char(DigitAt(d, i));
  }
  if (decimals > 0) {
    s += QLatin1Char('.');
    // The index may start below zero: 0.05 has exponent -1, so the first decimal reads 0 and the
    // second 5.
    for (int i = 0; i < decimals; ++i) s += QLatin1Char(DigitAt(d, d.exponent + i));
  }
  return s;
}

QString FloatToStrDefault(double x) {
  if (!std::isfinite(x)) return NonFinite(x);
  TDecimal d = ToDecimal(std::fabs(x));
  // Fifteen digits drop the binary remainder: 0.1 + 0.2 gives "0.3".
  RoundDecimal(d, 15);
  if (d.digits.empty()) return QStringLiteral("0");
  QString s = x < 0 ? QStringLiteral("-") : QString();
  const int n = static_cast<int>(d.digits.size());
  // 0.00001 has exponent -4 and stays plain, 0.000001 becomes "1E-6"; 1E+15 is the first power of
  // ten written with an exponent.
  if (d.exponent > 15 || d.exponent < -4) {
    s += QLatin1Char(d.digits[0]);
    if (n > 1) s += QLatin1Char('.') + QString::fromLatin1(d.digits.substr(1));
    const int e = d.exponent - 1;
    s += QStringLiteral("E") + (e < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(std::abs(e));
    return s;
  }
  if (d.exponent <= 0) {
    s += QStringLiteral("0.") + QString(-d.exponent, QLatin1Char('0')) + QString::fromLatin1(d.digits);
    return s;
  }
  for (int i = 0; i < d.exponent; ++i) s += QLatin1Char(DigitAt(d, i));
  if (n > d.exponent) s += QLatin1Char('.') + QString::fromLatin1(d.digits.substr(d.exponent));
  return s;
}

QString FormatArgs(QStringView fmt, std::initializer_list<TFormatArg> args) {
  QString out;
  auto next = args.begin();
  const qsizetype len = fmt.size();
  for (qsizetype i = 0; i < len; ++i) {
    const QChar c = fmt[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (++i >= len) Invalid(fmt);
    if (fmt[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    bool left = false;
    if (fmt[i] == QLatin1Char('-')) {
      left = true;
      ++i;
    }
    auto readNumber = [&](int& value) {
      // Stays -1 when no digit follows, which tells an absent number from 0.
      value = -1;
      while (i < len && fmt[i].isDigit() && fmt[i].unicode() < 128) {
        value = (value < 0 ? 0 : value * 10) + (fmt[i].unicode() - '0');
        // The limit also keeps the multiplication from overflowing.
        if (value > 1000) Invalid(fmt);
        ++i;
      }
    };
    int width = -1;
    int precision = -1;
    readNumber(width);
    if (i < len && fmt[i] == QLatin1Char('.')) {
      ++i;
      readNumber(precision);
      if (precision < 0) precision = 0;
    }
    // A format that ends inside a placeholder or asks for more arguments than given is refused;
    // surplus arguments are ignored.
    if (i >= len || next == args.end()) Invalid(fmt);
    const TFormatArg& a = *next++;
    const bool isInt = a.Kind() == TFormatArg::TKind::Int || a.Kind() == TFormatArg::TKind::UInt;
    QString piece;
    switch (fmt[i].toLower().unicode()) {
      case 'd':
        if (!isInt) Invalid(fmt);
        if (a.Kind() == TFormatArg::TKind::Int && a.Int() < 0) {
          // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
          // Precision pads the digits only: -5 with "%.3d" gives "-005".
          piece = QLatin1Char('-') + Digits(0 - static_cast<std::uint64_t>(a.Int()), 10, precision);
        } else {
          piece = Digits(AsUnsigned(a), 10, precision);
        }
        break;
      case 'u':
        if (!isInt) Invalid(fmt);
        piece = Digits(AsUnsigned(a), 10, precision);
        break;
      case 'x':
        if (!isInt) Invalid(fmt);
        piece = Digits(AsUnsigned(a), 16, precision);
        break;
      case 'f': {
        double v = 0;
        if (a.Kind() == TFormatArg::TKind::Float) {
          v = a.Float();
        } else if (a.Kind() == TFormatArg::TKind::Int) {
          v = static_cast<double>(a.Int());
        } else if (a.Kind() == TFormatArg::TKind::UInt) {
          v = static_cast<double>(a.UInt());
        } else {
          Invalid(fmt);
        }
        piece = FormatFixed(v, precision < 0 ? 2 : precision);
        break;
      }
      case 's':
        if (a.Kind() != TFormatArg::TKind::Text) Invalid(fmt);
        // For text the precision is a maximum length.
        piece = precision >= 0 ? a.Text().left(precision) : a.Text();
        break;
      default:
        Invalid(fmt);
    }
    // Width counts the sign and only pads; a longer piece is never cut.
    if (width > piece.size()) {
      const QString fill(width - piece.size(), QLatin1Char(' '));
      piece = left ? piece + fill : fill + piece;
    }
    out += piece;
  }
  return out;
}

QString FileErrorText(const QString& Pattern, const QString& Name, const QString& Reason) {
  QString r = Pattern;
  qsizetype from = 0;
  // A name or reason holding "%s" is never filled in again.
  const auto fill = [&r, &from](const QString& value, const QString& separator) {
    const qsizetype at = r.indexOf(QLatin1String("%s"), from);
    if (at < 0) {
      // Without a placeholder the value goes to the end: "Cannot open %s" with name "a" and reason
      // "b" gives "Cannot open a: b". An empty value adds no separator.
      if (!value.isEmpty()) r += separator + value;
      from = r.size();
      return;
    }
    r.replace(at, 2, value);
    from = at + value.size();
  };
  fill(Name, QStringLiteral(" "));
  fill(Reason, QStringLiteral(": "));
  return r;
}
