#include "launcher/launcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <exception>

#include "appframe/files_not_opened.h"
#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "launcher/launcher_ui.h"
#include "launcher/main_program_process.h"
#include "platform/channel/file_hand_over.h"
#include "platform/channel/launcher_comm.h"
#include "platform/process_list.h"

namespace {

const QString kStalledMsg = QStringLiteral("Application failed to start up completely%1.");
constexpr int kFullyStarted = 100;

}  // namespace

TLauncher::TLauncher(TLauncherComm& Comm, TLauncherUI& UI, TLauncherOptions Options)
    : fComm(Comm), fUI(UI), fOptions(std::move(Options)) {
  if (fOptions.ProgramPath.isEmpty()) fOptions.ProgramPath = GetProgramFolder() + QStringLiteral("quivert");
  // Only the program answers: launchers started together would answer each other's pings with
  // "nothing reported yet", and the last answer an asker takes would seldom be the program's.
  fComm.AnswersPings = false;
  // Whatever wait or message is under way, the report of a complete start ends the launcher.
  fComm.OnLaunchStatusReceived = [this](int) {
    if (!fComm.AppFullyStarted() || fEnded || fHandingOver) return;
    Log(QStringLiteral("Launcher exiting."));
    End(0);
  };
}

TLauncher::~TLauncher() {
  fComm.OnLaunchStatusReceived = nullptr;
  fComm.AnswersPings = true;
}

void TLauncher::Log(const QString& s) const {
  if (fOptions.Log)
    fOptions.Log(s);
  else
    GetLogger()->Log(llInfo, s);
}

void TLauncher::End(int ExitCode) {
  if (fEnded) return;
  fEnded = true;
  fExitCode = ExitCode;
  fUI.Dismiss();
  if (fLoop) fLoop->quit();
}

void TLauncher::Pause(int Ms) {
  if (fEnded) return;
  QEventLoop loop;
  fLoop = &loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
  fLoop = nullptr;
}

bool TLauncher::MainProgramRuns() const {
  return GetHWndByFileName(fOptions.ProgramPath, fOptions.ChannelFolder) != 0;
}

int TLauncher::Run(const QStringList& Arguments) {
  fUI.SetBusyCursor(true);
  try {
    RunSteps(Arguments);
  } catch (const std::exception& e) {
    fUI.MessageDlg(QStringLiteral("There was an error launching the software.\rContact ") + SupportContact() +
                       QStringLiteral(" for help.\r\rError details:\r") + ExceptionClassName(e) +
                       QLatin1Char('\r') + ExceptionMessage(e),
                   mtError, MsgDlgButtons({mbOK}));
  }
  fUI.SetBusyCursor(false);
  if (!fEnded) {
    Log(QStringLiteral("launcher exiting"));
    End(0);
  }
  return fExitCode;
}

void TLauncher::RunSteps(const QStringList& Arguments) {
  const QString& path = fOptions.ProgramPath;
  if (!QFileInfo(path).isFile()) {
    ShowLaunchError(path + QStringLiteral(" missing"), false);
    return;
  }
  Log(QStringLiteral("finding running app handle"));
  const qint64 running = GetHWndByFileName(fOptions.ProgramPath, fOptions.ChannelFolder);
  Log(QStringLiteral("app handle ") + (running ? QStringLiteral("found") : QStringLiteral("not found")));
  // The files are for the program that runs: nothing on the way to them ends the launcher early.
  fHandingOver = running && !FilesToHandOver(Arguments).isEmpty();
  if (running && !PingRunningProgram(running, Arguments)) return;
  fHandingOver = false;
  if (fEnded) return;
  StartProgram(Arguments);
  if (fEnded || !WaitForWindow()) return;
  WatchStartup();
}

