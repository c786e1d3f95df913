/*
 * Exercises the program's messages from the call to the answer: task dialog, message window,
 * standard box and plain box, with the remembered answers, the idle queue and the state flags
 * around them. A modal call blocks its test, so a driver is set up beforehand with one step for
 * each expected window; the step reads the window, then ends it, and the test compares the
 * captured values afterwards. Messages that do not block return 0 and are watched by pumping
 * events. Open windows, kept answers and installed handlers are shared by the whole process, so
 * tests have to put them back.
 */
#include "appframe/message_dialogs.h"

#include <gtest/gtest.h>

#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <deque>

#include "appframe/app_help.h"
#include "appframe/app_message_box_handler.h"
#include "appframe/control_utils.h"
#include "appframe/emulated_form.h"
#include "appframe/idle_manager.h"
#include "appframe/message_form.h"
#include "appframe/standard_dialog.h"
#include "appframe/task_dialog.h"
#include "appframe/tests/wait_for.h"
#include "platform/registry.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::ClickChild;
using testsupport::TModalDriver;

// Gives an empty string when the window has no such label, so a window of the wrong kind shows up
// as a failed comparison in the test. The window itself must not be null.
QString InstructionOf(QWidget* w) {
  auto* label = w->findChild<QLabel*>(QStringLiteral("Instruction"));
  return label ? label->text() : QString();
}

// Keeps the event loop turning in slices of at most 5 ms, because timers and closing windows make
// no progress otherwise. Running out of time is not reported: the caller has to check its
// condition again afterwards.
void WaitUntil(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Remembered answers and messages that do not block outlive the test that made them. Answers are
// cleared on both sides of a test, since a kept one would make a later call return without its
// window and leave the driver's step unused.
struct MessageDialogsTest : ::testing::Test {
  void SetUp() override { ClearMsgDlgAnswers(); }
  void TearDown() override {
    // Closes a message that was shown without waiting and may still be open at the end of a test.
    CloseActiveMsgDlg();
    ClearMsgDlgAnswers();
  }
};

// Messages write line breaks as CR (file name, blank line, text); the dialog shows them as lines, and
// an icon the archive lacks falls back on the style's picture instead of a blank square.
TEST_F(MessageDialogsTest, CarriageReturnsBreakLinesAndTheIconIsNeverBlank) {
  QString instruction;
  bool iconShown = false;
  // The step runs while ShowErrorDlg below is still blocked, so it stores what it sees in the
  // locals above, and they are compared once the call has returned.
  TModalDriver driver({[&](QWidget* modal) {
    instruction = InstructionOf(modal);
    auto* icon = modal->findChild<QLabel*>(QStringLiteral("Image1"));
    if (icon && !icon->pixmap().isNull()) {
      // A pixmap that is not null can still be fully transparent, so the picture is searched until
      // the first pixel with some opacity.
      const QImage image = icon->pixmap().toImage();
      for (int y = 0; y < image.height() && !iconShown; ++y)
        for (int x = 0; x < image.width() && !iconShown; ++x) iconShown = qAlpha(image.pixel(x, y)) != 0;
    }
    qobject_cast<QDialog*>(modal)->done(mrOk);
  }});
  ShowErrorDlg(QStringLiteral("broken.qvk\r\rThe file is empty.\r\nSecond\nThird"));
  EXPECT_TRUE(driver.Done());
  // Each kind of break becomes one line feed: the two CRs after the file name give a break and a
  // blank line, CR LF counts once and not twice, and a lone LF stays as it is.
  EXPECT_EQ(instruction, QStringLiteral("broken.qvk\n\nThe file is empty.\nSecond\nThird"));
  EXPECT_TRUE(iconShown);
}

TEST_F(MessageDialogsTest, HideAgainKeysNameTheirRegistryValues) {
  // A bare name belongs under the common message key; a name with backslashes is split at the last
  // one, so "Software\Other\Answer" gives the key "Software\Other" and the value "Answer".
  const struct {
    const char* given;
    const char* key;
    const char* value;
  } cases[] = {
      {"fixlinkmode", "Software\\Quivert2013\\MsgBoxes", "fixlinkmode"},
      {"Software\\Quivert2013\\MsgBoxes\\VersionCheck", "Software\\Quivert2013\\MsgBoxes", "VersionCheck"},
      {"Software\\Other\\Answer", "Software\\Other", "Answer"},
  };
  for (const auto& c : cases) {
    QString key, value;
    SplitHideAgainKey(QString::fromLatin1(c.given), key, value);
    EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.given;
    EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.given;
  }
}

TEST_F(MessageDialogsTest, RememberedAnswerSkipsTheDialogUntilAnswersAreCleared) {
  // The box ticked and Yes chosen: the answer is kept.
  TModalDriver driver({[](QWidget* modal) {
    // The box has to be ticked before the button is clicked, because the button ends the dialog
    // and the state of the box counts at that moment.
    ClickChild(modal, QStringLiteral("VerifyCheckBox"));
    ClickChild(modal, QStringLiteral("Button2"));  // Yes, left of No
  }});
  EXPECT_EQ(MessageDlgHideAgain(QStringLiteral("Fix the link mode?"), mtConfirmation,
                                MsgDlgButtons({mbYes, mbNo}), 0, QStringLiteral("fixlinkmode")),
            mrYes);
  // The dialog's result is itself the stored number. The default of 0 stands for no answer, so
  // mrYes can only come from a written value.
  EXPECT_EQ(TRegistry().ReadInteger(kMsgBoxesKey, QStringLiteral("fixlinkmode"), 0), mrYes);

  // Asked again: answered at once, no window.
  {
    // This driver has no step to offer: a window that appeared here would find nobody to answer
    // it, and the call could not return mrYes by a click.
    TModalDriver none({}, 2000);
    EXPECT_EQ(MessageDlgHideAgain(QStringLiteral("Fix the link mode?"), mtConfirmation,
                                  MsgDlgButtons({mbYes, mbNo}), 0, QStringLiteral("fixlinkmode")),
              mrYes);
  }

  ClearMsgDlgAnswers();
  EXPECT_EQ(ReadMsgDlgAutoResult(QStringLiteral("fixlinkmode")), 0);
}

TEST_F(MessageDialogsTest, QuestionButtonsStandRightToLeftWithCustomButtonsRightmost) {
  QStringList captions;
  int minWidth = 0;
  TModalDriver driver({[&](QWidget* modal) {
    // The buttons are numbered from the right, so walking up the numbers collects the captions
    // from right to left. A missing number is skipped and then shows as a gap in the caption list.
    for (int i = 1; i <= 3; ++i) {
      auto* b = modal->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i));
      if (!b) continue;
      captions << b->text();
      // 0 means that no button has been measured yet; after that the smallest minimum width is
      // kept, so one check covers the whole row.
      minWidth = minWidth == 0 ? b->minimumWidth() : std::min(minWidth, b->minimumWidth());
    }
    ClickChild(modal, QStringLiteral("Button1"));
  }});
  const int result = MessageDlg2(QStringLiteral("Which?"), mtConfirmation, MsgDlgButtons({mbYes, mbNo}), 0, 0,
                                 false, nullptr, QStringLiteral("Rear"));
  // Button1 is the rightmost: the custom button, then No, then Yes on the left.
  EXPECT_EQ(captions, QStringList({"Rear", "&No", "&Yes"}));
  EXPECT_GE(minWidth, 68);
  // The caller's own buttons answer from 100 in the order of their captions, so Rear, the only
  // one, gives 100.
  EXPECT_EQ(result, 100);
}

