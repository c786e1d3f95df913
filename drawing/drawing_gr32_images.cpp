// Registered pictures of the raster back-end: 200 slots, each with its successive half-size copies
// so that small drawings of large pictures are scaled from the nearest copy.

#include <cmath>

#include "drawing/drawing_gr32.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

namespace {

constexpr int kMipMapAbove = 64;

}  // namespace

unsigned TDrawingGR32::AddImage(const QImage& B) {
  if (B.isNull()) return 0;
  for (unsigned i = 0; i < kImageSlots; ++i) {
    TImageSlot& slot = fImages[i];
    if (slot.Bitmap) continue;
    // 32-bit pictures with alpha are shared, not copied (QPainter draws either form): a copy of
    // each would double what a project's pictures take beyond their budget.
    const bool share = B.format() == QImage::Format_ARGB32 || B.format() == TBitmap32Ex::kFormat;
    slot.Bitmap = std::make_unique<QImage>(share ? B : B.convertToFormat(TBitmap32Ex::kFormat));
    const QImage* last = slot.Bitmap.get();
    // A side that would halve to nothing ends the chain.
    while ((last->width() > kMipMapAbove || last->height() > kMipMapAbove) && last->width() >= 2 &&
           last->height() >= 2) {
      slot.MipMaps.push_back(last->scaled(last->width() / 2, last->height() / 2, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
      last = &slot.MipMaps.back();
    }
    return i + 1;
  }
  return 0;
}

unsigned TDrawingGR32::AddImage(const QString& filename) {
  try {
    return AddImage(ReadPictureFile(filename, true));
  } catch (const Exception&) {
    return 0;
  }
}

void TDrawingGR32::DeleteImage(unsigned img) {
  if (img < 1 || img > kImageSlots) return;
  TImageSlot& slot = fImages[img - 1];
  slot.Bitmap.reset();
  slot.MipMaps.clear();
}

const QImage* TDrawingGR32::ImageLevel(unsigned img, int level) const {
  if (img < 1 || img > kImageSlots || level < 0) return nullptr;
  const TImageSlot& slot = fImages[img - 1];
  if (!slot.Bitmap) return nullptr;
  if (level == 0) return slot.Bitmap.get();
  return std::size_t(level) <= slot.MipMaps.size() ? &slot.MipMaps[std::size_t(level) - 1] : nullptr;
}

int TDrawingGR32::ImageLevelCount(unsigned img) const {
  if (ImageLevel(img, 0) == nullptr) return 0;
  return 1 + int(fImages[img - 1].MipMaps.size());
}

TDrawingGR32::TImageLevelChoice TDrawingGR32::ChooseImageLevel(unsigned img, float w, float h) const {
  TImageLevelChoice c;
  c.Picture = ImageLevel(img, 0);
  if (c.Picture == nullptr) return c;
  c.ScaleX = double(w) / c.Picture->width();
  c.ScaleY = double(h) / c.Picture->height();
  while (std::fabs(c.ScaleX) < 0.5 && std::fabs(c.ScaleY) < 0.5) {
    const QImage* half = ImageLevel(img, c.Level + 1);
    if (half == nullptr) break;
    c.Picture = half;
    ++c.Level;
    c.ScaleX *= 2;
    c.ScaleY *= 2;
  }
  return c;
}

void TDrawingGR32::DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) {
  const TImageLevelChoice choice = ChooseImageLevel(img, w, h);
  const QImage* picture = choice.Picture;
  if (picture == nullptr) return;
  const double sx = choice.ScaleX;
  const double sy = choice.ScaleY;
  QTransform t;
  t.translate(x, y);
  t.rotate(-rotate);  // counter-clockwise on the screen
  t.scale(sx, sy);
  t.translate(-picture->width() / 2.0, -picture->height() / 2.0);
  Paint(
      t.mapRect(QRectF(0, 0, picture->width(), picture->height())),
      [t, image = *picture, opacity = Alpha / 255.0](QPainter& p) {
        p.setWorldTransform(t);
        p.setOpacity(opacity);
        p.drawImage(QPointF(0, 0), image);
      },
      ckImage, t, *picture, Alpha);
}
