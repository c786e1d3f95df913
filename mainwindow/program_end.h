#pragma once
// How the program ends on a request of the system (SIGTERM at log-out, SIGINT, SIGHUP): windows
// and messages that are up modally are closed first, then the main window closes in its orderly
// way (the save question is asked once); a further request while that runs ends the program at
// once. Once the main window has closed the event loop ends, whatever else is still open.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QDialog;
class TTerminationRequests;

class TProgramEnd : public QObject {
  Q_OBJECT

 public:
  explicit TProgramEnd(QDialog* MainWindow);
  ~TProgramEnd() override;

  // What a request of the system does; public so that a test can ask without a signal.
  void Request();
  // Told true before the main window is asked to close on a request, false after.
  std::function<void(bool Ending)> OnEnding;

 private:
  void CloseModalsThenMain();

  QPointer<QDialog> fMain;
  std::unique_ptr<TTerminationRequests> fRequests;
  bool fClosing = false;
  int fModalsClosed = 0;
};