TEST_F(MessageDialogsTest, TaskButtonsShowAsCommandLinksAndAnswerFrom100) {
  int links = 0;
  TModalDriver driver({[&](QWidget* modal) {
    // The links are counted before the click, while the window with its children still exists.
    links = int(modal->findChildren<QCommandLinkButton*>().size());
    ClickChild(modal, QStringLiteral("CommandLink2"));
  }});
  // The captions are separated by commas and numbered from 100: Rear is 100 and All, the second
  // link, is 101.
  EXPECT_EQ(MessageDlg2Ex(QStringLiteral("Apply to?"), MsgDlgTypes({mtWarning, mtTaskButtons}), 0, 0, 0,
                          false, nullptr, QStringLiteral("Rear, All,,Cancel")),
            101);
  EXPECT_EQ(links, 3);  // the empty token adds no button
}

// Keeps windows of one kind off the screen: their show event never arrives, as with a window the
// system failed to show. The modal driver closes them in their turn.
class TShowBlocker : public QObject {
 public:
  // Installed on the application object, the filter sees the events of the program's objects
  // before they do. It works until it is destroyed, so whatever the predicate refers to has to
  // live at least as long.
  explicit TShowBlocker(std::function<bool(const QWidget*)> Blocked) : fBlocked(std::move(Blocked)) {
    qApp->installEventFilter(this);
  }
  ~TShowBlocker() override { qApp->removeEventFilter(this); }
  TShowBlocker(const TShowBlocker&) = delete;
  TShowBlocker& operator=(const TShowBlocker&) = delete;

 protected:
  // Returning true swallows the event. Show events also reach objects that are not widgets, so the
  // type is checked before the cast; the predicate is asked about child widgets too and must
  // answer false for those it does not mean.
  bool eventFilter(QObject* o, QEvent* e) override {
    return e->type() == QEvent::Show && o->isWidgetType() && fBlocked(static_cast<QWidget*>(o));
  }

 private:
  std::function<bool(const QWidget*)> fBlocked;
};

// A message whose dialog does not show goes down the chain once: the message window (with the
// command links as its buttons, answering as the task dialog would), the standard box, and at last
// the plainest box captioned "Message", which answers Cancel. It never tries the same kind again.
TEST_F(MessageDialogsTest, AMessageThatDoesNotShowFallsBackOnceDownTheChain) {
  // The order is that of the chain. The blocker, the steps and the expected list below all compare
  // or count these numbers, so a new stage has to be put in at its place.
  enum TStage { kTask, kForm, kStandard, kPlain };
  struct TCase {
    TStage answeredBy;
    const char* click;
    int answer;
  };
  // With task buttons the links are Yes, No, Rear, All, so the fourth is All and answers 101, just
  // as the second custom button of the message window does. The standard box is answered with No,
  // and the plain box gives mrCancel although its button is OK.
  const TCase cases[] = {
      {kTask, "CommandLink4", 101},  // the links of Yes and No come first
      {kForm, "btnCustom2", 101},
      {kStandard, "StdButtonNo", mrNo},
      {kPlain, "StdButtonOK", mrCancel},
  };
  // The first two kinds are told apart by class, the two boxes by object name. Other widgets give
  // -1, which lies below kTask and therefore is not blocked.
  const auto stageOf = [](const QWidget* w) {
    if (qobject_cast<const TEmulatedForm*>(w)) return kTask;
    if (qobject_cast<const TMessageDlgFormXP*>(w)) return kForm;
    if (w->objectName() == QLatin1String("StandardMessageDlg")) return kStandard;
    if (w->objectName() == QLatin1String("PlainMessageBox")) return kPlain;
    return TStage(-1);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.answeredBy));
    // Blocks the stages before the one that is to answer: for kStandard, which is 2, the stages 0
    // and 1. The test against kTask leaves out the -1 of unrelated widgets.
    TShowBlocker blocker([&](const QWidget* w) { return stageOf(w) >= kTask && stageOf(w) < c.answeredBy; });
    std::deque<TModalDriver::TStep> steps;
    QList<int> seen;
    // A blocked window still runs its modal loop although it is not on the screen, so each one
    // needs a step that ends it before the chain can move on.
    for (int stage = kTask; stage < c.answeredBy; ++stage) {
      steps.push_back([&seen, &stageOf](QWidget* modal) {
        seen << stageOf(modal);
        static_cast<QDialog*>(modal)->done(0);  // it never came on the screen and goes again
      });
    }
    QString plainText, plainTitle, formButtons;
    steps.push_back([&](QWidget* modal) {
      seen << stageOf(modal);
      if (c.answeredBy == kPlain) {
        plainTitle = modal->windowTitle();
        plainText = qobject_cast<QMessageBox*>(modal)->text();
      }
      if (c.answeredBy == kForm) {
        // The hidden buttons of the form are left out. The separator after each caption makes the
        // count and the order of the visible ones show in a single string.
        for (QPushButton* b : modal->findChildren<QPushButton*>())
          if (b->isVisibleTo(modal)) formButtons += b->text() + QLatin1Char('|');
      }
      ClickChild(modal, QLatin1String(c.click));
    });
    // The counter runs on through the whole process, so only its growth during this call tells
    // something.
    const int seenBefore = MessageFormsShown();
    TModalDriver driver(steps);
    EXPECT_EQ(
        MessageDlg2Ex(QStringLiteral("Apply to which wheel?"), MsgDlgTypes({mtConfirmation, mtTaskButtons}),
                      MsgDlgButtons({mbYes, mbNo}), 0, 0, false, nullptr, QStringLiteral("Rear,All")),
        c.answer);
    // For kStandard this is 0, 1, 2. A stage tried twice or left out would make the list of seen
    // windows differ.
    QList<int> chain;
    for (int stage = kTask; stage <= c.answeredBy; ++stage) chain << stage;
    EXPECT_EQ(seen, chain);
    EXPECT_TRUE(driver.Done());
    if (c.answeredBy == kForm) {
      EXPECT_EQ(formButtons, QStringLiteral("Yes|No|Rear|All|"));
      EXPECT_EQ(MessageFormsShown(), seenBefore + 1);
    }
    if (c.answeredBy == kPlain) {
      EXPECT_EQ(plainTitle, QStringLiteral("Message"));
      EXPECT_EQ(plainText, QStringLiteral("Apply to which wheel?"));
    }
    // Falling back is a matter of this one message: it must not switch later messages to the old
    // style, nor leave the state saying that a dialog is still up.
    EXPECT_FALSE(UseOldMsgDlgStyle());
    EXPECT_FALSE(IsMsgDlgShowing());
  }
}

