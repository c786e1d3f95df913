#pragma once
// Reading pictures with limits: the size a file declares is checked before anything is decoded,
// so a small file cannot make the program allocate a huge picture.

#include <QImage>
#include <QString>

#include <QSize>

class QImageReader;

// Picture files beyond these no camera makes (the largest make about 150 million pixels); they are
// refused even where large pictures are shrunk while they are read.
inline constexpr int kMaxPictureFileSide = 65500;
inline constexpr qint64 kMaxPictureFilePixels = 250'000'000;

// The size a picture of Size is shrunk to so that it holds at most MaxPixels pixels: the area
// shrinks in steps of a quarter of the original's. Size itself when it holds no more.
QSize LimitedPictureSize(QSize Size, qint64 MaxPixels);

// Reads the picture file (any format Qt reads, found from the contents), without the texts it
// carries (TPictureTextFilter). With useLimits a declared side above kMaxPictureSide or more than
// kMaxPicturePixels pixels is refused. Raises EReadError when the file cannot be read, is damaged
// or is too large.
QImage ReadPictureFile(const QString& fileName, bool useLimits);
// The same for a reader set up by the caller; name is for the error text.
QImage ReadPicture(QImageReader& reader, const QString& name, bool useLimits);
// Reads the picture file, without its texts, shrunk to LimitedPictureSize(its size, MaxPixels)
// while it is decoded, so that a camera's picture never lies in memory at full size (JPEG is
// decoded at a reduced scale, PNG row by row). Raises EReadError whose message is the reason alone
// ("picture too large: 30000 x 30000") when the file cannot be read, is damaged or is beyond the
// limits above.
QImage ReadPictureFileShrunk(const QString& fileName, qint64 MaxPixels);
