#pragma once
// The run of startquivert: look for a running main program, ping it, hand it the files of the
// launcher's arguments through the channel and bring it to the front, or
// start it with the launcher's arguments (after ending one that hangs, when the user agrees), then
// watch its launch statuses until it reports that it is fully started. A start that stalls is
// reported, with the choice to wait more, to send an error report or to give up.

#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/time_out_manager.h"

class QEventLoop;
class TLauncherComm;
class TLauncherUI;

struct TLauncherTimes {
  int PingMs = 20000;      // how long a running program may take to answer as fully started
  int WindowMs = 60000;    // how long a started program may take to show itself
  int WatchMs = 20000;     // how long the launch status may stay the same
  int KillGraceMs = 5000;  // how long a hanging program may take to end before it is killed
};

struct TLauncherOptions {
  QString ProgramPath;    // default: "quivert" in the launcher's folder
  QString ChannelFolder;  // where the programs' receivers are; default: the user's channel folder
  TLauncherTimes Times;
  std::function<void(const QString&)> Log;  // default: the process log
};

class TLauncher {
 public:
  // Comm: the launcher's channel, its receivers made; the launcher ends when it reports 100.
  TLauncher(TLauncherComm& Comm, TLauncherUI& UI, TLauncherOptions Options = {});
  ~TLauncher();
  TLauncher(const TLauncher&) = delete;
  TLauncher& operator=(const TLauncher&) = delete;

  // The whole run with the launcher's own arguments; answers the exit code (0, or 1 after a fatal
  // start error).
  int Run(const QStringList& Arguments);
  // The process the launcher started; 0 when it started none.
  qint64 ProcessId() const { return fProcessId; }

 private:
  void RunSteps(const QStringList& Arguments);
  // True when the running program (of process ProcessId) is to be started anew; when it answers, it
  // is handed the files of the arguments and brought to the front.
  bool PingRunningProgram(qint64 ProcessId, const QStringList& Arguments);
  // Hands Files to the running program of ProcessId; what it does not take is left for the next
  // start where it can be (the first file), and the user is told.
  void HandOver(qint64 ProcessId, const QStringList& Files);
  void StartProgram(const QStringList& Arguments);
  bool WaitForWindow();
  void WatchStartup();
  // True for Retry; otherwise the run ends with 1.
  bool ShowLaunchError(const QString& Msg, bool AllowRetry);
  bool MainProgramRuns() const;
  // Waits Ms while the channel's messages are handled; returns at once when the run has ended.
  void Pause(int Ms);
  void End(int ExitCode);
  void Log(const QString& s) const;

  TLauncherComm& fComm;
  TLauncherUI& fUI;
  TLauncherOptions fOptions;
  TTimeOutManager fTimeOuts;
  QEventLoop* fLoop = nullptr;
  bool fEnded = false;
  // While files go to a running program, a report of a complete start (a second start of the
  // program sends one) does not end the launcher: its files would be lost.
  bool fHandingOver = false;
  int fExitCode = 0;
  qint64 fProcessId = 0;
};
