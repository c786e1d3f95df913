#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/channel/channel_message.h"
#include "platform/channel/file_hand_over.h"
#include "platform/channel/launcher_comm.h"
#include "platform/channel/peer_credentials.h"
#include "platform/channel/repeated_line_log.h"
#include "platform/channel/wm_handler.h"
#include "platform/registry_ini_file.h"
#include "testsupport/qt_printers.h"

namespace {

void WaitUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Pump(int ms = 100) {
  WaitUntil([] { return false; }, ms);
}

TEST(ChannelMessage, RoundTrip) {
  const TChannelMessage m{kLaunchStatusMsgName, (qint64(1234) << 20) | 7, 43};
  const QByteArray line = EncodeChannelMessage(m);
  EXPECT_TRUE(line.endsWith('\n'));
  EXPECT_EQ(DecodeChannelMessage(line), m);
  EXPECT_EQ(DecodeChannelMessage("Quivert_PING -5 0"), (TChannelMessage{kPingMsgName, -5, 0}));
}

TEST(ChannelMessage, MalformedLinesAreRefused) {
  for (const char* bad :
       {"", "\n", "Quivert_PING 1", "Quivert_PING 1 2 3", "Quivert PING 1 2", "Quivert_PING x 2",
        "Quivert_PING 1 2x", "Quivert_PING  1 2", "Quivert_PING 1 99999999999999999999999",
        "Quivert_PING\t1 2", "Quivert-PING 1 2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DecodeChannelMessage(bad).has_value());
  }
  EXPECT_FALSE(DecodeChannelMessage(QByteArray(64, 'A') + 'A' + " 1 2").has_value());
  EXPECT_TRUE(EncodeChannelMessage({"bad name", 1, 2}).isEmpty());
  EXPECT_TRUE(EncodeChannelMessage({"", 1, 2}).isEmpty());
}

TEST(RepeatedLineLog, ALineRepeatedInQuickSuccessionIsWrittenAFewTimesThenCounted) {
  QStringList written;
  qint64 now = 0;
  TRepeatedLineLog log([&written](const QString& s) { written << s; }, [&now] { return now; });
  const int passed = TRepeatedLineLog::kWrittenPerWindow;
  for (int i = 0; i < 1000; ++i) {
    log.Log("ping");
    log.Log("pong");
  }
  log.Log("other");
  QStringList expected;
  for (int i = 0; i < passed; ++i)
    expected << "ping"
             << "pong";
  expected << "other";
  EXPECT_EQ(written, expected);
  // Once the window is over the counts come with the next line, and the line is written anew.
  now += TRepeatedLineLog::kWindowMs;
  written.clear();
  log.Log("ping");
  written.sort();
  EXPECT_EQ(written, QStringList({"ping", QStringLiteral("ping (%1 more times)").arg(1000 - passed),
                                  QStringLiteral("pong (%1 more times)").arg(1000 - passed)}));
  // A line seen again only after its window is written at once; Flush writes what is held.
  written.clear();
  for (int i = 0; i < passed + 2; ++i) log.Log("ping");
  log.Flush();
  EXPECT_EQ(written.size(), passed);  // the first of this window was written above
  EXPECT_EQ(written.last(), "ping (3 more times)");
  written.clear();
  log.Flush();
  EXPECT_TRUE(written.isEmpty());
}

TEST(RepeatedLineLog, ManyDifferentLinesAreAllWritten) {
  QStringList written;
  TRepeatedLineLog log([&written](const QString& s) { written << s; }, [] { return qint64(0); });
  for (int i = 0; i < 3 * TRepeatedLineLog::kMaxTracked; ++i) log.Log(QString::number(i));
  EXPECT_EQ(written.size(), 3 * TRepeatedLineLog::kMaxTracked);
}

TEST(PeerCredentials, OnlyTheExpectedUserPasses) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  uid_t peer = 99999;
  ASSERT_TRUE(GetPeerUid(fds[0], &peer));
  EXPECT_EQ(peer, geteuid());
  EXPECT_TRUE(PeerIsUser(fds[0], geteuid()));
  EXPECT_FALSE(PeerIsUser(fds[0], geteuid() + 1));  // another user is refused
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(PeerIsUser(-1, geteuid()));
  EXPECT_FALSE(PeerIsUser(fds[0], geteuid()));  // closed descriptor
}

class ChannelTest : public ::testing::Test {
 protected:
  QString Folder() const { return TWMHandler::ChannelFolder(); }
  void SetUp() override {
    // Sockets of earlier tests are gone with their receivers; nothing else lives here.
    ASSERT_FALSE(Folder().isEmpty());
  }
};

TEST_F(ChannelTest, BroadcastReachesEveryReceiverOfTheUser) {
  std::vector<TChannelMessage> a, b;
  TWMHandler ra([&](const TChannelMessage& m) {
    a.push_back(m);
    return true;
  });
  TWMHandler rb([&](const TChannelMessage& m) {
    b.push_back(m);
    return true;
  });
  ASSERT_TRUE(ra.Listening());
  ASSERT_NE(ra.Handle(), rb.Handle());
  const TChannelMessage m{kLaunchStatusMsgName, ra.Handle(), 20};
  EXPECT_EQ(TWMHandler::Broadcast(m), 2);
  WaitUntil([&] { return a.size() == 1 && b.size() == 1; });
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0], m);
  EXPECT_EQ(b[0], m);
}

