/*
 * Reads a picture into a QImage and throws EReadError with the picture's name when it is
 * unreadable or too large. ReadPictureFile opens the file and lends its reader to ReadPicture,
 * which callers can also use with a reader of their own. With limits on, the size is checked
 * before decoding where the format declares it, and again on the decoded image.
 */
#include "drawing/picture_file.h"

#include <QImageReader>
#include <memory>

#include "bikemodel/picture_stream.h"
#include "bikemodel/picture_text_filter.h"
#include "foundation/exceptions.h"

namespace {

void CheckSize(QSize size, const QString& name) {
  // In 64 bits the product cannot overflow as it could in int.
  const qint64 w = size.width();
  const qint64 h = size.height();
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
    throw EReadError(QStringLiteral("The picture %1 of %2 x %3 pixels is too large").arg(name).arg(w).arg(h));
}

[[noreturn]] void Unreadable(const QImageReader& reader, const QString& name) {
  throw EReadError(QStringLiteral("Cannot read the picture %1: %2").arg(name, reader.errorString()));
}

}  // namespace

QImage ReadPictureFile(const QString& fileName, bool useLimits) {
  // A picture's texts are left out while it is read.
  TPictureFileReader file(fileName);
  QImageReader& reader = file.Reader();
  return ReadPicture(reader, fileName, useLimits);
}

QImage ReadPicture(QImageReader& reader, const QString& name, bool useLimits) {
  if (!reader.canRead()) Unreadable(reader, name);
  if (useLimits) {
    // The declared size where the format tells it; the decoder's allocation limit otherwise.
    if (reader.supportsOption(QImageIOHandler::Size)) {
      const QSize declared = reader.size();
      if (!declared.isValid()) Unreadable(reader, name);
      CheckSize(declared, name);
    }
    // Megabytes at four bytes per pixel; the 1 makes up for the division rounding down.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) Unreadable(reader, name);
  if (useLimits) CheckSize(image.size(), name);
  return image;
}
