#include "drawing/picture_file.h"

#include <QImageReader>

#include "bikemodel/picture_stream.h"
#include "foundation/exceptions.h"

QImage ReadPictureFile(const QString& fileName, bool useLimits) {
  QImageReader reader(fileName);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!size.isValid())
    throw EReadError(QStringLiteral("Cannot read the picture %1: %2").arg(fileName, reader.errorString()));
  const qint64 w = size.width();
  const qint64 h = size.height();
  if (useLimits && (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels))
    throw EReadError(
        QStringLiteral("The picture %1 of %2 x %3 pixels is too large").arg(fileName).arg(w).arg(h));
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw EReadError(QStringLiteral("Cannot read the picture %1: %2").arg(fileName, reader.errorString()));
  return image;
}
