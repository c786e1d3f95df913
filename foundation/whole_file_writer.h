#pragma once
// A user's file is written whole or not at all: the bytes go to a new file beside it, every write
// and the flush are checked, and only a complete file replaces the old one (which is kept on any
// failure). A name that is a link, a pipe, a device or a folder is refused, never followed.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class TWholeFileWriter {
 public:
  explicit TWholeFileWriter(const QString& path);
  ~TWholeFileWriter();  // an uncommitted file is thrown away and the old one kept
  TWholeFileWriter(const TWholeFileWriter&) = delete;
  TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

  bool Open();
  bool Write(const QByteArray& bytes);
  bool Write(const char* data, qint64 size);
  // Flushes, checks and puts the new file in place of the old one.
  bool Commit();
  bool Failed() const { return !Error.isEmpty(); }
  // Why the file could not be written, in words for the user ("" while all is well).
  QString ErrorText() const { return Error; }
  QString Path() const { return FilePath; }
  qint64 Written() const { return BytesWritten; }

 private:
  bool Fail(const QString& reason);

  QString FilePath;
  QSaveFile File;
  QString Error;
  qint64 BytesWritten = 0;
  bool Opened = false;
  bool Committed = false;
};

// Writes bytes as path in one go; on failure returns false with the reason in error (if given).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Why path may not be written as a user's file ("" when it may: absent or a regular file).
QString RefusedTargetReason(const QString& path);
