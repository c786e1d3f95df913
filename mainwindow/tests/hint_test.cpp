// A shown hint stays on the screen while the user types; clicks and leaving the control hide it.
// Qt's tool-tip does so on this platform (only on macOS does it hide on keys), so the program adds
// nothing of its own; this checks that it stays so.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.setObjectName("edit");
    edit.resize(200, 30);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QToolTip::showText(edit.mapToGlobal(QPoint(10, 10)), "a hint", &edit, QRect(), 10000);
    ASSERT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
  }
  void TearDown() override { QToolTip::hideText(); }
  QLineEdit edit;
};

TEST_F(HintTest, KeysLeaveTheHintOnTheScreen) {
  QTest::keyClicks(&edit, "abc");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::qWait(50);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "a hint");
  EXPECT_EQ(edit.text(), "ab");  // the keys still reach the control
}

TEST_F(HintTest, AClickHidesTheHint) {
  QTest::keyClick(&edit, Qt::Key_A);
  QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(HintTest, LeavingTheControlHidesTheHint) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&edit, &leave);
  EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

}  // namespace
