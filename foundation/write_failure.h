#pragma once
// Why a file could not be written, in words a user understands: a full disk is named as such even
// where the system's own reason is only "Unknown error" (a failure at the final close or rename).

#include <QString>

class QFileDevice;

// reason: the system's text; bytesNeeded: the size of what was to be written; bytesFree: the room
// left on the disk of the file's folder (-1 when unknown).
QString WriteFailureText(const QString& reason, qint64 bytesNeeded, qint64 bytesFree);
// The same with the room read from the disk that holds path's folder.
QString WriteFailureText(const QString& reason, const QString& path, qint64 bytesNeeded);

// Writes Size bytes to File, again after each short write, until all are written or the system
// refuses. Qt records the system's reason only for a write that wrote nothing, so a write that
// stops part-way tells why only on the next try. On failure Reason (when given) holds the system's
// words. Written (when given) grows by every byte that went out.
bool WriteAllBytes(QFileDevice& File, const char* Data, qint64 Size, QString* Reason,
                   qint64* Written = nullptr);