TEST_F(ChannelTest, ReceiverDropsConnectionsOfOtherUsers) {
  std::vector<TChannelMessage> got;
  TWMHandler r([&](const TChannelMessage& m) {
    got.push_back(m);
    return true;
  });
  r.SetAcceptedUid(geteuid() + 1);  // as if we were another user
  TWMHandler::Broadcast({kPingMsgName, 1, 0});
  Pump(200);
  EXPECT_TRUE(got.empty());
}

TEST_F(ChannelTest, MalformedAndOverLongInputIsDropped) {
  std::vector<TChannelMessage> got;
  TWMHandler r([&](const TChannelMessage& m) {
    got.push_back(m);
    return true;
  });
  for (const QByteArray& junk : {QByteArray("garbage here\n"), QByteArray(4000, 'x')}) {
    QLocalSocket s;
    s.connectToServer(r.SocketPath());
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write(junk);
    s.write(EncodeChannelMessage({kPingMsgName, 1, 0}));  // after the junk: not taken
    s.waitForBytesWritten(1000);
    Pump(150);
  }
  EXPECT_TRUE(got.empty());
  // The receiver still works for sound senders.
  TWMHandler::Broadcast({kPingMsgName, 2, 0});
  WaitUntil([&] { return !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].WParam, 2);
}

TEST_F(ChannelTest, SocketOfADeadProcessIsRemoved) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  // A socket file that nobody listens on, named after the dead process.
  const QString stale = QDir(Folder()).filePath(QStringLiteral("%1-1.sock").arg(child));
  {
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(TWMHandler::Broadcast({kPingMsgName, 1, 0}), 0);
  EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(ChannelTest, UnsafeFolderMakesNoReceiver) {
  QTemporaryDir open;
  QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther | QFileDevice::ExeOther);
  TWMHandler r([](const TChannelMessage&) { return true; }, open.path());
  EXPECT_FALSE(r.Listening());
  EXPECT_EQ(r.Handle(), 0);
}

// A raw connection to a receiver's socket that sends nothing; -1 when none could be made (a full
// backlog refuses at once instead of waiting).
int IdleConnection(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  memcpy(addr.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof(addr.sun_path) - 1));
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A listener that never accepts, as a hung program's receiver: its name says another live process.
int HungListener(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  memcpy(addr.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof(addr.sun_path) - 1));
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(ChannelTest, ABurstOfLinesIsHandledAFewAtATime) {
  int sinceTick = 0;
  int mostBetweenTicks = 0;
  int got = 0;
  TWMHandler r([&](const TChannelMessage&) {
    ++got;
    mostBetweenTicks = std::max(mostBetweenTicks, ++sinceTick);
    return true;
  });
  // Counts the turns of the event loop: a burst must leave room for everything else in between.
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { sinceTick = 0; });
  ticker.start(0);
  // As many lines as one sender may send in a second: more would be a flood.
  const int count = TWMHandler::kMaxLinesPerSecond;
  ASSERT_GT(count, 2 * TWMHandler::kMaxLinesPerWake);
  QByteArray burst;
  for (int i = 0; i < count; ++i) burst += EncodeChannelMessage({kPingMsgName, 7, 0});
  QLocalSocket s;
  s.connectToServer(r.SocketPath());
  ASSERT_TRUE(s.waitForConnected(1000));
  s.write(burst);
  s.waitForBytesWritten(1000);
  WaitUntil([&] { return got == count; }, 20000);
  EXPECT_EQ(got, count);
  EXPECT_LE(mostBetweenTicks, TWMHandler::kMaxLinesPerWake);
}

