// The grid's controls by small tables: the owner-drawn scroll bar's clamping and change rule, the
// coordinate pair editor's text and buttons, the edit with buttons, and the typed grid's model.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <map>

#include "appframe/adv_grid_model.h"
#include "appframe/at_scrollbar.h"
#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "appframe/tests/wait_for.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"

namespace {

// Gives W the keyboard focus and waits until it has it (focus reaches a widget of the active
// window only, so the window is activated first).
bool FocusOn(QWidget* W) {
  W->window()->activateWindow();
  if (!QTest::qWaitForWindowActive(W->window())) return false;
  W->setFocus();
  return QTest::qWaitFor([W] { return W->hasFocus(); }, 5000);
}

TEST(ATScrollbarTest, PageSizeIsEvenAndAtLeastTwo) {
  const std::pair<int, int> cases[] = {{21, 20}, {1, 2}, {0, 2}, {-3, 2}, {30, 30}, {7, 6}};
  for (const auto& [given, stored] : cases) {
    TATScrollbar b;
    b.SetPageSize(given);
    EXPECT_EQ(b.PageSize(), stored) << given;
  }
}

TEST(ATScrollbarTest, PositionClampsAndReportsOnlyChanges) {
  TATScrollbar b;
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  struct TStep {
    int Set;
    bool AlwaysCall;
    int Position;
    int Changes;
  };
  const TStep steps[] = {{150, false, 100, 1}, {100, false, 100, 1}, {100, true, 100, 2},
                         {-5, false, 0, 3},    {0, false, 0, 3},     {40, false, 40, 4}};
  for (const TStep& s : steps) {
    if (s.AlwaysCall) b.SetAlwaysCallOnChange();
    b.SetPosition(s.Set);
    EXPECT_EQ(b.Position(), s.Position) << s.Set;
    EXPECT_EQ(changes, s.Changes) << s.Set;
  }
  b.SetPosition(80);
  const int before = changes;
  b.SetMax(50);  // the position follows without an event
  EXPECT_EQ(b.Position(), 50);
  EXPECT_EQ(changes, before);
}

TEST(ATScrollbarTest, ThumbLayoutAndClicks) {
  TATScrollbar b;
  b.resize(400, 20);
  b.Layout();
  // Arrows as long as the bar is high; the area between them.
  EXPECT_EQ(b.UpRect(), QRect(0, 0, 20, 20));
  EXPECT_EQ(b.DownRect(), QRect(380, 0, 20, 20));
  EXPECT_EQ(b.ScrollArea(), QRect(20, 0, 360, 20));
  // Min = Max: the thumb centre a quarter into the area, MinThumbSize long.
  b.SetMax(0);
  b.Layout();
  EXPECT_EQ(b.PosToCoord(0), 20 + 90);
  EXPECT_EQ(b.ThumbRect().width(), b.MinThumbSize());
  b.SetMax(100);

  // A click on the page area steps by the page at once and repeats while held.
  b.SetPosition(0);
  b.Layout();
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(350, 10));
  EXPECT_EQ(b.Position(), 20);
  EXPECT_TRUE(b.Repeating());
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(350, 10));
  EXPECT_FALSE(b.Repeating());

  // With ExactJump the thumb centre jumps to the click.
  b.ExactJump = true;
  b.Layout();
  const int x = b.PosToCoord(70);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(x, 10));
  EXPECT_NEAR(b.Position(), 70, 1);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(x, 10));
}

void SendMouse(TATScrollbar& Bar, QEvent::Type Type, QPoint At) {
  const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(Type, QPointF(At), Bar.mapToGlobal(QPointF(At)),
                Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&Bar, &e);
}

