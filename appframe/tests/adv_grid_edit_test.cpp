// The grid with in-place editors: per-cell looks, word wrap and the height it needs, the signs of
// combo and button cells, and the first click working the editor it opens.

#include "appframe/adv_grid_edit.h"
#include "appframe/x11_input_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <map>

#include "appframe/adv_grid_delegate.h"
#include "appframe/adv_grid_model.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/dpi_metrics_style.h"
#include "appframe/edit_with_buttons.h"
#include "appframe/picture_provider.h"
#include "appframe/qv_xy_edit.h"
#include "appframe/tests/wait_for.h"
#include "drawing/bitmap_lib.h"

namespace {

using testsupport::WaitFor;

enum : int { idName = 1, idChoice = 2, idAction = 3, idLevel = 4, idFree = 5, idPoint = 6 };

struct TOwner : TAdvGridHost, TAdvGridEditorHost {
  TAdvGridModel* M = nullptr;
  int Pressed = 0;
  QPointer<QComboBox> LastCombo;
  void GridAddGroup(int) override {
    M->AddField(QStringLiteral("\"A caption long enough to need more than one line in a narrow column"),
                idName, false, dtString, false, false);
    M->AddField(QStringLiteral("\"Choice"), idChoice, false, dtCombo, false, false);
    M->AddField(QStringLiteral("\"Action"), idAction, false, dtCustom, false, false);
    M->AddField(QStringLiteral("\"Level"), idLevel, false, dtFloat, false, false);
    // A text typed or picked from a list, as a frame size.
    M->AddField(QStringLiteral("\"Free"), idFree, false, dtString, false, false);
    M->AddField(QStringLiteral("\"Point"), idPoint, false, dtXY, false, false);
  }
  TFieldValue GridFieldValue(int ID) override {
    if (ID == idChoice) return {1, 0, {}, true};
    if (ID == idAction) return {0, 0, QStringLiteral("Press"), true};
    if (ID == idLevel) return {3, 0, {}, true};
    if (ID == idPoint) return {12, 34, {}, true};
    return {0, 0, QStringLiteral("text"), true};
  }
  QStringList GridComboItems(int ID) override {
    // Items with blanks, as translated lists have them; the cells show them trimmed.
    return ID == idChoice ? QStringList{" one", " two", " three"} : QStringList{};
  }
  void GridStoreField(int, const TFieldValue&) override { ++Stored; }
  int Stored = 0;
  QWidget* GridGetEditor(int ID, QWidget* Parent) override {
    if (ID == idChoice) {
      auto* c = new QComboBox(Parent);
      c->addItems(GridComboItems(ID));
      LastCombo = c;
      return c;
    }
    if (ID == idAction) {
      auto* b = new QPushButton(Parent);
      QObject::connect(b, &QPushButton::clicked, [this] { ++Pressed; });
      return b;
    }
    if (ID == idLevel) {
      auto* s = new QSlider(Qt::Horizontal, Parent);
      s->setRange(0, 1000);
      return s;
    }
    if (ID == idFree) {
      auto* c = new QComboBox(Parent);
      c->setEditable(true);
      c->addItems({"S", "M", "L"});
      return c;
    }
    if (ID == idPoint) return new TQvXYEdit(Parent);
    return nullptr;
  }
  QWidget* GridGetCellEditor(int Col, int Row, int ID, QWidget* Parent) override {
    CellAsks.push_back({Col, Row});
    return TAdvGridEditorHost::GridGetCellEditor(Col, Row, ID, Parent);
  }
  void GridPrepareCellEdit(int Col, int Row, int ID, QWidget* Editor) override {
    CellPrepared.push_back({Col, Row});
    TAdvGridEditorHost::GridPrepareCellEdit(Col, Row, ID, Editor);
  }
  std::vector<std::pair<int, int>> CellAsks, CellPrepared;
};

class AdvGridEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = std::make_unique<TAdvGridEdit>(owner, owner);
    owner.M = &grid->Model();
    grid->Model().AddGroup(0, QStringLiteral("Group"), true);
    grid->Model().Actualize();
    grid->Model().FillGrid();
    grid->resize(300, 300);
    grid->setColumnWidth(0, 120);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }
  QPoint CellCentre(int ID, int Col) {
    return grid->visualRect(grid->Model().index(grid->Model().RowOfID(ID), Col)).center();
  }
  TOwner owner;
  std::unique_ptr<TAdvGridEdit> grid;
};

