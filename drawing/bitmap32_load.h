#pragma once
// Loading picture files as 32-bit pictures, and keeping large pictures below a pixel budget.

#include <QString>
#include <memory>

#include "drawing/bitmap32_ex.h"

// Pictures above this many pixels (2560 x 1440) are shrunk by LimitBitmap32Pixels.
inline constexpr qint64 kLimitBitmap32Pixels = 3686400;

// Loads a picture file (PNG directly, other formats through TBitmapEx); with LimitSize it is kept
// below kLimitBitmap32Pixels, a larger picture shrunk while it is read (a camera's picture is
// taken). Null when the file cannot be read or declares a size beyond the picture limits; Reason
// then says why in a few words.
std::unique_ptr<TBitmap32Ex> LoadImageAsBitmap32(const QString& FileName, bool LimitSize,
                                                 QString* Reason = nullptr);

// Replaces B by a smaller copy (with its FileName and Tag) when it has more than
// kLimitBitmap32Pixels; the area shrinks in steps of a quarter.
void LimitBitmap32Pixels(std::unique_ptr<TBitmap32Ex>& B);
