/*
 * Paints caption button symbols with coordinates derived from the glyph size, and strips alpha
 * from images.
 */
#include "appframe/caption_glyph.h"

#include <QPainter>
#include <algorithm>

#include "appframe/dpi_aware_form.h"

QImage MakeCaptionButtonGlyph(int kind, int size) {
  QImage glyph(size, size, QImage::Format_RGB888);
  const QColor face(0xE0, 0xE0, 0xE0);
  glyph.fill(face);
  QPainter p(&glyph);
  const int penWidth = TDPIAwareForm::LastUsedMonitorDPI() > 144 ? 2 : 1;
  p.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::black);
  const int inset = std::max(2, size / 8);
  switch (kind) {
    case 0: {
      const QPoint centre(size / 2, size / 2);
      for (const QPoint corner :
           {QPoint(1, 1), QPoint(size - 2, 1), QPoint(1, size - 2), QPoint(size - 2, size - 2)}) {
        p.drawLine(centre, corner);
      }
      break;
    }
    case 1: {
      const int span = size - 2 * inset;  // both frames fit in the inset square
      const int shift = std::max(2, span / 4);
      // At size 16 with a 1 pixel pen, inset is 2, span 12, shift 3 and side 8. An outline reaches
      // one pen width beyond side, so across the frames cover pixels 5 to 13 and 2 to 10, within
      // the inset square's 2 to 13.
      const int side = span - shift - penWidth;
      p.setBrush(Qt::NoBrush);
      p.drawRect(inset + shift, inset, side, side);  // behind
      // The face-coloured fill hides the part of the rear frame that this one overlaps.
      p.setBrush(face);
      p.drawRect(inset, inset + shift, side, side);  // in front
      break;
    }
    case 2: {
      const int thickness = std::max(2, size / 8);
      p.fillRect(inset, size - inset - thickness, size - 2 * inset, thickness, Qt::black);
      break;
    }
    default:
      break;
  }
  return glyph;
}

void ClearBitmapTransparency(QImage& bitmap) {
  // An image without alpha keeps its format.
  if (bitmap.hasAlphaChannel()) bitmap.convertTo(QImage::Format_RGB32);
}
