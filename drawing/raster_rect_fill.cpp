/*
 * Fills rectangles by writing the pixels of the painter's image directly when the transform is a
 * shift by whole pixels and the image has the expected format; otherwise QPainter fills them. The
 * direct way first moves and clips all fills to the image, then paints them in blocks of rows.
 */
#include "drawing/raster_rect_fill.h"

#include <QImage>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

#include "drawing/bitmap32_ex.h"

namespace {

// Rows filled together: a block of a 1600-pixel picture stays in the core's cache.
constexpr int kBlockRows = 16;

// x * a / 255 for each channel, rounded as Qt's raster engine does.
quint32 ByteMul(quint32 x, quint32 a) {
  // Works on two channels at once, each with 16 bits of room. Channel 200 with a = 128: 25600 +
  // 100 + 128 = 25828, and shifted by 8 that is 100.
  quint32 t = (x & 0xff00ff) * a;
  t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return x | t;
}

struct TDeviceFill {
  QRect Rect;  // in the picture's pixels, within it
  quint32 Src = 0;
  // The share of the old pixel that stays, 255 less the colour's alpha: 0 for an opaque colour,
  // 127 for alpha 128.
  quint32 Keep = 0;
};

void FillRows(QImage& image, const TDeviceFill& f, int top, int bottom, bool replace) {
  uchar* const bits = image.bits();
  for (int y = top; y <= bottom; ++y) {
    auto* const row = reinterpret_cast<quint32*>(bits + qsizetype(y) * image.bytesPerLine());
    if (f.Keep == 0 || replace) {
      std::fill(row + f.Rect.left(), row + f.Rect.right() + 1, f.Src);
    } else {
      // No channel overflows: a premultiplied one is at most its alpha, and the part kept at most
      // 255 less that alpha.
      for (int x = f.Rect.left(); x <= f.Rect.right(); ++x) row[x] = f.Src + ByteMul(row[x], f.Keep);
    }
  }
}

}  // namespace

void FillRects(QPainter& p, std::span<const TRectFill> Fills, bool Replace) {
  // Includes the window and viewport: in a band that starts at row 100, row 120 lands on row 20 of
  // its image.
  const QTransform t = p.combinedTransform();
  QPaintDevice* device = p.device();
  const bool whole =
      t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
  if (!whole || device == nullptr || device->devType() != QInternal::Image ||
      static_cast<QImage*>(device)->format() != TBitmap32Ex::kFormat) {
    if (Replace) p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const TRectFill& f : Fills) p.fillRect(f.Rect, f.Color);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  auto& image = *static_cast<QImage*>(device);
  QVarLengthArray<TDeviceFill, 64> fills;
  // Start crossed over, so that the block loop does not run when no fill touches the image.
  int top = image.height();
  int bottom = -1;
  for (const TRectFill& f : Fills) {
    const QRect d = f.Rect.translated(int(t.dx()), int(t.dy())) & image.rect();
    if (d.isEmpty()) continue;
    const quint32 src = qPremultiply(f.Color.rgba64()).toArgb32();
    fills.append({d, src, quint32(255 - qAlpha(src))});
    top = std::min(top, d.top());
    bottom = std::max(bottom, d.bottom());
  }
  // Block by block, each fill in its order: every pixel sees the fills in the order they came.
  for (int block = top; block <= bottom; block += kBlockRows) {
    // Rows 10 to 40 give the blocks 10 to 25 and 26 to 40.
    const int blockEnd = std::min(block + kBlockRows - 1, bottom);
    for (const TDeviceFill& f : fills) {
      const int from = std::max(block, f.Rect.top());
      const int to = std::min(blockEnd, f.Rect.bottom());
      if (from <= to) FillRows(image, f, from, to, Replace);
    }
  }
}
