// The launcher's run against a stand-in main program (quivert_standin, started for real): the start
// with the launcher's arguments, the launch statuses, a running program answering a ping, a restart
// of a hanging one, the stalled-start report and the fatal errors. Messages go to a recording UI.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "launcher/launcher.h"
#include "launcher/launcher_ui.h"
#include "launcher/main_program_process.h"
#include "platform/channel/launcher_comm.h"
#include "platform/channel/wm_handler.h"
#include "platform/process_list.h"
#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

namespace {

const QString kStandIn = QStringLiteral(QUIVERT_STANDIN);
const char* const kStandInVars[] = {
    "QUIVERT_STANDIN_STATUSES", "QUIVERT_STANDIN_INTERVAL", "QUIVERT_STANDIN_AFTER", "QUIVERT_STANDIN_RECORD",
    "QUIVERT_STANDIN_LIFE",     "QUIVERT_STANDIN_RAISES",   "QUIVERT_STANDIN_TAKEN", "QUIVERT_STANDIN_FILES"};
const QString kReportTail = QStringLiteral(
    "Click Yes to send error report for the software developer through internet.\r"
    "You can help fixing this error if you send the report.\rThank you!\r\r"
    "Click Cancel to skip reporting the error.");

// Whether the process has ended (or ends within 5 s), whether or not it was reaped already.
bool Ended(QProcess& p) {
  return p.state() == QProcess::NotRunning || p.waitForFinished(5000);
}

bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

struct TShownMessage {
  QString Msg;
  TMsgDlgType2 Type;
  TMsgDlgButtons2 Buttons;
};

class TRecordingUI : public TLauncherUI {
 public:
  std::vector<TShownMessage> Shown;
  QList<int> Answers;  // taken in turn; Cancel when none is left
  QStringList Reports;
  int Dismissed = 0;
  // Above 0 a message stays up, with the event loop running, until it is dismissed or HoldMs passed.
  int HoldMs = 0;
  bool HeldUntilDismissed = false;
  bool ThrowOnFirst = false;

  int MessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons) override {
    Shown.push_back({Msg, DlgType, Buttons});
    if (std::exchange(ThrowOnFirst, false)) throw EInvalidOperation(QStringLiteral("no screen"));
    const int answer = Answers.isEmpty() ? int(mrCancel) : Answers.takeFirst();
    if (HoldMs > 0) {
      QEventLoop loop;
      fHold = &loop;
      QTimer::singleShot(HoldMs, &loop, &QEventLoop::quit);
      loop.exec();
      fHold = nullptr;
    }
    return answer;
  }
  void SendErrorReport(const QString& Msg) override { Reports << Msg; }
  void Dismiss() override {
    ++Dismissed;
    if (fHold) {
      HeldUntilDismissed = true;
      fHold->quit();
    }
  }
  void SetBusyCursor(bool) override {}

 private:
  QEventLoop* fHold = nullptr;
};

