// Bringing a window to the front: one in front answers at once, a minimised one comes back, and every
// method of the other systems ends with the window in front.

#include "appframe/foreground_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "appframe/tests/wait_for.h"

namespace {

TEST(ForegroundWindowTest, TheWindowInFrontAnswersAtOnceAndOthersAreBroughtThere) {
  QWidget front, other;
  front.setWindowTitle(QStringLiteral("front"));
  other.setWindowTitle(QStringLiteral("other"));
  other.show();
  front.show();
  front.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
  EXPECT_TRUE(ForceForegroundWindow(&front));

  other.showMinimized();
  ASSERT_TRUE(testsupport::WaitFor([&] { return other.isMinimized(); }));
  ForceForegroundWindow(&other);
  EXPECT_FALSE(other.isMinimized());
  EXPECT_TRUE(testsupport::WaitFor([&] { return other.isActiveWindow(); }));

  for (const int method : {0, 1, 2}) {
    QWidget& target = method % 2 == 0 ? front : other;
    EXPECT_FALSE(BringWindowToForeground(&target, method)) << method;
    EXPECT_TRUE(testsupport::WaitFor([&] { return target.isActiveWindow(); })) << method;
  }
  EXPECT_FALSE(ForceForegroundWindow(nullptr));
}

}  // namespace
