#pragma once
// A receiver of channel messages, the stand-in for a hidden top-level window that broadcast
// messages reach: a local socket "<pid>-<n>.sock" in the user's private channel folder. Broadcast
// posts a message to every receiver in that folder, those of the own process included. Only
// processes of the same user are heard: the folder is private (0700) and every connection's peer
// credentials are checked. Posting is fire-and-forget; messages are handed to the callback on the
// thread that made the receiver, from its event loop.

#include <sys/types.h>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/channel/channel_message.h"

class QLocalServer;
class QLocalSocket;

class TWMHandler : public QObject {
  Q_OBJECT

 public:
  // The callback returns whether it handled the message (nothing else depends on it here).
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

  // Posts m to every receiver of the folder; returns how many took it. Sockets left by processes
  // that no longer run are removed on the way.
  static int Broadcast(const TChannelMessage& m, const QString& folder = QString());
  // The processes that have a receiver in the folder (sockets left by dead processes included), in
  // id order without repeats.
  static QList<qint64> ReceiverProcessIds(const QString& folder = QString());
  // "channel/" in the private runtime folder, made 0700; empty when there is no safe folder.
  static QString ChannelFolder();
  // Where the channel writes its log lines (connections refused, malformed messages).
  static void SetLog(std::function<void(const QString&)> Log);

 private:
  void AcceptConnections();
  void ReadFrom(QLocalSocket* s);

  TOnMessage fOnMessage;
  QLocalServer* fServer = nullptr;
  QString fPath;
  qint64 fHandle = 0;
  uid_t fAcceptedUid;
};
