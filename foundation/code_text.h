#pragma once
// Hexadecimal texts and the code text in which the scrambler writes bytes: two characters per
// byte over a 16-character alphabet chosen by the scrambler mode (0 project files, 1 author
// fields; any other mode uses the alphabet of mode 0).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

// "0".."9", "A".."F" for 0..15; "0" for any other value.
QChar HexDigitChar(int n);
// Pairs of upper-case hexadecimal digits, no separators.
QString BytesToHexStr(QByteArrayView bytes);
// Up to N bytes from the leading digit pairs of H (either letter case); a pair that is not
// hexadecimal gives 0. Reading stops when fewer than two digits are left.
QByteArray HexStrToBytes(QStringView h, int n);
// The UTF-16 code units of S as hexadecimal text, low byte first (4 digits per character).
QString StrToHexW(QStringView s);
// Inverse of StrToHexW; digits beyond the last whole group of four are ignored.
QString HexToStrW(QStringView h);

QString ByteToCodeChars(std::uint8_t b, int mode);
// Eight code characters for the four bytes of W, most significant first.
QString CardinalToCodeText(std::uint32_t w, int mode);
// Inverse of CardinalToCodeText. Characters outside the alphabet give a wrong word (the sum wraps
// at 32 bits), which the scrambler's checksum then rejects.
std::uint32_t CodeTextToCardinal(QStringView t, int mode);
