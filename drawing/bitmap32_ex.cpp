/*
 * Brings pictures from images and files into one premultiplied pixel format, reading a file in
 * full before the old pixels are replaced.
 */
#include "drawing/bitmap32_ex.h"

#include "drawing/picture_file.h"

TBitmap32Ex::TBitmap32Ex(int width, int height) : QImage(width, height, kFormat) {
  // QImage leaves new pixels uninitialised.
  fill(Qt::transparent);
}

TBitmap32Ex::TBitmap32Ex(const QImage& image) : QImage(image.convertToFormat(kFormat)) {}

void TBitmap32Ex::Assign(const QImage& source) {
  QImage::operator=(source.convertToFormat(kFormat));
}

void TBitmap32Ex::LoadFromFile(const QString& fileName) {
  Assign(ReadPictureFile(fileName, true));
}
