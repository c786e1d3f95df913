/*
 * Checks how a message window lines its text up with its picture, and which window becomes its
 * parent. Each case opens a real window through Show, inspects it or child widgets looked up by
 * object name, and closes it before the next case. The message windows, the main form and the
 * stored answers outlive a single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include "appframe/control_utils.h"
#include "appframe/message_form.h"
#include "appframe/msg_dlg_answers.h"
#include "testsupport/qt_wait.h"

namespace {

// Each test shows its messages without waiting for an answer and closes them again.
struct MessageFormLayoutTest : ::testing::Test {
  void SetUp() override { ClearMsgDlgAnswers(); }
  void TearDown() override {
    CloseAllMessageForms();
    // A main form set by a test is a local of its body, already destroyed here, so the pointer
    // must not carry over.
    SetApplicationMainForm(nullptr);
    ClearMsgDlgAnswers();
  }

  // The message window of Msg, on the screen.
  static TMessageDlgFormXP* Show(const QString& Msg, const QString& RegKeyHideAgain = QString()) {
    EXPECT_EQ(MessageDlgXP(Msg, mtInformation, MsgDlgButtons({mbOK}), 0, 0, true, nullptr, QString(),
                           RegKeyHideAgain),
              0);
    TMessageDlgFormXP* form = CurrentMessageForm();
    EXPECT_NE(form, nullptr);
    // Failures here are non-fatal because the ASSERT macros need a void function; callers must
    // therefore check the result for null themselves.
    if (form && !QTest::qWaitFor([form] { return form->isVisible(); }, 5000)) ADD_FAILURE() << "not shown";
    return form;
  }
};

// Maps into the form's coordinates so that widgets with different parents can be compared; form
// must be an ancestor of w.
int MiddleY(const QWidget* w, const QWidget* form) {
  return w->mapTo(form, QPoint(0, w->height() / 2)).y();
}

TEST_F(MessageFormLayoutTest, TheTextStandsLevelWithThePictureUnlessItIsTaller) {
  QStringList tall;
  for (int i = 0; i < 12; ++i) tall << QStringLiteral("Line %1").arg(i);
  const struct {
    const char* name;
    QString text;
    QString hideAgainKey;
    bool taller;  // than the picture and its margins
  } cases[] = {
      {"one line", QStringLiteral("Saved."), QString(), false},
      {"one line above the check box", QStringLiteral("Saved."), QStringLiteral("LayoutTest"), false},
      {"two lines", QStringLiteral("Bike.qvk\rcould not be read."), QString(), false},
      {"twelve lines", tall.join(QLatin1Char('\r')), QString(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMessageDlgFormXP* form = Show(c.text, c.hideAgainKey);
    ASSERT_NE(form, nullptr);
    const auto* label = form->findChild<QLabel*>(QStringLiteral("MsgLabel"));
    const auto* picture = form->findChild<QWidget*>(QStringLiteral("Image1"));
    const auto* area = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(label && picture && area);
    if (c.taller) {
      EXPECT_GT(label->height(), picture->height());
      EXPECT_EQ(label->mapTo(form, QPoint(0, 0)).y(), area->mapTo(form, QPoint(0, 0)).y());
    } else {
      EXPECT_LT(label->height(), picture->height());
      // Integer halving can shift a centred label by a pixel: 15 high beside 32, it starts 8 lower
      // and its middle is 8 + 7 = 15 against 16.
      EXPECT_NEAR(MiddleY(label, form), MiddleY(picture, form), 1);
    }
    CloseAllMessageForms();
  }
}

TEST_F(MessageFormLayoutTest, TheMainWindowOwnsTheMessageWhicheverWindowIsActive) {
  QWidget mainForm;
  QWidget other;
  other.setWindowTitle(QStringLiteral("Another window"));
  const struct {
    const char* name;
    bool mainFormExists;
    bool otherActive;
  } cases[] = {
      {"no window active", true, false},
      {"another window active", true, true},
      {"before the main window exists", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetApplicationMainForm(c.mainFormExists ? &mainForm : nullptr);
    if (c.otherActive) {
      other.show();
      other.activateWindow();
      WAIT_TRUE(QApplication::activeWindow() == &other, 5000);
    } else {
      other.hide();
      WAIT_TRUE(QApplication::activeWindow() == nullptr, 5000);
    }
    // The QPointer turns null once the form is deleted, which may come later through the event
    // loop; the wait below keeps one case's form out of the next.
    QPointer<TMessageDlgFormXP> form = Show(QStringLiteral("Saved."));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), c.mainFormExists ? &mainForm : nullptr);
    CloseAllMessageForms();
    WAIT_TRUE(form.isNull(), 5000);
  }
}

}  // namespace
