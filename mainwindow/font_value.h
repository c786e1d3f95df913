#pragma once
// The drawing font in the settings store: a binary value of 257 bytes, the length of the name (one
// byte), the name in UTF-8 (255 bytes, cut at a character boundary, the bytes after it not
// significant) and the style bits (bold 1, italic 2, underline 4, strike-out 8).

#include <QByteArray>
#include <QFont>
#include <QString>

class TRegistryIniFile;

inline constexpr int kFontValueSize = 257;

QByteArray FontValueBytes(const QFont& Font);
// Sets the name and style of Font from a value; false (Font unchanged) unless Value has 257 bytes.
bool FontFromValueBytes(const QByteArray& Value, QFont& Font);

void WriteFontValue(TRegistryIniFile& R, const QString& Section, const QString& Ident, const QFont& Font);
// Leaves Font as it was when the value is missing, empty or not a font value.
void ReadFontValue(const TRegistryIniFile& R, const QString& Section, const QString& Ident, QFont& Font);