TEST_F(AdvGridEditTest, CellColoursAndPicturesAreTheCellsOwn) {
  TAdvGridModel& m = grid->Model();
  const QModelIndex value = m.index(m.RowOfID(idName), 1);
  const QModelIndex caption = m.index(m.RowOfID(idName), 0);
  const int row = m.RowOfID(idName);
  m.SetCellBgColor(1, row, Qt::yellow);
  m.SetCellColor(1, row, Qt::red);
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(Qt::green);
  m.SetCellImage(0, row, picture);
  m.SetCellBgColor(1, 99, Qt::yellow);  // outside the grid: ignored
  m.SetCellBgColor(5, row, Qt::yellow);
  EXPECT_EQ(value.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  EXPECT_EQ(value.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(caption.data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(caption.data(Qt::DecorationRole).value<QImage>().pixel(0, 0), picture.pixel(0, 0));
  const QImage shot = grid->grab().toImage();
  const QRect r = grid->visualRect(value).translated(grid->viewport()->pos());
  EXPECT_EQ(QColor(shot.pixel(r.left() + 2, r.bottom() - 2)), QColor(Qt::yellow));
  m.ClearCellColors();
  m.ClearCellImages();
  EXPECT_FALSE(value.data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(caption.data(Qt::DecorationRole).isValid());
}

TEST_F(AdvGridEditTest, WordWrapSaysHowHighACellMustBe) {
  const int row = grid->Model().RowOfID(idName);
  const int plain = grid->GetNeededCellHeight(0, row);
  EXPECT_EQ(plain, grid->verticalHeader()->defaultSectionSize());
  grid->SetWordWrap(true);
  const QFontMetrics fm(grid->font());
  const int wrapped = grid->GetNeededCellHeight(0, row);
  const int lines = (wrapped - 3) / (fm.height() + 1);
  EXPECT_GT(lines, 1);
  EXPECT_EQ(wrapped, lines * (fm.height() + 1) + 3);
  // A short caption stays one line.
  EXPECT_EQ(grid->GetNeededCellHeight(0, grid->Model().RowOfID(idChoice)), fm.height() + 1 + 3);
  const QStringList broken =
      TAdvGridDelegate::WrapLines("aaa bbb ccc", fm, fm.horizontalAdvance("aaa bbb") + 1);
  EXPECT_EQ(broken, QStringList({"aaa bbb", "ccc"}));
}

// The sign a value cell shows follows the editor its owner names, whatever the field's type: a
// drop-down sign for a combo box (a list or free text), a raised frame for a button.
TEST_F(AdvGridEditTest, CellsShowTheSignOfTheirEditor) {
  const QImage shot = grid->grab().toImage();
  const QRgb shadow = grid->palette().color(QPalette::Dark).rgb();
  struct TCase {
    const char* What;
    int ID;
    bool Triangle, Frame;
  };
  const TCase cases[] = {{"list", idChoice, true, false},
                         {"free text combo", idFree, true, false},
                         {"button", idAction, false, true},
                         {"no editor", idName, false, false},
                         {"track bar", idLevel, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QRect cell = grid->visualRect(grid->Model().index(grid->Model().RowOfID(c.ID), 1))
                           .translated(grid->viewport()->pos());
    const QRect sign = TAdvGridDelegate::ComboSignRect(cell, 96);
    int dark = 0;
    for (int y = sign.top(); y <= sign.bottom(); ++y)
      for (int x = sign.left(); x <= sign.right(); ++x) dark += qGray(shot.pixel(x, y)) < 40;
    int frame = 0;
    for (int y = cell.top() + 3; y <= cell.bottom() - 3; ++y)
      frame += shot.pixel(cell.left() + cell.width() / 2, cell.bottom() - 1) == shadow &&
               shot.pixel(cell.right() - 1, y) == shadow;
    EXPECT_EQ(dark > 5, c.Triangle) << dark;  // the black triangle
    EXPECT_EQ(frame > 0, c.Frame) << frame;
  }
}

// The drop-down sign is as wide as at 96 DPI scaled by the form's DPI, never wider than the cell is
// high, and as high as the cell less its frame.
TEST(ComboSignTest, TheSignGrowsWithTheFormsDPI) {
  const struct {
    int PPI, CellHeight, Width;
  } cases[] = {{96, 40, 17}, {144, 40, 26}, {192, 40, 34}, {144, 20, 20}, {192, 30, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PPI);
    SCOPED_TRACE(c.CellHeight);
    const QRect cell(10, 50, 200, c.CellHeight);
    const QRect sign = TAdvGridDelegate::ComboSignRect(cell, c.PPI);
    EXPECT_EQ(sign, QRect(cell.right() - c.Width, cell.top() + 1, c.Width, c.CellHeight - 2));
  }
}

// The grid paints the sign at the width its form's DPI gives: the button face inside its frame.
TEST_F(AdvGridEditTest, TheSignIsPaintedAtTheFormsDPI) {
  const int row = grid->Model().RowOfID(idChoice);
  grid->setRowHeight(row, 40);
  const QRgb face = grid->palette().color(QPalette::Button).rgb();
  for (const auto& [ppi, width] : {std::pair{96, 17}, std::pair{144, 26}}) {
    SCOPED_TRACE(ppi);
    grid->setProperty(kFormPPIProperty, ppi);
    const QRect cell = grid->visualRect(grid->Model().index(row, 1)).translated(grid->viewport()->pos());
    ASSERT_GT(cell.height(), 26);
    const QImage shot = grid->grab().toImage();
    int faceWidth = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) faceWidth += shot.pixel(x, cell.top() + 4) == face;
    EXPECT_NEAR(faceWidth, width - 2, 1);
  }
  grid->setProperty(kFormPPIProperty, QVariant());
}

// The group headers show the signs of the icon library, and a click on the sign folds the group
// and unfolds it again; a click beside the sign does nothing.
TEST_F(AdvGridEditTest, AHeadersSignIsTheLibrarysIconAndAClickOnItFoldsTheGroup) {
  const bool wasOpen = BitmapLibOpen();
  if (!wasOpen)
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  SetPictureProvider([](const QString& name) {
    const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
    return picture ? QImage(*picture) : QImage();
  });
  const auto library = [](const char* Name) {
    const std::unique_ptr<TBitmap32Ex> icon = GetLibIcon32(QString::fromLatin1(Name));
    const int size = TDPIAwareForm::ScaleToLastUsedMonitorDPI(16);
    return QImage(*icon).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  TAdvGridModel& m = grid->Model();
  m.Actualize();
  m.FillGrid();
  const int header = m.GroupHeaderRow(0);
  const auto sign = [&] { return m.index(header, 0).data(Qt::DecorationRole).value<QImage>(); };
  EXPECT_EQ(sign(), library("collapse"));
  EXPECT_NE(library("collapse"), library("expand"));
  const QRect cell = grid->visualRect(m.index(header, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + sign().width() + 20, cell.center().y()));
  EXPECT_TRUE(m.GroupExpanded(0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
  EXPECT_FALSE(m.GroupExpanded(0));
  EXPECT_EQ(m.RowOfID(idName), -1);
  EXPECT_EQ(sign(), library("expand"));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
  EXPECT_TRUE(m.GroupExpanded(0));
  EXPECT_EQ(sign(), library("collapse"));
  SetPictureProvider(nullptr);
  if (!wasOpen) CloseBitmapLib();
}

TEST_F(AdvGridEditTest, TheFirstClickOpensAComboAndPressesAButton) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(idChoice, 1));
  ASSERT_TRUE(WaitFor([&] { return owner.LastCombo && owner.LastCombo->view()->isVisible(); }));
  owner.LastCombo->hidePopup();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(idAction, 1));
  EXPECT_TRUE(WaitFor([&] { return owner.Pressed == 1; }));
}

// A list that loses the focus reports its text as chosen. An editor the program closes (a refill,
// a revert) says nothing, so the old text is neither stored nor taken as a choice.
TEST_F(AdvGridEditTest, AnEditorClosedWithoutStoringReportsNothing) {
  grid->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
  grid->EditIDNow(idChoice);
  QPointer<QComboBox> combo = owner.LastCombo;
  ASSERT_NE(combo, nullptr);
  combo->setEditable(true);
  combo->setFocus();
  ASSERT_TRUE(WaitFor([&] { return combo->lineEdit()->hasFocus(); }));
  combo->setEditText(QStringLiteral("three"));
  QSignalSpy activated(combo.data(), &QComboBox::activated);
  grid->EditNow(-1, -1);
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_EQ(activated.size(), 0);
  EXPECT_EQ(owner.Stored, 0);
}

// A list opens on the item its cell names and stores the item chosen, though the cell shows the
// items trimmed.
TEST_F(AdvGridEditTest, AListOpensOnItsItemAndStoresTheChoice) {
  TAdvGridModel& m = grid->Model();
  ASSERT_EQ(m.CellText(idChoice), "two");
  QSignalSpy committed(&m, &TAdvGridModel::FieldCommitted);
  QSignalSpy refused(&m, &TAdvGridModel::FieldError);
  grid->EditIDNow(idChoice);
  QPointer<QComboBox> combo = owner.LastCombo;
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  EXPECT_EQ(refused.size(), 0);
  EXPECT_EQ(committed.size(), 1);
  EXPECT_EQ(m.CellText(idChoice), "three");
  EXPECT_EQ(m.GetCellValueByID(idChoice), 2);
}

TEST_F(AdvGridEditTest, ATrackBarEditorTakesAndGivesTheValue) {
  grid->EditIDNow(idLevel);
  auto* slider = qobject_cast<QSlider*>(grid->Editor());
  ASSERT_NE(slider, nullptr);
  // Its steps are hundredths of the value.
  EXPECT_EQ(slider->value(), 300);
  slider->setValue(725);
  EXPECT_EQ(TAdvGridDelegate::EditorText(slider), "7.25");
  EXPECT_EQ(grid->Model().CellText(idLevel), "7.25");
}

// A coordinate pair editor opens on the number under the mouse: its left half edits X, its right
// half Y.
TEST_F(AdvGridEditTest, ACoordinateEditorOpensOnTheNumberUnderTheMouse) {
  const QRect cell = grid->visualRect(grid->Model().index(grid->Model().RowOfID(idPoint), 1));
  const struct {
    const char* What;
    int X;
    TXYEditField Active;
  } cases[] = {{"left half", cell.left() + cell.width() / 4, efXEdit},
               {"right half", cell.left() + cell.width() * 3 / 4, efYEdit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    grid->EditNow(-1, -1);
    const QPoint global = grid->viewport()->mapToGlobal(QPoint(c.X, cell.center().y()));
    QCursor::setPos(global);
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == global; })) << "the pointer cannot reach the cell";
    grid->EditIDNow(idPoint);
    auto* xy = qobject_cast<TQvXYEdit*>(grid->Editor());
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->ActiveEditField(), c.Active);
  }
}

// The owner names and prepares editors per cell, by column and row; the field's own questions
// follow from them.
TEST_F(AdvGridEditTest, EditorsAreAskedForByColumnAndRow) {
  owner.CellAsks.clear();
  grid->EditIDNow(idLevel);
  ASSERT_NE(qobject_cast<QSlider*>(grid->Editor()), nullptr);
  const std::pair<int, int> cell{1, grid->Model().RowOfID(idLevel)};
  const std::vector<std::pair<int, int>> once{cell};
  // Painting may ask as well, for the cell's sign: always by the cell.
  ASSERT_FALSE(owner.CellAsks.empty());
  for (const auto& asked : owner.CellAsks) EXPECT_EQ(asked, cell);
  EXPECT_EQ(owner.CellPrepared, once);
}

// The cursor keys go from editable cell to editable cell down the value column and stop at its
// ends: the captions are no cells to go on to.
TEST_F(AdvGridEditTest, CursorMovesBetweenEditableCellsAndStopsAtTheEnds) {
  struct TStep {
    bool down;
    int expect;
  };
  grid->EditIDNow(idChoice);
  const TStep steps[] = {{true, idAction},  {true, idLevel}, {true, idFree},   {true, idPoint},
                         {true, idPoint},   {false, idFree}, {false, idLevel}, {false, idAction},
                         {false, idChoice}, {false, idName}, {false, idName}};
  for (const TStep& s : steps) {
    if (s.down)
      grid->CursorDown();
    else
      grid->CursorUp();
    EXPECT_EQ(grid->currentIndex().data(TAdvGridModel::FieldIdRole).toInt(), s.expect);
    EXPECT_EQ(grid->currentIndex().column(), 1);
  }
}

// The page keys move through the grid from any editor, as they do from the grid itself: a list or
// a track bar with the focus would take them as another value the user never picked.
TEST_F(AdvGridEditTest, ThePageKeysInAnEditorMoveTheGridAndChangeNoValue) {
  grid->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
  TAdvGridModel& m = grid->Model();
  struct TCase {
    int ID;
    Qt::Key Key;
  };
  const TCase cases[] = {{idChoice, Qt::Key_PageDown}, {idChoice, Qt::Key_PageUp},
                         {idFree, Qt::Key_PageDown},   {idFree, Qt::Key_PageUp},
                         {idLevel, Qt::Key_PageDown},  {idLevel, Qt::Key_PageUp}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ID << (c.Key == Qt::Key_PageDown ? " PageDown" : " PageUp"));
    grid->EditIDNow(c.ID);
    QPointer<QWidget> editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(WaitFor([&] { return editor && editor->isAncestorOf(QApplication::focusWidget()); }) ||
                (editor && editor->hasFocus()));
    const double before = m.GetCellValueByID(c.ID);
    const QString text = m.CellText(c.ID);
    QTest::keyClick(QApplication::focusWidget(), c.Key);
    EXPECT_EQ(m.GetCellValueByID(c.ID), before);
    // A track bar left gives its value back in its own words ("3" for "3.00").
    if (c.ID != idLevel) {
      EXPECT_EQ(m.CellText(c.ID), text);
    }
    // The grid went a page that way.
    const int from = m.RowOfID(c.ID), to = grid->currentIndex().row();
    EXPECT_TRUE(c.Key == Qt::Key_PageDown ? to > from : to < from) << from << " to " << to;
    grid->EditNow(-1, -1);
  }
}

