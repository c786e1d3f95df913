#pragma once
// A translation file of a test's own, written where the program looks for its languages (the test
// environment's data folder), so that InitLanguage(Ext) reads it.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

// Body: the lines after the file's heading, each ended by "\r\n". Gives the file's path, or an
// empty text when it could not be written.
inline QString WriteTestLanguage(const QString& Ext, const QString& Body) {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quivert/lng/");
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("lang.") + Ext;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const QString text = QStringLiteral("; Quivert translation file - test\r\n") + Body;
  const qint64 bytes = text.size() * 2;
  // UTF-16, little-endian, as the program's own files.
  if (f.write("\xff\xfe", 2) != 2 || f.write(reinterpret_cast<const char*>(text.utf16()), bytes) != bytes)
    return {};
  return path;
}
