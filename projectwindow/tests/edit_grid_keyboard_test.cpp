// The edit grid walked by keyboard alone, as a user without a mouse meets it: Tab into the grid,
// the arrow keys from editor to editor, typing, Enter and Escape, and the arrow keys on the group
// tabs; the undo steps and the bike's changed flag tell what reached the bike.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <cmath>

#include "appframe/adv_grid_delegate.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/tests/grid_window_test.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

class EditGridKeyboardTest : public projectwindowtests::GridWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpForKeys());
    tabs = w->findChild<QTabBar*>(QStringLiteral("tabEditJump"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(WaitUntil([this] { return tabs->isVisible(); }));
    // The keys go to the active window (a desktop without a window manager activates none by itself).
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    tabs->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([this] { return tabs->hasFocus(); }));
  }
  // A key to the widget with the focus, and the window's work it starts.
  void Key(Qt::Key K) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, K);
    Settle(w);
  }
  // The editor is open, has the focus and holds the text of its row.
  void ExpectEditorOnItsRow() {
    QWidget* editor = Grid()->Editor();
    ASSERT_NE(editor, nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus));
    EXPECT_EQ(TAdvGridDelegate::EditorText(editor).trimmed(),
              w->EditGrid()->Model().CellText(Grid()->CurrentID()).trimmed());
  }
  QTabBar* tabs = nullptr;
};

TEST_F(EditGridKeyboardTest, TabArrowsTypingEnterAndEscape) {
  TAdvGridModel& m = w->EditGrid()->Model();
  const int levels = w->UndoLevelCount();
  // Tab into the grid (past the tabs' scroll buttons when they show) edits its first row.
  for (int i = 0; i < 3 && !Grid()->Editor(); ++i) ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
  ASSERT_EQ(Grid()->CurrentID(), int(fldBrand));
  ASSERT_NO_FATAL_FAILURE(ExpectEditorOnItsRow());
  EXPECT_FALSE(m.CellText(fldBrand).isEmpty());

  // Down goes from editor to editor past rows without one, the lists included, which keep their
  // choice: the bike stays as it was, with or without Enter on the way.
  const int downTo[] = {fldModel,      fldComment,          fldModelYear, fldProtection,
                        fldSystemType, fldProjectPrecision, fldFrameSize};
  for (int id : downTo) {
    SCOPED_TRACE(id);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    ASSERT_EQ(Grid()->CurrentID(), id);
    ASSERT_NO_FATAL_FAILURE(ExpectEditorOnItsRow());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(w->UndoLevelCount(), levels);
    EXPECT_FALSE(w->Modified());
    if (Grid()->Editor() == nullptr) {
      EXPECT_TRUE(Grid()->hasFocus());
    }
  }
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Up));
  EXPECT_EQ(Grid()->CurrentID(), int(fldProjectPrecision));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
  EXPECT_EQ(Grid()->CurrentID(), int(fldFrameSize));

  // Escape leaves a list with typed text as it was, and the grid keeps the focus.
  const QString size = m.CellText(fldFrameSize);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
  EXPECT_EQ(Grid()->Editor(), nullptr);
  EXPECT_TRUE(Grid()->hasFocus());
  EXPECT_EQ(m.CellText(fldFrameSize), size);
  EXPECT_EQ(w->UndoLevelCount(), levels);

  // Down to the seat tube length; the digits typed there land in that row and Enter stores them.
  for (int i = 0; i < 10 && Grid()->CurrentID() != int(fldSeatTubeLength); ++i)
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
  ASSERT_EQ(Grid()->CurrentID(), int(fldSeatTubeLength));
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_FALSE(w->Modified());
  const QString other = m.CellText(fldSeatTubeOffset);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("455"));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
  ASSERT_TRUE(WaitUntil([&] { return w->UndoLevelCount() == levels + 1; }));
  Settle(w);
  EXPECT_TRUE(w->Modified());
  EXPECT_EQ(m.CellText(fldSeatTubeLength), NumModeText(455, nmDefault));
  EXPECT_EQ(m.CellText(fldSeatTubeOffset), other);

  // Escape leaves an editor with what was typed into it dropped and the grid keeping the focus.
  Grid()->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(WaitUntil([this] { return Grid()->hasFocus(); }));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
  ASSERT_EQ(Grid()->CurrentID(), int(fldSeatTubeOffset));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
  EXPECT_EQ(Grid()->Editor(), nullptr);
  EXPECT_TRUE(Grid()->hasFocus());
  EXPECT_EQ(m.CellText(fldSeatTubeOffset), other);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
}

