#pragma once
// A receiver of channel messages, the stand-in for a hidden top-level window that broadcast
// messages reach: a local socket "<pid>-<n>.sock" in the user's private channel folder. Broadcast
// posts a message to every receiver in that folder, those of the own process included (these get
// it directly, never through their socket, so that a busy process never waits on itself). Only
// processes of the same user are heard: the folder is private (0700) and every connection's peer
// credentials are checked. Posting is fire-and-forget; messages are handed to the callback on the
// thread that made the receiver, from its event loop, a few lines per wake-up.
//
// A receiver holds at most kMaxConnections connections (a new one pushes out the longest idle) and
// at most kMaxBufferedBytes unread from each, drops a connection idle for IdleTimeoutMs or sending
// more than kMaxLinesPerSecond lines in a second (a sender posts one message per connection), and
// listens again when the system made it stop (out of file handles). Its log writes a line that
// repeats only once with a count.

#include <sys/types.h>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/channel/channel_message.h"

class QLocalServer;
class QLocalSocket;
class QTimer;

class TWMHandler : public QObject {
  Q_OBJECT

 public:
  // The callback returns whether it handled the message (nothing else depends on it here). An
  // exception it raises is logged (SetLog) and goes no further.
  using TOnMessage = std::function<bool(const TChannelMessage&)>;

  // folder: the channel folder (default ChannelFolder()).
  explicit TWMHandler(TOnMessage OnMessage, const QString& folder = QString(), QObject* parent = nullptr);
  ~TWMHandler() override;

  // Identifies this receiver in messages (the wParam of what it sends); 0 when it could not listen.
  qint64 Handle() const { return fHandle; }
  bool Listening() const;
  QString SocketPath() const { return fPath; }
  // Connections from processes of other users are dropped; the default is the own effective user.
  void SetAcceptedUid(uid_t uid) { fAcceptedUid = uid; }

  static constexpr int kMaxConnections = 16;
  // Connections the system holds for a receiver that has not taken them yet.
  static constexpr int kListenBacklog = 1024;
  static constexpr int kMaxLinesPerWake = 16;
  static constexpr int kMaxLinesPerSecond = 64;
  static constexpr qint64 kMaxBufferedBytes = 8 * kMaxLineLength;
  void SetIdleTimeoutMs(int ms) { fIdleTimeoutMs = ms; }
  int ConnectionCount() const { return static_cast<int>(fConnections.size()); }
  // The bytes received and not yet read, over all connections.
  qint64 BufferedBytes() const;

  // Posts m to every receiver of the folder (only those of process ToProcess when it is not 0) and
  // waits for each a short time at most; returns how many took it. Sockets and hand-over requests
  // left by processes that no longer run are removed on the way. Once *GiveUp is set, the receivers
  // not reached yet are left out.
  static int Broadcast(const TChannelMessage& m, const QString& folder = QString(),
                       const std::atomic<bool>* GiveUp = nullptr, qint64 ToProcess = 0);
  // Broadcast from the channel's own sending thread, in order, without waiting: the way a program
  // posts. A message that is still waiting to go out is not queued twice, and while 256 wait a new
  // one is dropped (and logged).
  static void Post(const TChannelMessage& m, const QString& folder = QString(), qint64 ToProcess = 0);
  // The process a receiver's handle belongs to.
  static qint64 ProcessOfHandle(qint64 Handle) { return Handle >> 20; }
  // Waits until every posted message has gone out (or up to ms).
  static bool FlushPosts(int ms);
  // Waits as FlushPosts, then ends the sending thread: a broadcast under way stops at its next
  // receiver and what still waits is dropped; false when something was dropped. A later post starts
  // the thread again. The end of the application object does this with a short wait; a program
  // that has posts to get out calls it before it takes its objects down.
  static bool StopPosting(int ms);
  // The processes that have a receiver in the folder (sockets left by dead processes included), in
  // id order without repeats.
  static QList<qint64> ReceiverProcessIds(const QString& folder = QString());
  // "channel/" in the private runtime folder, made 0700; empty when there is no safe folder.
  static QString ChannelFolder();
  // Where the channel writes its log lines (connections refused, malformed messages).
  static void SetLog(std::function<void(const QString&)> Log);
  // Writes the counts of repeated log lines held back so far.
  static void FlushLog();

 private:
  bool Listen();
  void CheckListening();
  void AcceptConnections();
  void Track(QLocalSocket* s);
  void Untrack(QLocalSocket* s);
  // resumed: the turn a burst's rest waited for.
  void ReadFrom(QLocalSocket* s, bool resumed);
  void Deliver(const TChannelMessage& m);
  static void WriteLog(const QString& s);

  // What the receiver keeps of each connection's sender.
  struct TSender {
    QElapsedTimer Window;  // started at the first line of the current second
    int LinesInWindow = 0;
    bool ReadQueued = false;
  };

  TOnMessage fOnMessage;
  QLocalServer* fServer = nullptr;
  QTimer* fListenWatch = nullptr;
  QString fPath;
  qint64 fHandle = 0;
  std::atomic<uid_t> fAcceptedUid;
  int fIdleTimeoutMs = 5000;
  // Oldest first; the last has been heard from most recently.
  QList<QLocalSocket*> fConnections;
  QHash<const QLocalSocket*, TSender> fSenders;
};
