#include "mainwindow/program_end.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "foundation/logger.h"
#include "platform/termination_requests.h"

namespace {

// A modal window that opens another as it closes is followed this many times at most.
constexpr int kMaxModalsClosed = 20;

void EndEventLoops() {
  // exit, not quit: Qt lets an open window refuse a quit, and nothing may keep the program running.
  QCoreApplication::exit(0);
}

}  // namespace

TProgramEnd::TProgramEnd(QDialog* MainWindow) : fMain(MainWindow) {
  fRequests = std::make_unique<TTerminationRequests>([this](int) { Request(); });
  if (fMain) connect(fMain, &QDialog::finished, this, [] { EndEventLoops(); });
}

TProgramEnd::~TProgramEnd() = default;

void TProgramEnd::Request() {
  if (fClosing) {
    GetLogger()->Log(llInfo, QStringLiteral("termination requested again, ending now"));
    EndEventLoops();
    return;
  }
  GetLogger()->Log(llInfo, QStringLiteral("termination requested"));
  fClosing = true;
  fModalsClosed = 0;
  CloseModalsThenMain();
}

void TProgramEnd::CloseModalsThenMain() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != fMain && fModalsClosed < kMaxModalsClosed) {
    ++fModalsClosed;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    // Its event loop ends once control is back there; the main window closes after that.
    QTimer::singleShot(0, this, &TProgramEnd::CloseModalsThenMain);
    return;
  }
  // The save question comes up here; Cancel keeps the program, and a later request asks again.
  if (OnEnding) OnEnding(true);
  const bool closed = !fMain || fMain->close();
  if (OnEnding) OnEnding(false);
  fClosing = false;
  if (closed || !fMain->isVisible()) EndEventLoops();
}
