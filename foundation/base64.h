#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks) for byte texts, and copies
// between byte streams and byte texts. The project file keeps its background pictures and the
// author fields this way.

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// 4 * ceil(N / 3).
int Base64EncodedSize(qsizetype n);
// The byte count a valid text of this length and padding decodes to; 0 when the length is 0 or
// not a multiple of 4.
int Base64DecodedSize(QByteArrayView s);
void Base64EncodeBuf(QByteArrayView bytes, QByteArray& text);
// False for a length that is not a multiple of 4 and for any character outside the alphabet,
// "=" only being allowed as padding of the last group. Spare bits of the last group are ignored.
bool Base64DecodeBuf(QByteArrayView text, QByteArray& bytes);
QByteArray Base64EncodeStr(QByteArrayView s);
QByteArray Base64Encode(QByteArrayView s);
// The decoded bytes; empty for a text that does not decode.
QByteArray Base64DecodeStr(QByteArrayView s);
QByteArray Base64Decode(QByteArrayView s);

// The bytes from the stream's position to its end; the position ends at the end.
QByteArray StreamToAnsiString(QIODevice& stream);
// Writes all bytes of S at the stream's position.
void AnsiStringToStream(QByteArrayView s, QIODevice& stream);
