// The typed field grid cell by cell: the look of a cell by column and row (and its loss when the
// rows are laid out anew), editing the cell it is asked for, the editor's showing, hiding and focus,
// and painted text that keeps to the height the grid says a cell needs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "appframe/adv_grid_delegate.h"
#include "appframe/adv_grid_edit.h"
#include "appframe/adv_grid_model.h"
#include "appframe/tests/wait_for.h"

namespace {

using testsupport::WaitFor;

enum : int { idFirst = 1, idSecond = 2, idLong = 3 };

// Text without ascenders or descenders: its lines never touch, whatever the font.
const QString kLowText = QStringLiteral("xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx");

struct TCellsOwner : TAdvGridHost, TAdvGridEditorHost {
  TAdvGridModel* M = nullptr;
  void GridAddGroup(int) override {
    M->AddField(QStringLiteral("\"First"), idFirst, false, dtString, false, false);
    M->AddField(QStringLiteral("\"Second"), idSecond, false, dtString, false, false);
    M->AddField(QStringLiteral("\"Long"), idLong, false, dtString, false, false);
  }
  TFieldValue GridFieldValue(int ID) override {
    return {0, 0, ID == idLong ? kLowText : QStringLiteral("x%1").arg(ID), true};
  }
  void GridStoreField(int, const TFieldValue&) override {}
  QWidget* GridGetEditor(int, QWidget* Parent) override { return new QLineEdit(Parent); }
};

class GridCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    grid = new TAdvGridEdit(owner, owner, &window);
    other = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    owner.M = &grid->Model();
    grid->Model().AddGroup(0, QStringLiteral("Group"), true);
    grid->Model().Actualize();
    grid->Model().FillGrid();
    window.resize(320, 300);
    grid->setColumnWidth(0, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  int Row(int ID) const { return grid->Model().RowOfID(ID); }
  QWidget window;
  TCellsOwner owner;
  TAdvGridEdit* grid = nullptr;
  QLineEdit* other = nullptr;
};

// A cell's look is asked for by column and row; cells without one, the group header's text and
// cells outside the grid answer the grid's own. Laying out the rows anew clears them all.
TEST_F(GridCellsTest, ACellsLookByColumnAndRowUntilTheRowsAreLaidOutAgain) {
  TAdvGridModel& m = grid->Model();
  const QColor text = grid->palette().color(QPalette::Text);
  const QColor base = grid->palette().color(QPalette::Base);
  QImage picture(6, 6, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const int header = m.GroupHeaderRow(0);
  EXPECT_NE(grid->GetCellBgColor(1, header), base);  // the header's shade
  m.SetCellColor(1, Row(idSecond), Qt::red);
  m.SetCellBgColor(0, Row(idSecond), Qt::yellow);
  m.SetCellImage(0, Row(idFirst), picture);
  m.SetCellBgColor(1, header, Qt::cyan);
  m.SetCellColor(0, header, Qt::blue);
  m.SetCellColor(5, Row(idFirst), Qt::red);  // outside: ignored
  m.SetCellBgColor(0, 99, Qt::red);
  struct TCell {
    int c, r;
    QColor color, bg;
    bool picture;
  };
  const TCell cells[] = {
      {1, Row(idSecond), Qt::red, base, false},
      {0, Row(idSecond), text, Qt::yellow, false},
      {0, Row(idFirst), text, base, true},
      {1, Row(idFirst), text, base, false},
      {1, header, text, Qt::cyan, false},
      // The header's sign, when the icon library gave one.
      {0, header, Qt::blue, grid->GetCellBgColor(0, header),
       !m.GroupSign(QStringLiteral("collapse")).isNull()},
      {5, Row(idFirst), text, base, false},
      {0, 99, text, base, false},
      {-1, -1, text, base, false},
  };
  for (const TCell& c : cells) {
    SCOPED_TRACE(testing::Message() << c.c << "," << c.r);
    EXPECT_EQ(grid->GetCellColor(c.c, c.r), c.color);
    EXPECT_EQ(grid->GetCellBgColor(c.c, c.r), c.bg);
    EXPECT_EQ(grid->GetCellImage(c.c, c.r).isNull(), !c.picture);
  }
  EXPECT_NE(grid->GetCellBgColor(0, header), base);
  m.Actualize();
  m.FillGrid();
  EXPECT_EQ(grid->GetCellColor(1, Row(idSecond)), text);
  EXPECT_EQ(grid->GetCellBgColor(0, Row(idSecond)), base);
  EXPECT_TRUE(grid->GetCellImage(0, Row(idFirst)).isNull());
  EXPECT_EQ(grid->GetCellColor(0, header), text);
  EXPECT_NE(grid->GetCellBgColor(1, header), QColor(Qt::cyan));
}

// EditNow edits the cell it names: a caption cell has no editor, so asking for it closes the open
// one instead of editing the value beside it.
TEST_F(GridCellsTest, EditNowEditsTheCellItNames) {
  grid->EditNow(1, Row(idSecond));
  ASSERT_NE(grid->Editor(), nullptr);
  EXPECT_EQ(grid->CurrentID(), idSecond);
  grid->EditNow(0, Row(idFirst));
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_EQ(grid->CurrentID(), -1);
  grid->EditNow(1, Row(idFirst));
  EXPECT_EQ(grid->CurrentID(), idFirst);
  grid->EditNow(1, 99);
  EXPECT_EQ(grid->Editor(), nullptr);
}

// The grid is editing while the focus of its window is in the editor; the editor shows on demand
// and goes once the event that asked for it is over.
TEST_F(GridCellsTest, EditingFollowsTheFocusAndTheEditorHidesWhenAsked) {
  // A focused editor would close as it hides: another window is active meanwhile.
  QWidget decoy;
  decoy.show();
  decoy.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&decoy));
  grid->EditNow(1, Row(idFirst));
  QPointer<QWidget> editor = grid->Editor();
  ASSERT_NE(editor, nullptr);
  editor->setEnabled(false);
  editor->hide();
  grid->ShowEditor();
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->isEnabled());

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_EQ(grid->Editor(), editor.data());
  editor->setFocus();
  ASSERT_TRUE(WaitFor([&] { return editor->hasFocus(); }));
  EXPECT_TRUE(grid->Editing());
  grid->HideEditorDelayed();
  EXPECT_EQ(grid->Editor(), editor.data());  // still there in this event
  EXPECT_TRUE(WaitFor([&] { return grid->Editor() == nullptr; }));
  EXPECT_FALSE(grid->Editing());

  // The focus elsewhere in the window: no editing, whether the editor stays or goes with it.
  grid->EditNow(1, Row(idSecond));
  ASSERT_NE(grid->Editor(), nullptr);
  other->setFocus();
  ASSERT_TRUE(WaitFor([&] { return other->hasFocus(); }));
  EXPECT_FALSE(grid->Editing());
}

