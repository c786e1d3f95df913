/*
 * Holds one process's launch status and speaks for it on the channel through two receivers, one
 * for statuses and one for pings, raise requests and file hand-overs. Incoming messages reach the
 * two Handle methods, which update the held state, call the owner's callbacks and answer through
 * Post. Pongs and file answers are recognised by the ping receiver's handle, so InitPing has to
 * come before SendPing and SendFiles.
 */
#include "platform/channel/launcher_comm.h"

#include <unistd.h>

#include "platform/channel/file_hand_over.h"
#include "platform/channel/wm_handler.h"

TLauncherComm::TLauncherComm(TPost post, const QString& folder) : fPost(std::move(post)), fFolder(folder) {}

TLauncherComm::~TLauncherComm() = default;

void TLauncherComm::Post(const TChannelMessage& m, qint64 ToProcess) {
  // A poster given to the constructor gets the message alone, without ToProcess.
  if (fPost)
    fPost(m);
  else
    TWMHandler::Post(m, fFolder, ToProcess);
}

void TLauncherComm::InitLauncherComm() {
  if (!fStatusWindow) {
    Log(QStringLiteral("creating launcher status comm"));
    fStatusWindow = std::make_unique<TWMHandler>(
        [this](const TChannelMessage& m) { return HandleLaunchStatusMessage(m); }, fFolder);
    Log(QStringLiteral("launcher status comm OK"));
  }
  MarkStartupComplete();
}

void TLauncherComm::ReleaseLauncherComm() {
  fStatusWindow.reset();
  fLog.Flush();
  TWMHandler::FlushLog();
}

void TLauncherComm::InitPing() {
  if (!fPingWindow)
    fPingWindow = std::make_unique<TWMHandler>(
        [this](const TChannelMessage& m) { return HandlePingMessage(m); }, fFolder);
}

void TLauncherComm::ReleasePing() {
  fPingWindow.reset();
  fLog.Flush();
  TWMHandler::FlushLog();
}

qint64 TLauncherComm::LaunchStatusHandle() const {
  return fStatusWindow ? fStatusWindow->Handle() : 0;
}

qint64 TLauncherComm::PingHandle() const {
  return fPingWindow ? fPingWindow->Handle() : 0;
}

void TLauncherComm::SendLaunchStatus(int Code) {
  if (fStatus > 100) return;
  Log(QStringLiteral("send launch status %1").arg(Code));
  fStatus = Code;
  Post({kLaunchStatusMsgName, LaunchStatusHandle(), Code});
}

void TLauncherComm::ReportStartupDone() {
  if (!fInitialised) {
    SendLaunchStatus(99);
    return;
  }
  SendLaunchStatus(100);
  // Set after the send: SendLaunchStatus stores 100 itself and would send nothing once 101 is
  // held.
  fStatus = 101;
}

void TLauncherComm::MarkStartupComplete() {
  fInitialised = true;
  // fInitialised is already set here, so a held 99 now goes out as 100 instead of 99 again.
  if (fStatus == 99) ReportStartupDone();
}

bool TLauncherComm::HandleLaunchStatusMessage(const TChannelMessage& m) {
  if (m.Name != kLaunchStatusMsgName) return false;
  // Without a receiver of our own every message comes from elsewhere.
  const qint64 own = LaunchStatusHandle();
  if (own != 0 && m.WParam == own) return true;
  // Once the own start-up is reported complete the held 101 stays; codes never reach 101 here.
  // A status of 0 is never taken: a pong carrying it would read as a ping.
  if (fStatus <= 100 && m.LParam >= 1 && m.LParam <= 100) fStatus = static_cast<int>(m.LParam);
  if (m.LParam == 100) fFullyStarted = true;
  Log(QStringLiteral("received launch status %1").arg(m.LParam));
  if (OnLaunchStatusReceived) OnLaunchStatusReceived(static_cast<int>(m.LParam));
  return true;
}

