/*
 * Enciphers texts with XTEA and reads them back, in layers: bytes to words, words to blocks, the
 * block cipher, and the chaining and padding around it. XTEAEncrypt and XTEADecrypt share the key
 * derivation and the block helpers and mirror each other step by step. A change to byte order,
 * padding or chaining must be made on both sides, and texts enciphered before it can then no
 * longer be read.
 */
#include "foundation/xtea_enc.h"

#include <QByteArray>
#include <QRandomGenerator>

#include "foundation/base64.h"

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 32;
constexpr int kBlockBytes = 8;

std::uint32_t ReadWord(const char* p) {
  // The step through unsigned char matters where char is signed: 0x80 would widen to 0xFFFFFF80
  // and spoil the higher bytes.
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[3]));
}

void WriteWord(std::uint32_t w, char* p) {
  p[0] = static_cast<char>(w >> 24);
  p[1] = static_cast<char>(w >> 16);
  p[2] = static_cast<char>(w >> 8);
  p[3] = static_cast<char>(w);
}

TXTEABlock ReadBlock(const char* p) {
  return {ReadWord(p), ReadWord(p + 4)};
}

void WriteBlock(const TXTEABlock& v, char* p) {
  WriteWord(v[0], p);
  WriteWord(v[1], p + 4);
}

TXTEABlock Xor(const TXTEABlock& a, const TXTEABlock& b) {
  return {a[0] ^ b[0], a[1] ^ b[1]};
}

}  // namespace

// Each half step changes one word by an amount that depends only on the other word, the key and
// sum, so XTEADecipherBlock can compute the same amount and subtract it. The arithmetic relies on
// unsigned wrap-around at 32 bits.
void XTEAEncipherBlock(TXTEABlock& v, const TXTEAKey& key) {
  std::uint32_t v0 = v[0];
  std::uint32_t v1 = v[1];
  std::uint32_t sum = 0;
  for (int i = 0; i < kCycles; ++i) {
    v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    sum += kDelta;
    v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
  }
  v = {v0, v1};
}

void XTEADecipherBlock(TXTEABlock& v, const TXTEAKey& key) {
  std::uint32_t v0 = v[0];
  std::uint32_t v1 = v[1];
  // The sum that enciphering ends with, wrapped to 32 bits: 0xC6EF3720. From here the half steps
  // run backwards, v1 before v0.
  std::uint32_t sum = kDelta * static_cast<std::uint32_t>(kCycles);
  for (int i = 0; i < kCycles; ++i) {
    v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    sum -= kDelta;
    v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
  }
  v = {v0, v1};
}

// The low byte of each character comes first, while ReadWord takes the high byte first: "AB" gives
// the bytes 41 00 42 00 and the first word 0x41004200.
TXTEAKey XTEAKeyOfText(const QString& KeyText) {
  QByteArray bytes(16, '\0');
  for (qsizetype i = 0; i < KeyText.size() && i < 8; ++i) {
    const char16_t c = KeyText[i].unicode();
    bytes[2 * i] = static_cast<char>(c & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(c >> 8);
  }
  return {ReadWord(bytes.constData()), ReadWord(bytes.constData() + 4), ReadWord(bytes.constData() + 8),
          ReadWord(bytes.constData() + 12)};
}

QString XTEAEncrypt(const QString& Text, const QString& KeyText) {
  const TXTEAKey key = XTEAKeyOfText(KeyText);
  QByteArray plain;
  plain.reserve(Text.size() * 2 + kBlockBytes);
  for (const QChar c : Text) {
    plain += static_cast<char>(c.unicode() & 0xFF);
    plain += static_cast<char>(c.unicode() >> 8);
  }
  // Three characters are 6 bytes and get 2 bytes of padding; four are 8 bytes and get a whole
  // block of 8. There is always some padding, so the last byte can be relied on to hold its
  // length.
  const int pad = kBlockBytes - static_cast<int>(plain.size() % kBlockBytes);
  plain.append(pad, static_cast<char>(pad));

  QByteArray out(kBlockBytes + plain.size(), '\0');
  TXTEABlock chain = {QRandomGenerator::global()->generate(), QRandomGenerator::global()->generate()};
  // The starting block is stored unenciphered in front, because XTEADecrypt needs it to undo the
  // first XOR.
  WriteBlock(chain, out.data());
  for (qsizetype at = 0; at < plain.size(); at += kBlockBytes) {
    chain = Xor(ReadBlock(plain.constData() + at), chain);
    XTEAEncipherBlock(chain, key);
    WriteBlock(chain, out.data() + kBlockBytes + at);
  }
  return QString::fromLatin1(Base64Encode(out));
}

std::optional<QString> XTEADecrypt(const QString& Data, const QString& KeyText) {
  const QByteArray data = Base64DecodeStr(Data.toLatin1());
  // A starting block and at least one block of text; whole blocks only.
  if (data.size() < 2 * kBlockBytes || data.size() % kBlockBytes != 0) return std::nullopt;
  const TXTEAKey key = XTEAKeyOfText(KeyText);
  QByteArray plain(data.size() - kBlockBytes, '\0');
  TXTEABlock chain = ReadBlock(data.constData());
  for (qsizetype at = kBlockBytes; at < data.size(); at += kBlockBytes) {
    const TXTEABlock cipher = ReadBlock(data.constData() + at);
    // Deciphering overwrites v, but the next block is chained to the enciphered form, so that is
    // kept apart.
    TXTEABlock v = cipher;
    XTEADecipherBlock(v, key);
    WriteBlock(Xor(v, chain), plain.data() + at - kBlockBytes);
    chain = cipher;
  }
  const int pad = static_cast<unsigned char>(plain.back());
  // The range is checked before the loop: plain holds at least 8 bytes, so a pad of at most 8
  // cannot start before its beginning.
  if (pad < 1 || pad > kBlockBytes) return std::nullopt;
  for (qsizetype i = plain.size() - pad; i < plain.size(); ++i)
    if (static_cast<unsigned char>(plain[i]) != pad) return std::nullopt;
  const qsizetype textBytes = plain.size() - pad;
  // UTF-16 text is whole 16-bit units.
  if (textBytes % 2 != 0) return std::nullopt;
  // An empty text comes back as an empty string, distinct from the nullopt of a failure.
  QString text(textBytes / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(plain[2 * i]) |
                                          (static_cast<unsigned char>(plain[2 * i + 1]) << 8)));
  return text;
}
