#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "appframe/exec_wait.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

// While its program runs, the wait window shows no close button and stays through a close request
// and Esc; the program is left to end by itself and its exit code is the answer.
TEST(ExecWaitWindowTest, RefusesCloseAndEscWhileItsProgramRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString stopFile = dir.filePath(QStringLiteral("stop"));
  bool closeButton = true;
  bool afterClose = false;
  bool afterEsc = false;
  TModalDriver driver({[&](QWidget* window) {
    EXPECT_EQ(window->objectName(), QStringLiteral("ExecWaitWindow"));
    closeButton = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    window->close();
    afterClose = window->isVisible();
    QTest::keyClick(window, Qt::Key_Escape);
    afterEsc = window->isVisible();
    QFile(stopFile).open(QIODevice::WriteOnly);
  }});
  EXPECT_EQ(
      ExecAndWait(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 7"),
                   QStringLiteral("sh"), stopFile},
                  SW_SHOWMINIMIZED, nullptr, 0, true, QStringLiteral("Please wait..."), true),
      7);
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(closeButton);
  EXPECT_TRUE(afterClose);
  EXPECT_TRUE(afterEsc);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Counts the beats of the wait window's timer: a timer of its own, without a parent, every 20 ms
// when no call-back interval asks for less.
struct TWaitTicks : QObject {
  int Ticks = 0;
  bool eventFilter(QObject* watched, QEvent* e) override {
    const auto* timer = qobject_cast<QTimer*>(watched);
    if (e->type() == QEvent::Timer && timer && !timer->parent() && timer->interval() == 20) ++Ticks;
    return false;
  }
};

// A program that has ended by the window's first tick closes the window at that tick, and the
// call-back, which every tick of a running program gets, never runs.
TEST(ExecWaitWindowTest, ClosesOnTheFirstTickWhenItsProgramHasEnded) {
  testsupport::TModalsAnswered answered;  // the wait window goes by itself
  TWaitTicks ticks;
  qApp->installEventFilter(&ticks);
  bool windowShown = false;
  // Runs as the window's loop starts, before its first tick: holds the loop until the program
  // has ended (without collecting it, which is the wait's own business).
  QTimer::singleShot(0, [&] {
    const QWidget* window = QApplication::activeModalWidget();
    windowShown = window && window->objectName() == QStringLiteral("ExecWaitWindow");
    siginfo_t info{};
    waitid(P_ALL, 0, &info, WEXITED | WNOWAIT | __WALL);
  });
  int calls = 0;
  EXPECT_EQ(ExecAndWait(
                QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 5")}, SW_SHOWMINIMIZED,
                [&](std::uint32_t) { ++calls; }, 0, true, QStringLiteral("Please wait..."), true),
            5);
  qApp->removeEventFilter(&ticks);
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(ticks.Ticks, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
