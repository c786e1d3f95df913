// Recorded suspension motion read into the project window: a CSV table or a telemetry log.

#include <QFileInfo>

#include "appframe/message_dialogs.h"
#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "projectwindow/project_window.h"

namespace {

QString Tr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(Default));
}

// Why the reading failed, in a few words: the readers say "Could not open file <name>" and, when
// they refused what they read, ": " and the reason.
QString MotionReadFailure(const QString& fn, const TMotionReadResult& Result) {
  if (Result.ErrorClass == QLatin1String("EOutOfMemory")) return QStringLiteral("out of memory");
  const QString opening = QStringLiteral("Could not open file ") + fn + QStringLiteral(": ");
  if (Result.ErrorMessage.startsWith(opening)) return Result.ErrorMessage.mid(opening.size());
  if (!QFileInfo::exists(fn)) return QStringLiteral("file not found");
  return QStringLiteral("cannot be opened");
}

}  // namespace

void TProjectWindow::OpenBYB(const QString& fn, bool /*AllowDialogs*/) {
  try {
    StopAnimation();
    fAnimCSVIn.reset();
    fMotionRead.reset();  // a read still going is cancelled: the newer file wins
    const QString ext = QFileInfo(fn).suffix().toLower();
    if (ext != QLatin1String("bybquivert") && ext != QLatin1String("csv")) return;
    // Read on a worker thread: a huge file neither freezes the window nor fills the memory.
    fMotionRead = std::make_unique<TMotionFileRead>(
        this, fn, ext == QLatin1String("bybquivert"),
        [this, fn](TMotionReadResult r) { MotionFileRead(fn, std::move(r)); });
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("openbyb"));
    ShowWarningDlg(Tr("Error", "Error") + u' ' + ExceptionClassName(e).mid(1).left(30) +
                   QStringLiteral("..."));
  }
}

void TProjectWindow::MotionFileRead(const QString& fn, TMotionReadResult Result) {
  // Called by the read itself: it goes once it has returned.
  if (fMotionRead) fMotionRead.release()->deleteLater();
  if (Result.Cancelled) return;
  if (!Result.ErrorClass.isEmpty()) {
    GetLogger()->Log(llError, QStringLiteral("openbyb: ") + Result.ErrorClass + QStringLiteral(": ") +
                                  Result.ErrorMessage);
    // Told as every file that cannot be loaded is: the file's name and why.
    ShowErrorDlg(FileErrorText(Tr("MotionLoadError", "The motion file \"%s\" could not be read: %s."),
                               QFileInfo(fn).fileName(), MotionReadFailure(fn, Result)));
    return;
  }
  // No column layout of recorded motion is known, so nothing of a readable file can be played:
  // the reader (a large file's rows can take hundreds of megabytes) goes before the message.
  const bool readFailed = Result.Reader && Result.Reader->Error();
  if (!Result.Reader) return;
  Result.Reader.reset();
  if (readFailed) {
    GetLogger()->Log(llError, QStringLiteral("openbyb: not readable: ") + fn);
    ShowErrorDlg(FileErrorText(Tr("MotionLoadError", "The motion file \"%s\" could not be read: %s."),
                               QFileInfo(fn).fileName(), QStringLiteral("not readable")));
    return;
  }
  ShowErrorDlg(Tr("Error", "Error") + QStringLiteral(" : ") + Tr("UnknownContent", "Unknown content."));
}