// Connections that each send pings as fast as the system takes them, as a flood tool does; a
// connection the receiver drops is made again.
class TFlood {
 public:
  TFlood(const QString& path, int connections, qint64 wParam) : fPath(path) {
    for (int i = 0; i < kLinesPerWrite; ++i) fLines += EncodeChannelMessage({kPingMsgName, wParam, 0});
    fFds.assign(size_t(connections), -1);
  }
  ~TFlood() {
    for (const int fd : fFds)
      if (fd >= 0) close(fd);
  }
  TFlood(const TFlood&) = delete;
  TFlood& operator=(const TFlood&) = delete;

  // Writes what each connection takes now (a few writes at most); a connection found closed by the
  // receiver counts as dropped and is made anew.
  void Send() {
    for (int& fd : fFds) {
      if (fd < 0) fd = IdleConnection(fPath);
      for (int i = 0; fd >= 0 && i < 4; ++i) {
        const ssize_t n = send(fd, fLines.constData(), size_t(fLines.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
          fSent += n;
          continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          close(fd);
          fd = -1;
          ++fDropped;
        }
        break;
      }
    }
  }
  int Dropped() const { return fDropped; }
  qint64 SentBytes() const { return fSent; }

 private:
  static constexpr int kLinesPerWrite = 200;
  QString fPath;
  QByteArray fLines;
  std::vector<int> fFds;
  int fDropped = 0;
  qint64 fSent = 0;
};

TEST_F(ChannelTest, AFloodKeepsWhatTheReceiverHoldsBounded) {
  int got = 0;
  TWMHandler r([&](const TChannelMessage&) {
    ++got;
    return true;
  });
  ASSERT_TRUE(r.Listening());
  TFlood flood(r.SocketPath(), 20, 777);
  qint64 mostBuffered = 0;
  int mostConnections = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000) {
    flood.Send();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    mostBuffered = std::max(mostBuffered, r.BufferedBytes());
    mostConnections = std::max(mostConnections, r.ConnectionCount());
  }
  EXPECT_GT(flood.SentBytes(), 1000 * 1000) << "no flood came about";
  EXPECT_GT(got, 0);
  EXPECT_LE(mostConnections, TWMHandler::kMaxConnections);
  EXPECT_LE(mostBuffered, TWMHandler::kMaxConnections * TWMHandler::kMaxBufferedBytes);
  EXPECT_GT(flood.Dropped(), 0) << "no flooding sender was dropped";
}

// The program's ping receiver under a flood: the flooding connections are dropped, an asker that
// sends one ping per connection gets its answers all the while, and the log holds a few lines with
// a count instead of two lines for every ping.
TEST_F(ChannelTest, AFloodingSenderIsDroppedWhileAWellBehavedOneIsAnswered) {
  QStringList commLog;
  QStringList channelLog;
  TWMHandler::SetLog([&channelLog](const QString& s) { channelLog << s; });
  TLauncherComm program;
  program.SetLog([&commLog](const QString& s) { commLog << s; });
  program.InitPing();
  ASSERT_NE(program.PingHandle(), 0);
  const QString pingSocket = QDir(Folder()).filePath(
      QStringLiteral("%1-%2.sock").arg(getpid()).arg(program.PingHandle() & ((1 << 20) - 1)));
  ASSERT_TRUE(QFile::exists(pingSocket));

  int pongs = 0;
  TWMHandler asker([&](const TChannelMessage& m) {
    if (m.Name == kPingMsgName && m.LParam != 0 && m.WParam != 777) ++pongs;
    return true;
  });
  TFlood flood(pingSocket, 20, 777);
  int asked = 0;
  QElapsedTimer clock;
  clock.start();
  qint64 lastAsked = -1000;
  while (clock.elapsed() < 2500) {
    flood.Send();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clock.elapsed() - lastAsked >= 250) {
      lastAsked = clock.elapsed();
      QLocalSocket s;
      s.connectToServer(pingSocket, QIODevice::WriteOnly);
      if (s.waitForConnected(100)) {
        s.write(EncodeChannelMessage({kPingMsgName, asker.Handle(), 0}));
        if (s.waitForBytesWritten(100) || s.bytesToWrite() == 0) ++asked;
      }
    }
  }
  WaitUntil([&] { return pongs >= asked; }, 3000);
  EXPECT_GT(flood.Dropped(), 0);
  EXPECT_GE(asked, 5);
  EXPECT_GE(pongs, asked - 1) << "the asker was not answered during the flood";
  const qsizetype replies = commLog.count(QStringLiteral("ping reply requested, send pong"));
  EXPECT_GE(replies, 1);
  EXPECT_LE(replies, TRepeatedLineLog::kWrittenPerWindow) << commLog.size() << " lines";
  EXPECT_LE(channelLog.count(QStringLiteral("channel: flooding sender dropped")),
            TRepeatedLineLog::kWrittenPerWindow);
  EXPECT_GE(channelLog.count(QStringLiteral("channel: flooding sender dropped")), 1);
  // The counts come out when the receiver goes.
  program.ReleasePing();
  const QStringList counted = commLog.filter(
      QRegularExpression(QStringLiteral("^ping reply requested, send pong \\(\\d+ more times\\)$")));
  ASSERT_EQ(counted.size(), 1) << commLog.join('\n').toStdString();
  EXPECT_TRUE(channelLog
                  .filter(QRegularExpression(
                      QStringLiteral("^channel: flooding sender dropped \\(\\d+ more times\\)$")))
                  .size() <= 1);
  TWMHandler::SetLog(nullptr);
  TWMHandler::FlushPosts(5000);
}

