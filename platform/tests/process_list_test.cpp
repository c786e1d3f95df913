/*
 * Checks the process functions against real processes: the test program itself and started
 * sleepers. The first test reads paths and user ids; the others end a child, once after a refused
 * attempt with the wrong path and once where SIGTERM is ignored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

#include "platform/process_list.h"

namespace {

// Resolved, since /bin or sleep may be a link and the comparisons need the real path.
const QString kSleep = QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath();

bool Ended(QProcess& p) {
  // The state comes first: waitForFinished returns false for a process that has already finished.
  return p.state() == QProcess::NotRunning || p.waitForFinished(5000);
}

TEST(ProcessList, TellsTheExecutableAndUserOfAProcess) {
  const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  EXPECT_EQ(ProcessExePath(getpid()), self);
  EXPECT_TRUE(IsOwnProcessOf(getpid(), self));
  EXPECT_FALSE(IsOwnProcessOf(getpid(), kSleep));
  uid_t real = 1, effective = 1;
  ASSERT_TRUE(ProcessUids(getpid(), &real, &effective));
  EXPECT_EQ(real, getuid());
  EXPECT_EQ(effective, geteuid());

  const auto snapshot = ProcessSnapshot();
  EXPECT_TRUE(std::any_of(snapshot.begin(), snapshot.end(),
                          [&](const TProcessEntry& e) { return e.Pid == getpid() && e.ExePath == self; }));
  EXPECT_TRUE(ProcessExePath(0).isEmpty());
  EXPECT_TRUE(ProcessExePath(-5).isEmpty());
}

TEST(ProcessList, EndsOnlyTheProcessItWasToldOf) {
  QProcess sleeper;
  sleeper.start(kSleep, {QStringLiteral("30")});
  ASSERT_TRUE(sleeper.waitForStarted());
  // The path does not match the sleeper's, so the call must fail and leave it running.
  EXPECT_FALSE(TerminateVerifiedProcess(sleeper.processId(), QStringLiteral("/bin/true"), 500));
  EXPECT_EQ(sleeper.state(), QProcess::Running);
  EXPECT_TRUE(TerminateVerifiedProcess(sleeper.processId(), QStringLiteral("/bin/sleep"), 5000));
  EXPECT_TRUE(Ended(sleeper));
}

TEST(ProcessList, AProcessDeafToTheRequestIsKilledAfterTheGrace) {
  QProcess deaf;
  // An ignored signal stays ignored across exec, so sleep itself is deaf to SIGTERM.
  deaf.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec ") + kSleep + QStringLiteral(" 30")});
  ASSERT_TRUE(deaf.waitForStarted());
  QElapsedTimer clock;
  clock.start();
  // Until exec has run, the process is still the shell and its path would not match kSleep.
  while (ProcessExePath(deaf.processId()) != kSleep && clock.elapsed() < 10000)
    QCoreApplication::processEvents();
  ASSERT_EQ(ProcessExePath(deaf.processId()), kSleep);
  EXPECT_TRUE(TerminateVerifiedProcess(deaf.processId(), kSleep, 300));
  EXPECT_TRUE(Ended(deaf));
  // CrashExit means that a signal ended it, not that sleep ran out its 30 seconds.
  EXPECT_EQ(deaf.exitStatus(), QProcess::CrashExit);
}

}  // namespace
