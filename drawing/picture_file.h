#pragma once
// Reading pictures with limits: the size a file declares is checked before anything is decoded,
// so a small file cannot make the program allocate a huge picture.

#include <QImage>
#include <QString>

class QImageReader;

// Reads the picture file (any format Qt reads, found from the contents). With useLimits a declared
// side above kMaxPictureSide or more than kMaxPicturePixels pixels is refused. Raises EReadError
// when the file cannot be read, is damaged or is too large.
QImage ReadPictureFile(const QString& fileName, bool useLimits);
// The same for a reader set up by the caller; name is for the error text.
QImage ReadPicture(QImageReader& reader, const QString& name, bool useLimits);
