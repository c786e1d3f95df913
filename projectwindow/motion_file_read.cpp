/*
 * Reads a motion file on a thread of its own while a timer on the window's side shows the
 * progress. The thread stores its result and posts Finish, which joins the thread, clears the
 * progress away and hands the result to the callback.
 */
#include "projectwindow/motion_file_read.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <new>

#include "bikemodel/byb_binary_file.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"

namespace {

constexpr int kTickMs = 100;
// The progress window comes only when the reading is not over in a moment.
constexpr int kTicksBeforeProgress = 5;

}  // namespace

TMotionFileRead::TMotionFileRead(QWidget* window, const QString& fileName, bool telemetry, TDone done)
    : fWindow(window), fFileName(fileName), fDone(std::move(done)) {
  fTimer = new QTimer(this);
  fTimer->setInterval(kTickMs);
  // The fifth tick is the first to show progress, half a second after the start.
  connect(fTimer, &QTimer::timeout, this, [this] { ShowProgress(); });
  fTimer->start();
  fThread = std::thread([this, telemetry] {
    // Runs on the reading thread; returning false asks the reader to stop.
    const TMotionReadProgress progress = [this](qint64 doneBytes, qint64 total) {
      fDoneBytes = doneBytes;
      fTotalBytes = total;
      return !fCancel.load();
    };
    TMotionReadResult result;
    // An exception that left the thread function would end the program, so failures travel as text
    // in the result. bad_alloc must be caught first, being a std::exception itself.
    try {
      if (telemetry)
        result.Reader = TBYBBinaryFile::CreateRead(fFileName, progress);
      else
        result.Reader = TCSVInOutCSVFile::CreateRead(fFileName, progress);
    } catch (const std::bad_alloc&) {
      result.ErrorClass = QStringLiteral("EOutOfMemory");
      result.ErrorMessage = QStringLiteral("Out of memory reading ") + fFileName;
    } catch (const std::exception& e) {
      result.ErrorClass = ExceptionClassName(e);
      result.ErrorMessage = ExceptionMessage(e);
    }
    result.Cancelled = fCancel.load();
    // Written before Finish is posted and read only after the join there, so it needs no lock.
    fResult = std::move(result);
    // Posted to this object: dropped with it when the read is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { Finish(); }, Qt::QueuedConnection);
  });
}

TMotionFileRead::~TMotionFileRead() {
  // Set before the join, which would otherwise wait for the whole file.
  fCancel = true;
  if (fThread.joinable()) fThread.join();  // the reader looks at the flag after every piece
  delete fProgress.data();
}

void TMotionFileRead::ShowProgress() {
  if (++fTicks < kTicksBeforeProgress || !fWindow) return;
  if (!fProgress) {
    const QString cancel =
        GetLanguageHandler()->GetString(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    fProgress = new QProgressDialog(QStringLiteral("Reading %1").arg(QFileInfo(fFileName).fileName()), cancel,
                                    0, 1000, fWindow);
    fProgress->setObjectName(QStringLiteral("MotionReadProgress"));
    fProgress->setWindowModality(Qt::NonModal);
    fProgress->setAutoClose(false);
    fProgress->setAutoReset(false);
    fProgress->setMinimumDuration(0);
    connect(fProgress, &QProgressDialog::canceled, this, [this] { Cancel(); });
    fProgress->show();
  }
  const qint64 total = fTotalBytes.load();
  // The bar counts in thousandths: 50 of 200 bytes gives 250. An unknown total stays at 0.
  fProgress->setValue(total > 0 ? int(fDoneBytes.load() * 1000 / total) : 0);
}

void TMotionFileRead::Finish() {
  if (fThread.joinable()) fThread.join();
  fTimer->stop();
  delete fProgress.data();
  // done may end this object (a new read replaces it): nothing of it is touched afterwards.
  TDone done = std::move(fDone);
  TMotionReadResult result = std::move(fResult);
  if (done) done(std::move(result));
}
