/*
 * Reads a picture file by one of three paths, chosen by LimitSize and the extension, and turns a
 * failed read into a null result with a reason. With LimitSize the picture is shrunk while it is
 * read, then passed through LimitBitmap32Pixels, which leaves one already within the budget alone.
 */
#include "drawing/bitmap32_load.h"

#include <QFileInfo>

#include "drawing/bitmap_ex.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

std::unique_ptr<TBitmap32Ex> LoadImageAsBitmap32(const QString& FileName, bool LimitSize, QString* Reason) {
  std::unique_ptr<TBitmap32Ex> res;
  try {
    if (LimitSize) {
      res = std::make_unique<TBitmap32Ex>(ReadPictureFileShrunk(FileName, kLimitBitmap32Pixels));
    } else if (QFileInfo(FileName).suffix().compare(u"png", Qt::CaseInsensitive) == 0) {
      res = std::make_unique<TBitmap32Ex>(ReadPictureFile(FileName, true));
    } else {
      const TBitmapEx picture(FileName, false);
      res = std::make_unique<TBitmap32Ex>(picture.Image());
    }
    res->FileName = FileName;
    if (LimitSize) LimitBitmap32Pixels(res);
  } catch (const Exception& e) {
    // What was made so far is the answer.
    if (Reason) *Reason = e.Message();
  }
  return res;
}

void LimitBitmap32Pixels(std::unique_ptr<TBitmap32Ex>& B) {
  if (!B) return;
  const QSize limited = LimitedPictureSize(B->size(), kLimitBitmap32Pixels);
  if (limited == B->size()) return;
  auto smaller = std::make_unique<TBitmap32Ex>(
      B->scaled(limited.width(), limited.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // The new picture is built from pixels alone, so name and tag must be carried over before B lets
  // go of the old one.
  smaller->FileName = B->FileName;
  smaller->Tag = B->Tag;
  B = std::move(smaller);
}
