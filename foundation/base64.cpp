/*
 * Turns bytes into Base64 and back, and copies byte texts to and from a QIODevice. Encoding is
 * left to Qt; decoding goes group by group and refuses a bad length or a character outside the
 * alphabet. The Str functions wrap the Buf ones, and a failed decode reaches their callers as an
 * empty array.
 */
#include "foundation/base64.h"

#include <QIODevice>

#include "foundation/exceptions.h"

namespace {

// Value of an alphabet character, -1 for any other character ("=" included).
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

int Base64EncodedSize(qsizetype n) {
  // Rounds up to whole groups of three: 4 bytes give 4 * (6 / 3) = 8 characters.
  return static_cast<int>(4 * ((n + 2) / 3));
}

int Base64DecodedSize(QByteArrayView s) {
  const qsizetype l = s.size();
  if (l == 0 || l % 4 != 0) return 0;
  qsizetype n = 3 * l / 4;
  // Tested first because "==" also ends in "=": 8 characters ending that way give 6 - 2 = 4 bytes.
  if (s[l - 2] == '=') {
    n -= 2;
  } else if (s[l - 1] == '=') {
    n -= 1;
  }
  return static_cast<int>(n);
}

void Base64EncodeBuf(QByteArrayView bytes, QByteArray& text) {
  text = bytes.toByteArray().toBase64();
}

bool Base64DecodeBuf(QByteArrayView text, QByteArray& bytes) {
  bytes.clear();
  const qsizetype l = text.size();
  if (l < 4 || l % 4 != 0) return false;
  bytes.reserve(3 * l / 4);
  // Stops before the last group, so a "=" met here gets -1 from Sextet and fails the text.
  for (qsizetype g = 0; g + 4 < l; g += 4) {
    int c[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = Sextet(text[g + i]);
      if (c[i] < 0) return false;
    }
    // No mask is needed, as (63 << 2) | 3 is 255; the next two shifts can push bits beyond the
    // eighth.
    bytes += static_cast<char>((c[0] << 2) | (c[1] >> 4));
    bytes += static_cast<char>(((c[1] << 4) | (c[2] >> 2)) & 0xFF);
    bytes += static_cast<char>(((c[2] << 6) | c[3]) & 0xFF);
  }
  const char* last = text.data() + l - 4;
  const int c0 = Sextet(last[0]);
  const int c1 = Sextet(last[1]);
  if (c0 < 0 || c1 < 0) return false;
  bytes += static_cast<char>((c0 << 2) | (c1 >> 4));
  if (last[2] == '=') return true;
  const int c2 = Sextet(last[2]);
  if (c2 < 0) return false;
  bytes += static_cast<char>(((c1 << 4) | (c2 >> 2)) & 0xFF);
  if (last[3] == '=') return true;
  const int c3 = Sextet(last[3]);
  if (c3 < 0) return false;
  bytes += static_cast<char>(((c2 << 6) | c3) & 0xFF);
  return true;
}

QByteArray Base64EncodeStr(QByteArrayView s) {
  QByteArray text;
  Base64EncodeBuf(s, text);
  return text;
}

QByteArray Base64Encode(QByteArrayView s) {
  return Base64EncodeStr(s);
}

QByteArray Base64DecodeStr(QByteArrayView s) {
  QByteArray bytes;
  // Drops the bytes decoded before the failure, which Base64DecodeBuf leaves in its output.
  if (!Base64DecodeBuf(s, bytes)) return QByteArray();
  return bytes;
}

QByteArray Base64Decode(QByteArrayView s) {
  return Base64DecodeStr(s);
}

QByteArray StreamToAnsiString(QIODevice& stream) {
  const QByteArray bytes = stream.read(stream.size() - stream.pos());
  return bytes;
}

void AnsiStringToStream(QByteArrayView s, QIODevice& stream) {
  if (stream.write(s.data(), s.size()) != s.size()) {
    throw EWriteError(QStringLiteral("Stream write error: %1").arg(stream.errorString()));
  }
}
