#include "platform/channel/wm_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <atomic>
#include <csignal>

#include "platform/channel/peer_credentials.h"
#include "platform/runtime_folder.h"

namespace {

std::function<void(const QString&)>& ChannelLog() {
  static std::function<void(const QString&)> log;
  return log;
}

void Log(const QString& s) {
  if (ChannelLog()) ChannelLog()(s);
}

std::atomic<int> gNextReceiver{1};

constexpr int kConnectWaitMs = 200;
constexpr int kWriteWaitMs = 200;

// The process id a socket name begins with, 0 when it has none.
pid_t PidOfSocket(const QString& fileName) {
  bool ok = false;
  const qint64 pid = fileName.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
  return ok && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool ProcessGone(pid_t pid) {
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

QString TWMHandler::ChannelFolder() {
  const QString base = PrivateRuntimeFolder();
  if (base.isEmpty()) return {};
  const QString folder = base + QStringLiteral("channel");
  const QByteArray native = QFile::encodeName(folder);
  if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder + QLatin1Char('/') : QString();
}

void TWMHandler::SetLog(std::function<void(const QString&)> log) {
  ChannelLog() = std::move(log);
}

TWMHandler::TWMHandler(TOnMessage OnMessage, const QString& folder, QObject* parent)
    : QObject(parent), fOnMessage(std::move(OnMessage)), fAcceptedUid(geteuid()) {
  const QString dir = folder.isEmpty() ? ChannelFolder() : folder;
  if (dir.isEmpty() || !IsPrivateFolder(dir)) {
    Log(QStringLiteral("channel: no private folder, receiver not made"));
    return;
  }
  const int n = gNextReceiver++;
  fPath = QDir(dir).filePath(QStringLiteral("%1-%2.sock").arg(getpid()).arg(n));
  fServer = new QLocalServer(this);
  fServer->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(fPath);
  if (!fServer->listen(fPath)) {
    Log(QStringLiteral("channel: cannot listen on ") + fPath + QStringLiteral(": ") + fServer->errorString());
    return;
  }
  fHandle = (static_cast<qint64>(getpid()) << 20) | n;
  connect(fServer, &QLocalServer::newConnection, this, &TWMHandler::AcceptConnections);
}

TWMHandler::~TWMHandler() {
  if (fServer) fServer->close();  // removes the socket file
}

bool TWMHandler::Listening() const {
  return fServer && fServer->isListening();
}

void TWMHandler::AcceptConnections() {
  while (QLocalSocket* s = fServer->nextPendingConnection()) {
    if (!PeerIsUser(static_cast<int>(s->socketDescriptor()), fAcceptedUid)) {
      Log(QStringLiteral("channel: connection of another user refused"));
      s->abort();
      s->deleteLater();
      continue;
    }
    connect(s, &QLocalSocket::readyRead, this, [this, s] { ReadFrom(s); });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    ReadFrom(s);
  }
}

void TWMHandler::ReadFrom(QLocalSocket* s) {
  while (s->canReadLine()) {
    const QByteArray line = s->readLine(kMaxLineLength + 2);
    const auto m = DecodeChannelMessage(line);
    if (!m) {
      Log(QStringLiteral("channel: malformed message dropped"));
      s->abort();
      return;
    }
    if (fOnMessage) fOnMessage(*m);
  }
  // A sender that never ends its line is not kept waiting on.
  if (s->bytesAvailable() > kMaxLineLength) {
    Log(QStringLiteral("channel: over-long message dropped"));
    s->abort();
  }
}

QList<qint64> TWMHandler::ReceiverProcessIds(const QString& folder) {
  const QString dir = folder.isEmpty() ? ChannelFolder() : folder;
  QList<qint64> pids;
  if (dir.isEmpty()) return pids;
  for (const QString& name : QDir(dir).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files)) {
    const pid_t pid = PidOfSocket(name);
    if (pid > 0 && !pids.contains(pid)) pids << pid;
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

int TWMHandler::Broadcast(const TChannelMessage& m, const QString& folder) {
  const QByteArray line = EncodeChannelMessage(m);
  const QString dir = folder.isEmpty() ? ChannelFolder() : folder;
  if (line.isEmpty() || dir.isEmpty()) return 0;
  int reached = 0;
  const QStringList sockets = QDir(dir).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files);
  for (const QString& name : sockets) {
    const QString path = QDir(dir).filePath(name);
    QLocalSocket s;
    s.connectToServer(path, QIODevice::WriteOnly);
    if (!s.waitForConnected(kConnectWaitMs)) {
      if (ProcessGone(PidOfSocket(name))) QFile::remove(path);
      continue;
    }
    s.write(line);
    if (s.waitForBytesWritten(kWriteWaitMs) || s.bytesToWrite() == 0) ++reached;
    s.disconnectFromServer();
  }
  return reached;
}
