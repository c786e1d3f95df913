#pragma once
// Why a file could not be written, in words a user understands: a full disk is named as such even
// where the system's own reason is only "Unknown error" (a failure at the final close or rename).

#include <QString>

// reason: the system's text; bytesNeeded: the size of what was to be written; bytesFree: the room
// left on the disk of the file's folder (-1 when unknown).
QString WriteFailureText(const QString& reason, qint64 bytesNeeded, qint64 bytesFree);
// The same with the room read from the disk that holds path's folder.
QString WriteFailureText(const QString& reason, const QString& path, qint64 bytesNeeded);