TEST_F(ChannelTest, PostingNeverWaitsAndRepeatsNoWaitingMessage) {
  // Ten receivers of a program that has stopped accepting: every connection to them waits.
  std::vector<int> hung;
  for (int i = 0; i < 10; ++i) {
    const int fd = HungListener(QDir(Folder()).filePath(QStringLiteral("1-%1.sock").arg(900 + i)));
    ASSERT_GE(fd, 0);
    hung.push_back(fd);
    for (int c = 0; c < 4; ++c)
      close(IdleConnection(QDir(Folder()).filePath(QStringLiteral("1-%1.sock").arg(900 + i))));
  }
  int got = 0;
  TWMHandler r([&](const TChannelMessage&) {
    ++got;
    return true;
  });
  const TChannelMessage pong{kPingMsgName, 7, 100};
  for (int i = 0; i < 2000; ++i) TWMHandler::Post(pong);
  EXPECT_FALSE(TWMHandler::FlushPosts(0));  // still going out: the caller did not wait for it
  ASSERT_TRUE(TWMHandler::FlushPosts(60000));
  WaitUntil([&] { return got > 0; });
  EXPECT_GE(got, 1);
  EXPECT_LE(got, 3);  // the same pong waiting in the queue is not sent again
  for (int i = 0; i < 10; ++i) {
    close(hung[i]);
    QFile::remove(QDir(Folder()).filePath(QStringLiteral("1-%1.sock").arg(900 + i)));
  }
}

// A program that ends stops its sending thread without waiting for a broadcast to crawl through
// receivers that hang: it stops at the next one. A later post starts the thread again.
TEST_F(ChannelTest, StoppingThePostsLeavesOutTheReceiversNotReachedYet) {
  const auto path = [&](const QString& name) { return QDir(Folder()).filePath(name); };
  // Taken in name order: one that answers, then twenty that hang, then one more that answers.
  QLocalServer first, last;
  ASSERT_TRUE(first.listen(path(QStringLiteral("0-1.sock"))));
  ASSERT_TRUE(last.listen(path(QStringLiteral("2-1.sock"))));
  std::vector<std::pair<int, QString>> hung;
  const auto endHanging = [&] {
    for (const auto& [fd, name] : hung) {
      close(fd);
      QFile::remove(name);
    }
    hung.clear();
  };
  const auto cleanUp = qScopeGuard(endHanging);
  for (int i = 0; i < 20; ++i) {
    const QString name = path(QStringLiteral("1-%1.sock").arg(900 + i));
    const int fd = HungListener(name);
    ASSERT_GE(fd, 0);
    hung.emplace_back(fd, name);
    for (int c = 0; c < 4; ++c) close(IdleConnection(name));
  }

  TWMHandler::Post({kPingMsgName, 7, 100});
  ASSERT_TRUE(first.waitForNewConnection(10000));  // the broadcast is under way
  EXPECT_FALSE(TWMHandler::StopPosting(0));
  EXPECT_FALSE(last.waitForNewConnection(0));

  endHanging();
  TWMHandler::Post({kPingMsgName, 7, 100});
  EXPECT_TRUE(TWMHandler::StopPosting(10000));
  EXPECT_TRUE(last.waitForNewConnection(0));
}

