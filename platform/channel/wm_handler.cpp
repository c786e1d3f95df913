#include "platform/channel/wm_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>

#include "platform/channel/peer_credentials.h"
#include "platform/channel/repeated_line_log.h"
#include "platform/runtime_folder.h"

namespace {

// Never destroyed: a receiver may log while static objects go.
TRepeatedLineLog& ChannelLog() {
  static auto* log = new TRepeatedLineLog;
  return *log;
}

void Log(const QString& s) {
  ChannelLog().Log(s);
}

std::atomic<int> gNextReceiver{1};

// Each other receiver gets this long to take a connection and a line: one that never accepts costs
// a sender little, and the sending runs off the user-interface thread anyway.
constexpr int kConnectWaitMs = 100;
constexpr int kWriteWaitMs = 100;
constexpr int kListenCheckMs = 2000;
constexpr char kIdleTimerName[] = "channelIdle";

// The receivers of this process by socket path, so that a broadcast hands them messages directly.
// Never destroyed: the sending thread may broadcast while static objects go.
struct TOwnReceivers {
  std::mutex Lock;
  QHash<QString, TWMHandler*> ByPath;
};

TOwnReceivers& OwnReceivers() {
  static auto* r = new TOwnReceivers;
  return *r;
}

// The process id a socket name begins with, 0 when it has none.
pid_t PidOfSocket(const QString& fileName) {
  bool ok = false;
  const qint64 pid = fileName.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
  return ok && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool ProcessGone(pid_t pid) {
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

bool SendLine(const QString& path, const QByteArray& line) {
  QLocalSocket s;
  s.connectToServer(path, QIODevice::WriteOnly);
  if (!s.waitForConnected(kConnectWaitMs)) return false;
  s.write(line);
  const bool sent = s.waitForBytesWritten(kWriteWaitMs) || s.bytesToWrite() == 0;
  s.abort();
  return sent;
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
  ChannelLog().SetWrite(std::move(log));
}

void TWMHandler::FlushLog() {
  ChannelLog().Flush();
}

void TWMHandler::WriteLog(const QString& s) {
  Log(s);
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
  fServer->setMaxPendingConnections(kMaxConnections);
  // Every process that starts tells every receiver its statuses: while a program is busy, dozens
  // starting at once would fill Qt's default queue of 50, and a hand-over behind them would fail.
  fServer->setListenBacklogSize(kListenBacklog);
  {
    std::lock_guard<std::mutex> lock(OwnReceivers().Lock);
    OwnReceivers().ByPath.insert(fPath, this);
  }
  if (!Listen()) {
    Log(QStringLiteral("channel: cannot listen on ") + fPath + QStringLiteral(": ") + fServer->errorString());
    return;
  }
  fHandle = (static_cast<qint64>(getpid()) << 20) | n;
  connect(fServer, &QLocalServer::newConnection, this, &TWMHandler::AcceptConnections);
  // Qt stops listening for good when an accept fails (no file handle left): listen again.
  fListenWatch = new QTimer(this);
  fListenWatch->setInterval(kListenCheckMs);
  connect(fListenWatch, &QTimer::timeout, this, &TWMHandler::CheckListening);
  fListenWatch->start();
}

TWMHandler::~TWMHandler() {
  {
    std::lock_guard<std::mutex> lock(OwnReceivers().Lock);
    OwnReceivers().ByPath.remove(fPath);
  }
  for (QLocalSocket* s : std::as_const(fConnections)) s->disconnect(this);
  if (fServer) fServer->close();  // removes the socket file
}

bool TWMHandler::Listen() {
  QLocalServer::removeServer(fPath);
  return fServer->listen(fPath);
}

bool TWMHandler::Listening() const {
  return fServer && fServer->isListening();
}

void TWMHandler::CheckListening() {
  if (!fServer || fServer->isListening()) return;
  Log(QStringLiteral("channel: receiver stopped (") + fServer->errorString() +
      QStringLiteral("), listening again"));
  if (!Listen())
    Log(QStringLiteral("channel: cannot listen on ") + fPath + QStringLiteral(": ") + fServer->errorString());
}

void TWMHandler::AcceptConnections() {
  while (QLocalSocket* s = fServer->nextPendingConnection()) {
    if (!PeerIsUser(static_cast<int>(s->socketDescriptor()), fAcceptedUid)) {
      Log(QStringLiteral("channel: connection of another user refused"));
      s->abort();
      s->deleteLater();
      continue;
    }
    Track(s);
    connect(s, &QLocalSocket::readyRead, this, [this, s] { ReadFrom(s, false); });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    ReadFrom(s, false);
  }
  CheckListening();
}

void TWMHandler::Track(QLocalSocket* s) {
  // What a sender has written beyond this waits in the system's socket buffer, which the sender
  // cannot outgrow: it waits or fails to write.
  s->setReadBufferSize(kMaxBufferedBytes);
  auto* idle = new QTimer(s);
  idle->setObjectName(QString::fromLatin1(kIdleTimerName));
  idle->setSingleShot(true);
  idle->setInterval(fIdleTimeoutMs);
  connect(idle, &QTimer::timeout, s, [s] {
    s->abort();
    s->deleteLater();
  });
  idle->start();
  connect(s, &QObject::destroyed, this, [this, s] {
    fConnections.removeAll(s);
    fSenders.remove(s);
  });
  fConnections.append(s);
  fSenders.insert(s, {});
  // Room for a new sender: the connection heard from longest ago goes.
  while (fConnections.size() > kMaxConnections) {
    QLocalSocket* oldest = fConnections.takeFirst();
    fSenders.remove(oldest);
    oldest->disconnect(this);
    oldest->abort();
    oldest->deleteLater();
  }
}

qint64 TWMHandler::BufferedBytes() const {
  qint64 bytes = 0;
  for (const QLocalSocket* s : fConnections) bytes += s->bytesAvailable();
  return bytes;
}

void TWMHandler::ReadFrom(QLocalSocket* s, bool resumed) {
  auto sender = fSenders.find(s);
  if (sender == fSenders.end()) return;
  // While the rest of a burst waits for its turn, new data only adds to it.
  if (sender->ReadQueued && !resumed) return;
  sender->ReadQueued = false;
  fConnections.removeAll(s);
  fConnections.append(s);
  if (auto* idle = s->findChild<QTimer*>(QString::fromLatin1(kIdleTimerName), Qt::FindDirectChildrenOnly))
    idle->start();
  for (int lines = 0; s->canReadLine(); ++lines) {
    if (lines == kMaxLinesPerWake) {
      // The rest waits for the next turn of the event loop, so a burst never freezes the program.
      sender->ReadQueued = true;
      QTimer::singleShot(0, s, [this, s] { ReadFrom(s, true); });
      return;
    }
    const QByteArray line = s->readLine(kMaxLineLength + 2);
    const auto m = DecodeChannelMessage(line);
    if (!m) {
      Log(QStringLiteral("channel: malformed message dropped"));
      s->abort();
      return;
    }
    // A sender posts one message per connection; one that keeps on sending floods the program.
    if (!sender->Window.isValid() || sender->Window.elapsed() >= 1000) {
      sender->Window.start();
      sender->LinesInWindow = 0;
    }
    if (++sender->LinesInWindow > kMaxLinesPerSecond) {
      Log(QStringLiteral("channel: flooding sender dropped"));
      s->abort();
      return;
    }
    Deliver(*m);
    // A receiver that waited for something (a message box) may have seen the connection go.
    sender = fSenders.find(s);
    if (sender == fSenders.end()) return;
  }
  // A sender that never ends its line is not kept waiting on.
  if (s->bytesAvailable() > kMaxLineLength) {
    Log(QStringLiteral("channel: over-long message dropped"));
    s->abort();
  }
}

void TWMHandler::Deliver(const TChannelMessage& m) {
  if (!fOnMessage) return;
  // A receiver's failure is its own: it must not unwind through Qt's event loop, which cannot carry
  // it, nor stop the messages after it.
  try {
    fOnMessage(m);
  } catch (const std::exception& e) {
    Log(QStringLiteral("channel: receiver of ") + m.Name + QStringLiteral(" failed: ") +
        QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Log(QStringLiteral("channel: receiver of ") + m.Name + QStringLiteral(" failed"));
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

int TWMHandler::Broadcast(const TChannelMessage& m, const QString& folder, const std::atomic<bool>* GiveUp,
                          qint64 ToProcess) {
  const QByteArray line = EncodeChannelMessage(m);
  const QString dir = folder.isEmpty() ? ChannelFolder() : folder;
  if (line.isEmpty() || dir.isEmpty()) return 0;
  int reached = 0;
  const pid_t own = getpid();
  const QStringList sockets = QDir(dir).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files);
  for (const QString& name : sockets) {
    if (GiveUp && *GiveUp) break;
    const QString path = QDir(dir).filePath(name);
    const pid_t pid = PidOfSocket(name);
    if (ToProcess != 0 && pid != ToProcess) continue;
    if (pid == own) {
      std::lock_guard<std::mutex> lock(OwnReceivers().Lock);
      TWMHandler* h = OwnReceivers().ByPath.value(path);
      // This process runs as its own effective user: a receiver told to hear another hears it not.
      if (h && h->fAcceptedUid == geteuid()) {
        // Handed over on the receiver's thread; dropped with the receiver if it goes first.
        QMetaObject::invokeMethod(
            h, [h, m] { h->Deliver(m); }, Qt::QueuedConnection);
        ++reached;
      }
      continue;
    }
    if (SendLine(path, line)) {
      ++reached;
    } else if (ProcessGone(pid)) {
      QFile::remove(path);
      // A hand-over request its asker left when it was killed.
      QFile::remove(path.chopped(5) + QStringLiteral(".files"));
    }
  }
  return reached;
}