struct TStart {
  qint64 Pid = 0;
  QStringList Args;
};

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kStandInVars) qunsetenv(v);
    ASSERT_TRUE(fWork.isValid());
    qputenv("QUIVERT_STANDIN_RECORD", QFile::encodeName(RecordFile()));
    qputenv("QUIVERT_STANDIN_RAISES", QFile::encodeName(WorkPath(QStringLiteral("raises.txt"))));
    qputenv("QUIVERT_STANDIN_TAKEN", QFile::encodeName(TakenFile()));
    ClearHandOver();
    comm = std::make_unique<TLauncherComm>();
    comm->SetLog([this](const QString& s) { log << s; });
    comm->InitPing();
    comm->InitLauncherComm();
    options.ProgramPath = kStandIn;
    options.Times.WindowMs = 30000;
    options.Times.KillGraceMs = 500;
    options.Log = [this](const QString& s) { log << s; };
  }

  void TearDown() override {
    if (HasFailure()) {
      for (const QString& line : log) std::cerr << "  log: " << line.toStdString() << "\n";
      for (const TShownMessage& m : ui.Shown) std::cerr << "  shown: " << m.Msg.toStdString() << "\n";
    }
    for (const auto& p : fRunning) {
      p->kill();
      p->waitForFinished();
    }
    // Every stand-in the test started is gone before the next test looks for a running one: a
    // signal alone leaves it alive (and found) for a moment.
    for (const TStart& s : Starts())
      if (IsOwnProcessOf(s.Pid, kStandIn)) TerminateVerifiedProcess(s.Pid, kStandIn, 0);
    for (const char* v : kStandInVars) qunsetenv(v);
    ClearHandOver();
  }

  QString RecordFile() const { return fWork.filePath(QStringLiteral("starts.txt")); }

  // "Run"/"LoadNow" as the running program would read it; "-" when nothing is there.
  static QString HandedOver() {
    TRegistryIniFile ini(kSettingsKey);
    ini.Sync();
    return ini.ReadString(QStringLiteral("Run"), QStringLiteral("LoadNow"), QStringLiteral("-"));
  }
  static void ClearHandOver() {
    TRegistryIniFile ini(kSettingsKey);
    ini.DeleteValue(QStringLiteral("Run"), QStringLiteral("LoadNow"));
    ini.Sync();
  }
  QString WorkPath(const QString& name) const { return fWork.filePath(name); }
  QString TakenFile() const { return fWork.filePath(QStringLiteral("taken.txt")); }
  // The files the stand-in took, sorted.
  QStringList Taken() const {
    QFile f(TakenFile());
    QStringList got = f.open(QIODevice::ReadOnly)
                          ? QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                          : QStringList();
    got.sort();
    return got;
  }

  std::vector<TStart> Starts() const {
    std::vector<TStart> starts;
    QFile f(RecordFile());
    if (!f.open(QIODevice::ReadOnly)) return starts;
    while (!f.atEnd()) {
      const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
      QStringList args;
      for (const QJsonValue& a : o["args"].toArray()) args << a.toString();
      starts.push_back({o["pid"].toInteger(), args});
    }
    return starts;
  }

  // The processes that were asked to bring their window to the front, in order.
  QList<qint64> Raises() const {
    QList<qint64> pids;
    QFile f(WorkPath(QStringLiteral("raises.txt")));
    if (f.open(QIODevice::ReadOnly))
      for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) pids << line.toLongLong();
    return pids;
  }

  int RunLauncher(const QStringList& args = {}) {
    TLauncher launcher(*comm, ui, options);
    const int rc = launcher.Run(args);
    startedPid = launcher.ProcessId();
    return rc;
  }

  QList<int> ReceivedStatuses() const {
    static const QRegularExpression re(QStringLiteral("^received launch status (\\d+)$"));
    QList<int> codes;
    for (const QString& line : log) {
      const auto m = re.match(line);
      if (m.hasMatch()) codes << m.captured(1).toInt();
    }
    return codes;
  }

  // A stand-in started by the test itself, as if it ran before the launcher; null when it does not
  // show itself.
  QProcess* StartRunning(const QString& statuses, const QString& after, const QString& program = kStandIn) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIVERT_STANDIN_STATUSES"), statuses);
    env.insert(QStringLiteral("QUIVERT_STANDIN_AFTER"), after);
    p->setProcessEnvironment(env);
    p->start(program, {QStringLiteral("running")});
    if (!p->waitForStarted() || !WaitUntil([&] { return GetHWndByFileName(program) == p->processId(); }))
      return nullptr;
    fRunning.push_back(std::move(p));
    return fRunning.back().get();
  }

  QTemporaryDir fWork;
  std::vector<std::unique_ptr<QProcess>> fRunning;
  std::unique_ptr<TLauncherComm> comm;
  TRecordingUI ui;
  TLauncherOptions options;
  QStringList log;
  qint64 startedPid = 0;
};

TEST_F(LauncherRun, StartsTheProgramWithItsArgumentsAndEndsWhenItIsFullyStarted) {
  // Every status comes well within the watch period, all of them together take longer than it:
  // the period starts again at each change.
  qputenv("QUIVERT_STANDIN_STATUSES", "2,3,4,5,6,9,10,12,20,30,43,50,90,93,100");
  qputenv("QUIVERT_STANDIN_INTERVAL", "300");
  options.Times.WatchMs = 3000;
  QFile bike(WorkPath(QStringLiteral("my bike.qvk")));
  ASSERT_TRUE(bike.open(QIODevice::WriteOnly));
  bike.close();
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(fWork.path());
  const int rc = RunLauncher(
      {QStringLiteral("my bike.qvk"), QStringLiteral("/NOSPLASH"), QStringLiteral("a \"b\" c"), QString()});
  QDir::setCurrent(cwd);

  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(ui.Shown.empty()) << ui.Shown.front().Msg.toStdString();
  const std::vector<TStart> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Pid, startedPid);
  // Each argument arrives as one, in order; a file relative to the launcher's folder made absolute.
  EXPECT_EQ(starts[0].Args, (QStringList{bike.fileName(), QStringLiteral("/NOSPLASH"),
                                         QStringLiteral("a \"b\" c"), QString()}));
  EXPECT_EQ(ReceivedStatuses(), (QList<int>{2, 3, 4, 5, 6, 9, 10, 12, 20, 30, 43, 50, 90, 93, 100}));
  EXPECT_TRUE(log.contains(QStringLiteral("Launcher exiting.")));
  EXPECT_TRUE(log.contains(QStringLiteral("app handle not found")));
}