// An answer kept with the box ticked in the message window that stood in for a task dialog is kept
// as the task dialog's answer, which the next call returns without a window.
TEST_F(MessageDialogsTest, AnAnswerKeptInTheWindowThatStoodInIsTheTaskDialogsAnswer) {
  // The same key is used for writing and reading. The value kept has to be 101, the task dialog's
  // number for All, and not the number the message window gives its second custom button.
  const QString key = QStringLiteral("applywheel");
  TShowBlocker blocker([](const QWidget* w) { return qobject_cast<const TEmulatedForm*>(w) != nullptr; });
  // The first step ends the task dialog that was kept off the screen; the second answers the
  // message window that took its place, ticking the box before the click.
  TModalDriver driver({[](QWidget* modal) { static_cast<QDialog*>(modal)->done(0); },
                       [](QWidget* modal) {
                         ClickChild(modal, QStringLiteral("cbHideAgain"));
                         ClickChild(modal, QStringLiteral("btnCustom2"));
                       }});
  // Both calls go through here so that they differ in nothing but the remembered answer. With no
  // standard buttons, Rear is 100 and All is 101.
  const auto ask = [&] {
    return MessageDlg2Ex(QStringLiteral("Apply to which wheel?"),
                         MsgDlgTypes({mtConfirmation, mtTaskButtons}), 0, 0, 0, false, nullptr,
                         QStringLiteral("Rear,All"), key);
  };
  EXPECT_EQ(ask(), 101);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(ReadMsgDlgAutoResult(key), 101);
  // The blocker is still installed, but this time no window of any kind should come up: the kept
  // answer returns first.
  TModalDriver none({}, 2000);
  EXPECT_EQ(ask(), 101);
}

// The standard box takes the message's help context: Help opens the application's help there and
// the question stays until it is answered.
TEST_F(MessageDialogsTest, TheStandardBoxOpensTheHelpAtTheMessagesContext) {
  QList<int> opened;
  // The handler holds a reference to a local list, so it has to be taken out again before the test
  // ends.
  SetApplicationHelp([&](int context) { opened << context; });
  int shows = 0;
  TModalDriver driver({[&](QWidget* modal) {
    ++shows;
    EXPECT_EQ(modal->objectName(), QStringLiteral("StandardMessageDlg"));
    ClickChild(modal, QStringLiteral("StdButtonHelp"));
    // The answer is given after the step, so the box has to outlast the click on Help for the
    // question to be answered at all.
    testsupport::ClickLater(modal, QStringLiteral("StdButtonYes"));
  }});
  EXPECT_EQ(StandardMessageDlg(QStringLiteral("Keep the sag?"), mtConfirmation,
                               MsgDlgButtons({mbYes, mbNo, mbHelp}), 42),
            mrYes);
  SetApplicationHelp(nullptr);
  EXPECT_EQ(opened, QList<int>({42}));
  // The step ran once, so Help did not end the box and put up another one.
  EXPECT_EQ(shows, 1);
}

// The log shown in a dialog keeps at least four lines, and a dialog with no window active belongs
// to the main window.
TEST_F(MessageDialogsTest, TheLogTextIsFourLinesHighAndTheMainWindowOwnsTheDialog) {
  QWidget mainForm;
  SetApplicationMainForm(&mainForm);
  // An active window would become the owner in place of the main window. The main form here is not
  // shown, so it cannot be the active one itself.
  if (!testsupport::WaitFor([] { return QApplication::activeWindow() == nullptr; }))
    GTEST_SKIP() << "a window of another test is still active";
  QString instruction;
  QWidget* owner = nullptr;
  TModalDriver driver({[&](QWidget* modal) {
    // Reads the form's own string, in which lines are still separated by CR; the label shows them
    // as LF.
    if (auto* form = qobject_cast<TEmulatedForm*>(modal)) instruction = form->Instruction;
    owner = modal->parentWidget();
    ClickChild(modal, QStringLiteral("CommandLink1"));
  }});
  MessageDlg2Ex(QStringLiteral("<<TEXTFROMLOG>>"), MsgDlgTypes({mtInformation, mtTaskButtons}), 0, 0, 0,
                false, nullptr, QStringLiteral("Close"));
  SetApplicationMainForm(nullptr);
  // The text passed in has no CR at all, so the breaks come from the log text put in place of the
  // marker, filled up where the log is short.
  EXPECT_GE(instruction.count(QLatin1Char('\r')), 4);
  EXPECT_EQ(owner, &mainForm);
}

TEST_F(MessageDialogsTest, TimedMessageReturnsAtOnceAndClosesItselfAfterItsDuration) {
  // The third argument asks for a call that does not wait: the 0 comes back while the message is
  // still up, which the state queries below confirm.
  EXPECT_EQ(ShowInfoDlg(QStringLiteral("Saved."), 400, true), 0);
  EXPECT_TRUE(IsMsgDlgShowing());
  EXPECT_FALSE(IsModalMsgDlgShowing());
  TTaskDialog* dialog = GetCurrentTaskDialog();
  ASSERT_NE(dialog, nullptr);
  // The form may be freed when it closes. The guarded pointer then turns null, and gone or merely
  // hidden both count as closed.
  QPointer<TEmulatedForm> form = dialog->EmulatedFormObject();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  WaitUntil([&] { return form.isNull() || !form->isVisible(); });
  EXPECT_TRUE(form.isNull() || !form->isVisible());
  EXPECT_FALSE(IsMsgDlgShowing());
}

TEST_F(MessageDialogsTest, TimedMessageWindowEndsAsClosedWhenItsTimeRunsOut) {
  QElapsedTimer clock;
  clock.start();
  // A guard without steps leaves the window alone and only steps in after 5 seconds, so a message
  // that fails to close itself ends as a failed check and not as a hanging test.
  TModalDriver guard({}, 5000, TModalDriver::kLetOthersShow);
  EXPECT_EQ(MessageDlgXP(QStringLiteral("Wait"), mtWarning, 0, 0, 300), mrCancel);
  // Timers are not exact, so 50 ms less than the 300 asked for is accepted.
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_FALSE(guard.TimedOut());
}

TEST_F(MessageDialogsTest, MessageWindowKeysAndCustomButtons) {
  // Escape takes Cancel if there is one, otherwise No, otherwise OK; Return takes Yes. Without
  // such a fallback a window with OK alone could not be left by Escape.
  const struct {
    TMsgDlgButtons2 buttons;
    int key;
    int expected;
  } cases[] = {
      {MsgDlgButtons({mbYes, mbNo}), Qt::Key_Escape, mrNo},
      {MsgDlgButtons({mbYes, mbNo}), Qt::Key_Return, mrYes},
      {MsgDlgButtons({mbOK}), Qt::Key_Escape, mrOk},
      {MsgDlgButtons({mbYes, mbNo, mbCancel}), Qt::Key_Escape, mrCancel},
  };
  for (const auto& c : cases) {
    TModalDriver driver({[&](QWidget* modal) {
      // The key goes straight to the window and not to the button with the focus, so it is the
      // window's own key handling that is tested.
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
      QCoreApplication::sendEvent(modal, &press);
    }});
    EXPECT_EQ(MessageDlgXP(QStringLiteral("Sure?"), mtConfirmation, c.buttons), c.expected);
  }
  TModalDriver driver({[](QWidget* modal) { ClickChild(modal, QStringLiteral("btnCustom1")); }});
  // Called directly, the message window numbers its custom buttons from 4096. The numbers from 100
  // belong to the task dialog, also when this window stands in for it.
  EXPECT_EQ(
      MessageDlgXP(QStringLiteral("Restart now?"), mtConfirmation, MsgDlgButtons({mbCustom1, mbCustom2}), 0,
                   0, false, nullptr, QStringLiteral("Restart,Later")),
      4096);
}

