#include "foundation/write_failure.h"

#include <QFileInfo>
#include <QStorageInfo>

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
  return WriteFailureText(reason, bytesNeeded, disk.isValid() ? disk.bytesAvailable() : -1);
}
