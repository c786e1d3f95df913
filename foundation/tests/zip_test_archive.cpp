/*
 * Builds zip archives in memory, with entries stored plain or encrypted, and alters them for
 * tests. Local headers and data go straight into the archive while the central directory grows in
 * a buffer of its own, which is appended after the last entry and followed by the end record. The
 * same CRC step serves the checksums and the cipher keys. Two further functions work on such
 * bytes: one tries passwords against an encrypted header, the other follows the directory to patch
 * sizes.
 */
#include "foundation/tests/zip_test_archive.h"

#include <array>
#include <cstdint>

namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Works from the low bit: 128 is shifted down seven times to 1, and the eighth step makes
      // entry 128 equal 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// The bare step, without the inversions that Crc32 adds at either end, because the cipher keys are
// updated without them.
uint32_t CrcStep(uint32_t crc, uint8_t b) {
  return CrcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

uint32_t Crc32(const QByteArray& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : data) crc = CrcStep(crc, uint8_t(c));
  return ~crc;
}

class PkwareKeys {
 public:
  explicit PkwareKeys(const QByteArray& password) {
    for (char c : password) Update(uint8_t(c));
  }
  // The stream byte must be taken before Update, and Update is fed the plain byte in both
  // directions, so that both sides keep the same keys.
  uint8_t Encrypt(uint8_t plain) {
    const uint8_t cipher = plain ^ Stream();
    Update(plain);
    return cipher;
  }
  uint8_t Decrypt(uint8_t cipher) {
    const uint8_t plain = cipher ^ Stream();
    Update(plain);
    return plain;
  }

 private:
  uint8_t Stream() const {
    // Sixteen bits keep the product within uint32_t: it is at most 0xFFFF * 0xFFFE.
    const uint32_t t = (fKeys[2] | 2) & 0xFFFF;
    return uint8_t((t * (t ^ 1)) >> 8);
  }
  // The second key takes in the new first one and the third the new second one, so the order is
  // fixed.
  void Update(uint8_t c) {
    fKeys[0] = CrcStep(fKeys[0], c);
    fKeys[1] = (fKeys[1] + (fKeys[0] & 0xFF)) * 134775813u + 1;
    fKeys[2] = CrcStep(fKeys[2], uint8_t(fKeys[1] >> 24));
  }
  uint32_t fKeys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// 3 September 2022, 12:00:00 in DOS form.
constexpr uint16_t kDosTime = 12 << 11;
constexpr uint16_t kDosDate = ((2022 - 1980) << 9) | (9 << 5) | 3;

QByteArray EncryptionHeaderPlain(uint32_t crc) {
  QByteArray header;
  for (int i = 0; i < 11; ++i) header.append(char(i * 37 + 5));
  header.append(char(crc >> 24));  // the password check byte
  return header;
}

QByteArray EncryptedData(const TestZipEntry& entry) {
  PkwareKeys keys(entry.password);
  QByteArray out;
  for (char c : EncryptionHeaderPlain(Crc32(entry.content)) + entry.content)
    out.append(char(keys.Encrypt(uint8_t(c))));
  return out;
}

void Put16(QByteArray& out, uint32_t v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

uint32_t Get16(const QByteArray& in, qsizetype at) {
  // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would spread its sign
  // into the upper bits.
  return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8;
}

uint32_t Get32(const QByteArray& in, qsizetype at) {
  return Get16(in, at) | Get16(in, at + 2) << 16;
}

void Set32(QByteArray& out, qsizetype at, uint32_t v) {
  QByteArray bytes;
  Put32(bytes, v);
  out.replace(at, 4, bytes);
}

}  // namespace

QByteArray BuildTestZip(const std::vector<TestZipEntry>& entries) {
  QByteArray archive;
  QByteArray directory;
  for (const TestZipEntry& entry : entries) {
    const bool encrypted = !entry.password.isEmpty();
    const QByteArray data = encrypted ? EncryptedData(entry) : entry.content;
    // Flipping bit 20 leaves the top byte, which serves as the password check, as it was.
    const uint32_t crc = Crc32(entry.content) ^ (entry.damagedCrc ? 0x00100000u : 0u);
    const uint32_t flags = encrypted ? 1 : 0;
    const uint32_t offset = uint32_t(archive.size());

    auto common = [&](QByteArray& out) {
      Put16(out, 20);  // version needed
      Put16(out, flags);
      Put16(out, 0);  // stored
      Put16(out, kDosTime);
      Put16(out, kDosDate);
      Put32(out, crc);
      // The packed size includes the twelve header bytes of an encrypted entry; the unpacked size
      // after it does not.
      Put32(out, uint32_t(data.size()));
      Put32(out, uint32_t(entry.content.size()));
      Put16(out, uint32_t(entry.name.size()));
      Put16(out, 0);  // extra field
    };
    Put32(archive, 0x04034B50);
    common(archive);
    archive.append(entry.name);
    archive.append(data);

    Put32(directory, 0x02014B50);
    Put16(directory, entry.unixMode != 0 ? (3 << 8) | 20 : 20);  // made by: Unix or DOS
    common(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    // The upper half holds the Unix mode: 0120777, a link, becomes 0xA1FF0000.
    Put32(directory, entry.unixMode << 16);
    Put32(directory, offset);
    directory.append(entry.name);
  }
  const uint32_t directoryOffset = uint32_t(archive.size());
  archive.append(directory);
  Put32(archive, 0x06054B50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, uint32_t(entries.size()));
  Put16(archive, uint32_t(entries.size()));
  Put32(archive, uint32_t(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);
  return archive;
}

QByteArray WrongPasswordPassingHeaderCheck(const TestZipEntry& entry) {
  const QByteArray cipherHeader = EncryptedData(entry).left(12);
  const uint8_t check = uint8_t(Crc32(entry.content) >> 24);
  // Only one byte is compared, so about one candidate in 256 passes.
  for (int i = 0;; ++i) {
    const QByteArray candidate = "wrong" + QByteArray::number(i);
    if (candidate == entry.password) continue;
    PkwareKeys keys(candidate);
    uint8_t last = 0;
    for (char c : cipherHeader) last = keys.Decrypt(uint8_t(c));
    if (last == check) return candidate;
  }
}

void SetDeclaredSize(QByteArray& archive, const QByteArray& name, quint32 size) {
  // The end record (no archive comment) gives the central directory.
  const qsizetype end = archive.size() - 22;
  const uint32_t count = Get16(archive, end + 10);
  qsizetype at = Get32(archive, end + 16);
  // The loop does not stop at a match, so each entry of that name is patched. The new size takes
  // the same four bytes, which keeps the offsets valid.
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t nameLength = Get16(archive, at + 28);
    const uint32_t extra = Get16(archive, at + 30);
    const uint32_t comment = Get16(archive, at + 32);
    if (archive.mid(at + 46, nameLength) == name) {
      Set32(archive, at + 24, size);
      Set32(archive, Get32(archive, at + 42) + 22, size);
    }
    at += 46 + nameLength + extra + comment;
  }
}