TEST_F(MessageDialogsTest, MessageWindowButtonsAnswerToTheirFirstLetter) {
  // The match ignores case, as "n" finds No and "Y" finds Yes. It covers custom captions too: "l"
  // finds Later, the second one, which gives 4096 + 1.
  const struct {
    TMsgDlgButtons2 buttons;
    const char* custom;
    const char* typed;  // letters typed one after another
    int expected;
  } cases[] = {
      {MsgDlgButtons({mbYes, mbNo}), "", "n", mrNo},
      {MsgDlgButtons({mbYes, mbNo}), "", "Y", mrYes},
      {MsgDlgButtons({mbCustom1, mbCustom2}), "Restart,Later", "l", 4097},
      {MsgDlgButtons({mbOK, mbCancel}), "", "xc", mrCancel},  // no button begins with x
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bool stayedAfterFirst = false;
    TModalDriver driver({[&](QWidget* modal) {
      for (const char* t = c.typed; *t; ++t) {
        // Set from the second letter on, so with a single letter it stays false. For "xc" it tells
        // whether the window was still open after the x.
        if (t != c.typed) stayedAfterFirst = modal->isVisible();
        // The key code is left unknown and only the text is filled in, so the letter can be found
        // through the text alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*t)));
        QCoreApplication::sendEvent(modal, &press);
      }
    }});
    EXPECT_EQ(MessageDlgXP(QStringLiteral("Sure?"), mtConfirmation, c.buttons, 0, 0, false, nullptr,
                           QString::fromLatin1(c.custom)),
              c.expected);
    EXPECT_EQ(stayedAfterFirst, std::strlen(c.typed) > 1);
  }
}