// The thumb follows the mouse from where it was grabbed, on both kinds of bar: its centre moves as
// far as the mouse; a point beyond the scroll area changes nothing; after the release the mouse no
// longer moves it.
TEST(ATScrollbarTest, TheThumbFollowsADragFromWhereItWasGrabbed) {
  for (const TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    SCOPED_TRACE(kind);
    TATScrollbar b;
    b.SetKind(kind);
    b.resize(kind == sbHorizontal ? QSize(400, 20) : QSize(20, 400));
    b.SetPosition(30);
    b.Layout();
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    const auto at = [kind](int along) {
      return kind == sbHorizontal ? QPoint(along, 10) : QPoint(10, along);
    };
    const int centre = b.PosToCoord(30);
    const int grab = centre + 3;  // off the thumb's centre
    SendMouse(b, QEvent::MouseButtonPress, at(grab));
    ASSERT_EQ(b.Position(), 30);
    struct TMove {
      int by;      // pixels from the grab point
      int centre;  // where the thumb's centre ends up (-1: unchanged)
    };
    const TMove moves[] = {{40, centre + 40}, {-25, centre - 25}, {1000, -1}, {0, centre}};
    for (const TMove& m : moves) {
      SCOPED_TRACE(m.by);
      const int before = b.Position();
      SendMouse(b, QEvent::MouseMove, at(grab + m.by));
      if (m.centre < 0) {
        EXPECT_EQ(b.Position(), before);
      } else {
        EXPECT_NEAR(b.PosToCoord(b.Position()), m.centre, 2);
      }
    }
    EXPECT_EQ(b.Position(), 30);
    EXPECT_GE(changes, 3);
    const QPoint middle = b.ScrollArea().center();
    SendMouse(b, QEvent::MouseMove, at(kind == sbHorizontal ? middle.x() : middle.y()));
    EXPECT_NE(b.Position(), 30);  // still held: the thumb goes along
    const int dropped = b.Position();
    SendMouse(b, QEvent::MouseButtonRelease, at(grab));
    SendMouse(b, QEvent::MouseMove, at(grab + 60));
    EXPECT_EQ(b.Position(), dropped);
  }
}

// An arrow steps by StepSize at once and again and again while it is held; the far arrow steps up,
// the near one down, never beyond the ends; the release ends the repeat.
TEST(ATScrollbarTest, ArrowsStepAtOnceAndRepeatWhileHeld) {
  struct TCase {
    TScrollBarKind kind;
    bool farArrow;
    int from, first, limit;
  };
  const TCase cases[] = {
      {sbHorizontal, true, 50, 55, 100}, {sbHorizontal, false, 50, 45, 0},   {sbVertical, true, 50, 55, 100},
      {sbVertical, false, 3, 0, 0},      {sbHorizontal, true, 98, 100, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.farArrow << " " << c.from);
    TATScrollbar b;
    b.SetKind(c.kind);
    b.resize(c.kind == sbHorizontal ? QSize(300, 20) : QSize(20, 300));
    b.StepSize = 5;
    b.TimerDelay = 10;
    b.SetPosition(c.from);
    b.Layout();
    const QPoint arrow = (c.farArrow ? b.DownRect() : b.UpRect()).center();
    SendMouse(b, QEvent::MouseButtonPress, arrow);
    EXPECT_EQ(b.Position(), c.first);
    EXPECT_TRUE(b.Repeating());
    EXPECT_TRUE(testsupport::WaitFor([&] { return b.Position() == c.limit; }, 5000));
    SendMouse(b, QEvent::MouseButtonRelease, arrow);
    EXPECT_FALSE(b.Repeating());
  }
}

TEST(ATScrollbarTest, CornerTakesItsIndentAtEitherEnd) {
  const struct {
    TScrollBarKind kind;
    int indent;
    QRect corner, area;
    QPoint inCorner;
  } cases[] = {
      {sbHorizontal, -20, QRect(0, 0, 20, 20), QRect(40, 0, 340, 20), QPoint(5, 10)},
      {sbHorizontal, 20, QRect(380, 0, 20, 20), QRect(20, 0, 340, 20), QPoint(395, 10)},
      {sbVertical, 20, QRect(0, 380, 20, 20), QRect(0, 20, 20, 340), QPoint(10, 395)},
      {sbHorizontal, 0, QRect(), QRect(20, 0, 360, 20), QPoint()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.indent);
    TATScrollbar b;
    b.SetKind(c.kind);
    b.resize(c.kind == sbHorizontal ? QSize(400, 20) : QSize(20, 400));
    b.IndentCorner = c.indent;
    b.ColorBack = QColor(10, 200, 30);
    QList<TATScrollElemType> drawn;
    b.OnOwnerDraw = [&](TATScrollElemType t, QPainter&, const QRect&, bool&) { drawn << t; };
    const QImage picture = b.grab().toImage();
    EXPECT_EQ(b.CornerRect().isEmpty() ? QRect() : b.CornerRect(), c.corner);
    EXPECT_EQ(b.ScrollArea(), c.area);
    EXPECT_EQ(drawn.contains(aseCorner), !c.corner.isEmpty());
    if (!c.corner.isEmpty()) {
      EXPECT_EQ(picture.pixelColor(c.inCorner), b.ColorBack);
    }
  }
}

