/*
 * Holds one restart request for the whole process: the program and its arguments are saved when
 * the request is made, and the later start uses only these saved values.
 */
#include "mainwindow/restart_request.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include "foundation/folders.h"

namespace {

struct TRestart {
  bool Requested = false;
  QString Program;
  QStringList Arguments;
};

TRestart& Restart() {
  static TRestart r;
  return r;
}

}  // namespace

void RequestRestart() {
  TRestart& r = Restart();
  r.Requested = true;
  r.Program = GetExecutablePath();
  r.Arguments = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

bool RestartRequested() {
  return Restart().Requested;
}

void ForgetRestartRequest() {
  Restart() = TRestart();
}

void StartRequestedRestart() {
  TRestart& r = Restart();
  if (!r.Requested) return;
  // Cleared before the start, so a second call does nothing.
  r.Requested = false;
  QProcess::startDetached(r.Program, r.Arguments);
}
