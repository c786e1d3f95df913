// The keys of the edit with buttons reach its owner through the panel, and an editor of the owner's
// choice takes the place of the panel's own.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "appframe/edit_with_buttons.h"
#include "appframe/tests/wait_for.h"

namespace {

struct TKeys {
  QList<int> Down, Up;
  QString Pressed;
  QList<QObject*> Senders;
};

void Watch(TEditWithButtons& E, TKeys& K) {
  E.OnKeyDown = [&K](QObject* sender, int& key, Qt::KeyboardModifiers) {
    K.Down << key;
    K.Senders << sender;
    if (key == Qt::Key_X) key = 0;  // kept from the editor
  };
  E.OnKeyUp = [&K](QObject* sender, int& key, Qt::KeyboardModifiers) {
    K.Up << key;
    K.Senders << sender;
  };
  E.OnKeyPress = [&K](QObject* sender, QChar& key) {
    K.Pressed += key;
    K.Senders << sender;
    if (key == QLatin1Char(',')) key = QLatin1Char('.');  // the owner's own decimal point
    if (key == QLatin1Char('#')) key = QChar();           // not typed at all
  };
}

// Keys of the editor reach the panel's handlers with the panel as sender: they may change or keep
// back a character. Enter presses the default button and the Down arrow opens the value list,
// neither of them reaching the key handlers.
TEST(EditWithButtonsKeysTest, KeysReachThePanelsHandlers) {
  TEditWithButtons e;
  e.SetEditType(etText);
  e.SetButtons({ewbOK, ewbComboList});
  e.SetComboValuesS(QStringLiteral("1|2"));
  std::vector<TEditButton> clicks;
  e.OnClick = [&](TEditButton b) { clicks.push_back(b); };
  TKeys keys;
  Watch(e, keys);
  e.show();
  struct TCase {
    Qt::Key key;
    const char* text;
    const char* typed;  // the editor's text afterwards
    bool down, press;
  };
  const TCase cases[] = {
      {Qt::Key_1, "1", "1", true, true},           {Qt::Key_Comma, ",", "1.", true, true},
      {Qt::Key_NumberSign, "#", "1.", true, true}, {Qt::Key_X, "x", "1.", true, false},
      {Qt::Key_5, "5", "1.5", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    keys = {};
    QTest::keyClick(e.Editor(), c.key, Qt::NoModifier);
    EXPECT_EQ(e.Text(), QLatin1String(c.typed));
    EXPECT_EQ(keys.Down, c.down ? QList<int>{c.key} : QList<int>{});
    EXPECT_EQ(keys.Pressed, c.press ? QString::fromLatin1(c.text) : QString());
    EXPECT_EQ(keys.Up, QList<int>{c.key});
    for (QObject* sender : keys.Senders) EXPECT_EQ(sender, &e);
  }
  keys = {};
  QTest::keyClick(e.Editor(), Qt::Key_Return);
  QTest::keyClick(e.Editor(), Qt::Key_Down);
  ASSERT_NE(e.ComboMenu(), nullptr);
  e.ComboMenu()->hide();
  EXPECT_TRUE(keys.Down.isEmpty());
  EXPECT_TRUE(keys.Pressed.isEmpty());
  EXPECT_TRUE(testsupport::WaitFor([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, std::vector<TEditButton>{ewbOK});
}

// An editor of the owner's choice takes over the text typed so far and the panel's keys; the old
// one is freed.
TEST(EditWithButtonsKeysTest, AnEditorOfTheOwnersChoiceTakesOver) {
  TEditWithButtons e;
  e.SetText(QStringLiteral("12"));
  QPointer<QLineEdit> old = e.Editor();
  auto* mine = new QLineEdit;
  mine->setObjectName(QStringLiteral("mine"));
  e.SetEditor(mine);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(e.Editor(), mine);
  EXPECT_EQ(mine->parentWidget(), &e);
  EXPECT_EQ(e.Text(), QStringLiteral("12"));
  TKeys keys;
  Watch(e, keys);
  std::vector<TEditButton> clicks;
  e.OnClick = [&](TEditButton b) { clicks.push_back(b); };
  e.show();
  mine->setCursorPosition(2);
  QTest::keyClick(mine, Qt::Key_Comma, Qt::NoModifier);
  EXPECT_EQ(e.Text(), QStringLiteral("12."));
  EXPECT_EQ(keys.Down, QList<int>{Qt::Key_Comma});
  QTest::keyClick(mine, Qt::Key_Return);
  EXPECT_TRUE(testsupport::WaitFor([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, std::vector<TEditButton>{ewbOK});
  // Its text also survives a change of the editor's type.
  e.SetEditType(etNumeric);
  EXPECT_EQ(e.Text(), QStringLiteral("12."));
}

}  // namespace
