// The task dialog's own calls and controls: Save / Don't save / Cancel and the Yes-No questions with
// their answers, radio buttons from 200, new content and button states of an open dialog, the
// line-break escape of custom captions, and OnExit keeping a waiting dialog open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCommandLinkButton>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "appframe/emulated_form.h"
#include "appframe/shell_open.h"
#include "appframe/task_dialog.h"
#include "appframe/tests/wait_for.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

// Compares the whole text, ampersand included, so "&Yes" is found and "Yes" is not. Without a
// match the result is null.
QAbstractButton* ButtonWithText(QWidget* w, const QString& text) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Counts up from Button1 and stops at the first number without a button, so the list is in the
// order of the numbers and a gap would cut it short.
QStringList PushButtonTexts(QWidget* w) {
  QStringList texts;
  for (int i = 1;; ++i) {
    auto* b = w->findChild<QAbstractButton*>(QStringLiteral("Button%1").arg(i));
    if (!b) return texts;
    texts << b->text();
  }
}

TEST(TaskDialogCallsTest, SaveQuestionsAndYesNoQuestionsAnswerWithTheirResults) {
  struct TCase {
    const char* what;
    // Holding the call as a function lets one loop serve three different questions; the dialog is
    // passed in because each round makes a new one.
    std::function<int(TTaskDialog&)> call;
    QStringList shown;  // push buttons, rightmost first
    const char* click;
    int answer;
  };
  const QString title = QStringLiteral("Bike");
  const TCase cases[] = {
      {"save",
       [&](TTaskDialog& td) { return td.VerifySave(title); },
       {"&Cancel", "&Don't save", "&Save"},
       "&Save",
       mrYes},
      {"don't save",
       [&](TTaskDialog& td) { return td.VerifySave(title); },
       {"&Cancel", "&Don't save", "&Save"},
       "&Don't save",
       mrNo},
      {"cancel saving",
       [&](TTaskDialog& td) { return td.VerifySave(title); },
       {"&Cancel", "&Don't save", "&Save"},
       "&Cancel",
       mrCancel},
      {"yes-no",
       [&](TTaskDialog& td) { return td.VerifyYesNo(title, "Delete?", "It goes for good."); },
       {"&No", "&Yes"},
       "&No",
       mrNo},
      {"yes-no-cancel",
       [&](TTaskDialog& td) { return td.VerifyYesNoCancel(title, "Keep?", "Or throw away?"); },
       {"&Cancel", "&No", "&Yes"},
       "&Yes",
       mrYes},
      {"yes-no-cancel cancelled",
       [&](TTaskDialog& td) { return td.VerifyYesNoCancel(title, "Keep?", "Or throw away?"); },
       {"&Cancel", "&No", "&Yes"},
       "&Cancel",
       mrCancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TTaskDialog td;
    QStringList shown;
    // The step runs while the call below is blocked in its modal dialog, so the driver has to be
    // built before it. An ASSERT inside the lambda leaves only the lambda, not the test.
    TModalDriver driver({[&](QWidget* modal) {
      shown = PushButtonTexts(modal);
      QAbstractButton* b = ButtonWithText(modal, QLatin1String(c.click));
      ASSERT_NE(b, nullptr);
      b->click();
    }});
    EXPECT_EQ(c.call(td), c.answer);
    // The texts were copied while the dialog was open and are compared only now, after the call
    // has returned.
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(td.Icon, tdiQuestion);
  }
  // The old style asks with the standard buttons and answers Yes, No or Cancel itself.
  TTaskDialog old;
  old.UseOldDialogStyle = true;
  // The old style is answered through the object name of the button rather than its text.
  TModalDriver driver(
      {[](QWidget* modal) { testsupport::ClickChild(modal, QStringLiteral("StdButtonNo")); }});
  EXPECT_EQ(old.VerifySave(title), mrNo);
}

TEST(TaskDialogCallsTest, RadioButtonsAnswerFrom200AndStartOnTheDefault) {
  struct TCase {
    int defaultRadio;
    int startsOn;  // identifier selected when shown
    int pick;      // radio button to click, 0 for none
    int result;
  };
  // Identifiers count from 200 in the order of adding. With -1 the first button is selected, and
  // so it is with 150, which no button has. In the third case the click on RadioButton3 moves the
  // result from 200 to 202.
  const TCase cases[] = {{-1, 200, 0, 200}, {201, 201, 0, 201}, {-1, 200, 3, 202}, {150, 200, 2, 201}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.defaultRadio);
    TTaskDialog td;
    EXPECT_EQ(td.AddRadiobutton(QStringLiteral("Rear")), 200);
    EXPECT_EQ(td.AddRadiobutton(QStringLiteral("Front")), 201);
    EXPECT_EQ(td.AddRadiobutton(QStringLiteral("Both")), 202);
    td.DefaultRadioButton = c.defaultRadio;
    td.CommonButtons = MsgDlgButtons({mbOK});
    // Stays -1 if no button is checked, which no case expects.
    int selected = -1;
    TModalDriver driver({[&](QWidget* modal) {
      for (int i = 1; i <= 3; ++i) {
        auto* r = modal->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(i));
        ASSERT_NE(r, nullptr);
        // Object names count from 1 and identifiers from 200, so RadioButton1 is 199 + 1 = 200.
        if (r->isChecked()) selected = 199 + i;
      }
      // With pick 0 nothing is clicked, and the result must be the button selected at the start.
      if (c.pick) modal->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(c.pick))->click();
      ButtonWithText(modal, QStringLiteral("&OK"))->click();
    }});
    EXPECT_EQ(td.Execute(), mrOk);
    EXPECT_EQ(selected, c.startsOn);
    EXPECT_EQ(td.RadioButtonResult(), c.result);
  }
}

