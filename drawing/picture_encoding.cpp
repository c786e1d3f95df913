#include "drawing/picture_encoding.h"

#include <QBuffer>

QByteArray EncodePictureFile(const QImage& Img, QByteArrayView Format, int Quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QByteArray format = Format.toByteArray().toLower();
  const bool png = format == "png";
  // For PNG Qt reads a quality as the inverse of zlib's level: 90 would store the pixels raw.
  const QImage& out = png ? Img : Img.convertToFormat(QImage::Format_RGB32);
  if (!out.save(&buffer, format.constData(), png ? -1 : Quality)) bytes.clear();
  return bytes;
}