// The message window keeps the answer given with the box ticked, where the message service reads it.
TEST_F(MessageDialogsTest, MessageWindowKeepsTheAnswerOfATickedBox) {
  // The key may be a full registry path or a bare name. Without the tick the answer is still
  // returned, but nothing is kept.
  const struct {
    const char* key;
    bool tick;
    int kept;  // 0: nothing kept
  } cases[] = {
      {"Software\\Quivert2013\\MsgBoxes\\VersionCheck", true, mrNo},
      {"fixlinkmode", true, mrNo},
      {"fixlinkmode", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The bare name occurs twice: the No kept in the second round would otherwise answer the third
    // one without a window.
    ClearMsgDlgAnswers();
    const QString key = QString::fromLatin1(c.key);
    TModalDriver driver({[&](QWidget* modal) {
      if (c.tick) ClickChild(modal, QStringLiteral("cbHideAgain"));
      ClickChild(modal, QStringLiteral("btnNo"));
    }});
    EXPECT_EQ(MessageDlgXP(QStringLiteral("Check for a new version?"), mtConfirmation,
                           MsgDlgButtons({mbYes, mbNo}), 0, 0, false, nullptr, QString(), key),
              mrNo);
    EXPECT_EQ(ReadMsgDlgAutoResult(key), c.kept);
    // Where an answer was kept, the same call has to return it with no step waiting for a window.
    if (c.kept) {
      TModalDriver none({}, 2000);
      EXPECT_EQ(MessageDlgXP(QStringLiteral("Check for a new version?"), mtConfirmation,
                             MsgDlgButtons({mbYes, mbNo}), 0, 0, false, nullptr, QString(), key),
                c.kept);
    }
  }
  // The first round wrote this value through its full path; clearing at the start of the next
  // rounds has to have removed it as well.
  EXPECT_EQ(TRegistry().ReadInteger(kMsgBoxesKey, QStringLiteral("VersionCheck"), 0), 0);  // cleared
}

// While a timed message counts down, another window of the program that comes in front gives way
// to it again; a message shown without activation only rises and leaves that window the keys.
TEST_F(MessageDialogsTest, ATimedMessageComesBackInFrontOfTheProgramsOtherWindows) {
  for (const bool noActivate : {false, true}) {
    SCOPED_TRACE(noActivate);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Project"));
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Five seconds leave the countdown room to run while the windows change places below; the call
    // itself returns 0 at once.
    EXPECT_EQ(MessageDlgXP(QStringLiteral("Saved."), mtInformation, 0, 0, 5000, true, nullptr, QString(),
                           QString(), noActivate),
              0);
    QPointer<TMessageDlgFormXP> form = CurrentMessageForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Taken only after the other window has become active, so that the ticks counted from here
    // fall into the time when it is in front.
    const int cycles = form->CyclesLeft();
    // Two ticks of the countdown: the second one finds the other window in front.
    ASSERT_TRUE(testsupport::WaitFor([&] { return !form || form->CyclesLeft() <= cycles - 2; }, 5000));
    if (noActivate) {
      // Rising without activation changes the stacking only, so the other window has to remain the
      // active one after both ticks.
      EXPECT_EQ(QApplication::activeWindow(), &other);
    } else {
      EXPECT_TRUE(testsupport::WaitFor([&] { return QApplication::activeWindow() == form.data(); }, 5000));
    }
    // Otherwise the countdown would go on into the next round and compete with its new windows for
    // the front.
    CloseAllMessageForms();
  }
}

// Right-to-left reading mirrors the picture, the text area and the button row of the message window.
TEST_F(MessageDialogsTest, TheMessageWindowIsMirroredForRightToLeftReading) {
  struct TLayout {
    int width = 0, picture = -1, text = -1;
    QList<QRect> buttons;
  };
  // The direction is set for the whole application, so it is put back after each measurement. The
  // geometry is read while the window is open, before No ends it.
  const auto layoutFor = [](Qt::LayoutDirection direction) {
    qApp->setLayoutDirection(direction);
    TLayout l;
    TModalDriver driver({[&](QWidget* modal) {
      l.width = modal->width();
      l.picture = modal->findChild<QWidget*>(QStringLiteral("Image1"))->x();
      l.text = modal->findChild<QWidget*>(QStringLiteral("ScrollBox1"))->x();
      for (const char* name : {"btnYes", "btnNo"})
        l.buttons << modal->findChild<QPushButton*>(QLatin1String(name))->geometry();
      ClickChild(modal, QStringLiteral("btnNo"));
    }});
    MessageDlgXP(QStringLiteral("Keep the front wheel where it is?"), mtConfirmation,
                 MsgDlgButtons({mbYes, mbNo}));
    qApp->setLayoutDirection(Qt::LeftToRight);
    return l;
  };
  const TLayout ltr = layoutFor(Qt::LeftToRight);
  const TLayout rtl = layoutFor(Qt::RightToLeft);
  // The mirrored positions below are computed from the left-to-right width, which makes sense only
  // if both windows are equally wide.
  ASSERT_EQ(rtl.width, ltr.width);
  EXPECT_EQ(ltr.picture, 8);
  // An item of width w at x moves to W - x - w. The picture is 50 wide and stands at 8, so it ends
  // 8 from the right edge, while the text takes over the left margin of 8.
  EXPECT_EQ(rtl.picture, ltr.width - 50 - 8);
  EXPECT_EQ(ltr.text, 50 + 24);
  EXPECT_EQ(rtl.text, 8);
  ASSERT_EQ(rtl.buttons.size(), 2);
  for (int i = 0; i < 2; ++i) {
    // The same rule for the buttons: in a window 300 wide, a button 80 wide at 100 would move to
    // 300 - 100 - 80 = 120. The height at which it stands does not change.
    EXPECT_EQ(rtl.buttons[i].x(), ltr.width - ltr.buttons[i].x() - ltr.buttons[i].width()) << i;
    EXPECT_EQ(rtl.buttons[i].y(), ltr.buttons[i].y());
  }
  EXPECT_GT(rtl.buttons[0].x(), rtl.buttons[1].x());  // Yes stands right of No
}

// The message window built last is the current one while it is open.
TEST_F(MessageDialogsTest, TheLastMessageWindowBuiltIsTheCurrentOneWhileItIsOpen) {
  bool current = false;
  TModalDriver driver({[&](QWidget* modal) {
    // Has to be asked inside the step, because the window is no longer the current one when the
    // call has returned.
    current = CurrentMessageForm() == modal;
    ClickChild(modal, QStringLiteral("btnOK"));
  }});
  MessageDlgXP(QStringLiteral("Done."), mtInformation, MsgDlgButtons({mbOK}));
  EXPECT_TRUE(current);
  EXPECT_EQ(CurrentMessageForm(), nullptr);
  // Two messages that do not wait stay open side by side; unlike the task dialogs, a new message
  // window does not close the one before it.
  MessageDlgXP(QStringLiteral("First."), mtInformation, 0, 0, 0, true);
  MessageDlgXP(QStringLiteral("Second."), mtInformation, 0, 0, 0, true);
  ASSERT_EQ(OpenMessageForms().size(), 2);
  EXPECT_EQ(CurrentMessageForm(), OpenMessageForms().last());
  CloseAllMessageForms();
  EXPECT_EQ(CurrentMessageForm(), nullptr);
}

// A key the user typed into the window that had the focus, still queued when a message comes up, is
// no answer to the message: the toolkit delivers it to the window it was typed into, which the
// modal message blocks.
TEST_F(MessageDialogsTest, AKeyQueuedBeforeTheMessageIsNoAnswerToIt) {
  QLineEdit typing;
  typing.show();
  typing.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
  // Posted and not sent: both events wait in the queue, which takes ownership of them, until the
  // message's own loop or the flush below delivers them.
  QCoreApplication::postEvent(&typing, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QCoreApplication::postEvent(&typing, new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n"));
  bool stillUp = false;
  TModalDriver driver({[&](QWidget* modal) {
    // Forces the queued keys out now, so the check that follows is made after their delivery.
    QCoreApplication::sendPostedEvents();
    stillUp = modal->isVisible();
    ClickChild(modal, QStringLiteral("btnYes"));
  }});
  EXPECT_EQ(MessageDlgXP(QStringLiteral("Save the bike?"), mtConfirmation, MsgDlgButtons({mbYes, mbNo})),
            mrYes);
  // Needed beside the result: a Return taken by the message would also have answered Yes, and only
  // the window's early end would give it away. An accepted "n" would have answered No.
  EXPECT_TRUE(stillUp);
}

TEST_F(MessageDialogsTest, TimedMessageWindowCountsDownWithDotsInItsCaption) {
  EXPECT_EQ(MessageDlgXP(QStringLiteral("Saved."), mtWarning, 0, 0, 600, true), 0);
  QPointer<TMessageDlgFormXP> form = OpenMessageForms().last();
  ASSERT_NE(form, nullptr);
  // The countdown goes in cycles of 100 ms, so 600 ms make 6. No events have been processed since
  // the call, so none has been used up yet.
  EXPECT_EQ(form->CyclesLeft(), 6);
  const QString caption = form->windowTitle();
  EXPECT_FALSE(caption.isEmpty());
  WAIT_TRUE(form.isNull() || form->CyclesLeft() < 6, 5000);
  // The wait above also ends when the window has gone, in which case there is no caption left to
  // compare.
  if (form) {
    const int cycles = form->CyclesLeft();
    // Integer division makes the dots change every three cycles: with 5 cycles left 500 / 300 is
    // 1, which gives 2 dots; with 2 left it is 0, which gives 3.
    const int dots = 3 - ((cycles * 100 / 300) % 4);
    EXPECT_EQ(form->windowTitle(), caption + QString(dots, QLatin1Char('.'))) << cycles;
  }
  WAIT_TRUE(form.isNull(), 5000);  // closes itself
}

// The first kind found in the order error, warning, question, information gives the title and icon;
// Always and Never stand behind the caller's own buttons.
TEST_F(MessageDialogsTest, KindsGiveTitleAndIconAndAlwaysNeverFollowTheCustomButtons) {
  // Two kinds at once show the order: an error wins over a warning and a question over
  // information, whatever order they are given in. mtCustom alone gives neither title nor icon.
  const struct {
    TMsgDlgTypes2 kinds;
    const char* title;
    int icon;
  } cases[] = {
      {MsgDlgTypes({mtWarning}), "Warning", tdiWarning},
      {MsgDlgTypes({mtWarning, mtError}), "Error", tdiError},
      {MsgDlgTypes({mtInformation, mtConfirmation}), "Confirmation", tdiQuestion},
      {MsgDlgTypes({mtInformation}), "Information", tdiInformation},
      {MsgDlgTypes({mtCustom}), "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Values that no case expects: if the step stops at its assertion, which leaves only the step
    // and not the test, the comparisons below still fail.
    QString title = QStringLiteral("unset");
    int icon = -1;
    TModalDriver driver({[&](QWidget* modal) {
      auto* form = qobject_cast<TEmulatedForm*>(modal);
      ASSERT_NE(form, nullptr);
      title = form->Title;
      icon = form->Icon;
      form->done(mrOk);
    }});
    MessageDlg2Ex(QStringLiteral("Link mode changed."), c.kinds, MsgDlgButtons({mbOK}));
    EXPECT_EQ(title, QString::fromLatin1(c.title));
    EXPECT_EQ(icon, c.icon);
  }

  // Always and Never are numbered on from the caller's captions: with Rear at 100 they become 101
  // and 102. OK stays a standard button with its own result.
  const struct {
    const char* click;
    int answer;
  } buttons[] = {{"Rear", 100}, {"Always", 101}, {"Never", 102}, {"&OK", mrOk}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.click);
    TModalDriver driver({[&](QWidget* modal) {
      // Searched by caption, because the numbered object names depend on where a button stands.
      // The caption includes the ampersand of its shortcut.
      for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (button->text() == QLatin1String(b.click)) {
          button->click();
          return;
        }
      }
      ADD_FAILURE() << "no button " << b.click;
      // The dialog has to be ended here as well, or the call below would go on waiting for a click
      // that does not come.
      qobject_cast<QDialog*>(modal)->done(0);
    }});
    EXPECT_EQ(
        MessageDlg2(QStringLiteral("Apply to?"), mtConfirmation, MsgDlgButtons({mbOK, mbAlways, mbNever}), 0,
                    0, false, nullptr, QStringLiteral("Rear")),
        b.answer);
  }
}

// The text area is as high as its lines and one more; the buttons stand side by side in the middle.
TEST_F(MessageDialogsTest, MessageWindowMeasuresItsLinesAndCentresItsButtons) {
  // Blank lines count and CR LF is one break: the second text has 3 lines, the third has 4.
  const struct {
    const char* text;
    int lines;
    TMsgDlgButtons2 buttons;
    QStringList names;
  } cases[] = {
      {"Saved.", 1, MsgDlgButtons({mbOK}), {"btnOK"}},
      {"Bike.qvk\r\rcould not be read.", 3, MsgDlgButtons({mbYes, mbNo}), {"btnYes", "btnNo"}},
      {"a\r\nb\nc\rd", 4, MsgDlgButtons({mbYes, mbNo, mbCancel}), {"btnYes", "btnNo", "btnCancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TModalDriver driver({[&](QWidget* modal) {
      auto* label = modal->findChild<QLabel*>(QStringLiteral("MsgLabel"));
      ASSERT_NE(label, nullptr);
      // The sample has tall letters and letters that reach below the line, so its box gives the
      // full height of a line. The area is one line higher than the text: 3 lines make 4 times h.
      const int h = QFontMetrics(label->font()).boundingRect(QStringLiteral("Iygq")).height();
      EXPECT_EQ(label->height(), (c.lines + 1) * h);
      QList<QPushButton*> row;
      for (const QString& name : c.names) {
        auto* b = modal->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_TRUE(b->isVisible());
        row << b;
      }
      // The distance between neighbours is the width of the first button plus 8, which holds only
      // if the buttons are equally wide.
      for (int i = 1; i < row.size(); ++i) EXPECT_EQ(row[i]->x() - row[i - 1]->x(), row[0]->width() + 8);
      const QWidget* panel = row[0]->parentWidget();
      const int left = row.first()->x();
      // The positions are relative to the panel the buttons stand on, so the space on the right is
      // what remains of its width after the last button.
      const int right = panel->width() - (row.last()->x() + row.last()->width());
      EXPECT_LE(std::abs(left - right), 16) << left << " " << right;  // the row in the middle
      qobject_cast<QDialog*>(modal)->done(mrOk);
    }});
    MessageDlgXP(QString::fromLatin1(c.text), mtConfirmation, c.buttons);
  }
}

// Notes the windows it watches in the order they are closed.
struct TCloseOrder : QObject {
  QStringList Closed;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Close) Closed << watched->property("message").toString();
    return false;
  }
};

