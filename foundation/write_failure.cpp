/*
 * Writes a buffer out completely and words the reason for a failure, putting a lack of disk space
 * before the system's own text.
 */
#include "foundation/write_failure.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

QString WriteFailureText(const QString& reason, qint64 bytesNeeded, qint64 bytesFree) {
  if (bytesFree >= 0 && bytesFree < bytesNeeded)
    return QStringLiteral("The disk is full: %1 bytes are needed, %2 are free.")
        .arg(bytesNeeded)
        .arg(bytesFree);
  if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
    return QStringLiteral("The system gave no reason.");
  return reason;
}

QString WriteFailureText(const QString& reason, const QString& path, qint64 bytesNeeded) {
  const QStorageInfo disk(QFileInfo(path).absolutePath());
  // The -1 for an unreadable disk switches off the disk-full test.
  return WriteFailureText(reason, bytesNeeded, disk.isValid() ? disk.bytesAvailable() : -1);
}

bool WriteAllBytes(QFileDevice& File, const char* Data, qint64 Size, QString* Reason, qint64* Written) {
  qint64 done = 0;
  while (done < Size) {
    // Cleared so that an older error is not taken for this one, and saved right after the write,
    // before other calls can change it.
    errno = 0;
    const qint64 n = File.write(Data + done, Size - done);
    const int error = errno;
    // Zero counts as a refusal too, since retrying it could loop forever.
    if (n <= 0) {
      if (Reason) {
        *Reason = File.errorString();
        if ((Reason->isEmpty() || *Reason == QLatin1String("Unknown error")) && error != 0)
          *Reason = QString::fromLocal8Bit(std::strerror(error));
      }
      return false;
    }
    done += n;
    // Added to rather than set, so a caller can total several calls.
    if (Written) *Written += n;
  }
  return true;
}
