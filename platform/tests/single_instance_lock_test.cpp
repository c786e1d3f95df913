/*
 * Exercises the private folder and the marker file that keep a program to one running copy, and
 * the delivery of a termination signal through the event loop. The lock tests call TryCreate
 * before they ask about the holder or take a marker over. Where a second process matters, a forked
 * child makes the attempt and passes its verdict back as an exit code, 0 for success, which the
 * parent collects with waitpid.
 */
#include "platform/single_instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "platform/runtime_folder.h"
#include "platform/termination_requests.h"
#include "testsupport/odd_files.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

TEST(RuntimeFolder, IsPrivateAndRefusesOpenFolders) {
  const QString f = PrivateRuntimeFolder();
  ASSERT_FALSE(f.isEmpty());
  EXPECT_TRUE(f.endsWith('/'));
  EXPECT_TRUE(IsPrivateFolder(f));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(f).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  QTemporaryDir open;
  // Full rights for the owner plus read and execute for others make mode 0705. The group gets
  // nothing, so access for others alone has to be enough for the refusal.
  ASSERT_TRUE(QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther));
  EXPECT_FALSE(IsPrivateFolder(open.path()));
  EXPECT_FALSE(IsPrivateFolder(open.path() + "/missing"));
}

TEST(SingleInstanceLock, SecondMarkerOfTheSameNameFindsTheFirst) {
  QTemporaryDir dir;
  TSingleInstanceLock first("QuivertApplication", dir.path());
  ASSERT_EQ(first.TryCreate(), TSingleInstanceLock::lrCreated);
  EXPECT_TRUE(first.Held());
  {
    // Another process holds it: a child tries and reports through its exit code.
    const pid_t child = fork();
    // The child leaves through _exit, which runs no destructors; otherwise its copy of dir would
    // remove the folder the parent still uses.
    if (child == 0) {
      TSingleInstanceLock second("QuivertApplication", dir.path());
      _exit(second.TryCreate() == TSingleInstanceLock::lrAlreadyExists ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TSingleInstanceLock other("Other", dir.path());
  EXPECT_EQ(other.TryCreate(), TSingleInstanceLock::lrCreated);
}

// Markers nobody can read: their holder is unknown, and once the caller has checked that no program
// runs, they are taken over.
TEST(SingleInstanceLock, AnUnreadableMarkerIsTakenOverOnRequest) {
  for (const testsupport::TOddFile& c : testsupport::UnreadableLockFiles()) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("QuivertApplication.lock");
    ASSERT_TRUE(c.make(path));
    TSingleInstanceLock lock("QuivertApplication", dir.path());
    ASSERT_EQ(lock.TryCreate(), TSingleInstanceLock::lrAlreadyExists);
    EXPECT_TRUE(lock.HolderUnknown());
    EXPECT_EQ(lock.TakeOverUnreadable(), TSingleInstanceLock::lrCreated);
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(QFileInfo::exists(path + ".nowhere"));
  }
  // A folder with something in it is never emptied.
  QTemporaryDir dir;
  // The marker's name itself becomes a folder here, with an entry inside, so taking it over would
  // mean deleting someone's content.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("QuivertApplication.lock/kept")));
  TSingleInstanceLock lock("QuivertApplication", dir.path());
  ASSERT_EQ(lock.TryCreate(), TSingleInstanceLock::lrAlreadyExists);
  EXPECT_EQ(lock.TakeOverUnreadable(), TSingleInstanceLock::lrFailed);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("QuivertApplication.lock/kept")));
}

TEST(SingleInstanceLock, AMarkerOfALiveHolderIsNotTakenOver) {
  QTemporaryDir dir;
  QLockFile holder(dir.filePath("QuivertApplication.lock"));
  // A plain QLockFile on the marker's path plays the live holder. The timeout of 0 makes tryLock
  // answer at once.
  ASSERT_TRUE(holder.tryLock(0));
  const pid_t child = fork();
  if (child == 0) {
    TSingleInstanceLock second("QuivertApplication", dir.path());
    // The && chain fixes the order: TryCreate meets the marker first, then the holder is asked
    // about, then the takeover is tried. The first wrong answer ends the chain and gives exit code
    // 1.
    const bool ok = second.TryCreate() == TSingleInstanceLock::lrAlreadyExists && !second.HolderUnknown() &&
                    second.TakeOverUnreadable() == TSingleInstanceLock::lrFailed;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(holder.isLocked());
}

TEST(SingleInstanceLock, MarkerOfADeadProcessIsTakenOver) {
  QTemporaryDir dir;
  const pid_t child = fork();
  if (child == 0) {
    TSingleInstanceLock l("QuivertApplication", dir.path());
    // Dies holding the lock, leaving the file behind.
    _exit(l.TryCreate() == TSingleInstanceLock::lrCreated ? 0 : 1);
  }
  int status = 0;
  // Besides fetching the exit code, this reaps the child. Until then a dead process still occupies
  // its process id and could pass for a live holder.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(dir.path() + "/QuivertApplication.lock"));

  TSingleInstanceLock again("QuivertApplication", dir.path());
  EXPECT_EQ(again.TryCreate(), TSingleInstanceLock::lrCreated);
}

TEST(SingleInstanceLock, ReleasedWithItsObject) {
  QTemporaryDir dir;
  {
    TSingleInstanceLock l("QuivertApplication", dir.path());
    ASSERT_EQ(l.TryCreate(), TSingleInstanceLock::lrCreated);
  }
  TSingleInstanceLock next("QuivertApplication", dir.path());
  EXPECT_EQ(next.TryCreate(), TSingleInstanceLock::lrCreated);
}

TEST(SingleInstanceLock, UnusableFolderFails) {
  // Nothing can be created under this path in /proc, so the result has to be lrFailed and not
  // lrAlreadyExists, which would claim another holder.
  TSingleInstanceLock l("QuivertApplication", "/proc/no-such-folder");
  EXPECT_EQ(l.TryCreate(), TSingleInstanceLock::lrFailed);
  EXPECT_FALSE(l.Held());
}

TEST(TerminationRequests, SignalArrivesOnTheEventLoop) {
  int got = 0;
  TTerminationRequests t([&](int sig) { got = sig; });
  raise(SIGTERM);
  EXPECT_EQ(got, 0);  // not inside the handler
  // The wait ends after 2000 ms, so a signal that is never delivered fails the last check instead
  // of hanging the test run.
  QElapsedTimer clock;
  clock.start();
  while (got == 0 && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(got, SIGTERM);
}

}  // namespace
