// Pictures of a project: adding, freeing, drawing order and deleting.

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/picture_text_filter.h"
#include "foundation/str_util.h"

namespace {

constexpr qint64 kMaxImagePixels = 3686400;

// Larger pictures are scaled down in place; the resolution follows so that the size in mm stays.
void LimitPixels(QImage& img) {
  // The cast comes before the multiplication, so the product is formed in 64 bits.
  const qint64 pixels = static_cast<qint64>(img.width()) * img.height();
  if (pixels <= kMaxImagePixels) return;
  // Both sides shrink by the square root of the pixel ratio: 4000 x 3000 gives f = 0.5543 and so
  // 2217 x 1662, just under the limit.
  const double f = std::sqrt(static_cast<double>(kMaxImagePixels) / static_cast<double>(pixels));
  const int w = std::max(1, static_cast<int>(std::floor(img.width() * f)));
  const int h = std::max(1, static_cast<int>(std::floor(img.height() * f)));
  // Taken before img is replaced, while its width is still the old one. At 10 pixels per mm, 4000
  // pixels are 400 mm; 2217 pixels at 5.5425 are still 400 mm.
  const double ratio = static_cast<double>(w) / img.width();
  const QString ppmm = img.text(QString::fromLatin1(TFrameCalculator::kImagePixelsPerMMKey));
  const QString name = img.text(QString::fromLatin1(TFrameCalculator::kImageFileNameKey));
  img = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!name.isEmpty()) img.setText(QString::fromLatin1(TFrameCalculator::kImageFileNameKey), name);
  if (!ppmm.isEmpty())
    img.setText(QString::fromLatin1(TFrameCalculator::kImagePixelsPerMMKey),
                QString::number(ParseFloatTolerant(ppmm) * ratio, 'g', 12));
}

// Drops the folder and every occurrence of the listed characters, so "pics/my_bike(1).png" becomes
// "mybike1.png". Different files can end up with the same name.
QString StoredFileName(const QString& path) {
  QString s = QFileInfo(path).fileName();
  for (const QChar c : {u'(', u')', u':', u'[', u']', u'_'}) s.remove(c);
  return s;
}

}  // namespace

int TFrameCalculator::ImageAdd(const QString& fn, int eType) {
  // The picture's own texts are left out: the project keeps only what it uses.
  const std::unique_ptr<QIODevice> picture = TPictureTextFilter::OpenPicture(fn);
  if (!picture) return -1;
  QImageReader reader(picture.get(), QFileInfo(fn).suffix().toLatin1());
  auto img = std::make_unique<QImage>();
  if (!reader.read(img.get()) || img->isNull()) return -1;
  img->setText(QString::fromLatin1(kImageFileNameKey), fn);
  // A file without a resolution of its own reads with the default one: that counts as unknown.
  const int dpm = img->dotsPerMeterX();
  // Without this text the other overload keeps the size in pixels. Dots per metre divided by 1000
  // are pixels per mm.
  if (dpm > 0 && dpm != QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX())
    img->setText(QString::fromLatin1(kImagePixelsPerMMKey), QString::number(dpm / 1000.0, 'g', 12));
  return ImageAdd(std::move(img), eType);
}

int TFrameCalculator::ImageAdd(std::unique_ptr<QImage> BM, int eType) {
  if (!BM) return -1;
  // Must precede the reading of resolution and size, since both change when the picture is scaled.
  LimitPixels(*BM);
  const int n = static_cast<int>(Images.size());
  TFrameCalcImage rec;
  rec.FileName = StoredFileName(BM->text(QString::fromLatin1(kImageFileNameKey)));
  const double ppmm = ParseFloatTolerant(BM->text(QString::fromLatin1(kImagePixelsPerMMKey)));
  rec.Size = {static_cast<double>(BM->width()), static_cast<double>(BM->height()), 0.0};
  if (std::abs(ppmm) > 1e-9) {
    rec.Size[0] /= ppmm;
    rec.Size[1] /= ppmm;
  }
  rec.Image = std::move(BM);
  // The new picture takes the highest order, which keeps the orders a gapless 0 to n if they were
  // so before.
  rec.DrawOrder = n;
  rec.Attach = eType;
  Images.push_back(std::move(rec));
  return n;
}

// Only the pixels go; the record stays, so the indexes and draw orders of the other pictures
// remain valid.
void TFrameCalculator::FreeImage(int n) {
  if (n < 0 || n >= static_cast<int>(Images.size())) return;
  Images[n].Image.reset();
}

namespace {

// Image index at each draw order.
std::vector<int> ByOrder(const std::vector<TFrameCalcImage>& images) {
  // An order that no image holds stays -1; of two images with the same order the later one wins.
  std::vector<int> inv(images.size(), -1);
  for (int i = 0; i < static_cast<int>(images.size()); ++i) {
    const int o = images[i].DrawOrder;
    if (o >= 0 && o < static_cast<int>(inv.size())) inv[o] = i;
  }
  return inv;
}

// Exchanges neighbouring orders k and k + Step while the image at k is selected and the other is
// not, until nothing moves.
void BubbleSelected(std::vector<TFrameCalcImage>& images, bool ToBack) {
  const int count = static_cast<int>(images.size());
  if (count < 2) return;
  std::vector<int> inv = ByOrder(images);
  const auto selected = [&](int order) { return inv[order] >= 0 && images[inv[order]].Selected; };
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int step = 0; step < count - 1; ++step) {
      // The walk follows the direction of movement, so one pass can carry an image all the way:
      // with A selected, A B C becomes B A C, then B C A.
      const int k = ToBack ? count - 1 - step : step;
      const int other = ToBack ? k - 1 : k + 1;
      // Selected images never pass each other, which keeps their relative order and lets the loop
      // end.
      if (selected(k) && !selected(other) && inv[other] >= 0) {
        std::swap(inv[k], inv[other]);
        images[inv[k]].DrawOrder = k;
        images[inv[other]].DrawOrder = other;
        swapped = true;
      }
    }
  }
}

}  // namespace

void TFrameCalculator::ImageSendToBackSelected() {
  BubbleSelected(Images, true);
}

void TFrameCalculator::ImageBringToFrontSelected() {
  BubbleSelected(Images, false);
}

void TFrameCalculator::ImageDeleteSelected() {
  // The search restarts after each removal, because the record moved into the gap may be selected
  // too.
  for (;;) {
    const auto it =
        std::find_if(Images.begin(), Images.end(), [](const TFrameCalcImage& r) { return r.Selected; });
    if (it == Images.end()) return;
    const int order = it->DrawOrder;
    // Closes the gap in the orders: removing order 1 from 0, 1, 2, 3 leaves 0, 1, 2.
    for (TFrameCalcImage& r : Images)
      if (&r != &*it && r.DrawOrder > order) --r.DrawOrder;
    it->Image.reset();
    // The last record fills the slot and keeps its draw order, but its index changes.
    if (&*it != &Images.back()) *it = std::move(Images.back());
    Images.pop_back();
  }
}
