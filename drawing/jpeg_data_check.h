#pragma once
// Whether a JPEG file holds all the picture its header declares. A decoder that runs out of data
// fills the rest of the picture with grey and only warns; a file cut short (or one whose header
// claims more than it holds) must be refused instead, as a short PNG is.

#include <QString>

// True when libjpeg runs out of compressed data inside a scan, before the picture is complete. False for a
// complete picture, and for a file that is no JPEG or fails in another way (the picture reader judges those).
bool JpegDataCutShort(const QString& FileName);
