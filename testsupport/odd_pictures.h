#pragma once
// Picture files that no sound program makes, for the tests of picture loading.

#include <QByteArray>
#include <QtEndian>

namespace testsupport {

// The check sum of PNG chunks.
inline quint32 PngCrc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG whose header declares w x h RGBA pixels but that holds no picture data.
inline QByteArray PngDeclaringOnly(quint32 w, quint32 h) {
  QByteArray header = QByteArray::fromHex("49484452");  // IHDR
  char size[8];
  qToBigEndian(w, size);
  qToBigEndian(h, size + 4);
  header.append(size, 8);
  header.append(QByteArray::fromHex("0806000000"));
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d") + header;
  const auto appendCrc = [&png](const QByteArray& chunk) {
    char crc[4];
    qToBigEndian(PngCrc32(chunk), crc);
    png.append(crc, 4);
  };
  appendCrc(header);
  // An empty picture data chunk: the reader takes the size from the header before it.
  png += QByteArray::fromHex("00000000") + "IDAT";
  appendCrc("IDAT");
  return png;
}

}  // namespace testsupport