TEST_F(MessageDialogsTest, CloseAllClosesEveryOpenMessageWindowNewestFirst) {
  TCloseOrder order;
  for (const char* text : {"first", "second", "third"}) {
    EXPECT_EQ(MessageDlgXP(QString::fromLatin1(text), mtInformation, MsgDlgButtons({mbOK}), 0, 0, true), 0);
    TMessageDlgFormXP* form = OpenMessageForms().last();
    form->setProperty("message", QString::fromLatin1(text));
    form->installEventFilter(&order);
  }
  // Guarded copies, because closing empties the list of open windows and the windows delete
  // themselves afterwards.
  QList<QPointer<TMessageDlgFormXP>> forms;
  for (TMessageDlgFormXP* f : OpenMessageForms()) forms << f;
  ASSERT_EQ(forms.size(), 3);
  for (const auto& f : forms) EXPECT_TRUE(f->isVisible());
  CloseAllMessageForms();
  EXPECT_EQ(order.Closed, QStringList({"third", "second", "first"}));
  // The list is empty as soon as the call returns, while the objects may take some turns of the
  // event loop to disappear; hence the wait that follows.
  EXPECT_TRUE(OpenMessageForms().isEmpty());
  WaitUntil(
      [&] { return std::all_of(forms.begin(), forms.end(), [](const auto& f) { return f.isNull(); }); });
  for (const auto& f : forms) EXPECT_TRUE(f.isNull());  // each frees itself once closed
}

