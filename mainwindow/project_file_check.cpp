#include "mainwindow/project_file_check.h"

#include <QFile>
#include <QFileInfo>

#include "bikemodel/frame_calculator.h"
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
  return {};
}

QString ProjectFileProblemMessage(const QString& FileName, const QString& Problem) {
  return QFileInfo(FileName).fileName() + QStringLiteral("\r\r") + Problem;
}
