#pragma once
// Loading picture files as 32-bit pictures, and keeping large pictures below a pixel budget.

#include <QString>
#include <memory>

#include "drawing/bitmap32_ex.h"

// Pictures above this many pixels (2560 x 1440) are shrunk by LimitBitmap32Pixels.
inline constexpr qint64 kLimitBitmap32Pixels = 3686400;

// Loads a picture file (PNG directly, other formats through TBitmapEx); with LimitSize it is then
// kept below kLimitBitmap32Pixels. Null when the file cannot be read or declares a size beyond the
// picture limits.
std::unique_ptr<TBitmap32Ex> LoadImageAsBitmap32(const QString& FileName, bool LimitSize);

// Replaces B by a smaller copy (with its FileName and Tag) when it has more than
// kLimitBitmap32Pixels; the area shrinks in steps of a quarter.
void LimitBitmap32Pixels(std::unique_ptr<TBitmap32Ex>& B);
