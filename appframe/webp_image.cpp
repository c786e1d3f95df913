/*
 * Decodes WebP data into a QImage; a missing plugin, a file that does not open and unreadable data
 * raise the same EInvalidOperation, so callers cannot tell them apart.
 */
#include "appframe/webp_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "foundation/exceptions.h"

bool WebPImageSupported() {
  return QImageReader::supportedImageFormats().contains("webp");
}

QImage LoadWebPImage(const QByteArray& data) {
  // Declared before the reader, which keeps a pointer to it and so must be destroyed first.
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "webp");
  QImage image;
  if (!WebPImageSupported() || !reader.read(&image) || image.isNull()) {
    throw EInvalidOperation(QStringLiteral("Could not convert image."));
  }
  return image;
}

QImage LoadWebPImageFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EInvalidOperation(QStringLiteral("Could not convert image."));
  return LoadWebPImage(file.readAll());
}