TEST_F(AdvGridEditTest, BlackBackgroundIsKeptAsTheColourBesideIt) {
  TAdvGridModel& m = grid->Model();
  m.SetCellBgColor(1, m.RowOfID(idName), Qt::black);
  const QModelIndex value = m.index(m.RowOfID(idName), 1);
  EXPECT_EQ(value.data(Qt::BackgroundRole).value<QColor>(), QColor(1, 0, 0));
  const QImage shot = grid->grab().toImage();
  const QRect r = grid->visualRect(value).translated(grid->viewport()->pos());
  EXPECT_LT(qGray(shot.pixel(r.left() + 2, r.bottom() - 2)), 10);
  m.ClearCellColors();
}

// While the rows are rebuilt no cell is selected or edited, neither by a click nor by a call.
TEST_F(AdvGridEditTest, NoCellIsSelectedWhileTheGridChanges) {
  const QPersistentModelIndex before = grid->currentIndex();
  grid->SetChanging(true);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(idChoice, 1));
  grid->EditIDNow(idLevel);
  EXPECT_EQ(owner.LastCombo, nullptr);
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_EQ(QModelIndex(before), grid->currentIndex());
  grid->SetChanging(false);
  bool editedDuringReset = false;
  const QMetaObject::Connection c =
      QObject::connect(&grid->Model(), &QAbstractItemModel::modelAboutToBeReset, [&] {
        grid->EditIDNow(idLevel);
        editedDuringReset = grid->Editor() != nullptr;
      });
  grid->Model().Actualize();
  QObject::disconnect(c);
  EXPECT_FALSE(editedDuringReset);
  grid->EditIDNow(idLevel);
  EXPECT_NE(grid->Editor(), nullptr);
}

}  // namespace

