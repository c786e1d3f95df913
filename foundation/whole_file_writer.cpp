#include "foundation/whole_file_writer.h"

#include "foundation/write_failure.h"
#include "platform/user_file.h"

QString RefusedTargetReason(const QString& path) {
  if (ClassifyUserFileNoLink(path) != TUserFileKind::Refused) return {};
  return QStringLiteral("\"%1\" is %2, not a regular file; it was left alone.")
      .arg(path, DescribeUserFile(path));
}

TWholeFileWriter::TWholeFileWriter(const QString& path) : FilePath(path), File(path) {}

TWholeFileWriter::~TWholeFileWriter() {
  if (Opened && !Committed) File.cancelWriting();
}

bool TWholeFileWriter::Fail(const QString& reason) {
  if (Error.isEmpty())
    Error = QStringLiteral("Cannot write \"%1\". %2")
                .arg(FilePath, WriteFailureText(reason, FilePath, BytesWritten));
  if (Opened && !Committed) File.cancelWriting();
  return false;
}

bool TWholeFileWriter::Open() {
  // QSaveFile would write through a link to its target; a link or any other odd name is refused.
  if (const QString refused = RefusedTargetReason(FilePath); !refused.isEmpty()) {
    Error = QStringLiteral("Cannot write \"%1\". %2").arg(FilePath, refused);
    return false;
  }
  // Unbuffered: a full disk then fails the write itself, which QSaveFile's own flush hides.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(File.errorString());
  Opened = true;
  return true;
}

bool TWholeFileWriter::Write(const char* data, qint64 size) {
  if (!Opened || Failed()) return false;
  QString reason;
  return WriteAllBytes(File, data, size, &reason, &BytesWritten) || Fail(reason);
}

bool TWholeFileWriter::Write(const QByteArray& bytes) {
  return Write(bytes.constData(), bytes.size());
}

bool TWholeFileWriter::Commit() {
  if (!Opened || Failed()) return false;
  if (!File.flush() || File.error() != QFileDevice::NoError) return Fail(File.errorString());
  if (!File.commit()) {
    Committed = true;  // commit() has already thrown the new file away
    return Fail(File.errorString());
  }
  Committed = true;
  return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  TWholeFileWriter writer(path);
  const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
  if (!ok && error) *error = writer.ErrorText();
  return ok;
}
