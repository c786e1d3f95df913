/*
 * Decides whether a pass paints its background or copies the picture kept from an earlier one. A
 * pass runs BeginPass, Key for each command, EndBackground, the painting of the commands, then
 * EndPass. The fingerprint gathers in fHash, waits in fPending while the picture is being taken
 * and becomes fKept once the pass has been painted.
 */
#include "drawing/raster_layer_cache.h"

#include <QFont>
#include <QHashFunctions>
#include <cstring>

namespace {

// The rows of the picture a band paints into, and the band's own view of them.
struct TBandRows {
  QImage* Band = nullptr;
  // In rows of the whole picture, while Band counts its own rows from 0.
  QRect Rows;
};

TBandRows BandOf(QPainter& p) {
  QPaintDevice* device = p.device();
  if (device == nullptr || device->devType() != QInternal::Image) return {};
  return {static_cast<QImage*>(device), RasterBandRows(p)};
}

qsizetype RowBytes(const QImage& image) {
  return qsizetype(image.width()) * image.depth() / 8;
}

// Row by row, because the two strides may differ; only the bytes of the pixels are copied, not the
// padding.
void CopyRows(const uchar* src, qsizetype srcStride, uchar* dst, qsizetype dstStride, int rows,
              qsizetype rowBytes) {
  for (int y = 0; y < rows; ++y) std::memcpy(dst + y * dstStride, src + y * srcStride, std::size_t(rowBytes));
}

}  // namespace

void TRasterLayerCache::BeginPass(bool Cacheable) {
  // fMarked starts out true, so the very first pass can already be keyed.
  fKeying = Cacheable && fMarked;
  fMarkedNow = false;
  fReused = false;
  fTaking = false;
  fHash = 0x9E3779B97F4A7C15ull;
}

void TRasterLayerCache::AddBits(std::uint64_t v) {
  // splitmix64 over the running value: every argument moves every bit of the fingerprint.
  std::uint64_t z = fHash ^ (v + 0x9E3779B97F4A7C15ull + (fHash << 6) + (fHash >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  fHash = z ^ (z >> 31);
}

void TRasterLayerCache::Add(const QPointF& p) {
  Key(p.x(), p.y());
}

void TRasterLayerCache::Add(const QRectF& r) {
  Key(r.x(), r.y(), r.width(), r.height());
}

void TRasterLayerCache::Add(const QRect& r) {
  Key(r.x(), r.y(), r.width(), r.height());
}

void TRasterLayerCache::Add(const QColor& c) {
  Add(c.rgba64().toArgb32());
  Add(int(c.spec()));
}

void TRasterLayerCache::Add(const QPen& pen) {
  Key(pen.color(), pen.widthF(), int(pen.style()), int(pen.capStyle()), int(pen.joinStyle()));
}

void TRasterLayerCache::Add(const QPolygonF& pts) {
  // The count goes in first, so that polygons of 2 and 3 points differ from ones of 3 and 2 made
  // of the same points in a row.
  Add(pts.size());
  for (const QPointF& p : pts) Add(p);
}

void TRasterLayerCache::Add(const QPainterPath& path) {
  Key(int(path.fillRule()), path.elementCount());
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    Key(int(e.type), e.x, e.y);
  }
}

void TRasterLayerCache::Add(const QTransform& t) {
  Key(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33());
}

void TRasterLayerCache::Add(const QString& s) {
  Key(s.size(), qHash(s));
}

void TRasterLayerCache::Add(const QFont& f) {
  Add(qHash(f));  // over the font's request: family, size, weight, style and the rest
}

void TRasterLayerCache::Add(const QImage& image) {
  // The key of the picture's pixels: a changed or another picture has another.
  Key(image.cacheKey(), image.width(), image.height());
}

void TRasterLayerCache::EndBackground(std::vector<TRasterCommand>& Commands, const QImage& Image) {
  // Set even when this pass is not keyed: it is what lets the next one be.
  fMarkedNow = true;
  if (!fKeying) return;
  fKeying = false;
  Key(Commands.size(), Image.width(), Image.height(), int(Image.format()));
  const double height = Image.height();
  if (fValid && fKept == fHash && fPicture.size() == Image.size() && fPicture.format() == Image.format()) {
    Commands.clear();
    // Holds a pointer to fPicture, so the cache must stay in place until the commands have been
    // painted.
    Commands.push_back({0, height, [src = &fPicture](QPainter& p) {
                          const TBandRows b = BandOf(p);
                          if (b.Band == nullptr) return;
                          CopyRows(src->constScanLine(b.Rows.top()), src->bytesPerLine(), b.Band->bits(),
                                   b.Band->bytesPerLine(), b.Band->height(), RowBytes(*b.Band));
                        }});
    fReused = true;
    return;
  }
  if (fPicture.size() != Image.size() || fPicture.format() != Image.format())
    fPicture = QImage(Image.size(), Image.format());
  // It turns true again only in EndPass, so a pass broken off before that cannot leave a
  // half-written picture to be matched.
  fValid = false;  // the picture is overwritten in this pass
  // Detached here: the bands write their rows of it at once.
  uchar* const dst = fPicture.bits();
  const qsizetype stride = fPicture.bytesPerLine();
  // Comes after the background's commands and before those recorded later, so it sees the
  // background alone. A band whose rows start at 100 writes from dst + 100 * stride on, apart from
  // the rows of the other bands.
  Commands.push_back({0, height, [dst, stride](QPainter& p) {
                        const TBandRows b = BandOf(p);
                        if (b.Band == nullptr) return;
                        CopyRows(b.Band->constBits(), b.Band->bytesPerLine(), dst + b.Rows.top() * stride,
                                 stride, b.Band->height(), RowBytes(*b.Band));
                      }});
  fPending = fHash;
  fTaking = true;
}

// Must follow the painting, since only then does fPicture hold the rows. A pass without
// EndBackground leaves fMarked false, and the next pass is not keyed.
void TRasterLayerCache::EndPass() {
  fKeying = false;
  fMarked = fMarkedNow;
  if (!fTaking) return;
  fTaking = false;
  fKept = fPending;
  fValid = true;
}

void TRasterLayerCache::Clear() {
  fValid = false;
  // Otherwise a later EndPass would declare the emptied picture valid.
  fTaking = false;
  fKeying = false;
  fPicture = QImage();
}