TEST_F(ChannelTest, IdleConnectionsAreBoundedAndDropped) {
  std::vector<TChannelMessage> got;
  TWMHandler r([&](const TChannelMessage& m) {
    got.push_back(m);
    return true;
  });
  r.SetIdleTimeoutMs(300);
  std::vector<int> idle;
  for (int i = 0; i < 100; ++i) {
    const int fd = IdleConnection(r.SocketPath());
    if (fd >= 0) idle.push_back(fd);
    QCoreApplication::processEvents();
    EXPECT_LE(r.ConnectionCount(), TWMHandler::kMaxConnections);
  }
  // A sender still gets through: the longest idle connection makes room.
  QLocalSocket s;
  s.connectToServer(r.SocketPath());
  ASSERT_TRUE(s.waitForConnected(1000));
  s.write(EncodeChannelMessage({kPingMsgName, 3, 0}));
  s.waitForBytesWritten(1000);
  WaitUntil([&] { return !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  WaitUntil([&] { return r.ConnectionCount() == 0; }, 5000);
  EXPECT_EQ(r.ConnectionCount(), 0);
  for (int fd : idle) close(fd);
}

// Many processes start at once while the program is busy, each telling every receiver: each sender
// gets through, and every message is heard once the receiver is free.
TEST_F(ChannelTest, ABurstOfSendersWhileTheReceiverIsBusyIsHeardInFull) {
  std::vector<TChannelMessage> got;
  TWMHandler r([&](const TChannelMessage& m) {
    got.push_back(m);
    return true;
  });
  constexpr int kSenders = 200;
  for (int i = 0; i < kSenders; ++i) {
    const int fd = IdleConnection(r.SocketPath());
    ASSERT_GE(fd, 0) << "sender " << i << " refused";
    const QByteArray line = EncodeChannelMessage({kPingMsgName, 100 + i, 0});
    ASSERT_EQ(write(fd, line.constData(), size_t(line.size())), line.size());
    close(fd);  // as a sender does once it has written
  }
  WaitUntil([&] { return got.size() == size_t(kSenders); }, 20000);
  std::vector<qint64> from;
  for (const TChannelMessage& m : got) from.push_back(m.WParam);
  std::sort(from.begin(), from.end());
  std::vector<qint64> sent;
  for (int i = 0; i < kSenders; ++i) sent.push_back(100 + i);
  EXPECT_EQ(from, sent);
}

TEST_F(ChannelTest, AReceiverListensAgainAfterRunningOutOfFileHandles) {
  std::vector<TChannelMessage> got;
  TWMHandler r([&](const TChannelMessage& m) {
    got.push_back(m);
    return true;
  });
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  ASSERT_EQ(errno, EMFILE);
  close(taken.back());
  taken.back() = IdleConnection(r.SocketPath());
  ASSERT_GE(taken.back(), 0);
  // Every handle is taken: the receiver's accept of that connection fails and Qt stops listening.
  WaitUntil([&] { return !r.Listening(); }, 1000);
  for (int fd : taken) close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  WaitUntil(
      [&] {
        if (!r.Listening() || !QFile::exists(r.SocketPath())) return false;
        QLocalSocket s;
        s.connectToServer(r.SocketPath());
        if (!s.waitForConnected(200)) return false;
        s.write(EncodeChannelMessage({kPingMsgName, 4, 0}));
        s.waitForBytesWritten(200);
        Pump(100);
        return !got.empty();
      },
      10000);
  EXPECT_TRUE(r.Listening());
  EXPECT_FALSE(got.empty());
}

// The status rules, with the messages caught instead of posted.
class LauncherCommRules : public ::testing::Test {
 protected:
  std::vector<TChannelMessage> sent;
  TLauncherComm comm{[this](const TChannelMessage& m) { sent.push_back(m); }};
};

TEST_F(LauncherCommRules, CompletionBeforeTheChannelIsSentAs99ThenAs100) {
  EXPECT_EQ(comm.GetLaunchStatus(), 1);
  comm.SendLaunchStatus(2);
  comm.ReportStartupDone();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].LParam, 99);
  comm.MarkStartupComplete();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].LParam, 100);
  EXPECT_EQ(comm.CurrentStatus(), 101);
  comm.SendLaunchStatus(5);  // held: nothing more goes out
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_EQ(comm.GetLaunchStatus(), 100);
}

TEST_F(LauncherCommRules, PongCarriesTheStatusAndNeverZero) {
  comm.HandlePingMessage({kPingMsgName, 777, 0});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (TChannelMessage{kPingMsgName, 777, 1}));
  comm.HandlePingMessage({kPingMsgName, 777, 42});  // a pong for someone else
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(comm.PongReceived());
}

