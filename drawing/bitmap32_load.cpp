#include "drawing/bitmap32_load.h"

#include <QFileInfo>
#include <cmath>

#include "drawing/bitmap_ex.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

std::unique_ptr<TBitmap32Ex> LoadImageAsBitmap32(const QString& FileName, bool LimitSize) {
  std::unique_ptr<TBitmap32Ex> res;
  try {
    if (QFileInfo(FileName).suffix().compare(u"png", Qt::CaseInsensitive) == 0) {
      res = std::make_unique<TBitmap32Ex>(ReadPictureFile(FileName, true));
    } else {
      const TBitmapEx picture(FileName, false);
      res = std::make_unique<TBitmap32Ex>(picture.Image());
    }
    res->FileName = FileName;
    if (LimitSize) LimitBitmap32Pixels(res);
  } catch (const Exception&) {
    // What was made so far is the answer.
  }
  return res;
}

void LimitBitmap32Pixels(std::unique_ptr<TBitmap32Ex>& B) {
  if (!B) return;
  const qint64 w = B->width();
  const qint64 h = B->height();
  qint64 q = 4;
  while (w * h * 4 / q > kLimitBitmap32Pixels) ++q;
  if (q == 4) return;
  const double f = std::sqrt(q / 4.0);
  auto smaller = std::make_unique<TBitmap32Ex>(B->scaled(int(std::lrint(w / f)), int(std::lrint(h / f)),
                                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  smaller->FileName = B->FileName;
  smaller->Tag = B->Tag;
  B = std::move(smaller);
}