namespace {

// A grid with one length field edited through an edit with buttons, as the project window's.
struct TLengthOwner : TAdvGridHost, TAdvGridEditorHost {
  TAdvGridModel* M = nullptr;
  void GridAddGroup(int) override {
    M->AddField(QStringLiteral("Wheelbase"), 1, false, dtDefault, false, false);
  }
  TFieldValue GridFieldValue(int) override { return {1168.0, 0, {}, true}; }
  void GridStoreField(int, const TFieldValue&) override {}
  QWidget* GridGetEditor(int, QWidget* Parent) override { return new TEditWithButtons(Parent); }
};

class GridTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = std::make_unique<TAdvGridEdit>(owner, owner);
    owner.M = &grid->Model();
    grid->Model().AddGroup(0, QStringLiteral("Group"), true);
    grid->Model().Actualize();
    grid->Model().FillGrid();
    QObject::connect(&grid->Model(), &TAdvGridModel::FieldError, grid.get(),
                     [this](const QString& m) { grid->ShowCellMessage(-1, m); });
    grid->resize(400, 300);
    grid->setColumnWidth(0, 120);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }
  // From a closed editor: a click on the value cell, the keys typed, and Enter, the editor's own
  // gestures throughout; done when the editor has closed again. The keys go to the editor's line.
  void ClickTypeEnter(const QString& Keys) {
    ASSERT_TRUE(WaitFor([&] { return grid->Editor() == nullptr; }));
    // A click on the cell that is already current opens its editor only in the active window (the
    // user's click activates it first). Without a window manager nobody does that: ask with the
    // server's time, as the program does.
    if (!grid->isActiveWindow()) {
      grid->activateWindow();
      TakeInputFocusWithoutWindowManager(grid.get());
    }
    ASSERT_TRUE(WaitFor([&] { return grid->isActiveWindow(); })) << "the grid's window is not active";
    const QRect cell = grid->visualRect(grid->Model().index(grid->Model().RowOfID(1), 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(WaitFor([&] { return grid->Editor() != nullptr; })) << "the editor did not open";
    auto* editor = qobject_cast<TEditWithButtons*>(grid->Editor());
    ASSERT_NE(editor, nullptr);
    QLineEdit* typing = editor->Editor();
    // Typing replaces the value: the editor opens with its text selected.
    ASSERT_TRUE(WaitFor([&] { return typing->hasSelectedText(); }));
    QTest::keyClicks(typing, Keys);
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return grid->Editor() == nullptr; }));
    // The view takes a press in the turn its editor closed for the press that closed it, and opens
    // nothing; a user's next click comes after the timers the closing started. One started now
    // fires after them.
    bool turned = false;
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&] { turned = true; });
    turn.start(0);
    ASSERT_TRUE(WaitFor([&] { return turned; }));
  }
  TLengthOwner owner;
  std::unique_ptr<TAdvGridEdit> grid;
};

