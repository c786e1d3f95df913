/*
 * Checks the program's own hint window: what shows it, what hides it and which font it takes. The
 * fixture installs it before each test and uninstalls it afterwards, and Point sends the tool-tip
 * event straight to a control. The window's state is read through static functions, so the tests
 * share it and rely on that pairing. The last test needs no window and asks only which event types
 * hide a hint.
 */
#include "appframe/hint_window2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "appframe/dpi_aware_form.h"
#include "appframe/hint_hold_back.h"
#include "appframe/tests/wait_for.h"

namespace {

using testsupport::WaitFor;

class HintWindow2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    THintWindow2::Install();
    auto* layout = new QHBoxLayout(&window);
    edit = new QLineEdit(&window);
    edit->setToolTip("type a length");
    button = new QToolButton(&window);
    button->setToolTip("button hint");
    layout->addWidget(edit);
    layout->addWidget(button);
    window.resize(300, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override { THintWindow2::Uninstall(); }
  // The tool-tip event the toolkit sends when the mouse rests on w.
  static void Point(QWidget* w) {
    QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
  }
  QWidget window;
  QLineEdit* edit = nullptr;
  QToolButton* button = nullptr;
};

TEST_F(HintWindow2Test, KeysLeaveTheHintAndAClickHidesIt) {
  Point(edit);
  ASSERT_TRUE(THintWindow2::IsShown());
  EXPECT_EQ(THintWindow2::ShownText(), "type a length");
  QTest::keyClick(edit, Qt::Key_5);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_7);
  // Only 7 is left if all three keys arrived: 5 is typed, Backspace removes it, then 7 is typed. A
  // lost Backspace would give 57.
  EXPECT_EQ(edit->text(), "7") << "the keys still reach the control";
  EXPECT_TRUE(THintWindow2::IsShown());
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_FALSE(THintWindow2::IsShown());
}

TEST_F(HintWindow2Test, LeavingTheControlHidesItsHint) {
  Point(edit);
  ASSERT_TRUE(THintWindow2::IsShown());
  QEvent leave(QEvent::Leave);
  // The leave goes to the button first, while the hint belongs to the edit, so hiding on just any
  // leave event would fail here.
  QApplication::sendEvent(button, &leave);
  EXPECT_TRUE(THintWindow2::IsShown()) << "another control's leave is not this hint's";
  QApplication::sendEvent(edit, &leave);
  EXPECT_FALSE(THintWindow2::IsShown());
}

// A held-back button hint shows in the same window and stays through a key press too.
TEST_F(HintWindow2Test, HeldBackHintsUseTheSameWindow) {
  THintHoldBack holdBack;
  // Point sends only the event in this fixture, so the cursor is put on the button by hand; the
  // hold-back shows its hint only if the mouse stays there.
  QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
  Point(button);
  EXPECT_FALSE(THintWindow2::IsShown());
  ASSERT_TRUE(WaitFor([] { return THintWindow2::IsShown(); }));
  EXPECT_EQ(THintWindow2::ShownText(), "button hint");
  QTest::keyClick(button, Qt::Key_Shift);
  QTest::keyClick(button, Qt::Key_A);
  EXPECT_TRUE(THintWindow2::IsShown());
}

// Every hint is sized in the hint font of the monitor a form was last scaled on: after a change of
// resolution the next hint comes in the new size.
TEST_F(HintWindow2Test, EachHintTakesTheFontOfTheLastScale) {
  QWidget* hint = nullptr;
  // The hint window is found by its object name among the top-level widgets, before this test has
  // shown a hint, so it must exist by then.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("THintWindow2")) hint = w;
  ASSERT_NE(hint, nullptr);
  int heightBefore = 0;
  // The order matters: the height must grow from round to round, starting from 0, so the smaller
  // DPI comes first.
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::SetLastUsedMonitorDPI(dpi);
    Point(edit);
    ASSERT_TRUE(THintWindow2::IsShown());
    // In whole numbers, 96 DPI gives 96 * 7 / 96 = 7 points and 192 DPI gives 14.
    EXPECT_EQ(hint->font().pointSize(), dpi * 7 / 96);
    EXPECT_GT(hint->height(), heightBefore);
    heightBefore = hint->height();
    // Hidden here so that IsShown in the next round can only mean the newly pointed-at hint.
    THintWindow2::HideText();
  }
  // The DPI is static and outlives the test, so it is put back to 0 for the tests that follow.
  TDPIAwareForm::SetLastUsedMonitorDPI(0);
}

TEST(HintWindow2, OnlyTheKeyboardKeepsAHint) {
  const struct {
    QEvent::Type Type;
    bool Hides;
  } cases[] = {
      {QEvent::KeyPress, false},           {QEvent::KeyRelease, false},
      {QEvent::ShortcutOverride, false},   {QEvent::MouseButtonPress, true},
      {QEvent::MouseButtonDblClick, true}, {QEvent::Wheel, true},
      {QEvent::WindowDeactivate, true},    {QEvent::FocusOut, true},
      {QEvent::MouseMove, false},
  };
  for (const auto& c : cases) EXPECT_EQ(THintWindow2::IsHintMsg(c.Type), c.Hides) << int(c.Type);
}

}  // namespace
