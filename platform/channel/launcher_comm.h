#pragma once
// Both programs' end of the launcher channel: the launch status a process reports and holds, the
// answering of pings, and the pinging. The main program reports its start-up with
// SendLaunchStatus and ReportStartupDone; the launcher pings and listens. Messages go out through
// a poster (by default a broadcast to every receiver of the user) and come in through the two
// receivers this object makes ("launchercomm" and "ping" start-up steps of either program).
//
// Codes: 1 nothing reported yet, 2..98 starting, 99 done before the channel was ready, 100 fully
// started, after which the sender holds 101 and sends nothing more. A ping carries the asker's
// receiver and 0; its answer carries the asker's receiver and the answerer's status (100 at most).
// A raise request, taken by the ping receiver, carries the asker's receiver and the process id of
// the program that is to come to the front; so does a request to take files, whose answer goes to
// the asker's process only.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/channel/channel_message.h"
#include "platform/channel/repeated_line_log.h"

class TWMHandler;

class TLauncherComm {
 public:
  using TPost = std::function<void(const TChannelMessage&)>;
  using TLog = std::function<void(const QString&)>;

  // post: where sent messages go (default: a broadcast to the channel folder). folder: the channel
  // folder of the receivers (default TWMHandler::ChannelFolder()).
  explicit TLauncherComm(TPost post = {}, const QString& folder = QString());
  ~TLauncherComm();
  TLauncherComm(const TLauncherComm&) = delete;
  TLauncherComm& operator=(const TLauncherComm&) = delete;

  // A line repeated within a few seconds (a flood of pings) is written once with a count.
  void SetLog(TLog log) { fLog.SetWrite(std::move(log)); }
  // Called for every launch status adopted from another process (the launcher ends at 100).
  std::function<void(int Code)> OnLaunchStatusReceived;
  // Called when another process asks this one to bring its window to the front.
  std::function<void()> OnRaiseRequested;
  // Whether pings of other processes are answered (a launcher asks, but answers none).
  bool AnswersPings = true;
  // The program's side of a hand-over (file_hand_over.h): whether it takes files now (false while it
  // ends), and what it does with the files it took. Without OnFilesHandedOver a request goes
  // unanswered, as by a program that does not know it.
  std::function<bool()> TakesFiles;
  std::function<void(const QStringList& Files)> OnFilesHandedOver;

  // The "launchercomm" step: makes the launch-status receiver, then MarkStartupComplete.
  void InitLauncherComm();
  void ReleaseLauncherComm();
  // The "ping" step: makes the ping receiver.
  void InitPing();
  void ReleasePing();
  qint64 LaunchStatusHandle() const;
  qint64 PingHandle() const;

  void SendLaunchStatus(int Code);
  void ReportStartupDone();
  void MarkStartupComplete();
  // The current status, 100 at most.
  int GetLaunchStatus() const { return fStatus < 100 ? fStatus : 100; }
  // The current status as held (101 after 100 was sent).
  int CurrentStatus() const { return fStatus; }
  bool ChannelInitialised() const { return fInitialised; }
  bool AppFullyStarted() const { return fFullyStarted; }

  // Asks every process for its status; the answers arrive in PongReceived and PongValue.
  void SendPing();
  bool PongReceived() const { return fPongReceived; }
  // The value of the last pong that arrived.
  int PongValue() const { return fPongValue; }
  // Asks the program of process ProcessId to bring its window to the front (raise and activate).
  void SendRaise(qint64 ProcessId);
  // Asks the program of process ProcessId to take Files; its answer arrives in FilesAnswer. False
  // when the request could not be made (no receiver, no channel folder).
  bool SendFiles(qint64 ProcessId, const QStringList& Files);
  THandOverAnswer FilesAnswer() const { return fFilesAnswer; }
  // Takes the request back; true when no program had taken it.
  bool WithdrawFiles();

  // The receivers' callbacks; public so that a test can hand messages in directly.
  bool HandleLaunchStatusMessage(const TChannelMessage& m);
  bool HandlePingMessage(const TChannelMessage& m);

 private:
  // ToProcess: only that process's receivers (0: all).
  void Post(const TChannelMessage& m, qint64 ToProcess = 0);
  void TakeFiles(const TChannelMessage& m);
  void Log(const QString& s) { fLog.Log(s); }

  TPost fPost;
  QString fFolder;
  TRepeatedLineLog fLog;
  int fStatus = 1;
  bool fInitialised = false;
  bool fFullyStarted = false;
  bool fPongReceived = false;
  int fPongValue = 0;
  THandOverAnswer fFilesAnswer = THandOverAnswer::NoAnswer;
  std::unique_ptr<TWMHandler> fStatusWindow;
  std::unique_ptr<TWMHandler> fPingWindow;
};

// The process's channel, made on first use.
TLauncherComm& LauncherComm();