TEST(TaskDialogCallsTest, AnOpenDialogTakesNewContentAndButtonStates) {
  TTaskDialog td;
  td.Instruction = QStringLiteral("Reading the log");
  td.Content = QStringLiteral("first line");
  td.CommonButtons = MsgDlgButtons({mbYes, mbNo});
  // The spy has to listen before the dialog is closed, as the answer of a non-modal dialog arrives
  // only through this signal.
  QSignalSpy closed(&td, &TTaskDialog::Closed);
  // Execute(true) comes back at once with 0, because no button has been chosen yet; the dialog
  // then lives on beside the test.
  EXPECT_EQ(td.Execute(true), 0);
  TEmulatedForm* form = td.EmulatedFormObject();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(testsupport::WaitFor([&] { return form->isVisible(); }));
  // The label is read from the same form as before, so the new text must reach the open window and
  // not just a later one.
  td.UpdateContent(QStringLiteral("second line"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Content"))->text(), QStringLiteral("second line"));
  QAbstractButton* yes = ButtonWithText(form, QStringLiteral("&Yes"));
  ASSERT_NE(yes, nullptr);
  // The button is addressed by its result value, while the check looks at the widget found by its
  // text; both must mean the same button.
  td.EnableButton(mrYes, false);
  EXPECT_FALSE(yes->isEnabled());
  td.EnableButton(mrYes, true);
  EXPECT_TRUE(yes->isEnabled());
  td.ClickButton(mrNo);
  // The signal may already have come during ClickButton. wait() sees only later emissions and
  // would then run into its timeout, so the count is asked first.
  ASSERT_TRUE(closed.count() == 1 || closed.wait(5000));
  // The first argument of the signal carries the result that a waiting Execute would have
  // returned.
  EXPECT_EQ(closed.at(0).at(0).toInt(), mrNo);
}

TEST(TaskDialogCallsTest, LineBreakEscapesOfCustomCaptionsMakeTheNoteOfACommandLink) {
  struct TCase {
    QString caption;
    QString text, note;
  };
  // In the first caption a single backslash and n split it: "Rear" becomes the text and the rest
  // the note. In the second the backslash is doubled, so nothing is split, and the text keeps both
  // backslashes as given. Without an escape the note stays empty.
  const TCase cases[] = {
      {QStringLiteral("Rear\\nOnly the rear shock"), QStringLiteral("Rear"),
       QStringLiteral("Only the rear shock")},
      {QStringLiteral("Path a\\\\nb"), QStringLiteral("Path a\\\\nb"), QString()},
      {QStringLiteral("Plain"), QStringLiteral("Plain"), QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    TTaskDialog td;
    td.Options = doCommandLinks;
    // Custom buttons are numbered from 100, and the same number is what Execute returns for a
    // click on the link.
    EXPECT_EQ(td.AddCustombutton(c.caption), 100);
    QString text, note;
    TModalDriver driver({[&](QWidget* modal) {
      auto* link = modal->findChild<QCommandLinkButton*>(QStringLiteral("CommandLink1"));
      ASSERT_NE(link, nullptr);
      text = link->text();
      note = link->description();
      link->click();
    }});
    EXPECT_EQ(td.Execute(), 100);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(note, c.note);
  }
}

TEST(TaskDialogCallsTest, OnExitRefusingKeepsAWaitingDialogUpWithTheSameButtons) {
  TTaskDialog td;
  td.Instruction = QStringLiteral("Close the bike?");
  td.AddCustombutton(QStringLiteral("Close"));
  td.CommonButtons = MsgDlgButtons({mbCancel});
  // Collects the button of each attempt to close, refused ones included.
  QList<int> asked;
  td.OnExit = [&](QObject* sender, int button, bool& canClose) {
    EXPECT_EQ(sender, &td);
    asked << button;
    // The current attempt is already in the list, so the first two calls see sizes 1 and 2 and
    // refuse, and the third sees 3 and lets the dialog go.
    canClose = asked.size() >= 3;
  };
  // Makes one driver step for a button text. The step keeps only the pointer, which is fine for
  // the string literals used here.
  const auto click = [](const char* text) {
    return [text](QWidget* modal) {
      QAbstractButton* b = ButtonWithText(modal, QLatin1String(text));
      ASSERT_NE(b, nullptr) << text;
      b->click();
    };
  };
  // Three steps for one Execute: each must find its button again after a refusal. The refused
  // Cancel leaves no trace in the answer, which is the 100 of the third click.
  TModalDriver driver({click("&Cancel"), click("Close"), click("Close")});
  EXPECT_EQ(td.Execute(), 100);
  EXPECT_EQ(asked, QList<int>({mrCancel, 100, 100}));
}

// The three links have the identifiers 100, 101 and 102, so the answer tells which one Enter
// chose. Enter without any arrow gives 100, which shows that the walk starts on the first link.
TEST(EmulatedFormTest, ArrowKeysWalkTheCommandLinksRoundAndEnterChoosesOne) {
  const struct {
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {{Qt::Key_Return}, 100},
      {{Qt::Key_Down, Qt::Key_Return}, 101},
      {{Qt::Key_Up, Qt::Key_Return}, 102},                                // from the first up to the last
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 100},  // from the last down to the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TTaskDialog td;
    td.Options = doCommandLinks;
    td.AddCustombutton(QStringLiteral("Rear"));
    td.AddCustombutton(QStringLiteral("Front"));
    td.AddCustombutton(QStringLiteral("Both"));
    TModalDriver driver({[&](QWidget* modal) {
      // Keys go to the dialog itself and not to a link, so the form has to handle them.
      for (int key : c.keys) QTest::keyClick(modal, Qt::Key(key));
    }});
    EXPECT_EQ(td.Execute(), c.answer);
  }
}

TEST(EmulatedFormTest, DetailsOpenAndCloseUnderTheirControlTexts) {
  const struct {
    const char* what;
    QString details;
    TOptions options;
    // Left empty, these give the built-in "Hide details" and "See details".
    QString expandText, collapseText;
    bool controlShown;
    QString firstText;  // of the control when shown
    bool openAtFirst;
    QString afterClick;
  } cases[] = {
      {"collapsed",
       QStringLiteral("Points: 12"),
       doHyperlinks,
       {},
       {},
       true,
       QStringLiteral("See details"),
       false,
       QStringLiteral("Hide details")},
      {"opened",
       QStringLiteral("Points: 12"),
       TOptions(doHyperlinks | doOpenExpanded),
       {},
       {},
       true,
       QStringLiteral("Hide details"),
       true,
       QStringLiteral("See details")},
      {"own texts", QStringLiteral("Points: 12"), doHyperlinks, QStringLiteral("Less"),
       QStringLiteral("More"), true, QStringLiteral("More"), false, QStringLiteral("Less")},
      {"no details", QString(), TOptions(doHyperlinks | doOpenExpanded), {}, {}, false, {}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTaskDialog td;
    td.Instruction = QStringLiteral("Solved");
    td.Expandedtext = c.details;
    td.Options = c.options;
    // The expand text is the one shown while the details are open, the collapse text the one shown
    // while they are closed. With "Less" and "More" given, the closed dialog therefore starts with
    // "More" and changes to "Less" after the click.
    td.ExpandControlText = c.expandText;
    td.CollapseControlText = c.collapseText;
    td.CommonButtons = MsgDlgButtons({mbOK});
    TModalDriver driver({[&](QWidget* modal) {
      auto* control = modal->findChild<QAbstractButton*>(QStringLiteral("lesslabel"));
      auto* details = modal->findChild<QLabel*>(QStringLiteral("Details"));
      ASSERT_NE(control, nullptr);
      ASSERT_NE(details, nullptr);
      // Both widgets must exist even without details, since they were asserted above; only their
      // visibility differs. In that case doOpenExpanded has nothing to open and the control stays
      // hidden too.
      EXPECT_EQ(control->isVisible(), c.controlShown);
      if (c.controlShown) {
        EXPECT_EQ(control->text(), c.firstText);
        EXPECT_EQ(details->isVisible(), c.openAtFirst);
        // One click has to swap the text and flip the visibility together, whichever state the
        // dialog started in.
        control->click();
        EXPECT_EQ(control->text(), c.afterClick);
        EXPECT_EQ(details->isVisible(), !c.openAtFirst);
      } else {
        EXPECT_FALSE(details->isVisible());
      }
      ButtonWithText(modal, QStringLiteral("&OK"))->click();
    }});
    EXPECT_EQ(td.Execute(), mrOk);
  }
}

// A Cancel button or doAllowEscape lets Escape end the dialog, and both give mrCancel. With
// neither, the key does nothing and the dialog waits for a button.
TEST(EmulatedFormTest, EscapeEndsOnlyADialogThatMayBeCancelledAndTheBoxIsRead) {
  const struct {
    const char* what;
    TMsgDlgButtons2 buttons;
    TOptions options;
    bool tick;
    int answer;
  } cases[] = {
      {"cancel button", MsgDlgButtons({mbOK, mbCancel}), doHyperlinks, true, mrCancel},
      {"allowed", MsgDlgButtons({mbYes, mbNo}), TOptions(doHyperlinks | doAllowEscape), false, mrCancel},
      {"not allowed", MsgDlgButtons({mbYes, mbNo}), doHyperlinks, true, mrYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTaskDialog td;
    td.Instruction = QStringLiteral("Replace the shock?");
    td.Verificationtext = QStringLiteral("Always");
    td.CommonButtons = c.buttons;
    td.Options = c.options;
    TModalDriver driver({[&](QWidget* modal) {
      // The box is ticked before Escape, so the first case also shows that its state is kept when
      // the dialog is cancelled.
      if (c.tick) testsupport::ClickChild(modal, QStringLiteral("VerifyCheckBox"));
      QTest::keyClick(modal, Qt::Key_Escape);
      // Still visible means that Escape was refused; the click on Yes then ends the dialog, and
      // mrYes in the table stands for that path.
      if (modal->isVisible()) ButtonWithText(modal, QStringLiteral("&Yes"))->click();
    }});
    EXPECT_EQ(td.Execute(), c.answer);
    EXPECT_EQ(td.VerifyResult(), c.tick);
  }
}

// Links of the content and of the footer open outside; the dialog stays until a button ends it.
TEST(EmulatedFormTest, LinksInTheContentAndTheFooterOpenWithTheShell) {
  QList<QUrl> opened;
  // The handler takes the place of the real opening, so that no browser starts. It refers to the
  // local list and is shared by the program, which is why it is removed at the end.
  SetShellOpenHandler([&](const QUrl& url) { opened << url; });
  TTaskDialog td;
  td.Instruction = QStringLiteral("Update ready");
  td.Content = QStringLiteral("See <a href=\"https://quivert.example/news\">what is new</a>.");
  td.Footer = QStringLiteral("Read <a href=\"https://quivert.example/guide\">the guide</a>");
  td.CommonButtons = MsgDlgButtons({mbOK});
  QString footerText;
  TModalDriver driver({[&](QWidget* modal) {
    auto* content = modal->findChild<QLabel*>(QStringLiteral("Content"));
    auto* footer = modal->findChild<QLabel*>(QStringLiteral("footerlabel"));
    ASSERT_NE(content, nullptr);
    ASSERT_NE(footer, nullptr);
    // Copied while the dialog is open, to be checked after Execute has returned.
    footerText = footer->text();
    // Emitting the signal stands in for a click, so the test needs no position of the link in the
    // laid-out text. The content comes before the footer, the order the list is compared in.
    emit content->linkActivated(QStringLiteral("https://quivert.example/news"));
    emit footer->linkActivated(QStringLiteral("https://quivert.example/guide"));
    EXPECT_TRUE(modal->isVisible());
    ButtonWithText(modal, QStringLiteral("&OK"))->click();
  }});
  EXPECT_EQ(td.Execute(), mrOk);
  EXPECT_TRUE(footerText.contains(QStringLiteral(">the guide</a>")));
  EXPECT_FALSE(footerText.contains(QStringLiteral("&lt;a")));  // the tags are no text
  EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://quivert.example/news")),
                                 QUrl(QStringLiteral("https://quivert.example/guide"))}));
  SetShellOpenHandler(nullptr);
}

}  // namespace
