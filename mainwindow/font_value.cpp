/*
 * Packs a font's family name and four style flags into a fixed-size byte record and unpacks it
 * again. The write and read functions carry that record to and from a binary entry of the settings
 * store, so both directions share one layout.
 */
#include "mainwindow/font_value.h"

#include <algorithm>

#include "platform/registry_ini_file.h"

namespace {

constexpr int kNameBytes = 255;

enum : char { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

// The longest start of Utf8 of at most Max bytes that ends at a character boundary.
int Utf8Cut(const QByteArray& Utf8, int Max) {
  if (Utf8.size() <= Max) return static_cast<int>(Utf8.size());
  // Utf8[n] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so n moves back: with a two-byte character at 254 and 255, a Max of 255 gives 254.
  int n = Max;
  while (n > 0 && (static_cast<unsigned char>(Utf8[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

QByteArray FontValueBytes(const QFont& Font) {
  QByteArray v(kFontValueSize, '\0');
  const QByteArray name = Font.family().toUtf8();
  const int n = Utf8Cut(name, kNameBytes);
  v[0] = static_cast<char>(n);
  std::copy_n(name.constData(), n, v.data() + 1);
  char style = 0;
  if (Font.bold()) style |= kBold;
  if (Font.italic()) style |= kItalic;
  if (Font.underline()) style |= kUnderline;
  if (Font.strikeOut()) style |= kStrikeOut;
  v[kFontValueSize - 1] = style;
  return v;
}

bool FontFromValueBytes(const QByteArray& Value, QFont& Font) {
  if (Value.size() != kFontValueSize) return false;
  // Read as unsigned, because a length above 127 would turn negative in a signed char.
  const int n = static_cast<unsigned char>(Value[0]);
  if (n > kNameBytes) return false;
  const char style = Value[kFontValueSize - 1];
  Font.setFamily(QString::fromUtf8(Value.constData() + 1, n));
  Font.setBold(style & kBold);
  Font.setItalic(style & kItalic);
  Font.setUnderline(style & kUnderline);
  Font.setStrikeOut(style & kStrikeOut);
  return true;
}

void WriteFontValue(TRegistryIniFile& R, const QString& Section, const QString& Ident, const QFont& Font) {
  R.WriteBinaryStream(Section, Ident, FontValueBytes(Font));
}

void ReadFontValue(const TRegistryIniFile& R, const QString& Section, const QString& Ident, QFont& Font) {
  FontFromValueBytes(R.ReadBinaryStream(Section, Ident), Font);
}