// The user who starts the launcher sees the program that runs: it is handed the launcher's file
// and asked to come to the front.
TEST_F(LauncherRun, ARunningProgramThatIsFullyStartedIsHandedTheFileAndBroughtToTheFront) {
  QProcess* running = StartRunning(QStringLiteral("2,3,100"), QStringLiteral("stay"));
  ASSERT_TRUE(running);
  ASSERT_TRUE(WaitUntil([&] { return comm->AppFullyStarted(); }));
  QFile bike(WorkPath(QStringLiteral("other bike.qvk")));
  ASSERT_TRUE(bike.open(QIODevice::WriteOnly));
  bike.close();

  const QString cwd = QDir::currentPath();
  QDir::setCurrent(fWork.path());
  const int rc = RunLauncher({QStringLiteral("/NOSPLASH"), QStringLiteral("other bike.qvk")});
  QDir::setCurrent(cwd);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(ui.Shown.empty());
  EXPECT_EQ(Starts().size(), 1u);
  EXPECT_EQ(startedPid, 0);
  EXPECT_TRUE(log.contains(QStringLiteral("pong received, app looks healthy! 100")));
  // The option is left out, the name made absolute for the program's own folder; the program
  // answered before the launcher ended.
  // The program answers before it records what it took.
  EXPECT_TRUE(WaitUntil([&] { return Taken() == QStringList{bike.fileName()}; }, 10000)) << Taken().size();
  EXPECT_TRUE(log.contains(QStringLiteral("handed over, the program took ") + bike.fileName()));
  EXPECT_EQ(HandedOver(), QStringLiteral("-"));
  EXPECT_TRUE(WaitUntil([&] { return Raises() == QList<qint64>{running->processId()}; }, 10000))
      << Raises().size();
  EXPECT_EQ(running->state(), QProcess::Running);
}

// Launchers started together would drown the program's answer in their own: only the program
// answers a ping, its channel in a launcher answers none.
TEST(LauncherPings, OnlyTheProgramAnswers) {
  std::vector<TChannelMessage> sent;
  TLauncherComm comm([&sent](const TChannelMessage& m) { sent.push_back(m); });
  TRecordingUI ui;
  {
    TLauncher launcher(comm, ui);
    EXPECT_TRUE(comm.HandlePingMessage({kPingMsgName, 777, 0}));
    EXPECT_TRUE(sent.empty());
  }
  comm.HandlePingMessage({kPingMsgName, 777, 0});
  EXPECT_EQ(sent, (std::vector<TChannelMessage>{{kPingMsgName, 777, 1}}));
}

TEST(FileToHandOver, IsTheFirstArgumentThatIsNeitherBlankNorAnOption) {
  struct TCase {
    QStringList Args;
    QString File;
  };
  const TCase cases[] = {
      {{}, QString()},
      {{QStringLiteral("/NOSPLASH"), QStringLiteral("/setdpi=120"), QStringLiteral("  ")}, QString()},
      {{QString(), QStringLiteral("/NOHTTP"), QStringLiteral("/home/u/a b.qvk"), QStringLiteral("c.qvk")},
       QStringLiteral("/home/u/a b.qvk")},
      // A root-level file that exists is a file, not an option.
      {{QStringLiteral("/proc"), QStringLiteral("x.qvk")}, QStringLiteral("/proc")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(FileToHandOver(c.Args), c.File);
  }
}

TEST_F(LauncherRun, ARunningProgramIsHandedNothingWithoutAFile) {
  QProcess* running = StartRunning(QStringLiteral("2,3,100"), QStringLiteral("stay"));
  ASSERT_TRUE(running);
  ASSERT_TRUE(WaitUntil([&] { return comm->AppFullyStarted(); }));
  EXPECT_EQ(RunLauncher({QStringLiteral("/NOSPLASH"), QString()}), 0);
  EXPECT_EQ(HandedOver(), QStringLiteral("-"));
  EXPECT_TRUE(Taken().isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return Raises() == QList<qint64>{running->processId()}; }, 10000));
}

// A program that does not take the files: the user is told which were not opened and why, and the
// first is left where the next program that starts (or one of an older build) takes it.
struct TNotTakenCase {
  const char* Name;
  const char* Files;  // how the stand-in answers
  QString Reason;
  bool TakenFromSettings;  // the stand-in, still running, takes the file left in the settings
};

class LauncherNotTaken : public LauncherRun, public ::testing::WithParamInterface<TNotTakenCase> {};

