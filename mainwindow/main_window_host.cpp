/*
 * Answers the project windows' start-up question and restarts the program once the main window has
 * closed.
 */
#include "mainwindow/main_window_host.h"

#include <QCoreApplication>
#include <QProcess>

#include "mainwindow/main_form.h"

bool TMainWindowHost::StartingUp() const {
  return fMain.StartingUp;
}

bool TMainWindowHost::TryRestartProgram() {
  if (!fMain.close()) return false;
  // mid(1) drops argument 0, the program's own path.
  return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                 QCoreApplication::arguments().mid(1));
}
