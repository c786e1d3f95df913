/*
 * Writes bytes as two characters each, either hexadecimal digits or letters of one of two
 * 16-character alphabets, and reads them back. UTF-16 texts pass through a byte array on their way
 * to and from hexadecimal; 32-bit words go straight to code characters. A code text has to be read
 * with the mode it was written in, since the mode picks the alphabet.
 */
#include "foundation/code_text.h"

#include "foundation/str_util.h"

namespace {

// Fixed program data: the writer and the reader of stored texts share these alphabets.
constexpr char16_t kProjectAlphabet[] = u"KDMQZRWXBTJVNPGH";
constexpr char16_t kAuthorAlphabet[] = u"fkrtmzqwcxhvjnbp";

QStringView Alphabet(int mode) {
  return mode == 1 ? QStringView(kAuthorAlphabet, 16) : QStringView(kProjectAlphabet, 16);
}

}  // namespace

QChar HexDigitChar(int n) {
  if (n >= 0 && n <= 9) return QChar(u'0' + n);
  if (n >= 10 && n <= 15) return QChar(u'A' + n - 10);
  return QLatin1Char('0');
}

QString BytesToHexStr(QByteArrayView bytes) {
  QString s;
  s.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    s += HexDigitChar(b >> 4);
    s += HexDigitChar(b & 15);
  }
  return s;
}

QByteArray HexStrToBytes(QStringView h, int n) {
  QByteArray bytes;
  for (qsizetype p = 0; bytes.size() < n && p + 2 <= h.size(); p += 2) {
    // The "$" prefix has the pair read as hexadecimal.
    bytes += static_cast<char>(StrToIntDefZero(QLatin1Char('$') + h.mid(p, 2).toString()));
  }
  return bytes;
}

QString StrToHexW(QStringView s) {
  QByteArray bytes;
  bytes.reserve(s.size() * 2);
  for (const QChar c : s) {
    // Low byte first: U+0041 gives the bytes 41 00 and so "4100".
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return BytesToHexStr(bytes);
}

QString HexToStrW(QStringView h) {
  const qsizetype count = h.size() / 4;
  const QByteArray bytes = HexStrToBytes(h.left(count * 4), static_cast<int>(count * 2));
  QString s;
  s.reserve(count);
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    // Without the unsigned casts, a signed low byte from 0x80 up would spread its sign over the
    // high byte.
    s += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return s;
}

QString ByteToCodeChars(std::uint8_t b, int mode) {
  const QStringView alphabet = Alphabet(mode);
  return QString(alphabet[b >> 4]) + alphabet[b & 15];
}

QString CardinalToCodeText(std::uint32_t w, int mode) {
  QString s;
  for (int shift = 24; shift >= 0; shift -= 8)
    s += ByteToCodeChars(static_cast<std::uint8_t>(w >> shift), mode);
  return s;
}

std::uint32_t CodeTextToCardinal(QStringView t, int mode) {
  const QStringView alphabet = Alphabet(mode);
  // 1-based position in the alphabet, 0 for a missing or foreign character.
  auto position = [&](qsizetype i) -> int {
    return i < t.size() ? static_cast<int>(alphabet.indexOf(t[i])) + 1 : 0;
  };
  std::uint32_t w = 0;
  for (int pair = 0; pair < 4; ++pair) {
    // A foreign or missing character counts as -1: a bad first one followed by index 3 gives -16 +
    // 3 = -13, which the cast wraps before the shift.
    const int value = (position(2 * pair) - 1) * 16 + (position(2 * pair + 1) - 1);
    w += static_cast<std::uint32_t>(value) << (24 - 8 * pair);
  }
  return w;
}
