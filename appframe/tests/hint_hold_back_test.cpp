/*
 * Checks that a tool button's hint is held back for a while and dropped if the mouse moves on,
 * while a line edit's hint comes at once. The fixture shows a real window with both controls and
 * keeps one THintHoldBack alive for the length of each test. Point starts a case, and the tests
 * then watch Waiting and the program-wide QToolTip.
 */
#include "appframe/hint_hold_back.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "appframe/tests/wait_for.h"

namespace {

using testsupport::WaitFor;

class HintHoldBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QHBoxLayout(&window);
    button = new QToolButton(&window);
    button->setToolTip("button hint");
    edit = new QLineEdit(&window);
    edit->setToolTip("edit hint");
    layout->addWidget(button);
    layout->addWidget(edit);
    window.resize(300, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // QToolTip is shared by the whole program, so a hint left showing would upset the next test's
  // isVisible checks.
  void TearDown() override { QToolTip::hideText(); }
  // Points at w: the tool-tip event Qt sends after its pause.
  void Point(QWidget* w) {
    const QPoint global = w->mapToGlobal(QPoint(5, 5));
    // The cursor has to move as well as the event being sent, since whether the mouse stayed
    // decides if a held-back hint appears.
    QCursor::setPos(global);
    QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), global);
    QApplication::sendEvent(w, &e);
  }
  QWidget window;
  QToolButton* button = nullptr;
  QLineEdit* edit = nullptr;
  THintHoldBack holdBack;
};

TEST_F(HintHoldBackTest, AToolButtonsHintShowsWhenTheMouseStays) {
  Point(button);
  EXPECT_FALSE(QToolTip::isVisible());  // held back
  EXPECT_TRUE(holdBack.Waiting());
  ASSERT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), "button hint");
}

TEST_F(HintHoldBackTest, MovingAwayWithinTheHoldBackShowsNoHint) {
  Point(button);
  QCursor::setPos(button->mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(WaitFor([&] { return !holdBack.Waiting(); }));
  // Runs what is still queued once the waiting has ended, so that a late hint would be caught by
  // the check below.
  QCoreApplication::processEvents();
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(HintHoldBackTest, OtherControlsShowTheirHintAtOnce) {
  EXPECT_FALSE(THintHoldBack::HeldBack(edit));
  EXPECT_TRUE(THintHoldBack::HeldBack(button));
  Point(edit);
  EXPECT_FALSE(holdBack.Waiting());
  EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
}

}  // namespace
