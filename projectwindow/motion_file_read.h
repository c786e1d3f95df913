#pragma once
// A motion file read on a worker thread, so that the window stays responsive however large the file
// is. While it reads, a progress window tells how far it is and lets the user cancel; the outcome
// reaches the window on its own thread. Destroying the read cancels it.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "bikemodel/csv_in_out.h"

class QTimer;
class QWidget;

struct TMotionReadResult {
  std::unique_ptr<TCSVInOut> Reader;
  // The exception that ended the reading: its class name and message; empty when none.
  QString ErrorClass;
  QString ErrorMessage;
  bool Cancelled = false;
};

class TMotionFileRead : public QObject {
 public:
  using TDone = std::function<void(TMotionReadResult)>;
  // telemetry: a BYB log, else a CSV table. done runs once, on window's thread, unless the read is
  // destroyed first.
  TMotionFileRead(QWidget* window, const QString& fileName, bool telemetry, TDone done);
  ~TMotionFileRead() override;
  TMotionFileRead(const TMotionFileRead&) = delete;
  TMotionFileRead& operator=(const TMotionFileRead&) = delete;

  void Cancel() { fCancel = true; }
  // The progress window, once it is shown (the reading took longer than a moment).
  QProgressDialog* Progress() const { return fProgress; }

 private:
  void ShowProgress();
  void Finish();

  QPointer<QWidget> fWindow;
  QString fFileName;
  TDone fDone;
  TMotionReadResult fResult;
  std::atomic<bool> fCancel{false};
  std::atomic<qint64> fDoneBytes{0};
  std::atomic<qint64> fTotalBytes{0};
  QTimer* fTimer = nullptr;
  QPointer<QProgressDialog> fProgress;
  int fTicks = 0;
  std::thread fThread;
};