TEST_P(LauncherNotTaken, TheUserIsToldOnceAndTheFirstFileIsLeftForTheNextStart) {
  qputenv("QUIVERT_STANDIN_FILES", GetParam().Files);
  if (!GetParam().TakenFromSettings) qunsetenv("QUIVERT_STANDIN_TAKEN");
  QProcess* running = StartRunning(QStringLiteral("2,3,100"), QStringLiteral("stay"));
  ASSERT_TRUE(running);
  ASSERT_TRUE(WaitUntil([&] { return comm->AppFullyStarted(); }));
  options.Times.PingMs = 1500;
  const QString first = QStringLiteral("/home/u/first bike.qvk");
  const QString second = QStringLiteral("/home/u/second bike.qvk");

  EXPECT_EQ(RunLauncher({first, QStringLiteral("/NOSPLASH"), second}), 0);
  ASSERT_EQ(ui.Shown.size(), 1u);
  EXPECT_EQ(ui.Shown[0].Msg, QStringLiteral("Quivert\r\rThese files were not opened:\r\r") + first +
                                 QStringLiteral("\r") + second + QStringLiteral("\r") + GetParam().Reason +
                                 QStringLiteral("\r\r") + first +
                                 QStringLiteral("\rIt opens at the next start of Quivert."));
  EXPECT_EQ(ui.Shown[0].Type, mtWarning);
  if (GetParam().TakenFromSettings) {
    EXPECT_TRUE(WaitUntil([&] { return Taken() == QStringList{first}; }, 10000)) << Taken().size();
  } else {
    EXPECT_EQ(HandedOver(), first);
    EXPECT_TRUE(Taken().isEmpty());
  }
  // Nothing of the request is left behind.
  EXPECT_TRUE(
      QDir(TWMHandler::ChannelFolder()).entryList({QStringLiteral("*.files*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Programs, LauncherNotTaken,
                         ::testing::Values(TNotTakenCase{"Closing", "closing",
                                                         QStringLiteral("Quivert was closing."), false},
                                           TNotTakenCase{"EndingAsTheyCome", "exit",
                                                         QStringLiteral("Quivert did not answer."), false},
                                           TNotTakenCase{"OfAnOlderBuild", "deaf",
                                                         QStringLiteral("Quivert did not answer."), true}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(LauncherRun, ARunningProgramThatAnswersBelowFullyStartedIsReportedAsStalled) {
  QProcess* running = StartRunning(QStringLiteral("2,3,43"), QStringLiteral("stay"));
  ASSERT_TRUE(running);
  ASSERT_TRUE(WaitUntil([&] { return comm->GetLaunchStatus() == 43; }));
  options.Times.PingMs = 1500;
  ui.Answers = {mrRetry};

  EXPECT_EQ(RunLauncher({QStringLiteral("/tmp/late.qvk")}), 0);
  ASSERT_EQ(ui.Shown.size(), 1u);
  EXPECT_EQ(ui.Shown[0].Msg, QStringLiteral("Quivert\r\rApplication failed to start up completely.\r\r"
                                            "Click Retry to wait more.\r\r") +
                                 kReportTail);
  EXPECT_EQ(ui.Shown[0].Type, mtError);
  EXPECT_EQ(ui.Shown[0].Buttons, MsgDlgButtons({mbYes, mbCancel, mbRetry}));
  EXPECT_GE(log.count(QStringLiteral("send ping")), 2);  // asked again after each answer below 100
  EXPECT_EQ(Starts().size(), 1u);
  // Retry: the program that answered is handed the file and brought to the front.
  EXPECT_TRUE(WaitUntil([&] { return Taken() == QStringList{QStringLiteral("/tmp/late.qvk")}; }, 10000))
      << Taken().size();
  EXPECT_TRUE(WaitUntil([&] { return Raises() == QList<qint64>{running->processId()}; }, 10000));
  EXPECT_EQ(running->state(), QProcess::Running);
}

TEST_F(LauncherRun, AHangingProgramIsLeftAloneWhenTheUserDeclinesTheRestart) {
  QProcess* hanging = StartRunning(QString(), QStringLiteral("hang"));
  ASSERT_TRUE(hanging);
  options.Times.PingMs = 1000;
  ui.Answers = {mrCancel};

  EXPECT_EQ(RunLauncher(), 0);
  ASSERT_EQ(ui.Shown.size(), 1u);
  EXPECT_EQ(ui.Shown[0].Msg, QStringLiteral("Quivert\r\rApplication is not responding, restart?"));
  EXPECT_EQ(ui.Shown[0].Buttons, MsgDlgButtons({mbYes, mbCancel}));
  EXPECT_EQ(hanging->state(), QProcess::Running);
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(LauncherRun, AHangingProgramIsEndedAndStartedAgain) {
  QProcess* hanging = StartRunning(QString(), QStringLiteral("hang"));  // also deaf to SIGTERM
  ASSERT_TRUE(hanging);
  qputenv("QUIVERT_STANDIN_STATUSES", "2,3,43,100");
  options.Times.PingMs = 1000;
  ui.Answers = {mrYes};

  EXPECT_EQ(RunLauncher({QStringLiteral("x.qvk")}), 0);
  ASSERT_EQ(ui.Shown.size(), 1u);
  EXPECT_TRUE(Ended(*hanging));
  EXPECT_EQ(hanging->exitStatus(), QProcess::CrashExit);
  const std::vector<TStart> starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].Pid, startedPid);
  EXPECT_EQ(starts[1].Args, QStringList{QStringLiteral("x.qvk")});
  EXPECT_EQ(ReceivedStatuses().last(), 100);
}

struct TStallCase {
  const char* Name;
  int Answer;        // to the second report
  bool Information;  // "probably failed" shown
  bool Report;       // error report sent
};

class LauncherStall : public LauncherRun, public ::testing::WithParamInterface<TStallCase> {};

TEST_P(LauncherStall, AStalledStartIsReportedWithTheTimeWaited) {
  qputenv("QUIVERT_STANDIN_STATUSES", "2,3,43");
  options.Times.WatchMs = 1000;
  ui.Answers = {mrRetry, GetParam().Answer};

  EXPECT_EQ(RunLauncher(), 1);
  ASSERT_EQ(ui.Shown.size(), GetParam().Information ? 3u : 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ui.Shown[i].Msg,
              QStringLiteral("Quivert\r\rApplication failed to start up completely in %1 s..\r\r"
                             "Click Retry to wait more.\r\r")
                      .arg(i + 1) +
                  kReportTail);
    EXPECT_EQ(ui.Shown[i].Buttons, MsgDlgButtons({mbYes, mbCancel, mbRetry}));
  }
  if (GetParam().Information) {
    EXPECT_EQ(ui.Shown[2].Msg,
              QStringLiteral("Starting Quivert has probably failed. You might try restarting."));
    EXPECT_EQ(ui.Shown[2].Type, mtInformation);
  }
  EXPECT_EQ(ui.Reports.size(), GetParam().Report ? 1 : 0);
  if (GetParam().Report) {
    EXPECT_EQ(ui.Reports[0],
              QStringLiteral("***\rCREATING EXCEPTION MANUALLY - FOLLOWING IS NOT A REAL EXCEPTION ***\r"));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, LauncherStall,
                         ::testing::Values(TStallCase{"Cancel", mrCancel, true, false},
                                           TStallCase{"Yes", mrYes, false, true},
                                           TStallCase{"Closed", mrNone, false, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(LauncherRun, FullyStartedWhileTheReportIsUpEndsTheLauncher) {
  // 43 stays long enough for the report, then 100 comes while it is up.
  qputenv("QUIVERT_STANDIN_STATUSES", "2" + QByteArray(",43").repeated(20) + ",100");
  qputenv("QUIVERT_STANDIN_INTERVAL", "300");
  options.Times.WatchMs = 1000;
  ui.HoldMs = 30000;

  EXPECT_EQ(RunLauncher(), 0);
  ASSERT_EQ(ui.Shown.size(), 1u);
  EXPECT_TRUE(ui.HeldUntilDismissed);
  EXPECT_EQ(ReceivedStatuses().last(), 100);
}

// The program's report of a complete start may come before the launcher has found its window, as
// the first code it hears: the launcher ends at once with 0, without waiting out the window time.
// On a busy machine the report sent before the program ended may arrive only after the launcher
// has seen the end: it still counts.
TEST_F(LauncherRun, FullyStartedBeforeTheWindowIsFoundEndsTheLauncher) {
  options.ProgramPath = WorkPath(QStringLiteral("quivert"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), options.ProgramPath));  // never shows itself
  options.Times.WindowMs = 60000;
  for (const bool lateReport : {false, true}) {
    SCOPED_TRACE(lateReport);
    ui.Shown.clear();
    log.clear();
    comm = std::make_unique<TLauncherComm>();
    comm->SetLog([this](const QString& s) { log << s; });
    comm->InitPing();
    comm->InitLauncherComm();
    // The program's end of the channel; a late report is held until the launcher saw the end.
    std::vector<TChannelMessage> held;
    bool holding = lateReport;
    TLauncherComm program([&](const TChannelMessage& m) {
      if (holding)
        held.push_back(m);
      else
        TWMHandler::Post(m);
    });
    program.InitLauncherComm();
    options.Log = [&](const QString& s) {
      log << s;
      if (s.startsWith(QStringLiteral("waiting for window of ")))
        QTimer::singleShot(0, [&program] { program.ReportStartupDone(); });
      if (s.startsWith(QStringLiteral("the program ended")) && std::exchange(holding, false))
        for (const TChannelMessage& m : held) TWMHandler::Post(m);
    };

    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_TRUE(ui.Shown.empty()) << ui.Shown.front().Msg.toStdString();
    EXPECT_EQ(ReceivedStatuses(), QList<int>{100});
    EXPECT_TRUE(log.contains(QStringLiteral("Launcher exiting.")));
    EXPECT_FALSE(log.contains(QStringLiteral("wait for startup feedback codes from app")));
    options.Log = [this](const QString& s) { log << s; };
  }
}

TEST_F(LauncherRun, AProgramThatEndsWhileStartingEndsTheWatch) {
  // Slow enough to be seen running first, and (on a machine with time to spare) too quick to be
  // seen at all: it reported its start, so it is no failed start either way.
  for (const char* interval : {"500", "0"}) {
    SCOPED_TRACE(interval);
    qputenv("QUIVERT_STANDIN_STATUSES", "2,3");
    qputenv("QUIVERT_STANDIN_INTERVAL", interval);
    qputenv("QUIVERT_STANDIN_AFTER", "exit");
    ui.Shown.clear();
    log.clear();
    // A launcher of its own, which has heard no status yet.
    comm = std::make_unique<TLauncherComm>();
    comm->SetLog([this](const QString& s) { log << s; });
    comm->InitPing();
    comm->InitLauncherComm();
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("target application has terminated")));
  }
}

struct TFatalCase {
  const char* Name;
  std::function<void(const QString& path)> Make;  // makes the "main program" at path
  QString Msg;                                    // %1: the path
};

class LauncherFatal : public LauncherRun, public ::testing::WithParamInterface<TFatalCase> {};

TEST_P(LauncherFatal, IsReportedWithoutRetryAndEndsWithOne) {
  const QString path = WorkPath(QStringLiteral("quivert"));
  GetParam().Make(path);
  options.ProgramPath = path;
  options.Times.WindowMs = 1000;

  EXPECT_EQ(RunLauncher(), 1);
  ASSERT_EQ(ui.Shown.size(), 2u);
  EXPECT_EQ(ui.Shown[0].Msg, QStringLiteral("Quivert\r\r") +
                                 QString(GetParam().Msg).replace(QStringLiteral("%1"), path) +
                                 QStringLiteral("\r\r") + kReportTail);
  EXPECT_EQ(ui.Shown[0].Type, mtError);
  EXPECT_EQ(ui.Shown[0].Buttons, MsgDlgButtons({mbYes, mbCancel}));
  EXPECT_EQ(ui.Shown[1].Type, mtInformation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherFatal,
    ::testing::Values(TFatalCase{"Missing", [](const QString&) {}, QStringLiteral("%1 missing")},
                      TFatalCase{"NotExecutable",
                                 [](const QString& p) {
                                   QFile f(p);
                                   ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                   f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                                 },
                                 QStringLiteral("Failed to execute %1")},
                      // Starts, but never makes a receiver.
                      TFatalCase{
                          "NeverShowsItself",
                          [](const QString& p) { ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), p)); },
                          QStringLiteral("Application failed to start. You may try reinstalling.")}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(LauncherRun, AnErrorOnTheWayIsShownWithTheSupportContact) {
  options.ProgramPath = WorkPath(QStringLiteral("quivert"));  // missing: the first message throws
  ui.ThrowOnFirst = true;
  EXPECT_EQ(RunLauncher(), 0);
  ASSERT_EQ(ui.Shown.size(), 2u);
  EXPECT_EQ(ui.Shown[1].Msg,
            QStringLiteral("There was an error launching the software.\rContact ") + SupportContact() +
                QStringLiteral(" for help.\r\rError details:\rEInvalidOperation\rno screen"));
  EXPECT_EQ(ui.Shown[1].Type, mtError);
}

// --- Processes of other users (the test must run as root to have a second user).

constexpr uid_t kNobody = 65534;

// Sends line to each socket from a child process whose effective user is uid (file access stays
// root's, so only the credentials the receiver sees differ).
void SendAsUser(uid_t uid, const std::vector<std::string>& sockets, const std::string& line) {
  const pid_t child = fork();
  if (child == 0) {
    if (setresuid(static_cast<uid_t>(-1), uid, static_cast<uid_t>(-1)) != 0) _exit(2);
    setfsuid(0);
    for (const std::string& path : sockets) {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      path.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
      // The receiver must get the connection: it is its check of the user that is tested.
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(3);
      if (write(fd, line.data(), line.size()) < 0) _exit(4);
      close(fd);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LauncherRun, ALaunchStatusFromAnotherUserIsIgnored) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root for a second user; the channel's own test checks the peer's user";
  std::vector<std::string> sockets;
  const QString folder = TWMHandler::ChannelFolder();
  for (const QString& name :
       QDir(folder).entryList({QStringLiteral("%1-*.sock").arg(getpid())}, QDir::System))
    sockets.push_back(QFile::encodeName(folder + name).toStdString());
  ASSERT_FALSE(sockets.empty());
  SendAsUser(kNobody, sockets, "Quivert_LAUNCHSTATUS 5 100\n");
  // The same way from the own user, after it: once that is taken, the other one had its turn.
  SendAsUser(geteuid(), sockets, "Quivert_LAUNCHSTATUS 5 42\n");
  ASSERT_TRUE(WaitUntil([&] { return comm->GetLaunchStatus() == 42; }));
  EXPECT_FALSE(comm->AppFullyStarted());
  EXPECT_EQ(ReceivedStatuses(), QList<int>{42});
}

TEST_F(LauncherRun, OnlyTheUsersOwnProcessesOfTheProgramInItsChannelAreEnded) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a second user";
  // A program of its own, where a second user may run it too.
  QFile::setPermissions(fWork.path(),
                        QFile::permissions(fWork.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
  const QString exe = WorkPath(QStringLiteral("quivert"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
  QProcess own, spared, other, elsewhere, otherLogin;
  other.setChildProcessModifier([] {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(9);
  });
  for (QProcess* p : {&own, &spared, &other, &otherLogin}) p->start(exe, {QStringLiteral("60")});
  elsewhere.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});  // the same program, another file
  const std::vector<QProcess*> all{&own, &spared, &other, &elsewhere, &otherLogin};
  for (QProcess* p : all) ASSERT_TRUE(p->waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return ProcessExePath(other.processId()) == exe; }));
  // Each of them has a receiver in the channel, but the one of another login of the user.
  const QString channel = WorkPath(QStringLiteral("channel"));
  ASSERT_TRUE(QDir().mkpath(channel));
  for (QProcess* p : {&own, &spared, &other, &elsewhere}) {
    QFile socket(channel + QStringLiteral("/%1-1.sock").arg(p->processId()));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  }

  EXPECT_TRUE(KillTaskByExeName(exe, {spared.processId()}, false, 2000, channel));
  EXPECT_TRUE(Ended(own));
  for (QProcess* p : {&spared, &other, &elsewhere, &otherLogin}) EXPECT_EQ(p->state(), QProcess::Running);
  // Nothing left to end: false, and the others still run.
  EXPECT_FALSE(KillTaskByExeName(exe, {spared.processId()}, false, 2000, channel));
  EXPECT_EQ(other.state(), QProcess::Running);
  for (QProcess* p : all) {
    p->kill();
    p->waitForFinished();
  }
}

// --- The program startquivert itself.

// A folder beside the test with startquivert and the stand-in as its "quivert".
bool MakeInstallation(const QString& dir) {
  const auto place = [](const QString& from, const QString& to) {
    // A hard link keeps the file's path as the process's executable, as a copy does.
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
  };
  return place(QStringLiteral(QUIVERT_STARTQUIVERT), dir + QStringLiteral("/startquivert")) &&
         place(kStandIn, dir + QStringLiteral("/quivert"));
}

TEST_F(LauncherRun, StartQuivertStartsTheProgramBesideItAndFindsItRunningNextTime) {
  QTemporaryDir install(QCoreApplication::applicationDirPath() + QStringLiteral("/startquivert-XXXXXX"));
  ASSERT_TRUE(MakeInstallation(install.path()));
  const QString startquivert = install.filePath(QStringLiteral("startquivert"));
  const QString program = install.filePath(QStringLiteral("quivert"));

  QProcess first;
  first.setProcessChannelMode(QProcess::ForwardedChannels);
  first.start(startquivert, {QStringLiteral("one two"), QStringLiteral("three")});
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  std::vector<TStart> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Args, (QStringList{QStringLiteral("one two"), QStringLiteral("three")}));
  EXPECT_EQ(ProcessExePath(starts[0].Pid), program);

  QProcess second;
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  second.start(startquivert, {QStringLiteral("four")});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(Starts().size(), 1u);
  // The request to come to the front went out before the launcher ended.
  EXPECT_TRUE(WaitUntil([&] { return Raises() == QList<qint64>{starts[0].Pid}; }, 10000));
  EXPECT_TRUE(IsOwnProcessOf(starts[0].Pid, program));
  kill(static_cast<pid_t>(starts[0].Pid), SIGKILL);
}

// A file manager opens each chosen file with a launcher of its own, all at once, while the program
// runs: every launcher ends cleanly and each file reaches the program.
TEST_F(LauncherRun, ManyStartQuivertsAtOnceEachHandTheirFileToTheRunningProgram) {
  QTemporaryDir install(QCoreApplication::applicationDirPath() + QStringLiteral("/startquivert-XXXXXX"));
  ASSERT_TRUE(MakeInstallation(install.path()));
  const QString taken = TakenFile();
  ASSERT_TRUE(StartRunning(QStringLiteral("2,3,100"), QStringLiteral("stay"),
                           install.filePath(QStringLiteral("quivert"))));

  constexpr int kLaunchers = 30;
  QStringList files;
  std::vector<std::unique_ptr<QProcess>> launchers;
  for (int i = 0; i < kLaunchers; ++i) {
    files << WorkPath(QStringLiteral("bike %1.qvk").arg(i));
    QFile bike(files.last());
    ASSERT_TRUE(bike.open(QIODevice::WriteOnly));
    launchers.push_back(std::make_unique<QProcess>());
    launchers.back()->setProcessChannelMode(QProcess::ForwardedChannels);
  }
  for (int i = 0; i < kLaunchers; ++i)
    launchers[i]->start(install.filePath(QStringLiteral("startquivert")), {files[i]});
  for (int i = 0; i < kLaunchers; ++i) {
    SCOPED_TRACE(files[i].toStdString());
    ASSERT_TRUE(launchers[i]->waitForFinished(120000));
    EXPECT_EQ(launchers[i]->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launchers[i]->exitCode(), 0);
  }

  // The last file may still be on its way when its launcher ends.
  files.sort();
  QStringList got;
  const auto takenFiles = [&] {
    QFile f(taken);
    got = f.open(QIODevice::ReadOnly)
              ? QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
              : QStringList();
    got.sort();
    return got;
  };
  EXPECT_TRUE(WaitUntil([&] { return takenFiles() == files; }, 10000))
      << got.join(QLatin1Char('\n')).toStdString();
}

// What may stand in the way of launchers started together: each of them still hands its file over
// at once, every file is taken once, and none waits on another process.
struct TInTheWayCase {
  const char* Name;
  // Sets the obstacle up in the runtime folder, or with startquivert (of the installation); returns
  // the processes to end afterwards.
  std::function<std::vector<qint64>(const QString& RuntimeFolder, const QString& StartQuivert)> Make;
};

class LauncherInTheWay : public LauncherRun, public ::testing::WithParamInterface<TInTheWayCase> {};

TEST_P(LauncherInTheWay, LaunchersStartedTogetherEachHandTheirFileOver) {
  QTemporaryDir install(QCoreApplication::applicationDirPath() + QStringLiteral("/startquivert-XXXXXX"));
  ASSERT_TRUE(MakeInstallation(install.path()));
  const QString startquivert = install.filePath(QStringLiteral("startquivert"));
  ASSERT_TRUE(StartRunning(QStringLiteral("2,3,100"), QStringLiteral("stay"),
                           install.filePath(QStringLiteral("quivert"))));
  const QString runtime = PrivateRuntimeFolder();
  ASSERT_FALSE(runtime.isEmpty());
  const std::vector<qint64> obstacles = GetParam().Make(runtime, startquivert);
  const auto endObstacles = qScopeGuard([&] {
    for (const qint64 pid : obstacles) {
      kill(static_cast<pid_t>(pid), SIGKILL);
      kill(static_cast<pid_t>(pid), SIGCONT);
      waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
    QFile::remove(runtime + QStringLiteral("handover.lock"));
  });

  constexpr int kLaunchers = 8;
  QStringList files;
  std::vector<std::unique_ptr<QProcess>> launchers;
  for (int i = 0; i < kLaunchers; ++i) {
    files << WorkPath(QStringLiteral("bike %1.qvk").arg(i));
    launchers.push_back(std::make_unique<QProcess>());
    launchers.back()->setProcessChannelMode(QProcess::ForwardedChannels);
  }
  for (int i = 0; i < kLaunchers; ++i) launchers[i]->start(startquivert, {files[i]});
  for (int i = 0; i < kLaunchers; ++i) {
    SCOPED_TRACE(files[i].toStdString());
    ASSERT_TRUE(launchers[i]->waitForFinished(120000));
    EXPECT_EQ(launchers[i]->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launchers[i]->exitCode(), 0);
  }
  // Each launcher ended once the program had answered that it took its file.
  files.sort();
  // Each program answers before it records what it took.
  EXPECT_TRUE(WaitUntil([&] { return Taken().size() >= files.size(); }, 10000)) << Taken().size();
  QStringList got = Taken();
  for (const QString& f : files) EXPECT_EQ(got.count(f), 1) << f.toStdString();
  EXPECT_EQ(HandedOver(), QStringLiteral("-"));
}

// A process that is stopped and stays alive: a launcher in its turn, seen from the others. A
// launcher is stopped once it has made its receivers, on its way to its hand-over (or at once, when
// it ended before it was seen there).
qint64 StoppedProcess(const QString& program, const QStringList& args, bool OnceItReceives = false) {
  qint64 pid = 0;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  if (!p.startDetached(&pid)) return 0;
  if (OnceItReceives) {
    EXPECT_TRUE(WaitUntil(
        [pid] { return TWMHandler::ReceiverProcessIds().contains(pid) || ProcessExePath(pid).isEmpty(); },
        60000));
  }
  kill(static_cast<pid_t>(pid), SIGSTOP);
  return pid;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, LauncherInTheWay,
    ::testing::Values(TInTheWayCase{"EmptyLock",
                                    [](const QString& runtime, const QString&) {
                                      // A launcher killed between making the lock and writing its process id.
                                      QFile lock(runtime + QStringLiteral("handover.lock"));
                                      EXPECT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                      return std::vector<qint64>{};
                                    }},
                      TInTheWayCase{"ForeignLock",
                                    [](const QString& runtime, const QString&) {
                                      QFile lock(runtime + QStringLiteral("handover.lock"));
                                      EXPECT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                      lock.write("4242\nstartquivert\nanother-host\n");
                                      return std::vector<qint64>{};
                                    }},
                      TInTheWayCase{"LockOfAStoppedProcess",
                                    [](const QString& runtime, const QString&) {
                                      const qint64 sleeper = StoppedProcess(QStringLiteral("/bin/sleep"),
                                                                            {QStringLiteral("120")});
                                      QFile lock(runtime + QStringLiteral("handover.lock"));
                                      EXPECT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                      lock.write(QByteArray::number(sleeper) + "\nsleep\n" +
                                                 QSysInfo::machineHostName().toUtf8() + "\n");
                                      return std::vector<qint64>{sleeper};
                                    }},
                      TInTheWayCase{"StoppedLauncher",
                                    [](const QString&, const QString& startquivert) {
                                      return std::vector<qint64>{StoppedProcess(
                                          startquivert, {QStringLiteral("/home/u/stopped bike.qvk")}, true)};
                                    }},
                      TInTheWayCase{"KilledLauncher",
                                    [](const QString&, const QString& startquivert) {
                                      const qint64 pid = StoppedProcess(
                                          startquivert, {QStringLiteral("/home/u/killed bike.qvk")}, true);
                                      kill(static_cast<pid_t>(pid), SIGKILL);
                                      return std::vector<qint64>{pid};
                                    }}),
    [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