// A message quoting a file's text (a bike name, an author's comment) shows its markup as text.
TEST_F(MessageDialogsTest, MarkupInAMessageStaysText) {
  // Starts with the format a label has by default, in which Qt would take these tags for rich
  // text, so a label that is missing or left at its default fails the test.
  Qt::TextFormat format = Qt::AutoText;
  TModalDriver driver({[&](QWidget* modal) {
    if (auto* label = modal->findChild<QLabel*>(QStringLiteral("Instruction"))) format = label->textFormat();
    qobject_cast<QDialog*>(modal)->done(mrOk);
  }});
  ShowInfoDlg(QStringLiteral("\"<b>Bike</b>\"\r\r<a href=\"http://x\">look</a><img src=\"/etc/x.png\">"));
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(MessageDialogsTest, NewMessageClosesTheOneThatDidNotBlock) {
  // A duration of 0 sets no time limit, so it is the second message and not a timer that takes the
  // first one away.
  ShowInfoDlg(QStringLiteral("first"), 0, true);
  QPointer<TEmulatedForm> first = GetCurrentTaskDialog()->EmulatedFormObject();
  ShowInfoDlg(QStringLiteral("second"), 0, true);
  QCoreApplication::processEvents();
  // The first form may be hidden or already freed; the guarded pointer allows for both.
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  ASSERT_NE(GetCurrentTaskDialog(), nullptr);
  EXPECT_EQ(InstructionOf(GetCurrentTaskDialog()->EmulatedFormObject()), QStringLiteral("second"));
}

TEST_F(MessageDialogsTest, QueuedMessagesShowOneAfterAnotherWhenTheProgramIsIdle) {
  QStringList shown;
  // The list grows while the dialog is still open, before the click that ends it.
  auto acknowledge = [&](QWidget* modal) {
    shown << InstructionOf(modal);
    ClickChild(modal, QStringLiteral("Button1"));
  };
  TModalDriver driver({acknowledge, acknowledge});
  ScheduleInfoDlg(QStringLiteral("New version"), QString());
  ScheduleMessageDlg(mtInformation, QStringLiteral("A comment"), QString());
  EXPECT_TRUE(shown.isEmpty());  // nothing until idle time
  // Queuing registers a handler with the idle manager under this name, and that handler shows the
  // messages later.
  EXPECT_TRUE(GetIdleManager()->EventNames().contains(QStringLiteral("msgdlgidle")));
  // The second entry is added before its dialog has closed, so the wait is also for the state to
  // say that no message is showing.
  WaitUntil([&] { return shown.size() == 2 && !IsMsgDlgShowing(); });
  EXPECT_EQ(shown, QStringList({"New version", "A comment"}));
  EXPECT_EQ(QueuedMessageCount(), 0);
}

TEST_F(MessageDialogsTest, EngineMessagesReachTheDialogsOnceTheFrameIsUp) {
  InstallAppMessageBoxHandler();
  QStringList shown;
  // The first step also notes the window title: the caller gives none, so "Error" comes from the
  // kind of the message. The second ticks the box so that its answer is kept.
  TModalDriver driver({[&](QWidget* modal) {
                         shown << InstructionOf(modal) << modal->windowTitle();
                         ClickChild(modal, QStringLiteral("Button1"));
                       },
                       [&](QWidget* modal) {
                         shown << InstructionOf(modal);
                         ClickChild(modal, QStringLiteral("VerifyCheckBox"));
                         ClickChild(modal, QStringLiteral("Button1"));
                       }});
  ShowMessageBox(QString(), QStringLiteral("The shock has the same ends."), mbError);
  // The cast holds only while the handler installed at the top of this test is in place.
  auto* handler = static_cast<TAppMessageBoxHandler*>(GetMessageBoxHandler());
  EXPECT_EQ(handler->ShowMessageHideAgain(QString(), QStringLiteral("Once only"), mbInformation,
                                          QStringLiteral("EngineOnce")),
            mrOk);
  EXPECT_EQ(shown, QStringList({"The shock has the same ends.", "Error", "Once only"}));
  EXPECT_EQ(handler->ShowMessageHideAgain(QString(), QStringLiteral("Once only"), mbInformation,
                                          QStringLiteral("EngineOnce")),
            mrOk);  // remembered: no third dialog
  // Both steps are used up by now, so the repeated call got its mrOk from the kept answer and not
  // from a window.
  EXPECT_EQ(driver.Handled(), 2);
  UninstallAppMessageBoxHandler();
}

TEST(TaskDialogTextTest, LinkTagsBecomeUnderlinedLinks) {
  QStringList targets;
  // The tag is recognised in spite of its capitals and the blanks inside its brackets, and is
  // rewritten in one form with the given colour: 60, 110, 210 is 3c6ed2 in hexadecimal.
  const QString html =
      TaskDialogTextToHtml(QStringLiteral("See < A HREF=\"https://quivert.example/help\">help</a > now"),
                           true, QColor(60, 110, 210), &targets);
  EXPECT_EQ(targets, QStringList({"https://quivert.example/help"}));
  EXPECT_TRUE(html.contains(QStringLiteral(">help</a>")));
  EXPECT_TRUE(html.contains(QStringLiteral("#3c6ed2")));
  EXPECT_FALSE(html.contains(QStringLiteral("HREF")));
  // Anything that does not complete a link stays text.
  EXPECT_EQ(TaskDialogTextToHtml(QStringLiteral("a < b"), true, Qt::blue), QStringLiteral("a &lt; b"));
  // With links switched off even a complete tag is escaped and appears as it was written.
  EXPECT_EQ(TaskDialogTextToHtml(QStringLiteral("<a href=x>y</a>"), false, Qt::blue),
            QStringLiteral("&lt;a href=x&gt;y&lt;/a&gt;"));
}

TEST(TaskDialogTest, ProgressCallbackDrawsDotsAndErrorsEndTheDialog) {
  TTaskDialog td;
  td.Instruction = QStringLiteral("Working");
  td.Options = doTimerCallback;
  int ticks = 0;
  QString footer;
  // Position and state are passed by reference, and what the callback writes takes effect after it
  // returns. So the first tick sets -5 and only the second can find the footer drawn from it: four
  // dots.
  td.OnDialogProgress = [&](QObject*, int& pos, TTaskDialogProgressState& state) {
    if (++ticks == 1) {
      pos = -5;
    } else {
      footer = td.EmulatedFormObject()->findChild<QLabel*>(QStringLiteral("footerlabel"))->text();
      // Reporting errors ends the dialog as cancelled, without a click.
      state = psErrors;
    }
  };
  // Has no steps, since the callback ends the dialog; it only stops the test from hanging if that
  // fails.
  TModalDriver guard({}, 5000, TModalDriver::kLetOthersShow);
  EXPECT_EQ(td.Execute(), mrCancel);
  EXPECT_EQ(footer, QStringLiteral("...."));
  EXPECT_FALSE(guard.TimedOut());
}

// The progress dialog moves its bar through the callback and the user's Cancel ends it.
TEST(TaskDialogTest, ProgressDialogMovesTheBarUntilCancelled) {
  testsupport::TModalsAnswered answered;  // the progress call-back cancels the window
  TTaskDialog td;
  int lastPos = 0;
  QProgressBar* bar = nullptr;
  const int result = td.ProgressDialog(
      QStringLiteral("Export"), QStringLiteral("Writing"),
      [&](QObject*, int& pos, TTaskDialogProgressState&) {
        // The position is carried over from call to call, giving 10, 20 and 30; if it started anew
        // each time, the limit below would not be reached.
        pos += 10;
        lastPos = pos;
        bar = td.EmulatedFormObject()->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        // Ends the dialog from inside its own callback, in the way the user's Cancel does.
        if (pos >= 30) td.ClickButton(mrCancel);
      });
  EXPECT_EQ(result, mrCancel);
  EXPECT_GE(lastPos, 30);
  // The bar is only compared with null: the window it belonged to may be gone by now.
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(td.Title, QStringLiteral("Export"));
  EXPECT_EQ(td.Instruction, QStringLiteral("Writing"));
}

// The message calls differ only in their icon; none brings buttons of its own.
TEST(TaskDialogTest, MessageCallsCarryTheirIcons) {
  using TCall = int (TTaskDialog::*)(const QString&, const QString&, const QString&);
  // Pointers to the four methods let one loop run them all, each on a fresh dialog, so that an
  // icon left by one call cannot pass for that of the next.
  const std::pair<TCall, int> table[] = {{&TTaskDialog::ShowInfoMessage, tdiInformation},
                                         {&TTaskDialog::ShowErrorMessage, tdiError},
                                         {&TTaskDialog::ShowWarningMessage, tdiWarning},
                                         {&TTaskDialog::ShowConfirmMessage, tdiQuestion}};
  for (const auto& [call, icon] : table) {
    TTaskDialog td;
    TModalDriver driver({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(mrOk); }});
    (td.*call)(QStringLiteral("Main"), QStringLiteral("Details"), QString());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(td.Icon, icon);
    EXPECT_EQ(td.CommonButtons, 0);
    EXPECT_TRUE(td.CustomButtons().isEmpty());
  }
}

