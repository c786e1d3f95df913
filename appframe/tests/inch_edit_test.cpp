// The numeric edit control driven by typed keys: reading per mode, colour feedback for text that
// cannot be read, the last good value, and the settling of the text on Enter and focus changes.

#include "appframe/inch_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <cmath>

#include "foundation/length_text.h"

namespace {

class InchEditTest : public ::testing::Test {
 protected:
  InchEditTest() {
    edit = new TInchEdit(&form);
    edit->setObjectName(QStringLiteral("value"));
    form.show();
  }
  ~InchEditTest() override { SetMetricType(mtMM); }

  TInchEdit* Edit() { return form.findChild<TInchEdit*>(QStringLiteral("value")); }
  void Type(const QString& keys) {
    Edit()->clear();
    QTest::keyClicks(Edit(), keys);
  }
  void Focus(QEvent::Type type) {
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(Edit(), &e);
  }
  bool ShowsUnreadable() {
    const QPalette p = Edit()->palette();
    return p.color(QPalette::Base) == QColor(0x80, 0, 0) && p.color(QPalette::Text) == QColor(0xFF, 0xFF, 0);
  }

  QWidget form;
  TInchEdit* edit;
};

TEST_F(InchEditTest, TypedTextIsReadInTheMode) {
  struct Case {
    TNumMode mode;
    const char* keys;
    double value;
  };
  const Case cases[] = {
      {nmDefault, "12,5", 12.5}, {nmFloat, "1.5", 1.5}, {nmWord, "42", 42},           {nmInteger, "-7", -7},
      {nmDeg, "30.5", 30.5},     {nmOrder, "3.", 3},    {nmPercent, "12.5 %", 0.125},
  };
  for (const Case& c : cases) {
    Edit()->SetMode(c.mode);
    Type(QString::fromLatin1(c.keys));
    EXPECT_DOUBLE_EQ(Edit()->Value(), c.value) << c.keys;
    EXPECT_TRUE(Edit()->Readable()) << c.keys;
    EXPECT_FALSE(ShowsUnreadable()) << c.keys;
  }
}

TEST_F(InchEditTest, UnreadableTextShowsItsColoursAndKeepsTheLastGoodValue) {
  Edit()->SetMode(nmWord);
  Type(QStringLiteral("17"));
  EXPECT_EQ(Edit()->Value(), 17);
  QTest::keyClick(Edit(), Qt::Key_Home);
  QTest::keyClick(Edit(), Qt::Key_Minus);  // -17: a word must not be negative
  EXPECT_EQ(Edit()->text(), QStringLiteral("-17"));
  EXPECT_FALSE(Edit()->Readable());
  EXPECT_TRUE(ShowsUnreadable());
  EXPECT_EQ(Edit()->Value(), 17);

  QTest::keyClick(Edit(), Qt::Key_Backspace);
  EXPECT_TRUE(Edit()->Readable());
  EXPECT_FALSE(ShowsUnreadable());

  Edit()->selectAll();  // typed over, not cleared first: an empty text would read as 0
  QTest::keyClicks(Edit(), QStringLiteral("abc"));
  EXPECT_TRUE(ShowsUnreadable());
  EXPECT_EQ(Edit()->Value(), 17);
  // Leaving the control keeps the refused text as typed and marked: a number in its place would be
  // one the user never typed.
  Focus(QEvent::FocusOut);
  EXPECT_EQ(Edit()->text(), QStringLiteral("abc"));
  EXPECT_TRUE(ShowsUnreadable());
}

// A length with a unit the program does not know is refused as a whole, also when its start, typed
// key by key, was a length: "48 furlongs" never becomes 48.
TEST_F(InchEditTest, ALengthWithAnUnknownUnitStaysRefusedWhenTheFocusLeaves) {
  Edit()->SetMode(nmDefault);
  Edit()->selectAll();
  QTest::keyClicks(Edit(), QStringLiteral("48 furlongs"));
  EXPECT_FALSE(Edit()->Readable());
  EXPECT_TRUE(Edit()->Reason().contains(QStringLiteral("furlongs"))) << Edit()->Reason().toStdString();
  Focus(QEvent::FocusOut);
  EXPECT_EQ(Edit()->text(), QStringLiteral("48 furlongs"));
  EXPECT_TRUE(ShowsUnreadable());
  Edit()->selectAll();
  QTest::keyClicks(Edit(), QStringLiteral("48 in"));
  Focus(QEvent::FocusOut);
  EXPECT_EQ(Edit()->text(), QStringLiteral("1219.2"));
  EXPECT_DOUBLE_EQ(Edit()->Value(), 1219.2);
}

TEST_F(InchEditTest, DisabledControlTakesTheButtonFace) {
  Edit()->setEnabled(false);
  EXPECT_EQ(Edit()->palette().color(QPalette::Disabled, QPalette::Base),
            form.palette().color(QPalette::Disabled, QPalette::Button));
  Edit()->setEnabled(true);
  EXPECT_EQ(Edit()->palette().color(QPalette::Base), form.palette().color(QPalette::Base));
}

TEST_F(InchEditTest, WrittenValuesAreKeptAsShown) {
  Edit()->SetMode(nmFloat);
  Edit()->SetValue(1.23456);
  EXPECT_EQ(Edit()->text(), QStringLiteral("1.23"));
  EXPECT_DOUBLE_EQ(Edit()->Value(), 1.23);
  Edit()->SetMode(nmPercent);
  Edit()->SetValue(0.125);
  EXPECT_EQ(Edit()->text(), QStringLiteral("12.5%"));
  SetMetricType(mtInch);
  Edit()->SetMode(nmDefault);
  Edit()->SetValue(25.4);
  EXPECT_EQ(Edit()->text(), QStringLiteral("1.000\""));
  Edit()->SetValue(std::nan(""));
  EXPECT_TRUE(Edit()->text().isEmpty());
  EXPECT_TRUE(std::isnan(Edit()->ValueWithNANIfEmpty()));
  EXPECT_EQ(Edit()->Value(), 0);
}

TEST_F(InchEditTest, FocusWritesTheTextInItsFormButLeavesAnEmptyTextEmpty) {
  Edit()->SetMode(nmDeg);
  Type(QStringLiteral("12.34"));
  Focus(QEvent::FocusIn);
  EXPECT_EQ(Edit()->text(), QStringLiteral("12.3\u00b0"));
  Edit()->clear();
  Focus(QEvent::FocusOut);
  EXPECT_TRUE(Edit()->text().isEmpty());
}

TEST_F(InchEditTest, EnterSelectsTheTextUnlessTheOwnerRewroteIt) {
  Edit()->SetMode(nmFloat);
  Type(QStringLiteral("2.5"));
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Edit()->text(), QStringLiteral("2.5"));
  EXPECT_EQ(Edit()->selectedText(), QStringLiteral("2.5"));

  // An owner that answers Enter with a computed value gets it settled in the mode's form.
  QObject::connect(Edit(), &TInchEdit::KeyUp, Edit(), [this](int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return) Edit()->setText(QStringLiteral("7,125"));
  });
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Edit()->text(), QStringLiteral("7.13"));
  EXPECT_TRUE(Edit()->selectedText().isEmpty());
}

}  // namespace
