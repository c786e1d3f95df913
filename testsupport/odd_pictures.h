#pragma once
// Picture files that no sound program makes, for the tests of picture loading.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <initializer_list>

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

// A JPEG segment: the marker, its length and Body.
inline QByteArray JpegSegment(quint8 marker, const QByteArray& body) {
  char head[4] = {char(0xFF), char(marker), 0, 0};
  qToBigEndian(quint16(body.size() + 2), head + 2);
  return QByteArray(head, 4) + body;
}

// A PNG chunk: length, type, data and check sum.
inline QByteArray PngChunk(const char* type, const QByteArray& data) {
  char length[4];
  qToBigEndian(quint32(data.size()), length);
  const QByteArray typed = QByteArray(type, 4) + data;
  char crc[4];
  qToBigEndian(PngCrc32(typed), crc);
  return QByteArray(length, 4) + typed + QByteArray(crc, 4);
}

// Picture as a JPEG file's bytes (progressive ones in several scans) or as a PNG's.
inline QByteArray PictureBytes(const QImage& picture, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(picture);
  return bytes;
}

// Bytes with Pieces put in before the n-th occurrence of Before (0: the first).
inline QByteArray InsertedBefore(const QByteArray& bytes, const QByteArray& before, int n,
                                 std::initializer_list<QByteArray> pieces) {
  qsizetype at = -1;
  for (int i = 0; i <= n; ++i) at = bytes.indexOf(before, at + 1);
  if (at < 0) return {};
  QByteArray out = bytes.left(at);
  for (const QByteArray& piece : pieces) out += piece;
  return out + bytes.mid(at);
}

}  // namespace testsupport
