// The coordinate pair editor as a user meets it: where the focus lands when the control is entered,
// where the typing goes, when leaving it is reported, and the keys its owner sees first.

#include "appframe/qv_xy_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "appframe/inch_edit.h"

#include "appframe/tests/wait_for.h"

namespace {

// A window with an edit before the coordinate editor and one after it, active and with the focus
// on the edit before.
class QvXYEditFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TQvXYEdit::ClearCopied();
    auto* layout = new QHBoxLayout(&window);
    before = new QLineEdit(&window);
    xy = new TQvXYEdit(&window);
    xy->setMinimumWidth(220);
    after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(xy);
    layout->addWidget(after);
    xy->XEditor()->setText(QStringLiteral("10"));
    xy->YEditor()->setText(QStringLiteral("20"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(FocusOn(before));
  }
  void TearDown() override { TQvXYEdit::ClearCopied(); }

  static bool FocusOn(QWidget* W, Qt::FocusReason Reason = Qt::OtherFocusReason) {
    W->setFocus(Reason);
    return testsupport::WaitFor([W] { return W->hasFocus(); });
  }
  // Waits until a field of the editor has the focus; that field, or nil.
  QWidget* FocusedField() const {
    if (!testsupport::WaitFor([this] { return xy->isAncestorOf(QApplication::focusWidget()); }))
      return nullptr;
    return QApplication::focusWidget();
  }
  // Types over the whole text of the focused field.
  static void TypeInto(QWidget* Field, const QString& Text) {
    if (auto* e = qobject_cast<QLineEdit*>(Field)) e->selectAll();
    QTest::keyClicks(Field, Text);
  }

  QWidget window;
  QLineEdit* before = nullptr;
  TQvXYEdit* xy = nullptr;
  QLineEdit* after = nullptr;
};

// Focus given to the control goes to the active field, and what is typed lands there.
TEST_F(QvXYEditFocusTest, TheFocusAndTheTypingGoToTheActiveField) {
  const struct {
    TXYEditField Active;
    const char* X;
    const char* Y;
  } cases[] = {{efYEdit, "10", "7"}, {efXEdit, "7", "20"}, {efYEdit, "10", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Active == efXEdit ? "X active" : "Y active");
    ASSERT_TRUE(FocusOn(before));
    xy->XEditor()->setText(QStringLiteral("10"));
    xy->YEditor()->setText(QStringLiteral("20"));
    xy->SetActiveEditField(c.Active);
    xy->setFocus();
    QWidget* field = FocusedField();
    ASSERT_NE(field, nullptr);
    TypeInto(field, QStringLiteral("7"));
    EXPECT_EQ(xy->XEditor()->text(), c.X);
    EXPECT_EQ(xy->YEditor()->text(), c.Y);
  }
}

// With AutoEnterXYByMouse the field under the mouse takes the focus, whichever field is active;
// without it the active field does. A field clicked keeps the focus.
TEST_F(QvXYEditFocusTest, EnteringByTheMouseTakesTheFieldUnderIt) {
  const struct {
    const char* What;
    bool Auto;
    TXYEditField Active;
    TInchEdit* (TQvXYEdit::*Under)() const;
    TInchEdit* (TQvXYEdit::*Focused)() const;
  } cases[] = {
      {"auto, over Y", true, efXEdit, &TQvXYEdit::YEditor, &TQvXYEdit::YEditor},
      {"auto, over X", true, efYEdit, &TQvXYEdit::XEditor, &TQvXYEdit::XEditor},
      {"not auto, over Y", false, efXEdit, &TQvXYEdit::YEditor, &TQvXYEdit::XEditor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(FocusOn(before));
    xy->AutoEnterXYByMouse = c.Auto;
    xy->SetActiveEditField(c.Active);
    QWidget* under = (xy->*c.Under)();
    const QPoint global = under->mapToGlobal(under->rect().center());
    QCursor::setPos(global);
    ASSERT_TRUE(testsupport::WaitFor([&] { return QCursor::pos() == global; }));
    xy->setFocus();
    EXPECT_EQ(FocusedField(), (xy->*c.Focused)());
  }
  // A click on the field that is not the active one.
  xy->AutoEnterXYByMouse = false;
  ASSERT_TRUE(FocusOn(before));
  xy->SetActiveEditField(efXEdit);
  QTest::mouseClick(xy->YEditor(), Qt::LeftButton);
  EXPECT_EQ(FocusedField(), xy->YEditor());
  EXPECT_EQ(xy->ActiveEditField(), efYEdit);
}

// Tab walks into the active field and through both fields; Shift+Tab walks out again: nothing keeps
// the focus from leaving.
TEST_F(QvXYEditFocusTest, TabAndShiftTabPassThroughTheControl) {
  xy->SetActiveEditField(efXEdit);
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(FocusedField(), xy->XEditor());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(testsupport::WaitFor([this] { return xy->YEditor()->hasFocus(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(testsupport::WaitFor([this] { return after->hasFocus(); }));
  // Coming back from behind enters the control too: the active field takes the focus.
  QTest::keyClick(after, Qt::Key_Backtab);
  EXPECT_EQ(FocusedField(), xy->XEditor());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(testsupport::WaitFor([this] { return before->hasFocus(); }));
}

// A field reached by Tab or Shift+Tab, from outside or from the other field, has its number selected:
// the digits typed replace it instead of being added to it.
TEST_F(QvXYEditFocusTest, TypingAfterTabReplacesTheNumber) {
  const struct {
    const char* What;
    std::function<QWidget*()> From;
    Qt::Key Key;
    TInchEdit* (TQvXYEdit::*Field)() const;
  } cases[] = {
      {"Tab from before", [this] { return before; }, Qt::Key_Tab, &TQvXYEdit::XEditor},
      {"Tab from X", [this] { return xy->XEditor(); }, Qt::Key_Tab, &TQvXYEdit::YEditor},
      {"Shift+Tab from Y", [this] { return xy->YEditor(); }, Qt::Key_Backtab, &TQvXYEdit::XEditor},
      {"Shift+Tab from after", [this] { return after; }, Qt::Key_Backtab, &TQvXYEdit::XEditor},
  };
  xy->SetActiveEditField(efXEdit);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    xy->SetXValue(385);
    xy->SetYValue(120);
    QWidget* from = c.From();
    ASSERT_TRUE(FocusOn(from));
    TInchEdit* field = (xy->*c.Field)();
    const double other = field == xy->XEditor() ? 120 : 385;
    QTest::keyClick(from, c.Key);
    ASSERT_TRUE(testsupport::WaitFor([field] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("9"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field->Value(), 9);
    EXPECT_DOUBLE_EQ(field == xy->XEditor() ? xy->YValue() : xy->XValue(), other);
  }
}

// Leaving the control is told once; moving between its fields is no leaving.
TEST_F(QvXYEditFocusTest, LeavingIsToldOnceAndMovingBetweenTheFieldsIsNot) {
  QSignalSpy exits(xy, &TQvXYEdit::Exited);
  xy->SetActiveEditField(efXEdit);
  xy->setFocus();
  ASSERT_EQ(FocusedField(), xy->XEditor());
  ASSERT_TRUE(FocusOn(xy->YEditor(), Qt::TabFocusReason));
  ASSERT_TRUE(FocusOn(xy->XEditor(), Qt::BacktabFocusReason));
  EXPECT_EQ(exits.count(), 0);
  ASSERT_TRUE(FocusOn(after));
  EXPECT_EQ(exits.count(), 1);
  // The focus coming back and going again is another exit.
  ASSERT_TRUE(FocusOn(xy->YEditor(), Qt::MouseFocusReason));
  ASSERT_TRUE(FocusOn(before));
  EXPECT_EQ(exits.count(), 2);
}

// A copy made in one editor enables the paste button of another as it is entered.
TEST_F(QvXYEditFocusTest, EnteringEnablesPasteOnceACopyWasMadeAnywhere) {
  xy->SetButtons({xyCopy, xyPaste});
  TQvXYEdit other;
  other.XEditor()->setText(QStringLiteral("3"));
  other.YEditor()->setText(QStringLiteral("4"));
  xy->setFocus();
  ASSERT_NE(FocusedField(), nullptr);
  EXPECT_FALSE(xy->Button(xyPaste)->isEnabled());
  ASSERT_TRUE(FocusOn(after));
  other.SetButtons({xyCopy, xyPaste});
  other.Button(xyCopy)->click();
  xy->setFocus();
  ASSERT_NE(FocusedField(), nullptr);
  EXPECT_TRUE(xy->Button(xyPaste)->isEnabled());
  xy->Button(xyPaste)->click();
  EXPECT_EQ(xy->XEditor()->text(), "3");
  EXPECT_EQ(xy->YEditor()->text(), "4");
}

// A paste after the shared texts were emptied by a copy elsewhere (the paste button was enabled as
// the control was entered) empties both fields, as the copied texts are.
TEST_F(QvXYEditFocusTest, APasteOfEmptyCopiedTextsEmptiesBothFields) {
  xy->SetButtons({xyCopy, xyPaste});
  TQvXYEdit other;
  other.SetButtons({xyCopy, xyPaste});
  other.XEditor()->setText(QStringLiteral("3"));
  other.YEditor()->setText(QStringLiteral("4"));
  other.Button(xyCopy)->click();
  xy->setFocus();
  ASSERT_NE(FocusedField(), nullptr);
  ASSERT_TRUE(xy->Button(xyPaste)->isEnabled());
  other.XEditor()->clear();
  other.YEditor()->clear();
  other.Button(xyCopy)->click();
  EXPECT_FALSE(other.Button(xyPaste)->isEnabled());
  QList<TXYButton> pressed;
  xy->OnButtonPressed = [&pressed](TXYButton b, TXYField) { pressed << b; };
  xy->Button(xyPaste)->click();
  EXPECT_TRUE(xy->XEditor()->text().isEmpty());
  EXPECT_TRUE(xy->YEditor()->text().isEmpty());
  EXPECT_EQ(pressed, QList<TXYButton>{xyPaste});
}

// The owner sees the keys of both fields before they do: it may swallow a key or change the
// character typed.
TEST_F(QvXYEditFocusTest, TheOwnerSeesTheKeysOfBothFieldsFirst) {
  QList<int> downs, ups;
  xy->OnKeyDown = [&](int& Key, Qt::KeyboardModifiers) {
    downs << Key;
    if (Key == Qt::Key_Minus) Key = 0;  // no negative numbers here
  };
  xy->OnKeyUp = [&](int& Key, Qt::KeyboardModifiers) { ups << Key; };
  xy->OnKeyPress = [](QChar& Key) {
    if (Key == QLatin1Char(',')) Key = QLatin1Char('.');
    if (Key == QLatin1Char('x')) Key = QChar();
  };
  const struct {
    TInchEdit* (TQvXYEdit::*Field)() const;
    const char* Typed;
    const char* Text;
  } cases[] = {{&TQvXYEdit::XEditor, "-1,5", "1.5"}, {&TQvXYEdit::YEditor, "2x,25", "2.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    downs.clear();
    ups.clear();
    TInchEdit* field = (xy->*c.Field)();
    ASSERT_TRUE(FocusOn(field));
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(c.Typed));
    EXPECT_EQ(field->text(), c.Text);
    EXPECT_EQ(downs.size(), qsizetype(strlen(c.Typed)));
    EXPECT_EQ(ups.size(), qsizetype(strlen(c.Typed)));
  }
  EXPECT_EQ(ups.value(1), int(Qt::Key_X));
}

}  // namespace