TEST(ATScrollbarTest, ThumbCaptionShowsThePositionAsTheOwnerWordsIt) {
  for (bool display : {false, true}) {
    TATScrollbar b;
    b.resize(400, 20);
    b.SetPosition(37);
    b.SetDoDisplayPos(display);
    QList<int> asked;
    b.OnGetCaption = [&](int aPos, QString& aStr) {
      EXPECT_EQ(aStr, QString::number(aPos));  // the position unless the owner words it
      asked << aPos;
      aStr = QStringLiteral("3.7 mm");
    };
    b.grab();
    EXPECT_EQ(asked, display ? QList<int>{37} : QList<int>{}) << display;
  }
}

TEST(ATScrollbarTest, WheelStepsByPageOppositeOnVerticalBars) {
  for (TScrollBarKind k : {sbHorizontal, sbVertical}) {
    TATScrollbar b;
    b.SetKind(k);
    b.resize(k == sbHorizontal ? 300 : 20, k == sbHorizontal ? 20 : 300);
    b.SetPosition(50);
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&b, &e);
    EXPECT_EQ(b.Position(), k == sbHorizontal ? 70 : 30);
  }
}

TEST(QvXYEditTest, TextFormsGiveBothValues) {
  const std::tuple<QString, double, double, bool> cases[] = {
      {QStringLiteral("10 ; 20"), 10, 20, true}, {QStringLiteral("10;20"), 10, 20, true},
      {QStringLiteral("10 20"), 10, 20, true},   {QStringLiteral(" -3.5 ; 7,25 "), -3.5, 7.25, true},
      {QStringLiteral("abc ; 5"), 0, 5, false},  {QStringLiteral("12"), 12, 0, false},
  };
  for (const auto& [text, x, y, readable] : cases) {
    double X = -1, Y = -1;
    EXPECT_EQ(TQvXYEdit::ParseXY(text, X, Y), readable) << text.toStdString();
    EXPECT_DOUBLE_EQ(X, x) << text.toStdString();
    EXPECT_DOUBLE_EQ(Y, y) << text.toStdString();
  }
  TQvXYEdit e;
  e.SetStringValue(QStringLiteral("10 ; 20"));
  EXPECT_DOUBLE_EQ(e.XValue(), 10);
  EXPECT_DOUBLE_EQ(e.YValue(), 20);
  EXPECT_EQ(e.StringValue(), TQvXYEdit::XYText(10, 20));
}

TEST(QvXYEditTest, ButtonsCopyPasteAndMouseField) {
  TQvXYEdit::ClearCopied();
  TQvXYEdit e;
  e.resize(200, 20);
  e.show();
  EXPECT_EQ(e.Buttons(), 1 << xyOK);
  e.SetButtons({xyCopy, xyPaste});
  EXPECT_TRUE(e.Button(xyCopy)->isVisibleTo(&e));
  EXPECT_LT(e.Button(xyPaste)->x(), e.Button(xyCopy)->x());  // paste left of copy
  ASSERT_TRUE(FocusOn(e.XEditor()));
  EXPECT_FALSE(e.Button(xyPaste)->isEnabled());
  std::vector<std::pair<TXYButton, TXYField>> pressed;
  e.OnButtonPressed = [&](TXYButton b, TXYField f) { pressed.emplace_back(b, f); };
  e.XEditor()->setText(QStringLiteral("5"));
  e.YEditor()->setText(QStringLiteral("6"));
  ASSERT_TRUE(FocusOn(e.YEditor()));
  e.Button(xyCopy)->click();
  EXPECT_TRUE(e.Button(xyPaste)->isEnabled());
  e.XEditor()->clear();
  e.Button(xyPaste)->click();
  EXPECT_EQ(e.XEditor()->text(), TQvXYEdit::CopiedX());
  EXPECT_DOUBLE_EQ(e.XValue(), 5);
  ASSERT_EQ(pressed.size(), 2u);
  EXPECT_EQ(pressed[0], std::make_pair(xyCopy, Yfield));  // the field that had the focus last
  e.DetermineXYByMouse(QPoint(10, 5));
  EXPECT_EQ(e.ActiveEditField(), efXEdit);
  e.DetermineXYByMouse(QPoint(150, 5));
  EXPECT_EQ(e.ActiveEditField(), efYEdit);
  e.DetermineXYByMouse(QPoint(250, 5));
  EXPECT_EQ(e.ActiveEditField(), efXEdit);
}