// Paging through the grid from its first row to its last and back opens editor after editor, the
// lists among them: none of them takes the page key as a choice, so the bike stays as it was.
TEST_F(EditGridKeyboardTest, ThePageKeysGoThroughTheGridAndChangeNothing) {
  const int levels = w->UndoLevelCount();
  for (int i = 0; i < 3 && !Grid()->Editor(); ++i) ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
  ASSERT_EQ(Grid()->CurrentID(), int(fldBrand));
  const int rows = Grid()->model()->rowCount();
  for (const Qt::Key page : {Qt::Key_PageDown, Qt::Key_PageUp}) {
    SCOPED_TRACE(page == Qt::Key_PageDown ? "down" : "up");
    int editors = 0;
    for (int i = 0; i < rows; ++i) {
      const int row = Grid()->currentIndex().row();
      if (!Grid()->hasFocus() && !Grid()->Editor()) Grid()->setFocus(Qt::OtherFocusReason);
      ASSERT_NO_FATAL_FAILURE(Key(page));
      if (Grid()->Editor()) ++editors;
      EXPECT_EQ(w->UndoLevelCount(), levels);
      EXPECT_FALSE(w->Modified()) << "row " << Grid()->currentIndex().row();
      if (Grid()->currentIndex().row() == row) break;
    }
    EXPECT_GT(editors, 1);
  }
}

// A point is typed as two numbers, Tab between them; after Enter the grid keeps the focus, so the
// next Down and digits go on in the grid, as after a length.
TEST_F(EditGridKeyboardTest, APointTypedByKeysKeepsTheFocusInTheGrid) {
  TAdvGridModel& m = w->EditGrid()->Model();
  const int axle = kPointFieldBase + piRW;
  const int levels = w->UndoLevelCount();
  for (int i = 0; i < 3 && !Grid()->Editor(); ++i) ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
  for (int i = 0; i < 100 && Grid()->CurrentID() != axle; ++i) ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
  ASSERT_EQ(Grid()->CurrentID(), axle);
  ASSERT_NO_FATAL_FAILURE(ExpectEditorOnItsRow());
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piRW, u, v));

  // Five millimetres back and up from where it is.
  QTest::keyClicks(QApplication::focusWidget(), QString::number(std::lround(u) - 5));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
  QTest::keyClicks(QApplication::focusWidget(), QString::number(std::lround(v) + 5));
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
  ASSERT_TRUE(WaitUntil([&] { return w->UndoLevelCount() == levels + 1; }));
  Settle(w);
  // The ground line turns with the axle: only the distance along it is as typed.
  double u2 = 0, v2 = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piRW, u2, v2));
  EXPECT_NEAR(u2, std::lround(u) - 5, 0.5);
  const QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus == Grid() || Grid()->isAncestorOf(focus))
      << (focus ? focus->objectName().toStdString() : std::string("no focus"));

  // Down edits the next row, and what is typed lands there.
  ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
  const int next = Grid()->CurrentID();
  ASSERT_GE(next, 0);
  ASSERT_NE(next, axle);
  ASSERT_NO_FATAL_FAILURE(ExpectEditorOnItsRow());
  const QString before = m.CellText(next);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
  EXPECT_NE(TAdvGridDelegate::EditorText(Grid()->Editor()), before);
}

// Right and Left on the group tabs step from tab to tab: the grid shows the group at its first row
// and the focus stays on the tabs.
TEST_F(EditGridKeyboardTest, TheArrowsOnTheGroupTabsStepThroughTheGroups) {
  TAdvGridModel& m = w->EditGrid()->Model();
  const auto firstRow = [&m](TEditGroup g) {
    return m.index(m.GroupHeaderRow(g) + 1, 1).data(TAdvGridModel::FieldIdRole).toInt();
  };
  const struct {
    Qt::Key Key;
    int Tab;
    TEditGroup Group;
  } steps[] = {{Qt::Key_Right, 1, egGeneral},
               {Qt::Key_Right, 2, egGeometry},
               {Qt::Key_Right, 3, egPoints},
               {Qt::Key_Left, 2, egGeometry}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Tab);
    ASSERT_NO_FATAL_FAILURE(Key(s.Key));
    EXPECT_TRUE(tabs->hasFocus());
    EXPECT_EQ(tabs->currentIndex(), s.Tab);
    EXPECT_EQ(Grid()->currentIndex().data(TAdvGridModel::FieldIdRole).toInt(), firstRow(s.Group));
    EXPECT_EQ(Grid()->Editor(), nullptr);
  }
  // Tab from there edits the row the grid shows.
  for (int i = 0; i < 3 && !Grid()->Editor(); ++i) ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
  EXPECT_EQ(Grid()->CurrentID(), firstRow(egGeometry));
  EXPECT_EQ(w->UndoLevelCount(), 0);
}

}  // namespace