// As in a spreadsheet: a click and typing replace the value, not append to it.
TEST_F(GridTypingTest, TypingAfterAClickReplacesTheValue) {
  ASSERT_EQ(grid->Model().CellText(1), "1168.0");
  ASSERT_NO_FATAL_FAILURE(ClickTypeEnter(QStringLiteral("1200")));
  EXPECT_EQ(grid->Model().CellText(1), "1200");
  EXPECT_EQ(grid->CellMessage(), nullptr);
}

// A refused text says why next to its row, and the value the row had stays.
TEST_F(GridTypingTest, ARefusedTextSaysWhyBesideTheRowAndTheOldValueStays) {
  struct TCase {
    const char* Typed;
    const char* Why;  // the message names this
  };
  const TCase cases[] = {{"long", "number"}, {"48 furlongs", "furlongs"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const QString typed = QString::fromUtf8(c.Typed);
    ASSERT_NO_FATAL_FAILURE(ClickTypeEnter(typed));
    EXPECT_EQ(grid->Model().CellText(1), "1168.0");
    // The note about this text, not one left by the case before.
    ASSERT_TRUE(WaitFor([&] { return grid->CellMessage() && grid->CellMessage()->text().contains(typed); }))
        << (grid->CellMessage() ? grid->CellMessage()->text().toStdString() : std::string("no note"));
    const QLabel* note = grid->CellMessage();
    EXPECT_TRUE(note->text().contains(QString::fromUtf8(c.Why))) << note->text().toStdString();
    const QRect row = grid->visualRect(grid->Model().index(grid->Model().RowOfID(1), 1));
    EXPECT_EQ(note->geometry().top(), row.bottom() + 1);
    EXPECT_TRUE(grid->viewport()->rect().contains(note->geometry()));
  }
  // Editing again puts the message away.
  grid->EditIDNow(1);
  EXPECT_EQ(grid->CellMessage(), nullptr);
}

TEST_F(AdvGridEditTest, TheCurrentCellIsReadAndWritten) {
  TAdvGridModel& m = grid->Model();
  const int row = m.RowOfID(idName);
  grid->setCurrentIndex(m.index(row, 1));
  EXPECT_EQ(grid->GetCurrentCell(), QStringLiteral("text"));
  grid->SetCurrentCell(QStringLiteral("Trail 2026"));
  EXPECT_EQ(m.CellText(idName), QStringLiteral("Trail 2026"));
  EXPECT_EQ(grid->GetCurrentCell(), QStringLiteral("Trail 2026"));
  // A caption cell hands the selection to the value cell of its row.
  const QString caption = m.Caption(idLevel);
  grid->setCurrentIndex(m.index(m.RowOfID(idLevel), 0));
  EXPECT_EQ(grid->GetCurrentCell(), m.CellText(idLevel));
  grid->SetCurrentCell(QStringLiteral("7"));
  EXPECT_EQ(m.CellText(idLevel), QStringLiteral("7"));
  EXPECT_EQ(m.Caption(idLevel), caption);
}

}  // namespace