TEST(EditWithButtonsTest, DefaultButtonFollowsTheSet) {
  struct TCase {
    std::initializer_list<TEditButton> Buttons;
    TEditButton Default;
  };
  const TCase cases[] = {{{ewbApply, ewbCancel}, ewbApply},
                         {{ewbOK, ewbApply}, ewbOK},
                         {{ewbSet, ewbComboList}, ewbSet},
                         {{ewbChange}, ewbNone}};
  for (const TCase& c : cases) {
    TEditWithButtons e;
    e.SetButtons(c.Buttons);
    EXPECT_EQ(e.DefaultButton(), c.Default);
  }
}

TEST(EditWithButtonsTest, EnterUpAndDropDownReportTheirButtons) {
  TEditWithButtons e;
  std::vector<TEditButton> clicks;
  e.OnClick = [&](TEditButton b) { clicks.push_back(b); };
  e.SetButtons({ewbApply, ewbCancel});
  e.show();
  QTest::keyClick(e.Editor(), Qt::Key_Return);
  EXPECT_TRUE(clicks.empty());  // delivered after the key event
  ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 5000));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], ewbApply);

  e.SetButtons({ewbOK, ewbUpDownUP, ewbUpDownDOWN, ewbComboList});
  e.SetNumMode(nmInteger);
  e.SetValue(5);
  e.Button(ewbUpDownUP)->click();
  EXPECT_EQ(e.Text(), QStringLiteral("6"));
  EXPECT_EQ(clicks.back(), ewbUpDownUP);
  // Without values the drop-down reports itself; with values it offers them.
  e.Button(ewbComboList)->click();
  EXPECT_EQ(clicks.back(), ewbComboList);
  e.SetComboValuesS(QStringLiteral("0| -2 |1.5"));
  EXPECT_EQ(e.ComboValues(), QStringList({"0", "-2", "1.5"}));
  const size_t n = clicks.size();
  e.Button(ewbComboList)->click();
  ASSERT_NE(e.ComboMenu(), nullptr);
  e.ComboMenu()->actions().at(1)->trigger();
  e.ComboMenu()->hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() > n; }, 5000));
  EXPECT_EQ(e.Text(), QStringLiteral("-2"));
  ASSERT_EQ(clicks.size(), n + 1);
  EXPECT_EQ(clicks.back(), ewbOK);
  e.SetComboValuesS(QString());
  EXPECT_TRUE(e.ComboValues().isEmpty());
  // Changing the editor type keeps the text.
  e.SetText(QStringLiteral("typed"));
  e.SetEditType(etText);
  EXPECT_EQ(e.Text(), QStringLiteral("typed"));
}

TEST(EditWithButtonsTest, DownArrowOpensTheValueListOnlyWithADropDownButton) {
  for (bool dropDown : {true, false}) {
    SCOPED_TRACE(dropDown);
    TEditWithButtons e;
    std::vector<TEditButton> clicks;
    e.OnClick = [&](TEditButton b) { clicks.push_back(b); };
    e.SetButtons(dropDown ? std::initializer_list<TEditButton>{ewbOK, ewbComboList}
                          : std::initializer_list<TEditButton>{ewbOK});
    e.SetComboValuesS(QStringLiteral("26|27.5|29"));
    e.show();
    QTest::keyClick(e.Editor(), Qt::Key_Down);
    EXPECT_EQ(e.ComboMenu() != nullptr && e.ComboMenu()->isVisible(), dropDown);
    if (e.ComboMenu()) {
      EXPECT_EQ(e.ComboMenu()->actions().size(), 3);
      e.ComboMenu()->hide();
    }
    EXPECT_TRUE(clicks.empty());  // a list to choose from, no button pressed yet
  }
}

