#pragma once
// Printf-like text formatting that writes the same texts on every machine: "." as decimal
// separator whatever the locale, "%f" without precision gives two decimals, "%x" upper-case digits.
//
// Directives: "%" ["-"] [width] ["." precision] type, type one of (either letter case)
//   d  signed decimal; precision = minimum number of digits (zero-filled)
//   u  unsigned decimal (negative values taken as their two's complement of the argument's size)
//   x  hexadecimal, upper-case digits; precision as for d
//   f  fixed notation; precision = decimals, 2 when not given; integers are accepted too
//   s  text; precision = maximum number of characters
//   %  a "%" sign
// Width pads with blanks on the left ("-": on the right). A directive that does not fit its
// argument, an unknown directive or a missing argument raises EConvertError.

#include <QString>
#include <QStringView>
#include <concepts>
#include <cstdint>
#include <initializer_list>

// One argument of Format; made implicitly from numbers, texts and characters.
class TFormatArg {
 public:
  enum class TKind { Int, UInt, Float, Text };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>) TFormatArg(T v)
      : fBits(sizeof(T) * 8) {
    if constexpr (std::is_signed_v<T>) {
      fKind = TKind::Int;
      fInt = v;
    } else {
      fKind = TKind::UInt;
      fUInt = v;
    }
  }
  TFormatArg(bool) = delete;
  TFormatArg(double v) : fKind(TKind::Float), fFloat(v) {}
  TFormatArg(const QString& v) : fKind(TKind::Text), fText(v) {}
  TFormatArg(QStringView v) : fKind(TKind::Text), fText(v.toString()) {}
  TFormatArg(const char* v) : fKind(TKind::Text), fText(QString::fromUtf8(v)) {}
  TFormatArg(QChar v) : fKind(TKind::Text), fText(v) {}
  TFormatArg(char v) : fKind(TKind::Text), fText(QChar::fromLatin1(v)) {}
  TFormatArg(char16_t v) : fKind(TKind::Text), fText(QChar(v)) {}

  TKind Kind() const { return fKind; }
  int Bits() const { return fBits; }
  std::int64_t Int() const { return fInt; }
  std::uint64_t UInt() const { return fUInt; }
  double Float() const { return fFloat; }
  const QString& Text() const { return fText; }

 private:
  TKind fKind = TKind::Int;
  int fBits = 64;
  std::int64_t fInt = 0;
  std::uint64_t fUInt = 0;
  double fFloat = 0;
  QString fText;
};

QString FormatArgs(QStringView fmt, std::initializer_list<TFormatArg> args);

template <typename... A>
QString Format(QStringView fmt, const A&... args) {
  return FormatArgs(fmt, {TFormatArg(args)...});
}

// X in fixed notation with Decimals digits after the "." (no thousands separators); ties of the
// decimal digits round away from zero. NaN and infinities give "NAN", "INF" and "-INF".
QString FormatFixed(double x, int decimals);

// The general number form with 15 significant digits: fixed notation without trailing zeros and
// with a "." only when needed; exponent notation ("1.5E-7", "1E+16") below 0.00001 (zero
// excepted) or with more than 15 digits before the separator.
QString FloatToStrDefault(double x);

// A translated "could not be loaded" text: the first "%s" of Pattern becomes Name and the second
// Reason; what the pattern lacks is appended (" Name", ": Reason"). Never raises, whatever a
// translation holds.
QString FileErrorText(const QString& Pattern, const QString& Name, const QString& Reason);