TEST_F(LauncherCommRules, AdoptsStatusesOfOthersButKeepsItsOwnCompletion) {
  comm.HandleLaunchStatusMessage({kLaunchStatusMsgName, 5, 43});
  EXPECT_EQ(comm.GetLaunchStatus(), 43);
  comm.HandleLaunchStatusMessage({kLaunchStatusMsgName, 5, 100});
  EXPECT_TRUE(comm.AppFullyStarted());
  EXPECT_EQ(comm.GetLaunchStatus(), 100);
  comm.MarkStartupComplete();
  comm.SendLaunchStatus(60);
  comm.ReportStartupDone();
  EXPECT_EQ(comm.CurrentStatus(), 101);
  // A second start's 2 and 3 do not wake a program that has reported completion.
  comm.HandleLaunchStatusMessage({kLaunchStatusMsgName, 5, 2});
  EXPECT_EQ(comm.CurrentStatus(), 101);
  EXPECT_EQ(comm.GetLaunchStatus(), 100);
  EXPECT_FALSE(comm.HandleLaunchStatusMessage({kPingMsgName, 5, 2}));
}

TEST_F(ChannelTest, PingAnsweredByAnotherProcessNotByItself) {
  TLauncherComm launcher;
  launcher.InitPing();
  launcher.InitLauncherComm();
  ASSERT_NE(launcher.PingHandle(), 0);
  // Own ping only: nobody else runs, so no pong.
  launcher.SendPing();
  Pump(200);
  EXPECT_FALSE(launcher.PongReceived());

  // A program in another process (this test program again, as the helper below) that reports 43.
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUIVERT_CHANNEL_HELPER", TWMHandler::ChannelFolder());
  program.setProcessEnvironment(env);
  program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChannelHelper.*"});
  ASSERT_TRUE(program.waitForStarted());
  WaitUntil([&] { return launcher.GetLaunchStatus() == 43; }, 10000);
  EXPECT_EQ(launcher.GetLaunchStatus(), 43);  // the broadcast status was adopted
  launcher.SendPing();
  WaitUntil([&] { return launcher.PongReceived(); });
  EXPECT_TRUE(launcher.PongReceived());
  EXPECT_EQ(launcher.PongValue(), 43);
  program.kill();
  program.waitForFinished();
}

// Two programs answer one ping, each with one pong: the asker keeps the value of the last pong it
// took.
TEST_F(ChannelTest, TwoProcessesAnswerOnePingAndTheLastPongIsKept) {
  QStringList log;
  TLauncherComm launcher;
  launcher.SetLog([&log](const QString& s) { log << s; });
  launcher.InitPing();
  launcher.InitLauncherComm();
  std::vector<std::unique_ptr<QProcess>> programs;
  for (const char* status : {"43", "44"}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUIVERT_CHANNEL_HELPER", TWMHandler::ChannelFolder());
    env.insert("QUIVERT_CHANNEL_HELPER_STATUS", status);
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=ChannelHelper.ProgramWithAStatusOfItsOwn"});
    ASSERT_TRUE(p->waitForStarted());
    programs.push_back(std::move(p));
  }
  // Both run and are heard once each has broadcast its status.
  WaitUntil(
      [&] { return log.contains("received launch status 43") && log.contains("received launch status 44"); },
      20000);
  ASSERT_TRUE(log.contains("received launch status 43") && log.contains("received launch status 44"));
  launcher.SendPing();
  const auto pongs = [&] { return log.filter(QRegularExpression("^pong received \\d+$")); };
  WaitUntil([&] { return pongs().size() == 2; }, 20000);
  const QStringList taken = pongs();
  ASSERT_EQ(taken.size(), 2) << log.join('\n').toStdString();
  QStringList values{taken[0].section(' ', 2), taken[1].section(' ', 2)};
  values.sort();
  EXPECT_EQ(values, QStringList({"43", "44"}));
  EXPECT_TRUE(launcher.PongReceived());
  EXPECT_EQ(launcher.PongValue(), taken[1].section(' ', 2).toInt());
  for (auto& p : programs) {
    p->kill();
    p->waitForFinished();
  }
}

// A receiver that raises is logged; the exception goes no further (not into Qt's event loop) and
// the messages after it still come, from another connection and from the own process alike.
TEST_F(ChannelTest, AReceiverThatRaisesIsLoggedAndTheMessagesAfterItStillCome) {
  QStringList logged;
  TWMHandler::SetLog([&logged](const QString& s) { logged << s; });
  std::vector<qint64> got;
  TWMHandler r([&got](const TChannelMessage& m) -> bool {
    got.push_back(m.LParam);
    if (m.LParam == 1) throw std::runtime_error("receiver broke");
    return true;
  });
  ASSERT_TRUE(r.Listening());
  QLocalSocket s;
  s.connectToServer(r.SocketPath());
  ASSERT_TRUE(s.waitForConnected(2000));
  s.write(EncodeChannelMessage({kPingMsgName, 4, 1}) + EncodeChannelMessage({kPingMsgName, 4, 2}));
  ASSERT_TRUE(s.waitForBytesWritten(2000));
  WaitUntil([&] { return got.size() == 2; });
  EXPECT_EQ(got, (std::vector<qint64>{1, 2}));
  EXPECT_EQ(TWMHandler::Broadcast({kPingMsgName, 4, 1}), 1);
  WaitUntil([&] { return got.size() == 3; });
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(logged.filter("receiver of Quivert_PING failed: receiver broke").size(), 2)
      << logged.join('\n').toStdString();
  TWMHandler::SetLog(nullptr);
}