bool TLauncherComm::HandlePingMessage(const TChannelMessage& m) {
  const qint64 own = PingHandle();
  if (m.Name == kRaiseMsgName) {
    // The request is posted to every process, so the id picks out the one meant; the others still
    // return true, as the name is known.
    if (m.LParam != getpid() || (own != 0 && m.WParam == own)) return true;
    Log(QStringLiteral("raise requested"));
    if (OnRaiseRequested) OnRaiseRequested();
    return true;
  }
  if (m.Name == kOpenFilesMsgName) {
    if (m.LParam == getpid() && (own == 0 || m.WParam != own)) TakeFiles(m);
    return true;
  }
  if (m.Name == kFilesAnswerMsgName) {
    // 0 is NoAnswer, which the asker reads as still waiting, so it is not accepted as an answer.
    if (own != 0 && m.WParam == own && m.LParam > 0) {
      fFilesAnswer = static_cast<THandOverAnswer>(m.LParam);
      Log(QStringLiteral("files answer %1").arg(m.LParam));
    }
    return true;
  }
  if (m.Name != kPingMsgName) return false;
  // The second number tells ping from pong: asker 5000 sends (5000, 0), a program at status 40
  // answers (5000, 40), and askers with another handle ignore that.
  if (m.LParam != 0) {
    if (own != 0 && m.WParam == own) {
      fPongReceived = true;
      fPongValue = static_cast<int>(m.LParam);
      Log(QStringLiteral("pong received %1").arg(m.LParam));
    }
    return true;
  }
  if ((own != 0 && m.WParam == own) || !AnswersPings) return true;
  Log(QStringLiteral("ping reply requested, send pong"));
  Post({kPingMsgName, m.WParam, GetLaunchStatus()});
  Log(QStringLiteral("pong sent"));
  return true;
}

void TLauncherComm::SendPing() {
  Log(QStringLiteral("send ping"));
  // Cleared before posting, so that a pong delivered during Post is not wiped.
  fPongReceived = false;
  fPongValue = 0;
  Post({kPingMsgName, PingHandle(), 0});
}

void TLauncherComm::SendRaise(qint64 ProcessId) {
  Log(QStringLiteral("send raise %1").arg(ProcessId));
  Post({kRaiseMsgName, PingHandle(), ProcessId});
}

void TLauncherComm::TakeFiles(const TChannelMessage& m) {
  if (!OnFilesHandedOver) return;
  THandOverAnswer answer = THandOverAnswer::Closing;
  std::optional<QStringList> files;
  // Without TakesFiles the files are taken; when it returns false the request stays in place for
  // the asker to withdraw.
  if (!TakesFiles || TakesFiles()) {
    files = TakeHandOverRequest(fFolder, m.WParam);
    answer = files ? THandOverAnswer::Taken : THandOverAnswer::Unreadable;
  }
  Log(QStringLiteral("files handed over, answer %1").arg(static_cast<int>(answer)));
  // Answered first: what the program does with them may take long (a question to the user).
  Post({kFilesAnswerMsgName, m.WParam, static_cast<qint64>(answer)}, TWMHandler::ProcessOfHandle(m.WParam));
  if (files) OnFilesHandedOver(*files);
}

bool TLauncherComm::SendFiles(qint64 ProcessId, const QStringList& Files) {
  fFilesAnswer = THandOverAnswer::NoAnswer;
  const qint64 own = PingHandle();
  // Written before the message goes out, because the program looks for the request as soon as the
  // message arrives.
  if (own == 0 || !WriteHandOverRequest(fFolder, own, Files)) return false;
  Log(QStringLiteral("send files to %1").arg(ProcessId));
  Post({kOpenFilesMsgName, own, ProcessId}, ProcessId);
  return true;
}

bool TLauncherComm::WithdrawFiles() {
  // Without a ping receiver the handle is 0, which has no request path, so the result is false.
  return WithdrawHandOverRequest(fFolder, PingHandle());
}

TLauncherComm& LauncherComm() {
  static TLauncherComm comm;
  return comm;
}