// A small owner of two groups for the model alone.
struct TGridOwner : TAdvGridHost {
  TAdvGridModel* M = nullptr;
  std::map<int, TFieldValue> Values{{1, {12.5, 0, {}, true}},
                                    {2, {0, 0, QStringLiteral("text"), true}},
                                    {3, {1, 0, {}, true}},
                                    {4, {3, 4, {}, true}}};
  std::vector<std::pair<int, TFieldValue>> Stored;
  void GridAddGroup(int g) override {
    if (g == 0) {
      M->AddField(QStringLiteral("\"Length"), 1, false, dtDefault, false, false);
      M->AddField(QStringLiteral("\"Name"), 2, false, dtString, false, false);
    } else {
      M->AddField(QStringLiteral("\"Flag"), 3, false, dtBoolean, false, false);
      M->AddField(QStringLiteral("\"Point"), 4, false, dtXY, true, false);
    }
  }
  TFieldValue GridFieldValue(int ID) override { return Values[ID]; }
  QString GridCheckField(int ID, const TFieldValue& V) override {
    return ID == 1 && V.Value > 100 ? QStringLiteral("too long") : QString();
  }
  void GridStoreField(int ID, const TFieldValue& V) override { Stored.emplace_back(ID, V); }
};

TEST(AdvGridModelTest, LayoutFillCommitAndStoreOnlyChanges) {
  TGridOwner owner;
  TAdvGridModel m(owner);
  owner.M = &m;
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  m.AddGroup(0, QStringLiteral("General"), true);
  m.AddGroup(1, QStringLiteral("Other"), true);
  m.Actualize();
  m.FillGrid();
  EXPECT_EQ(m.rowCount(), 6);
  EXPECT_EQ(m.Caption(1), QStringLiteral("Length"));
  EXPECT_EQ(m.CellText(1), NumModeText(12.5, nmDefault));
  EXPECT_EQ(m.CellText(4), TQvXYEdit::XYText(3, 4));
  EXPECT_FALSE(m.flags(m.index(m.RowOfID(4), 1)) & Qt::ItemIsEditable);
  EXPECT_THROW(m.AddField(QStringLiteral("x"), 1, false, dtDefault, false, false), EInvalidOperation);

  std::vector<int> committed;
  QStringList errors;
  QObject::connect(&m, &TAdvGridModel::FieldCommitted, [&](int id) { committed.push_back(id); });
  QObject::connect(&m, &TAdvGridModel::FieldError, [&](const QString& e) { errors << e; });
  EXPECT_FALSE(m.setData(m.index(m.RowOfID(1), 1), QStringLiteral("x1"), Qt::EditRole));
  EXPECT_FALSE(m.setData(m.index(m.RowOfID(1), 1), QStringLiteral("200"), Qt::EditRole));
  EXPECT_EQ(errors.size(), 2);
  EXPECT_TRUE(m.setData(m.index(m.RowOfID(1), 1), QStringLiteral("20"), Qt::EditRole));
  EXPECT_EQ(committed, std::vector<int>{1});
  m.ProcessGrid();
  ASSERT_EQ(owner.Stored.size(), 1u);  // unchanged rows are not stored
  EXPECT_EQ(owner.Stored[0].first, 1);
  EXPECT_DOUBLE_EQ(owner.Stored[0].second.Value, 20);

  // Collapsing hides the group's fields and keeps its header.
  m.SetGroupExpanded(1, false);
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(m.RowOfID(3), -1);
  EXPECT_EQ(m.GetCellValueByID(3), 0);
}

TEST(AdvGridModelTest, AnEmptiedTextIsStoredAndADeletedGroupTakesItsFields) {
  TGridOwner owner;
  TAdvGridModel m(owner);
  owner.M = &m;
  m.AddGroup(0, QStringLiteral("General"), true);
  m.AddGroup(1, QStringLiteral("Other"), true);
  m.Actualize();
  m.FillGrid();
  // An emptied number is no value and is skipped; an emptied text is the text the user wants.
  m.SetCellText(1, QString());
  m.SetCellText(2, QStringLiteral("  "));
  m.ProcessGrid();
  ASSERT_EQ(owner.Stored.size(), 1u);
  EXPECT_EQ(owner.Stored[0].first, 2);
  EXPECT_TRUE(owner.Stored[0].second.StringValue.isEmpty());

  m.DeleteGroup(0);
  EXPECT_EQ(m.rowCount(), 3);  // the other group's header and its two fields
  EXPECT_EQ(m.IndexOfID(1), -1);
  EXPECT_EQ(m.IndexOfID(2), -1);
  EXPECT_EQ(m.GroupIndexOfID(0), -1);
  EXPECT_EQ(m.IndexOfID(3), 0);
  EXPECT_EQ(m.RowOfID(3), 1);
  m.AddField(QStringLiteral("\"Again"), 1, false, dtDefault, false, false);  // its ID is free again
  EXPECT_EQ(m.FieldGroup(1), 1);
}