bool TLauncher::PingRunningProgram(qint64 ProcessId, const QStringList& Arguments) {
  // An answer at any time of the wait counts, not only one to the latest ping: a program that keeps
  // answering is alive, however slow, and must never be taken for a hanging one.
  bool answered = false;
  int answer = 0;
  const auto takePong = [&] {
    if (!fComm.PongReceived()) return false;
    answered = true;
    answer = fComm.PongValue();
    return true;
  };
  fComm.SendPing();
  fTimeOuts.Start(this, fOptions.Times.PingMs);
  while (!fTimeOuts.TimedOut(this) && !fEnded) {
    Pause(50);
    if (!takePong()) continue;
    if (answer == kFullyStarted) break;
    fComm.SendPing();
    Pause(200);
    takePong();
  }
  fTimeOuts.DeleteTimeOut(this);
  if (fEnded) return false;

  if (answered) {
    if (answer != kFullyStarted) {
      if (!ShowLaunchError(kStalledMsg.arg(QString()), true)) return false;
    } else {
      Log(QStringLiteral("pong received, app looks healthy! %1").arg(answer));
    }
    // The files the user started the launcher with go to the running program, which opens the
    // first, as at its own start, and tells of the others.
    if (const QStringList files = FilesToHandOver(Arguments); !files.isEmpty()) HandOver(ProcessId, files);
    // Another process's window cannot be raised from here: the program is asked to come forward.
    Log(QStringLiteral("bring app window to front"));
    fComm.SendRaise(ProcessId);
    return false;
  }

  Log(QStringLiteral("no pong, ask for restart"));
  const int choice = fUI.MessageDlg(QStringLiteral("Quivert\r\rApplication is not responding, restart?"),
                                    mtWarning, MsgDlgButtons({mbYes, mbCancel}));
  Log(QStringLiteral("user choice %1").arg(choice));
  if (fEnded || choice != mrYes) return false;
  KillTaskByExeName(fOptions.ProgramPath, {}, false, fOptions.Times.KillGraceMs, fOptions.ChannelFolder);
  if (MainProgramRuns()) {
    fUI.MessageDlg(QStringLiteral("Quivert\r\rApplication could not be restarted,\ruse Task Manager to "
                                  "terminate the application."),
                   mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  return true;
}

void TLauncher::HandOver(qint64 ProcessId, const QStringList& Files) {
  Log(QStringLiteral("hand over ") + Files.join(QStringLiteral(", ")));
  const auto pause = [this](int Ms) {
    Pause(Ms);
    return !fEnded;
  };
  const THandOverAnswer answer = fEnded
                                     ? THandOverAnswer::NoAnswer
                                     : HandFilesOver(fComm, ProcessId, Files, fOptions.Times.PingMs, pause);
  if (answer == THandOverAnswer::Taken) {
    Log(QStringLiteral("handed over, the program took ") + Files.join(QStringLiteral(", ")));
    return;
  }
  // A program that ends or does not answer leaves the first file to the next program that starts,
  // as a second start of the program does.
  constexpr int kLeaveMs = 2000;
  const bool left = HandOverInTurn(SettingsIni(), Files.first(), kLeaveMs, pause);
  const QString reason =
      answer == THandOverAnswer::Closing ? ProgramClosingReason() : ProgramDidNotAnswerReason();
  QList<TFileNotOpened> notOpened;
  for (const QString& f : Files) notOpened.push_back({f, reason});
  QString text = FilesNotOpenedText(notOpened);
  if (left) text += QStringLiteral("\r\r") + Files.first() + QStringLiteral("\r") + OpensAtNextStartReason();
  Log(QStringLiteral("not handed over (answer %1)%2: %3")
          .arg(static_cast<int>(answer))
          .arg(left ? QStringLiteral(", the first left for the next start") : QString())
          .arg(Files.join(QStringLiteral(", "))));
  fUI.MessageDlg(QStringLiteral("Quivert\r\r") + text, mtWarning, MsgDlgButtons({mbOK}));
}

void TLauncher::StartProgram(const QStringList& Arguments) {
  const QString& path = fOptions.ProgramPath;
  Log(QStringLiteral("launching ") + path);
  if (!StartProgramWithParams(path, HandOverArguments(Arguments), &fProcessId))
    ShowLaunchError(QStringLiteral("Failed to execute ") + path, false);
}

bool TLauncher::WaitForWindow() {
  Log(QStringLiteral("waiting for window of ") + fOptions.ProgramPath);
  fTimeOuts.Start(this, fOptions.Times.WindowMs);
  bool found = false, ended = false;
  while (!found && !ended && !fTimeOuts.TimedOut(this) && !fEnded) {
    Pause(200);
    found = MainProgramRuns();
    // A program may start, report and end between two looks: its statuses tell that it started.
    ended = !found && fProcessId != 0 && !IsOwnProcessOf(fProcessId, fOptions.ProgramPath);
  }
  fTimeOuts.DeleteTimeOut(this);
  if (ended && !fEnded && fComm.GetLaunchStatus() <= 1) {
    // What the program sent before it ended may still be on its way through the channel: a busy
    // machine delivers it after the end is seen.
    Log(QStringLiteral("the program ended, reading what the channel still holds"));
    constexpr int kChannelMs = 3000;
    QElapsedTimer clock;
    clock.start();
    while (!fEnded && fComm.GetLaunchStatus() <= 1 && clock.elapsed() < kChannelMs) Pause(50);
  }
  if (fEnded) return false;
  if (ended && fComm.GetLaunchStatus() > 1) {
    Log(QStringLiteral("target application has terminated"));
    return false;
  }
  if (!found)
    ShowLaunchError(QStringLiteral("Application failed to start. You may try reinstalling."), false);
  return found;
}

void TLauncher::WatchStartup() {
  Log(QStringLiteral("wait for startup feedback codes from app"));
  const int periodSeconds = (fOptions.Times.WatchMs + 500) / 1000;
  int waitedSeconds = 0;
  int lastStatus = -1;
  fTimeOuts.Start(this, fOptions.Times.WatchMs);
  for (int pass = 1; !fEnded; ++pass) {
    Pause(50);
    if (pass % 20 == 0) Log(QStringLiteral("still waiting for complete startup..."));
    if (fEnded) break;
    const int status = fComm.GetLaunchStatus();
    if (status != lastStatus) {
      fTimeOuts.Start(this, fOptions.Times.WatchMs);
      lastStatus = status;
    }
    if (!MainProgramRuns()) {
      Log(QStringLiteral("target application has terminated"));
      break;
    }
    if (fTimeOuts.TimedOut(this)) {
      waitedSeconds += periodSeconds;
      if (!ShowLaunchError(kStalledMsg.arg(QStringLiteral(" in %1 s.").arg(waitedSeconds)), true)) break;
      fTimeOuts.Start(this, fOptions.Times.WatchMs);
    }
  }
  fTimeOuts.DeleteTimeOut(this);
}

bool TLauncher::ShowLaunchError(const QString& Msg, bool AllowRetry) {
  Log(Msg);
  QString text = QStringLiteral("Quivert\r\r") + Msg + QStringLiteral("\r\r");
  if (AllowRetry) text += QStringLiteral("Click Retry to wait more.\r\r");
  text += QStringLiteral(
      "Click Yes to send error report for the software developer through internet.\r"
      "You can help fixing this error if you send the report.\rThank you!\r\r"
      "Click Cancel to skip reporting the error.");
  TMsgDlgButtons2 buttons = MsgDlgButtons({mbYes, mbCancel});
  if (AllowRetry) buttons |= MsgDlgButtons({mbRetry});
  const int answer = fUI.MessageDlg(text, mtError, buttons);
  if (fEnded) return false;  // fully started while the message was up
  if (AllowRetry && answer == mrRetry) return true;
  if (answer == mrCancel) {
    fUI.MessageDlg(QStringLiteral("Starting Quivert has probably failed. You might try restarting."),
                   mtInformation, MsgDlgButtons({mbOK}));
  } else if (answer == mrYes) {
    fUI.SendErrorReport(
        QStringLiteral("***\rCREATING EXCEPTION MANUALLY - FOLLOWING IS NOT A REAL EXCEPTION ***\r"));
  }
  End(1);
  return false;
}