// A group's header is one cell across the row: its name reads whole where the row has the room,
// however narrow the caption column.
TEST_F(GridCellsTest, AGroupHeaderReadsAcrossTheRow) {
  const int header = grid->Model().GroupHeaderRow(0);
  const QModelIndex caption = grid->Model().index(header, 0);
  const QString name = caption.data(Qt::DisplayRole).toString();
  ASSERT_FALSE(name.isEmpty());
  for (const int width : {100, 12}) {
    SCOPED_TRACE(width);
    grid->setColumnWidth(0, width);
    EXPECT_EQ(grid->columnSpan(header, 0), 2);
    const QRect across = grid->visualRect(grid->Model().index(Row(idFirst), 0))
                             .united(grid->visualRect(grid->Model().index(Row(idFirst), 1)));
    EXPECT_EQ(grid->visualRect(caption).left(), across.left());
    EXPECT_EQ(grid->visualRect(caption).right(), across.right());
    EXPECT_EQ(grid->ShownCellText(caption), name);
    EXPECT_EQ(grid->CellHint(caption), QString());
  }
  // Folded and unfolded, the header still spans.
  grid->Model().ToggleGroupAtRow(header);
  grid->Model().ToggleGroupAtRow(grid->Model().GroupHeaderRow(0));
  EXPECT_EQ(grid->columnSpan(grid->Model().GroupHeaderRow(0), 0), 2);
  EXPECT_EQ(grid->columnSpan(Row(idFirst), 0), 1);
}

// Ink rows of a cell's picture: the first and last row of each band of ink, top to bottom.
QList<std::pair<int, int>> InkBands(const QImage& shot, const QRect& cell) {
  QList<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    bool ink = false;
    for (int x = cell.left(); x <= cell.right() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 128;
    if (ink && !inBand) bands.append({y, y});
    if (ink) bands.last().second = y;
    inBand = ink;
  }
  return bands;
}

int LeftmostInk(const QImage& shot, const QRect& cell) {
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (qGray(shot.pixel(x, y)) < 128) return x;
  return -1;
}

// Wrapped text is painted in as many lines, and as far apart, as GetNeededCellHeight counts: a row
// of that height shows every line and nothing below. The text starts at the cell's inset, and right
// of its picture.
TEST_F(GridCellsTest, PaintedLinesKeepToTheHeightTheCellNeeds) {
  grid->SetWordWrap(true);
  for (const int width : {120, 170}) {
    SCOPED_TRACE(width);
    grid->setColumnWidth(1, width);
    const int row = Row(idLong);
    const int needed = grid->GetNeededCellHeight(1, row);
    const QFontMetrics metrics(grid->font());
    const int step = TAdvGridDelegate::LineHeight(metrics);
    const int lines = (needed - 3) / step;
    ASSERT_GT(lines, 1);
    grid->setRowHeight(row, needed);
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->Model().index(row, 1));
    const QList<std::pair<int, int>> bands = InkBands(shot, cell);
    ASSERT_EQ(bands.size(), lines);
    for (int i = 1; i < lines; ++i) EXPECT_EQ(bands[i].first - bands[0].first, i * step) << i;
    EXPECT_LE(bands.last().second, cell.bottom());
  }
  grid->SetWordWrap(false);
  const QRect cell = grid->visualRect(grid->Model().index(Row(idFirst), 1));
  const int plain = LeftmostInk(grid->viewport()->grab().toImage(), cell);
  EXPECT_GE(plain - cell.left(), TAdvGridDelegate::TextInset());
  EXPECT_LE(plain - cell.left(),
            TAdvGridDelegate::TextInset() + QFontMetrics(grid->font()).horizontalAdvance('x'));
  QImage picture(9, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  grid->Model().SetCellImage(1, Row(idFirst), picture);
  EXPECT_EQ(LeftmostInk(grid->viewport()->grab().toImage(), cell), plain + 9);
}

}  // namespace
