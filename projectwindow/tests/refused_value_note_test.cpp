// The note that tells why a typed value was refused lasts while the user is at that edit: it goes
// when the editor closes or the focus leaves the grid, so that it does not stay over what the user
// turns to next.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "appframe/x11_input_focus.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/tests/grid_window_test.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

constexpr int kWaitMs = 30000;

class RefusedValueNoteTest : public projectwindowtests::GridWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpForKeys());
    ASSERT_NO_FATAL_FAILURE(Activate(w));
  }
  // The keys go to the active window; without a window manager nobody activates one.
  static void Activate(QWidget* Wnd) {
    Wnd->activateWindow();
    TakeInputFocusWithoutWindowManager(Wnd);
    ASSERT_TRUE(WaitUntil([Wnd] { return Wnd->isActiveWindow(); }, kWaitMs));
  }
  // Types Text into the editor of row ID and presses Enter there, as the user does.
  void TypeAndEnter(int ID, const QString& Text) {
    Grid()->EditIDNow(ID);
    ASSERT_TRUE(WaitUntil(
        [this] {
          QWidget* e = Grid()->Editor();
          QWidget* f = QApplication::focusWidget();
          return e && f && (f == e || e->isAncestorOf(f));
        },
        kWaitMs))
        << "the row's editor did not take the focus";
    QTest::keyClicks(QApplication::focusWidget(), Text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle(w);
  }
  bool NoteShown() const {
    const QLabel* note = w->EditGrid()->Grid()->CellMessage();
    return note && note->isVisible();
  }
};

// The refusal shows beside the row with the editor still open; Escape, a click into another control
// of the window or another window coming to the front puts it away.
TEST_F(RefusedValueNoteTest, TheNoteGoesWithItsEditorOrTheFocus) {
  QDialog other(w);
  other.setWindowTitle(QStringLiteral("Settings"));
  other.resize(200, 100);
  QTabBar* tabs = w->findChild<QTabBar*>(QStringLiteral("tabEditJump"));
  ASSERT_NE(tabs, nullptr);
  const struct {
    const char* What;
    std::function<void()> Leave;
  } cases[] = {
      {"Escape", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      {"another control", [tabs] { tabs->setFocus(Qt::MouseFocusReason); }},
      {"another window",
       [&other] {
         other.show();
         Activate(&other);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const double wheelbase = B().CalcWB(true);
    ASSERT_NO_FATAL_FAILURE(TypeAndEnter(fldWheelbase, QStringLiteral("-5")));
    ASSERT_TRUE(WaitUntil([this] { return NoteShown(); }, kWaitMs));
    EXPECT_EQ(w->EditGrid()->NoteID(), int(fldWheelbase));
    EXPECT_TRUE(Grid()->CellMessage()->text().contains(QStringLiteral("-5")))
        << Grid()->CellMessage()->text().toStdString();
    EXPECT_NE(Grid()->Editor(), nullptr) << "the refused text stays in its editor";
    EXPECT_DOUBLE_EQ(B().CalcWB(true), wheelbase);

    c.Leave();
    Settle(w);
    EXPECT_TRUE(WaitUntil([this] { return !NoteShown(); }, kWaitMs));
    EXPECT_EQ(w->EditGrid()->NoteID(), -1);
    EXPECT_DOUBLE_EQ(B().CalcWB(true), wheelbase);

    // Back as it was for the next case.
    other.hide();
    w->EditGrid()->CancelEdit();
    ASSERT_NO_FATAL_FAILURE(Activate(w));
    Settle(w);
  }
}

}  // namespace