// Runs only as a helper process of TwoProcessesAnswerOnePingAndTheLastPongIsKept: a program that answers
// pings with the status it reports (QUIVERT_CHANNEL_HELPER_STATUS) and takes no status of others.
// Launchers started together hand their files over while the program takes them: each file is
// taken once, none twice, none lost. A launcher's check of its own write met the program's take
// and put the old file back, which brought one file back and lost the next.
TEST(FileHandOver, FilesHandedOverAtOnceAreEachTakenOnce) {
  QTemporaryDir dir;
  QTemporaryDir runtime;
  ASSERT_TRUE(dir.isValid() && runtime.isValid());
  const QString ini = dir.filePath(QStringLiteral("registry.ini"));
  const QString takenFile = dir.filePath(QStringLiteral("taken.txt"));
  const QString root = QStringLiteral("Software\\Quivert2013");
  constexpr int kGivers = 4;
  constexpr int kFilesEach = 100;
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const auto restore = qScopeGuard([&] {
    if (hadRuntime)
      qputenv("XDG_RUNTIME_DIR", oldRuntime);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  });

  std::vector<pid_t> children;
  const pid_t taker = fork();
  if (taker == 0) {
    TRegistryIniFile settings(root, ini);
    QFile out(takenFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) _exit(2);
    QElapsedTimer clock;
    clock.start();
    for (int got = 0; got < kGivers * kFilesEach && clock.elapsed() < 60000;) {
      if (const QString file = TakeLoadNow(settings); !file.isEmpty()) {
        out.write(file.toUtf8() + '\n');
        ++got;
      }
      usleep(200);
    }
    _exit(0);
  }
  ASSERT_GT(taker, 0);
  children.push_back(taker);
  QStringList handed;
  for (int g = 0; g < kGivers; ++g) {
    for (int i = 0; i < kFilesEach; ++i) handed << QStringLiteral("/home/u/bike %1-%2.qvk").arg(g).arg(i);
    const pid_t giver = fork();
    if (giver == 0) {
      TRegistryIniFile settings(root, ini);
      for (int i = 0; i < kFilesEach; ++i)
        if (!HandOverInTurn(settings, QStringLiteral("/home/u/bike %1-%2.qvk").arg(g).arg(i), 60000, [](int) {
              usleep(300);
              return true;
            }))
          _exit(3);
      _exit(0);
    }
    ASSERT_GT(giver, 0);
    children.push_back(giver);
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QFile in(takenFile);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QStringList taken = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  taken.sort();
  QStringList twice;
  for (qsizetype i = 1; i < taken.size(); ++i)
    if (taken[i] == taken[i - 1]) twice << taken[i];
  QStringList lost;
  for (const QString& file : handed)
    if (!taken.contains(file)) lost << file;
  EXPECT_TRUE(twice.isEmpty()) << "taken twice: " << twice.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(lost.isEmpty()) << "lost: " << lost.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(taken.size(), handed.size());
}

// A request is either taken by the program or withdrawn by its asker, never both: a file the
// launcher tells as not opened is never opened too, and one the program took is never told.
TEST(FileHandOver, ARequestIsTakenOrWithdrawnNeverBoth) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QLatin1Char('/');
  const qint64 asker = (qint64(getpid()) << 20) | 3;
  const QStringList files{QStringLiteral("/home/u/a b.qvk"), QStringLiteral("/home/u/Größe 1.5.qvk")};

  ASSERT_TRUE(WriteHandOverRequest(folder, asker, files));
  EXPECT_EQ(TakeHandOverRequest(folder, asker), files);
  EXPECT_FALSE(WithdrawHandOverRequest(folder, asker));
  EXPECT_EQ(TakeHandOverRequest(folder, asker), std::nullopt);

  ASSERT_TRUE(WriteHandOverRequest(folder, asker, files));
  EXPECT_TRUE(WithdrawHandOverRequest(folder, asker));
  EXPECT_EQ(TakeHandOverRequest(folder, asker), std::nullopt);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // A request that is no list of names is not taken for one.
  QFile bad(folder + QStringLiteral("%1-3.files").arg(getpid()));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not json");
  bad.close();
  EXPECT_EQ(TakeHandOverRequest(folder, asker), std::nullopt);
  EXPECT_FALSE(bad.exists());
}

