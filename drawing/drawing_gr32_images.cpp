// Registered pictures of the raster back-end: 200 slots, each with its successive half-size copies
// so that small drawings of large pictures are scaled from the nearest copy.

#include <cmath>

#include "drawing/drawing_gr32.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

namespace {

constexpr int kMipMapAbove = 64;

qint64 Pixels(const QImage& B) {
  return qint64(B.width()) * B.height();
}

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
    slot.FirstMipLevel = 1;
    fHeldImagePixels += Pixels(*slot.Bitmap);
    const QImage* last = slot.Bitmap.get();
    // A side that would halve to nothing ends the chain.
    while ((last->width() > kMipMapAbove || last->height() > kMipMapAbove) && last->width() >= 2 &&
           last->height() >= 2) {
      slot.MipMaps.push_back(last->scaled(last->width() / 2, last->height() / 2, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
      last = &slot.MipMaps.back();
      fHeldImagePixels += Pixels(*last);
    }
    HoldImageBudget();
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
  if (slot.Bitmap) fHeldImagePixels -= Pixels(*slot.Bitmap);
  for (const QImage& copy : slot.MipMaps) fHeldImagePixels -= Pixels(copy);
  slot.Bitmap.reset();
  slot.MipMaps.clear();
  slot.FirstMipLevel = 1;
}

void TDrawingGR32::HoldImageBudget() {
  while (fHeldImagePixels > kPicturePixelBudget) {
    TImageSlot* largest = nullptr;
    for (TImageSlot& slot : fImages)
      if (!slot.MipMaps.empty() &&
          (largest == nullptr || Pixels(slot.MipMaps.front()) > Pixels(largest->MipMaps.front())))
        largest = &slot;
    if (largest == nullptr) return;  // the pictures alone are over it: nothing left to give way
    fHeldImagePixels -= Pixels(largest->MipMaps.front());
    largest->MipMaps.erase(largest->MipMaps.begin());
    ++largest->FirstMipLevel;
  }
}

const QImage* TDrawingGR32::ImageLevel(unsigned img, int level) const {
  if (img < 1 || img > kImageSlots || level < 0) return nullptr;
  const TImageSlot& slot = fImages[img - 1];
  if (!slot.Bitmap) return nullptr;
  if (level == 0) return slot.Bitmap.get();
  const int i = level - slot.FirstMipLevel;
  return i >= 0 && std::size_t(i) < slot.MipMaps.size() ? &slot.MipMaps[std::size_t(i)] : nullptr;
}

int TDrawingGR32::ImageLevelCount(unsigned img) const {
  if (ImageLevel(img, 0) == nullptr) return 0;
  const TImageSlot& slot = fImages[img - 1];
  return slot.MipMaps.empty() ? 1 : slot.FirstMipLevel + int(slot.MipMaps.size());
}

TDrawingGR32::TImageLevelChoice TDrawingGR32::ChooseImageLevel(unsigned img, float w, float h) const {
  TImageLevelChoice c;
  c.Picture = ImageLevel(img, 0);
  if (c.Picture == nullptr) return c;
  c.ScaleX = double(w) / c.Picture->width();
  c.ScaleY = double(h) / c.Picture->height();
  // The smallest copy still at least as large as the drawing; a level the budget dropped is
  // passed over to the next larger one that is there.
  const int levels = ImageLevelCount(img);
  double sx = c.ScaleX;
  double sy = c.ScaleY;
  for (int level = 1; level < levels && std::fabs(sx) < 0.5 && std::fabs(sy) < 0.5; ++level) {
    sx *= 2;
    sy *= 2;
    if (const QImage* copy = ImageLevel(img, level)) {
      c.Picture = copy;
      c.Level = level;
      c.ScaleX = sx;
      c.ScaleY = sy;
    }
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
