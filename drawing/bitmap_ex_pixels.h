#pragma once
// Inside the extended bitmap: its pixel formats as QImage formats, and colours between the class
// library's order (red in the low byte) and pixels (blue in the low byte).

#include <QImage>

#include "drawing/bitmap_ex.h"

inline QImage::Format QtFormat(TPixelFormat pf) {
  switch (pf) {
    case pf32bit:
      return QImage::Format_ARGB32;
    case pf24bit:
      return QImage::Format_RGB32;
    default:
      return QImage::Format_Grayscale8;
  }
}

// The picture as 24 bits (alpha dropped, not blended) or 32 bits (straight alpha).
QImage ToTrueColor(const QImage& image, TPixelFormat pf);

inline TColor PixelToColor(QRgb p) {
  return TColor(quint32(qRed(p)) | (quint32(qGreen(p)) << 8) | (quint32(qBlue(p)) << 16));
}

inline QRgb ColorToPixel(TColor c) {
  const auto u = quint32(c);
  return qRgb(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

inline int ColorChannel(TColor c, int i) {
  return int((quint32(c) >> (8 * i)) & 0xFF);
}
