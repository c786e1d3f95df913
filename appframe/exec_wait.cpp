/*
 * Starts a program and returns only after it has ended. The wait takes one of three forms: a modal
 * window whose timer polls the process, slices with the callback and the event loop between them,
 * or a single blocking wait. All three pass the last waitForFinished before the exit code is read.
 */
#include "appframe/exec_wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "appframe/work_area.h"

namespace {

// The wait window: refuses to close while the program runs.
class TWaitWindow : public QDialog {
 public:
  TWaitWindow(const QString& text, const QProcess& process) : fProcess(process) {
    setObjectName(QStringLiteral("ExecWaitWindow"));
    setWindowTitle(text);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("WaitLabel"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    setFixedSize(std::max(200, label->sizeHint().width() + 40), 100);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      CentreWindow(this, screen->availableGeometry().center());
    }
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (fProcess.state() != QProcess::NotRunning) e->ignore();
  }
  // Escape calls reject without a close event, so it needs the same guard as closeEvent. The timer
  // ends the window through accept, which is not guarded.
  void reject() override {
    if (fProcess.state() == QProcess::NotRunning) QDialog::reject();
  }

 private:
  const QProcess& fProcess;
};

int ExitCodeOf(const QProcess& process) {
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

int ExecAndWait(const QString& Program, const QStringList& Arguments, int /*ShowCmd*/,
                const TProgressCallbackProc& CallBack, std::uint32_t CallBackInterval, bool ShowWaitWindow,
                const QString& WaitText, bool /*ForwardActivation*/) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(Program, Arguments);
  if (!process.waitForStarted(-1)) return -1;
  QElapsedTimer clock;
  clock.start();

  if (ShowWaitWindow) {
    TWaitWindow window(WaitText, process);
    QTimer timer;
    // Polls at least every 20 ms so that the window goes soon after the program: an interval of
    // 500 or 0 gives 20, one of 5 stays 5.
    timer.setInterval(int(CallBackInterval == 0 ? 20 : std::min<std::uint32_t>(CallBackInterval, 20)));
    std::uint32_t previous = 0;
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
      if (process.state() == QProcess::NotRunning || process.waitForFinished(1)) {
        window.accept();
        return;
      }
      const auto elapsed = std::uint32_t(clock.elapsed());
      // The faster polling is thinned out here: with 500, the callback waits until more than 500
      // ms have passed since the previous one.
      if (CallBack && elapsed - previous > CallBackInterval) {
        previous = elapsed;
        CallBack(elapsed);
      }
    });
    timer.start();
    window.exec();
    timer.stop();
  } else if (CallBack && CallBackInterval > 0) {
    while (!process.waitForFinished(int(CallBackInterval))) {
      // waitForFinished also answers false for a process that has already ended, and the loop
      // would then never stop.
      if (process.state() == QProcess::NotRunning) break;
      CallBack(std::uint32_t(clock.elapsed()));
      QCoreApplication::processEvents();
    }
  }
  process.waitForFinished(-1);
  return ExitCodeOf(process);
}