// The program answers each asker, in its own process only, whether it took the files; a program
// that is ending refuses them and leaves the request to its asker.
TEST(FileHandOver, TheProgramAnswersTakenOrClosing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QLatin1Char('/');
  TLauncherComm program({}, folder);
  program.InitPing();
  bool closing = false;
  QStringList got;
  program.TakesFiles = [&closing] { return !closing; };
  program.OnFilesHandedOver = [&got](const QStringList& f) { got << f; };
  TLauncherComm asker({}, folder);
  asker.InitPing();
  const auto pause = [](int ms) {
    Pump(ms);
    return true;
  };

  EXPECT_EQ(HandFilesOver(asker, getpid(), {QStringLiteral("/b/one.qvk")}, 5000, pause),
            THandOverAnswer::Taken);
  EXPECT_EQ(got, QStringList{QStringLiteral("/b/one.qvk")});
  closing = true;
  EXPECT_EQ(HandFilesOver(asker, getpid(), {QStringLiteral("/b/two.qvk")}, 5000, pause),
            THandOverAnswer::Closing);
  EXPECT_EQ(got, QStringList{QStringLiteral("/b/one.qvk")});
  EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.files*")}, QDir::Files).isEmpty());
  // Nobody takes files: no answer, and the request is taken back.
  program.OnFilesHandedOver = nullptr;
  EXPECT_EQ(HandFilesOver(asker, getpid(), {QStringLiteral("/b/three.qvk")}, 300, pause),
            THandOverAnswer::NoAnswer);
  EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.files*")}, QDir::Files).isEmpty());
}

// Askers waiting at once each get the answer to their own request: one whose request was gone
// hears "unreadable", while the other, whose files the program took, hears "taken".
TEST(FileHandOver, EachAskerGetsTheAnswerToItsOwnRequest) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QLatin1Char('/');
  TLauncherComm program({}, folder);
  program.InitPing();
  QStringList got;
  program.OnFilesHandedOver = [&got](const QStringList& f) { got << f; };
  TLauncherComm first({}, folder);
  TLauncherComm second({}, folder);
  first.InitPing();
  second.InitPing();
  ASSERT_TRUE(first.SendFiles(getpid(), {QStringLiteral("/b/first.qvk")}));
  ASSERT_TRUE(second.SendFiles(getpid(), {QStringLiteral("/b/second.qvk")}));
  ASSERT_TRUE(first.WithdrawFiles());
  QElapsedTimer clock;
  clock.start();
  while ((first.FilesAnswer() == THandOverAnswer::NoAnswer || second.FilesAnswer() == THandOverAnswer::NoAnswer) &&
         clock.elapsed() < 20000)
    Pump(20);
  EXPECT_EQ(first.FilesAnswer(), THandOverAnswer::Unreadable);
  EXPECT_EQ(second.FilesAnswer(), THandOverAnswer::Taken);
  EXPECT_EQ(got, QStringList{QStringLiteral("/b/second.qvk")});
}

TEST(ChannelHelper, ProgramWithAStatusOfItsOwn) {
  const QString folder = qEnvironmentVariable("QUIVERT_CHANNEL_HELPER");
  const int status = qEnvironmentVariableIntValue("QUIVERT_CHANNEL_HELPER_STATUS");
  if (folder.isEmpty() || status == 0) GTEST_SKIP();
  TLauncherComm program({}, folder);
  program.InitPing();
  QElapsedTimer clock;
  clock.start();
  qint64 last = -1000;
  while (clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clock.elapsed() - last >= 500) {
      program.SendLaunchStatus(status);
      last = clock.elapsed();
    }
  }
}

// Runs only as the helper process of PingAnsweredByAnotherProcessNotByItself.
TEST(ChannelHelper, ProgramReporting43) {
  const QString folder = qEnvironmentVariable("QUIVERT_CHANNEL_HELPER");
  if (folder.isEmpty()) GTEST_SKIP();
  TLauncherComm program({}, folder);
  program.InitPing();
  program.InitLauncherComm();
  program.SendLaunchStatus(43);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clock.elapsed() % 500 < 5) program.SendLaunchStatus(43);
  }
}

}  // namespace