TEST(TaskDialogTest, AssignedButtonsKeepTheirIdentifiers) {
  TTaskDialog td;
  TEmulDialog_Buttons custom;
  // A button that brings its own number keeps it and is not renumbered from 100, so clicking it
  // makes Execute return 150.
  custom.append({150, QStringLiteral("Later")});
  td.AssignCustomButtons(custom);
  td.AssignRadioButtons(custom);
  ASSERT_EQ(td.CustomButtons().size(), 1);
  EXPECT_EQ(td.CustomButtons().at(0).nButtonId, 150);
  EXPECT_EQ(td.RadioButtons().at(0).buttonText, QStringLiteral("Later"));
  TModalDriver driver({[](QWidget* modal) { ClickChild(modal, QStringLiteral("Button1")); }});
  EXPECT_EQ(td.Execute(), 150);
}

}  // namespace

namespace {

// Compares the whole caption, ampersand included, and returns the first match or null, which
// callers have to check before clicking.
QAbstractButton* ButtonWithText(QWidget* w, const QString& text) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Help is a button like the others: one dialog, and its own answer.
TEST(TaskDialogTest, HelpEndsTheDialogWithItsOwnAnswer) {
  TTaskDialog td;
  TModalDriver driver({[](QWidget* modal) {
    QAbstractButton* help = ButtonWithText(modal, QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    help->click();
  }});
  // Help answers 10 and ends the call. With a single step in the driver, a dialog that came back
  // after Help would have nobody to answer it.
  EXPECT_EQ(td.TaskDialog(tdiQuestion, QStringLiteral("Shock"), QStringLiteral("Main"),
                          QStringLiteral("More"), QString(), MsgDlgButtons({mbOK, mbHelp}), {}, 0, QString()),
            10);
  EXPECT_TRUE(driver.Done());
}

// The old style shows the standard box through Execute too, with the instruction, a blank line and
// the content, and answers the button chosen there.
TEST(TaskDialogTest, OldStyleExecuteShowsTheStandardBox) {
  struct TCase {
    TMsgDlgButtons2 buttons;
    const char* click;
    int answer;
  };
  // With no buttons asked for, the box still offers OK, so it can be answered.
  const TCase cases[] = {{MsgDlgButtons({mbYes, mbNo}), "StdButtonNo", mrNo}, {0, "StdButtonOK", mrOk}};
  for (const TCase& c : cases) {
    TTaskDialog td;
    td.UseOldDialogStyle = true;
    td.Icon = tdiWarning;
    td.Instruction = QStringLiteral("Main");
    td.Content = QStringLiteral("More");
    td.CommonButtons = c.buttons;
    QString text;
    TModalDriver driver({[&](QWidget* modal) {
      EXPECT_EQ(modal->objectName(), QStringLiteral("StandardMessageDlg"));
      // The text is read before the click, because the box does not outlast it.
      if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
      ClickChild(modal, QLatin1String(c.click));
    }});
    EXPECT_EQ(td.Execute(), c.answer);
    EXPECT_EQ(text, QStringLiteral("Main\n\nMore"));
  }
}

// A dialog that does not block asks OnExit as well: refused, it shows again with the same buttons.
TEST(TaskDialogTest, DialogThatDoesNotBlockAsksOnExitBeforeClosing) {
  TTaskDialog td;
  td.Instruction = QStringLiteral("Keep?");
  td.CommonButtons = MsgDlgButtons({mbYes, mbNo});
  int asked = 0;
  // Refuses the first attempt and allows the second, so the count tells how often the dialog
  // asked.
  td.OnExit = [&](QObject*, int, bool& canClose) { canClose = ++asked > 1; };
  // Set up before the dialog is shown, so that the signal cannot be missed.
  QSignalSpy closed(&td, &TTaskDialog::Closed);
  EXPECT_EQ(td.Execute(true), 0);
  for (int round = 1; round <= 2; ++round) {
    // After the refusal the dialog is shown again by way of the event loop, possibly in a new
    // form, so form and button are looked up afresh in each round.
    WaitUntil([&] { return td.EmulatedFormObject() && td.EmulatedFormObject()->isVisible(); });
    ASSERT_NE(td.EmulatedFormObject(), nullptr) << "round " << round;
    QAbstractButton* yes = ButtonWithText(td.EmulatedFormObject(), QStringLiteral("&Yes"));
    ASSERT_NE(yes, nullptr) << "round " << round;
    yes->click();
  }
  // The signal may already have come during the click; waiting would then look for a second one,
  // so the count is checked first.
  ASSERT_TRUE(closed.count() == 1 || closed.wait(5000));
  EXPECT_EQ(closed.at(0).at(0).toInt(), mrYes);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(td.Showing);
}

}  // namespace

namespace {

// The Help button of the message window opens the application's help at the message's context and
// leaves the message up; without a help installed it does nothing.
TEST(MessageFormHelpTest, HelpOpensTheApplicationsHelpAndTheMessageStays) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed);
    QList<int> opened;
    if (installed) SetApplicationHelp([&](int context) { opened << context; });
    // -1 means that the step did not reach the check, which keeps it apart from a window that Help
    // closed.
    int stillUp = -1;
    TModalDriver driver({[&](QWidget* modal) {
      auto* help = modal->findChild<QPushButton*>(QStringLiteral("btnHelp"));
      ASSERT_NE(help, nullptr);
      help->click();
      stillUp = modal->isVisible() ? 1 : 0;
      testsupport::ClickChild(modal, QStringLiteral("btnOK"));
    }});
    EXPECT_EQ(MessageDlgXP(QStringLiteral("Shock data"), mtInformation, MsgDlgButtons({mbOK, mbHelp}), 42),
              mrOk);
    EXPECT_EQ(stillUp, 1);
    // Without a help installed the click has to leave the list empty and, as above, the message
    // open.
    EXPECT_EQ(opened, installed ? QList<int>({42}) : QList<int>());
    // The handler refers to this round's list, which ceases to exist at the end of the round.
    SetApplicationHelp(nullptr);
  }
}

TEST(MsgDlgStateTest, QueriesNeedACurrentDialogAndTheFlags) {
  TTaskDialog dialog;
  // A message counts as showing only with both a current dialog and the showing flag, and as modal
  // only if the modal flag is set as well. The modal flag alone therefore means nothing.
  const struct {
    bool current, showing, modal;
    bool isShowing, isModal;
  } cases[] = {
      {false, false, false, false, false}, {true, true, true, true, true},
      {true, true, false, true, false},   // shown without waiting
      {false, true, true, false, false},  // forgotten while the flag is still set
      {true, false, true, false, false},
  };
  for (const auto& c : cases) {
    SetCurrentTaskDialog(c.current ? &dialog : nullptr);
    SetMsgDlgShowing(c.showing);
    SetMsgDlgModal(c.modal);
    EXPECT_EQ(GetCurrentTaskDialog(), c.current ? &dialog : nullptr);
    EXPECT_EQ(IsMsgDlgShowing(), c.isShowing) << c.current << c.showing << c.modal;
    EXPECT_EQ(IsModalMsgDlgShowing(), c.isModal) << c.current << c.showing << c.modal;
  }
  // The dialog is a local object, so the shared pointer to it has to be cleared before it goes,
  // along with the flags that other tests would find set.
  SetCurrentTaskDialog(nullptr);
  SetMsgDlgShowing(false);
  SetMsgDlgModal(false);
}

}  // namespace