// Group captions translate their first word and keep the rest; header rows take the window colour
// made a little darker, or lighter on a dark window.
TEST(AdvGridModelTest, GroupHeadersTranslateTheirFirstWordAndShadeTheWindowColour) {
  struct TCaptionOwner : TAdvGridHost {
    TAdvGridModel* M = nullptr;
    void GridAddGroup(int) override {
      M->AddField(QStringLiteral("Spring_rate"), 1, false, dtFloat, false, false);
    }
    TFieldValue GridFieldValue(int) override { return {}; }
    void GridStoreField(int, const TFieldValue&) override {}
  } owner;
  TAdvGridModel m(owner);
  owner.M = &m;
  m.AddGroup(0, QStringLiteral("Rear shock (custom)"), true);
  m.Actualize();
  const QString header = m.data(m.index(0, 0), Qt::DisplayRole).toString().trimmed();
  EXPECT_TRUE(header.endsWith(GetLanguageHandler()->GetString(QStringLiteral("Rear")) +
                              QStringLiteral(" shock (custom)")))
      << header.toStdString();
  EXPECT_EQ(m.Caption(1), GetLanguageHandler()->GetSentence(QStringLiteral("Spring_rate")));

  const QPalette before = QGuiApplication::palette();
  const struct {
    QColor window, header;
  } cases[] = {
      {QColor(255, 255, 255), QColor(230, 230, 230)},
      {QColor(0, 0, 0), QColor(0x20, 0x20, 0x20)},
      {QColor(50, 60, 70), QColor(55, 66, 77)},
      {QColor(240, 250, 100), QColor(216, 225, 90)},
  };
  for (const auto& c : cases) {
    QPalette p = before;
    p.setColor(QPalette::Base, c.window);
    QGuiApplication::setPalette(p);
    m.Actualize();  // the rows take the header colour as they are laid out
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), c.header)
        << c.window.name().toStdString();
  }
  QGuiApplication::setPalette(before);
}

// Values that follow the mouse are refreshed alone, as they come, and never count as shown texts.
TEST(AdvGridModelTest, MouseValuesRefreshAloneAndRowsGiveTheirValues) {
  struct TMouseOwner : TAdvGridHost {
    TAdvGridModel* M = nullptr;
    std::map<int, TFieldValue> Values{{1, {12.5, 0, {}, true}},
                                      {2, {0, 0, QStringLiteral(" 310 ; 95 "), true}}};
    std::vector<int> Stored;
    void GridAddGroup(int) override {
      M->AddField(QStringLiteral("\"Length"), 1, false, dtFloat, false, false);
      M->AddField(QStringLiteral("\"Mouse"), 2, true, dtCustom, true, false);
    }
    TFieldValue GridFieldValue(int ID) override { return Values[ID]; }
    void GridStoreField(int ID, const TFieldValue&) override { Stored.push_back(ID); }
  } owner;
  TAdvGridModel m(owner);
  owner.M = &m;
  m.AddGroup(0, QStringLiteral("General"), true);
  m.Actualize();
  m.FillGrid();
  const QString length = m.CellText(1);
  EXPECT_EQ(m.CellText(2), QStringLiteral(" 310 ; 95 "));  // untrimmed
  EXPECT_TRUE(m.ShownText(2).isEmpty());

  owner.Values[1].Value = 99;
  owner.Values[2].StringValue = QStringLiteral(" 311 ; 96 ");
  m.FillMouseValues();
  EXPECT_EQ(m.CellText(2), QStringLiteral(" 311 ; 96 "));
  EXPECT_EQ(m.CellText(1), length);  // only the mouse values
  EXPECT_DOUBLE_EQ(m.MakeFieldValue(1), 99);

  EXPECT_DOUBLE_EQ(m.GetCellValue(m.RowOfID(1)), 12.5);  // what the cell shows
  EXPECT_DOUBLE_EQ(m.GetCellValue(0), 0);                // the group header
  EXPECT_DOUBLE_EQ(m.GetCellValue(99), 0);
  m.ProcessGrid();
  EXPECT_TRUE(owner.Stored.empty());  // nothing changed, the mouse value is read-only
}

}  // namespace
