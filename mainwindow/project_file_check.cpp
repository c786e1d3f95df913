#include "mainwindow/project_file_check.h"

#include <QFile>
#include <QFileInfo>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/project_encoding.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"

namespace {

constexpr qint64 kLookAt = 4096;

QString Text(const char* key, const char* english) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(key), QString::fromLatin1(english));
}

// Text files hold no zero bytes, unless they are UTF-16, which starts with its byte-order mark.
bool Binary(const QByteArray& head) {
  if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) return false;
  return head.contains('\0');
}

// "Version N" of the second line of an encoded project, 0 when there is none.
int EncodedVersion(const QByteArray& head) {
  const QList<QByteArray> lines = head.left(256).split('\n');
  if (lines.size() < 2 || lines[0].trimmed() != kProjectFileHeader.toLatin1()) return 0;
  const QList<QByteArray> words = lines[1].trimmed().split(' ');
  return words.size() == 2 && words[0] == "Version" ? words[1].toInt() : 0;
}

}  // namespace

QString ProjectFileProblem(const QString& FileName) {
  const QFileInfo info(FileName);
  // A folder, device or pipe is no bike; opening a pipe would wait for a writer.
  if (info.exists() && !info.isFile()) return Text("NotABikeFile", "This is not a bike file of Quivert.");
  if (info.size() > TFrameCalculator::kMaxProjectFileSize)
    return Format(Text("FileTooLarge", "The file is %d MB large; bike files are at most %d MB."),
                  int(info.size() >> 20), int(TFrameCalculator::kMaxProjectFileSize >> 20));
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return {};  // the reader reports what it cannot open
  const QByteArray head = f.read(kLookAt);
  if (head.trimmed().isEmpty() && f.size() <= kLookAt) return Text("FileIsEmpty", "The file is empty.");
  if (Binary(head)) return Text("NotABikeFile", "This is not a bike file of Quivert.");
  const int version = EncodedVersion(head);
  if (version > TFrameCalculator::GetSaveFileVersion())
    return Format(Text("FileOfNewerVersion",
                       "The file was saved by a newer Quivert (file version %d); this Quivert reads files up "
                       "to version %d."),
                  version, TFrameCalculator::GetSaveFileVersion());
  return {};
}

QString ProjectFileProblemMessage(const QString& FileName, const QString& Problem) {
  return QFileInfo(FileName).fileName() + QStringLiteral("\r\r") + Problem;
}
