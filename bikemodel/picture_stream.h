#pragma once
// The picture stream of project files: one picture as a PNG file, or in the "JPX2" form (a colour
// JPEG behind "JPX2" and its length, a flag byte, and when the picture is not opaque a second
// "JPX2" block holding the alpha plane as a grey JPEG). Integers are little-endian.
//
// Streams come from project files, which may come from anyone: a picture whose declared size is
// beyond the limits below, a length beyond the data, or data that does not decode raises EReadError
// before anything of that size is allocated.

#include <QImage>
#include <QtGlobal>

class QIODevice;

// Pictures are limited to 3686400 pixels when they are loaded; stored ones may be up to four times
// that (side and pixel limits), which keeps one decoded picture below 64 MiB.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 4 * 3686400;
// Progressive JPEG scans beyond this many are refused: each scan is a pass over the whole picture.
inline constexpr int kMaxJpegScans = 500;

// Appends Image at the stream's position: as PNG, or with AsJPEG in the "JPX2" form (quality 90).
// Raises EWriteError when the stream refuses the bytes.
void WriteBitmap32Image(const QImage& image, QIODevice& stream, bool asJPEG);
// Reads one picture written by WriteBitmap32Image at the stream's position, as ARGB32. A stream
// that does not start with "JPX2" is read as PNG from the same position. MaxPixels lowers the pixel
// limit (a caller's budget over several pictures). A missing or damaged alpha block leaves the
// picture opaque; anything else wrong raises EReadError.
QImage ReadBitmap32Image(QIODevice& stream, qint64 maxPixels = kMaxPicturePixels);
