#include "appframe/idle_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "appframe/msg_dlg_state.h"
#include "appframe/task_dialog.h"
#include "foundation/qv_const.h"
#include "foundation/tests/section_recorder.h"
#include "testsupport/log_capture.h"

namespace {

// A manager whose clock the test moves; passes run only when the test calls DoIdle.
struct IdleManagerTest : ::testing::Test {
  std::uint32_t now = 1000;
  TApplicationIdleManager idle{[this] { return now; }, false};
  QStringList ran;

  TProcref Record(const QString& name, std::uint32_t cost = 0) {
    return [this, name, cost] {
      ran << name;
      now += cost;
    };
  }
  // One pass at a time far enough apart for the manager to begin it.
  void Pass() {
    now += 5;
    idle.DoIdle();
  }
};

TEST_F(IdleManagerTest, DueTasksRunInTheOrderTheSwapRemovalGives) {
  for (const char* name : {"A", "B", "C", "D"}) idle.AddSingleTask(Record(name), false, name, 0, false);
  Pass();
  EXPECT_EQ(ran, QStringList({"A", "D", "C", "B"}));
  EXPECT_TRUE(idle.SingleTaskNames().isEmpty());
}

TEST_F(IdleManagerTest, ModalDialogTasksTakenFromTheFront) {
  for (const char* name : {"A", "B", "C"}) idle.AddModalDialogProc(Record(name), name);
  Pass();
  EXPECT_EQ(ran, QStringList({"A", "C", "B"}));
}

TEST_F(IdleManagerTest, PassStartsNoTaskOnceOverItsBudget) {
  for (const char* name : {"A", "B", "C", "D"}) idle.AddSingleTask(Record(name, 60), false, name, 0, false);
  Pass();
  EXPECT_EQ(ran, QStringList({"A", "D"}));  // 120 ms after the second task
  Pass();
  EXPECT_EQ(ran, QStringList({"A", "D", "C", "B"}));
}

TEST_F(IdleManagerTest, PassesBeginAtMostEvery5Ms) {
  idle.AddSingleTask(Record("A"), false, "A", 0, false);
  idle.DoIdle();
  idle.AddSingleTask(Record("B"), false, "B", 0, false);
  now += 4;
  idle.DoIdle();
  EXPECT_EQ(ran, QStringList({"A"}));
  now += 1;
  idle.DoIdle();
  EXPECT_EQ(ran, QStringList({"A", "B"}));
}

TEST_F(IdleManagerTest, TheIdleHandlerRunsAPassAndSaysItIsDone) {
  TIdleEvent handler;
  idle.GetIdleHandlerProc(handler);
  ASSERT_TRUE(handler);
  idle.AddSingleTask(Record("A"), false, "A", 0, false);
  bool done = false;
  now += 5;
  handler(nullptr, done);
  EXPECT_TRUE(done);
  EXPECT_EQ(ran, QStringList({"A"}));
  EXPECT_EQ(idle.IdleCounter(), 1u);
  idle.Suspend();
  done = false;
  now += 5;
  handler(nullptr, done);  // suspended: done, but no pass
  EXPECT_TRUE(done);
  EXPECT_EQ(idle.IdleCounter(), 1u);
  idle.Resume();
}

TEST_F(IdleManagerTest, TaskWaitsForItsMinimumWait) {
  idle.AddSingleTask(Record("late"), false, "late", 50, false);
  Pass();
  now += 35;
  Pass();
  EXPECT_TRUE(ran.isEmpty());
  now += 5;
  Pass();
  EXPECT_EQ(ran, QStringList({"late"}));
}

TEST_F(IdleManagerTest, SameNameReplacesAndRestartsTheWait) {
  idle.AddSingleTask(Record("first"), false, "QvDraw", 10, true);
  now += 8;
  idle.AddSingleTask(Record("second"), false, "QvDraw", 10, true);
  EXPECT_EQ(idle.SingleTaskNames(), QStringList({"QvDraw"}));
  now += 5;  // due for the first request, not for the second
  idle.DoIdle();
  EXPECT_TRUE(ran.isEmpty());
  Pass();
  EXPECT_EQ(ran, QStringList({"second"}));

  idle.AddSingleTask(Record("x"), false, "same", 0, false);
  idle.AddSingleTask(Record("y"), false, "same", 0, false);
  Pass();
  EXPECT_EQ(ran.size(), 3);  // without replacement both run
}

TEST_F(IdleManagerTest, UnnamedTasksGetNumbersOfTheirOwn) {
  idle.AddSingleTask(Record("1"), false, "", 100, true);
  idle.AddSingleTask(Record("2"), false, "  ", 100, true);
  idle.AddSingleTask(Record("3"), false, QString(), 100, true);
  const QStringList names = idle.SingleTaskNames();
  ASSERT_EQ(names.size(), 3);
  const int first = names[0].mid(4).toInt();
  EXPECT_EQ(names, QStringList({QStringLiteral("task%1").arg(first), QStringLiteral("task%1").arg(first + 1),
                                QStringLiteral("task%1").arg(first + 2)}));
}

TEST_F(IdleManagerTest, RepeatedTaskIsQueuedAgainAfterItsDelay) {
  int runs = 0;
  idle.AddSingleTask(
      [&] {
        if (++runs < 3) idle.RepeatCurrentTask(20);
      },
      false, "again", 0, false);
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(idle.SingleTaskNames().isEmpty());
}

TEST_F(IdleManagerTest, FailingTaskIsLoggedAndThePassGoesOn) {
  idle.AddSingleTask([] { throw std::runtime_error("boom"); }, false, "bad", 0, false);
  idle.AddSingleTask(Record("good"), false, "good", 0, false);
  Pass();
  EXPECT_EQ(ran, QStringList({"good"}));
}

// Work may throw what is no standard exception (a number, a text): it is logged like any failure
// and the manager goes on with its next passes.
TEST_F(IdleManagerTest, WorkThrowingAnythingIsLoggedAndThePassesGoOn) {
  testsupport::TLogCapture log;
  idle.AddSingleTask([] { throw 42; }, false, "odd task", 0, false);
  idle.AddModalDialogProc([] { throw QStringLiteral("odd"); }, "odd modal");
  idle.AddOnIdle(QStringLiteral("odd event"), TProcref([] { throw 1.5; }), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(Pass());
  idle.AddSingleTask(Record("after"), false, "after", 0, false);
  Pass();
  EXPECT_EQ(ran, QStringList({"after"}));
  for (const char* what : {"IdleManager single task odd task", "IdleManager modal dialog task odd modal",
                           "IdleManager odd event"})
    EXPECT_TRUE(log.Text().contains(QLatin1String(what) + QStringLiteral(": unknown exception"))) << what;
}

// Each pass, each single task and each idle event is a timed section, closed also when a task fails.
TEST_F(IdleManagerTest, PassesAndTasksAreTimedSections) {
  const TSectionRecorder sections;
  idle.AddSingleTask(Record("A"), false, "A", 0, false);
  idle.AddSingleTask([] { throw std::runtime_error("boom"); }, false, "bad", 0, false);
  idle.AddOnIdle(QStringLiteral("E"), Record("E"), 0);
  Pass();
  Pass();
  EXPECT_EQ(sections.Pairs(tIdleScheduling), 2);
  EXPECT_EQ(sections.Pairs(tIdleTaskSingle), 2);
  EXPECT_EQ(sections.Pairs(tIdleTask), 2);
  EXPECT_EQ(sections.Sections().front(), std::make_pair(tIdleScheduling, true));
}

TEST_F(IdleManagerTest, IdleEventsTakeTurnsAndKeepTheirMinimumDelay) {
  idle.AddOnIdle(QStringLiteral("A"), Record("A"), 0);
  idle.AddOnIdle(QStringLiteral("B"), Record("B"), 0);
  idle.AddOnIdle(QStringLiteral("A"), Record("other A"), 0);  // the name is registered already
  for (int i = 0; i < 4; ++i) Pass();
  EXPECT_EQ(ran, QStringList({"A", "B", "A", "B"}));

  ran.clear();
  idle.RemoveOnIdle(QStringLiteral("B"));
  idle.RemoveOnIdle(QStringLiteral("not there"));
  idle.AddOnIdle(QStringLiteral("slow"), Record("slow"), 100);
  for (int i = 0; i < 30; ++i) Pass();  // 150 ms
  EXPECT_EQ(ran.count("slow"), 2);      // at once, then 100 ms after its run
}

// An event with nothing to do rests: no pass is due for it until a wake-up, after which it runs
// again and rests or not as it says.
TEST_F(IdleManagerTest, ARestingEventIsNotDueUntilWoken) {
  int runs = 0;
  bool rest = true;
  idle.AddOnIdle(QStringLiteral("bg"), TProcref([&] {
                   ++runs;
                   if (rest) idle.RestCurrentEvent();
                 }),
                 0);
  idle.AddOnIdle(QStringLiteral("slow"), Record("slow"), 1000);
  Pass();
  Pass();  // "slow" has its turn
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(idle.RestingEventNames(), QStringList({"bg"}));
  EXPECT_EQ(idle.NextPassDelay(), 1000);  // only "slow" is waited for
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(runs, 1);
  idle.WakeIdleEvents();
  EXPECT_TRUE(idle.RestingEventNames().isEmpty());
  EXPECT_EQ(idle.NextPassDelay(), 5);  // due at once, after the spacing of passes
  idle.RemoveOnIdle(QStringLiteral("slow"));
  Pass();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(idle.NextPassDelay(), -1);
  rest = false;
  idle.WakeIdleEvents();
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(runs, 5);  // without resting it runs on every pass
  idle.RemoveOnIdle(QStringLiteral("bg"));
  EXPECT_EQ(idle.NextPassDelay(), -1);
}

// A wake-up that comes while the event runs is not lost by the event's own wish to rest.
TEST_F(IdleManagerTest, AWakeUpDuringTheRunKeepsTheEventDue) {
  int runs = 0;
  idle.AddOnIdle(QStringLiteral("bg"), TProcref([&] {
                   ++runs;
                   idle.RestCurrentEvent();
                   if (runs == 1) idle.WakeIdleEvents();
                 }),
                 0);
  Pass();
  EXPECT_TRUE(idle.RestingEventNames().isEmpty());
  Pass();
  Pass();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(idle.NextPassDelay(), -1);
}

struct TWindowTask : QObject {
  int runs = 0;
  void Background(QObject*, bool&) { ++runs; }
};

TEST_F(IdleManagerTest, MethodEventsAreKeptPerObject) {
  TWindowTask one, two;
  idle.AddOnIdle(&one, &TWindowTask::Background, QStringLiteral("prjwndbgtask"), 0);
  idle.AddOnIdle(&two, &TWindowTask::Background, QStringLiteral("prjwndbgtask"), 0);
  idle.AddOnIdle(&one, &TWindowTask::Background, QStringLiteral("again"), 0);
  EXPECT_EQ(idle.EventNames(), QStringList({"prjwndbgtask", "prjwndbgtask"}));
  idle.RemoveOnIdle(&one, &TWindowTask::Background);
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(one.runs, 0);
  EXPECT_EQ(two.runs, 3);
}

TEST_F(IdleManagerTest, ModalDialogTasksWaitWhileAModalMessageIsUp) {
  TTaskDialog dialog;
  SetCurrentTaskDialog(&dialog);
  SetMsgDlgShowing(true);
  SetMsgDlgModal(true);
  idle.AddModalDialogProc(Record("modal"), "modal");
  idle.AddSingleTask(Record("single"), false, "single", 0, false);
  idle.AddOnIdle(QStringLiteral("event"), Record("event"), 0);
  Pass();
  EXPECT_EQ(ran, QStringList({"single", "event"}));
  idle.AllowModalBgTasks = true;
  Pass();
  EXPECT_TRUE(ran.contains("modal"));
  SetCurrentTaskDialog(nullptr);
  SetMsgDlgShowing(false);
  SetMsgDlgModal(false);
}

TEST_F(IdleManagerTest, NothingRunsWhileSuspended) {
  idle.AddSingleTask(Record("A"), false, "A", 0, false);
  idle.AddOnIdle(QStringLiteral("E"), Record("E"), 0);
  idle.Suspend();
  Pass();
  EXPECT_TRUE(ran.isEmpty());
  idle.Resume();
  Pass();
  EXPECT_EQ(ran, QStringList({"A", "E"}));
}

// Long tasks go one at a time through the dispatcher; passes go on while one is running.
TEST_F(IdleManagerTest, LongTasksRunOneAtATimeWithoutHoldingUpPasses) {
  bool release = false;
  bool secondRan = false;
  idle.AddSingleTask(
      [&] {
        ran << "long1";
        QElapsedTimer guard;
        guard.start();
        while (!release && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      },
      true, "long1", 0, false);
  idle.AddSingleTask([&] { secondRan = true; }, true, "long2", 0, false);
  QTimer passes;
  passes.setInterval(2);
  QObject::connect(&passes, &QTimer::timeout, [&] {
    Pass();
    if (ran.contains("long1") && !ran.contains("short")) {
      EXPECT_FALSE(secondRan);
      EXPECT_EQ(idle.SingleTaskNames(), QStringList({"long2"}));
      idle.AddSingleTask(Record("short"), false, "short", 0, false);
    }
    if (ran.contains("short")) release = true;
  });
  passes.start();
  QElapsedTimer clock;
  clock.start();
  while (!secondRan && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  passes.stop();
  EXPECT_TRUE(secondRan);
  EXPECT_EQ(ran.mid(0, 2), QStringList({"long1", "short"}));
}

// A long task handed over before the program agreed to close and due on the user-interface thread
// after it does not run: its window would come up on the way out. A long task that throws anything
// leaves the dispatcher free for the next one.
TEST_F(IdleManagerTest, ALongTaskHandedOverDoesNotRunOnceTheProgramCloses) {
  const auto waitIdle = [&] {
    QElapsedTimer clock;
    clock.start();
    while (idle.LongTaskInHand() && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !idle.LongTaskInHand();
  };
  idle.AddSingleTask([] { throw 7; }, true, "odd long", 0, false);
  Pass();
  ASSERT_TRUE(waitIdle());
  idle.AddSingleTask(Record("late"), true, "late", 0, false);
  Pass();
  ASSERT_TRUE(idle.LongTaskInHand());
  AppClosing = true;
  const bool handled = waitIdle();
  AppClosing = false;
  EXPECT_TRUE(handled);
  EXPECT_TRUE(ran.isEmpty());
  idle.AddSingleTask(Record("next"), true, "next", 0, false);
  Pass();
  EXPECT_TRUE(waitIdle());
  EXPECT_EQ(ran, QStringList({"next"}));
}

// The manager sleeps until the earliest queued work is due; with nothing queued it never wakes.
TEST_F(IdleManagerTest, NextPassIsTimedByTheEarliestQueuedWork) {
  EXPECT_EQ(idle.NextPassDelay(), -1);
  idle.AddSingleTask(Record("later"), false, "later", 300, false);
  EXPECT_EQ(idle.NextPassDelay(), 300);
  idle.AddOnIdle(QStringLiteral("tick"), Record("tick"), 100);
  Pass();  // the event runs and waits its 100 ms again
  EXPECT_EQ(ran, QStringList({"tick"}));
  EXPECT_EQ(idle.NextPassDelay(), 100);
  now += 99;
  EXPECT_EQ(idle.NextPassDelay(), 1);
  idle.AddSingleTask(Record("now"), false, "now", 0, false);
  EXPECT_EQ(idle.NextPassDelay(), 0);
  idle.RemoveOnIdle(QStringLiteral("tick"));
  Pass();
  EXPECT_EQ(idle.NextPassDelay(), 300 - 99 - 5 - 5);
  idle.Suspend();
  EXPECT_EQ(idle.NextPassDelay(), -1);
}

TEST_F(IdleManagerTest, PassesKeepTheirSpacingWhileWorkIsDue) {
  idle.AddOnIdle(QStringLiteral("busy"), Record("busy"), 0);
  Pass();
  EXPECT_EQ(idle.NextPassDelay(), 5);
  now += 3;
  EXPECT_EQ(idle.NextPassDelay(), 2);
}

TEST_F(IdleManagerTest, ModalDialogTasksAreLookedAtNowAndThenWhileAModalIsUp) {
  idle.AddModalDialogProc(Record("A"), "A");
  EXPECT_EQ(idle.NextPassDelay(), 0);
  TTaskDialog dialog;
  SetCurrentTaskDialog(&dialog);
  SetMsgDlgShowing(true);
  SetMsgDlgModal(true);
  EXPECT_EQ(idle.NextPassDelay(), 50);
  SetCurrentTaskDialog(nullptr);
  SetMsgDlgShowing(false);
  SetMsgDlgModal(false);
}

// With its own passes the manager has no timer running while nothing is queued, and work added from
// another thread wakes it.
TEST(IdleManagerPassesTest, SleepsWhileNothingIsQueuedAndWakesForNewWork) {
  TApplicationIdleManager idle;
  QCoreApplication::processEvents();
  EXPECT_FALSE(idle.PassScheduled());
  bool ran = false;
  std::thread worker([&] { idle.AddSingleTask([&] { ran = true; }, false, "fromWorker", 0, false); });
  worker.join();
  QElapsedTimer clock;
  clock.start();
  while (!ran && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(ran);
  QCoreApplication::processEvents();
  EXPECT_FALSE(idle.PassScheduled());
  const std::uint32_t passes = idle.IdleCounter();
  idle.AddOnIdle(QStringLiteral("slow"), TProcref([] {}), 60000);
  EXPECT_TRUE(idle.PassScheduled());
  while (idle.IdleCounter() == passes && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(idle.PassScheduled());  // the next run of "slow", a minute away
  EXPECT_GT(idle.NextPassDelay(), 50000);
}

// With its own passes, a resting event stops the passes altogether; a window shown wakes it, and so
// does the end of a long task (the modal window it held is closed).
TEST(IdleManagerPassesTest, ARestingEventStopsThePassesUntilAWindowIsShown) {
  TApplicationIdleManager idle;
  int runs = 0;
  idle.AddOnIdle(QStringLiteral("bg"), TProcref([&] {
                   ++runs;
                   idle.RestCurrentEvent();
                 }),
                 0);
  QElapsedTimer clock;
  clock.start();
  while (runs < 1 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(runs, 1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(idle.PassScheduled());
  const std::uint32_t passes = idle.IdleCounter();

  QWidget window;
  window.show();
  while (runs < 2 && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(runs, 2);
  EXPECT_LE(idle.IdleCounter() - passes, 3u);
  window.hide();
  while (runs < 3 && clock.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(runs, 3);

  idle.AddSingleTask([] {}, true, QStringLiteral("long"), 0, false);
  while (runs < 4 && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(runs, 4);
  QCoreApplication::processEvents();
  EXPECT_FALSE(idle.PassScheduled());
}

TEST(IdleManagerSingletonTest, SynchronizedWorkFromAnotherThreadRunsOnTheUserInterfaceThread) {
  TApplicationIdleManager idle(nullptr, false);
  bool onMainThread = false;
  bool failed = false;
  std::thread worker([&] {
    idle.DoSynchronized(
        [&] { onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread(); });
    try {
      idle.DoSynchronized([] { throw std::runtime_error("from the UI thread"); });
    } catch (const std::runtime_error&) {
      failed = true;
    }
  });
  QElapsedTimer clock;
  clock.start();
  while (!failed && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(failed);
}

}  // namespace

// The release step frees the process-wide manager for good: afterwards no new one is made. Run in a
// fresh process of its own, since the other tests share the manager.
TEST(IdleManagerReleaseTest, AfterTheReleaseStepThereIsNoManager) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool made = GetIdleManager() != nullptr;
        ReleaseIdle();
        const bool gone = GetIdleManager() == nullptr;
        ReleaseIdle();  // a second release does nothing
        std::exit(made && gone && GetIdleManager() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
