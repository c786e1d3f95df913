/*
 * Messages funnel into MessageDlg2Ex, which returns a stored answer if there is one and otherwise
 * builds a task dialog or, on older Windows or during a retry, the message window. The state
 * functions hold the current task dialog plus showing and modal flags, so that a later call can
 * close or reword it. A blocking dialog that never signals that it was shown goes to
 * ShowWithoutTaskDialog, which calls MessageDlg2Ex again with useOldMsgDlgStyle set and turns the
 * window's answers into task dialog numbers. Scheduled messages wait in messageQueue until
 * MsgDlgIdle hands them singly to the idle manager.
 */
#include "appframe/message_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <deque>
#include <memory>

#include "appframe/control_utils.h"
#include "appframe/idle_manager.h"
#include "appframe/message_form.h"
#include "appframe/splash.h"
#include "appframe/standard_dialog.h"
#include "appframe/task_dialog.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/misc_util.h"
#include "foundation/str_util.h"
#include "foundation/win_version.h"

namespace {

// True only while ShowWithoutTaskDialog makes its retry; MessageDlg2Ex and CloseActiveMsgDlg then
// take the message window path.
bool useOldMsgDlgStyle = false;
// A message equal to this marker shows the running log instead of itself; message_form.cpp tests
// for the same literal, so the two must stay equal.
const QString kTextFromLog = QStringLiteral("<<TEXTFROMLOG>>");

struct TMsgDlgItem {
  TMsgDlgType2 aType;
  QString msg;
  QString RegKeyHideAgain;
};
std::deque<TMsgDlgItem> messageQueue;
bool queueRegistered = false;
std::uint32_t queuedTaskCounter = 0;

// Timer state of one task dialog: the growing row of dots and the end of a timed dialog.
class TMsgCallbackObj : public QObject {
 public:
  TMsgCallbackObj(std::uint32_t duration, bool fromLog)
      : StartTime(GetTicks()), Duration(duration), FromLog(fromLog) {}

  void OnTDTimer(QObject* Sender, int& Pos, TTaskDialogProgressState& /*State*/) {
    const std::uint32_t e = GetTicks() - StartTime;
    Pos = -int(e / 333);
    auto* dialog = qobject_cast<TTaskDialog*>(Sender);
    if (FromLog && dialog) {
      dialog->UpdateContent(GetLogger()->GetAsStr(true));
      Pos = -int(e / 1000);
    }
    if (Duration != 0) {
      // A timed dialog moves faster: 1000 ms in, Pos is -1 - 5 = -6 instead of -3. Clearing the
      // flag on closing keeps later ticks from closing it again.
      if (e < Duration) {
        Pos = -1 - int(e / 200);
      } else if (MsgDlgShowingFlag()) {
        if (dialog) dialog->CloseDialog();
        SetMsgDlgShowing(false);
      }
    }
  }

  std::uint32_t StartTime;
  std::uint32_t Duration;
  bool FromLog;
};

// Reduces a set to the one kind the message window and the standard box can take. Warning is
// tested first, so warning and error together give warning; an empty set gives information.
TMsgDlgType2 LowestKind(TMsgDlgTypes2 kinds) {
  for (int k = mtWarning; k <= mtTaskButtons; ++k) {
    if (HasKind(kinds, TMsgDlgType2(k))) return TMsgDlgType2(k);
  }
  return mtInformation;
}

void SetIconAndTitle(TTaskDialog& td, TMsgDlgTypes2 kinds) {
  struct TKindLook {
    TMsgDlgType2 kind;
    int icon;
    const char* title;
  };
  // The first match wins, so error outranks the other kinds in a mixed set. A set with none of the
  // four, such as mtTaskButtons alone, leaves icon and title untouched.
  static const TKindLook looks[] = {{mtError, tdiError, "Error"},
                                    {mtWarning, tdiWarning, "Warning"},
                                    {mtConfirmation, tdiQuestion, "Confirmation"},
                                    {mtInformation, tdiInformation, "Information"}};
  for (const TKindLook& look : looks) {
    if (HasKind(kinds, look.kind)) {
      td.Icon = look.icon;
      td.Title = MsgDlgLangStr(QString::fromLatin1(look.title));
      return;
    }
  }
}

QString DontShowAgainText() {
  // The marker as default makes a missing translation recognisable; without it MsgDlgLangStr would
  // give back the bare key as the checkbox text.
  const QString text =
      MsgDlgLangStr(QStringLiteral("DontShowThisMessageAgain"), QStringLiteral("<<<NODEFAULT>>>"));
  return text.isEmpty() || text == QLatin1String("<<<NODEFAULT>>>")
             ? QStringLiteral("Don't show this message again")
             : text;
}

// The standard buttons a task dialog shows as its common buttons.
constexpr TMsgDlgButtons2 kStandardButtons = MsgDlgButtons(
    {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp});

// The custom buttons of a task dialog in their order (answers 100, 101, ...): the translated
// captions, then Always and Never.
QStringList TaskCustomCaptions(QString CustomButtons, TMsgDlgButtons2 Buttons) {
  QStringList captions;
  // Each pass cuts one token off the local copy and skips empty ones: "Save,,Skip" with mbAlways
  // gives Save, Skip, Always, answering 100, 101 and 102.
  while (!CustomButtons.isEmpty()) {
    const QString token = CutTokenTrim(CustomButtons, u",", false);
    if (!token.isEmpty()) captions << MsgDlgLangStr(token, token);
  }
  if (HasButton(Buttons, mbAlways)) captions << MsgDlgLangStr(QStringLiteral("Always"));
  if (HasButton(Buttons, mbNever)) captions << MsgDlgLangStr(QStringLiteral("Never"));
  return captions;
}

// The log's text for a dialog that shows it: at least four lines high, so that the dialog does not
// grow with every line the log gets.
QString PaddedLogText(QString Text) {
  while (Text.count(QLatin1Char('\r')) < 4) Text += QStringLiteral(" \r");
  return Text;
}

// A task dialog that did not come on the screen: the message window, then the standard box, and
// when neither shows, the plainest box, answering Cancel. The answers are the task dialog's: the
// custom buttons answer 100, 101, ...
int ShowWithoutTaskDialog(const QString& Msg, TMsgDlgTypes2 DlgTypes, TMsgDlgButtons2 Buttons, int HelpCtx,
                          int Duration, const TBitmapEx* Icon, const QStringList& CustomCaptions,
                          const QString& RegKeyHideAgain, bool NoActivate, const TTaskDlgExitEvent& OnExit) {
  constexpr int kFirstFormCustom = 4096;
  constexpr int kFirstTaskCustom = 100;
  // The message window has five custom kinds, so captions after the fifth are dropped. Always and
  // Never are already among the captions, which is why only the standard bits of Buttons are kept.
  const qsizetype customs = std::min<qsizetype>(CustomCaptions.size(), 5);
  TMsgDlgButtons2 formButtons = Buttons & kStandardButtons;
  for (qsizetype i = 0; i < customs; ++i) formButtons |= MsgDlgButtons({TMsgDlgBtn2(mbCustom1 + i)});
  // The window numbers custom buttons from 4096: answer 4097 gives n = 1 and so 101, while mrOk
  // gives a negative n and passes unchanged.
  const auto taskAnswer = [&](int formAnswer) {
    const int n = formAnswer - kFirstFormCustom;
    return n >= 0 && n < customs ? kFirstTaskCustom + n : formAnswer;
  };
  TTaskDlgExitEvent exit;
  if (OnExit) {
    exit = [&OnExit, &taskAnswer](QObject* sender, int button, bool& canClose) {
      OnExit(sender, taskAnswer(button), canClose);
    };
  }
  int result = 0;
  bool shown = false;
  useOldMsgDlgStyle = true;
  try {
    // The result alone does not tell, as MessageDlgXP also returns 0 when its attempts failed. A
    // changed count means a window came up.
    const int before = MessageFormsShown();
    const int formAnswer = MessageDlg2Ex(Msg, DlgTypes, formButtons, HelpCtx, Duration, false, Icon,
                                         CustomCaptions.mid(0, customs).join(QLatin1Char(',')),
                                         RegKeyHideAgain, NoActivate, exit);
    result = taskAnswer(formAnswer);
    shown = MessageFormsShown() != before;
    // An answer the window kept is kept as the task dialog's, which the next call returns.
    if (shown && result != formAnswer && !RegKeyHideAgain.isEmpty() &&
        ReadMsgDlgAutoResult(RegKeyHideAgain) == formAnswer)
      WriteMsgDlgAutoResult(RegKeyHideAgain, result);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("MessageDlg2Ex"));
  } catch (...) {
    GetLogger()->Log(llError, QStringLiteral("MessageDlg2Ex: unknown exception"));
  }
  // Reached after an exception too, as both handlers fall through; left set, later messages would
  // also skip the task dialog.
  useOldMsgDlgStyle = false;
  if (shown) return result;
  GetLogger()->Log(llWarning, QStringLiteral("Message window did not show"));
  result = StandardMessageDlg(Msg, LowestKind(DlgTypes), Buttons, HelpCtx, &shown);
  if (shown) return result;
  GetLogger()->Log(llWarning, QStringLiteral("Standard message box did not show"));
  PlainMessageBox(Msg);
  return mrCancel;
}

void MsgDlgIdle() {
  TApplicationIdleManager* idle = GetIdleManager();
  if (!idle) return;
  if (messageQueue.empty()) {
    idle->RestCurrentEvent();  // the next scheduled message wakes it
    return;
  }
  TMsgDlgItem item = std::move(messageQueue.front());
  messageQueue.pop_front();
  // The task keeps its own item: a later one taken meanwhile must not replace it.
  idle->AddSingleTask(
      [item] {
        MessageDlg2(item.msg, item.aType, MsgDlgButtons({mbOK}), 0, 0, false, nullptr, QString(),
                    item.RegKeyHideAgain);
      },
      true, QStringLiteral("msgdlg %1").arg(queuedTaskCounter), 0, true);
  ++queuedTaskCounter;
}

}  // namespace

bool UseOldMsgDlgStyle() {
  return useOldMsgDlgStyle;
}

// An empty Default falls back to Key, so an untranslated caption such as Always shows as its own
// key.
QString MsgDlgLangStr(const QString& Key, const QString& Default) {
  return GetLanguageHandler()->GetString(Key, Default.isEmpty() ? Key : Default, false);
}

int MessageDlg2(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx, int Duration,
                bool ReturnImmediately, const TBitmapEx* Icon, const QString& CustomButtons,
                const QString& RegKeyHideAgain, bool NoActivate, const TTaskDlgExitEvent& OnExit) {
  return MessageDlg2Ex(Msg, MsgDlgTypes({DlgType}), Buttons, HelpCtx, Duration, ReturnImmediately, Icon,
                       CustomButtons, RegKeyHideAgain, NoActivate, OnExit);
}

int MessageDlg2Ex(const QString& Msg, TMsgDlgTypes2 DlgTypes, TMsgDlgButtons2 Buttons, int HelpCtx,
                  int Duration, bool ReturnImmediately, const TBitmapEx* Icon, const QString& CustomButtons,
                  const QString& RegKeyHideAgain, bool NoActivate, const TTaskDlgExitEvent& OnExit) {
  CloseSplash();
  GetLogger()->Log(llInfo, QStringLiteral("Taskdialog start"));
  GetLogger()->Log(llInfo, QStringLiteral("Message: ") + Msg);
  if (!RegKeyHideAgain.isEmpty()) {
    // 0 stands for no stored answer. A stored one ends the call before a window exists, so OnExit
    // is not asked.
    if (const int answer = ReadMsgDlgAutoResult(RegKeyHideAgain)) return answer;
  }

  // The retry of a dialog that did not show takes the message window, also for command links.
  const bool taskDialog =
      !useOldMsgDlgStyle && (GetWinVersion() >= wvWinVista_7 || HasKind(DlgTypes, mtTaskButtons));
  if (!taskDialog) {
    TOnMsgDlgExitEvent exit;
    if (OnExit) {
      // OnExit is captured by value because with ReturnImmediately the window outlives this call.
      // A handler that leaves canClose alone lets the window close.
      exit = [OnExit](QObject* sender, int button) {
        bool canClose = true;
        OnExit(sender, button, canClose);
        return canClose;
      };
    }
    return MessageDlgXP(Msg, LowestKind(DlgTypes), Buttons, HelpCtx, Duration, ReturnImmediately, Icon,
                        CustomButtons, RegKeyHideAgain, NoActivate, exit);
  }

  auto owned = std::make_unique<TTaskDialog>(QApplication::instance());
  TTaskDialog& td = *owned;
  td.ParentWindow = QApplication::activeWindow() ? QApplication::activeWindow() : ApplicationMainForm();
  td.ClearAll();
  SetIconAndTitle(td, DlgTypes);
  if (!RegKeyHideAgain.isEmpty()) {
    td.Verificationtext = DontShowAgainText();
    td.DefaultCheckboxChecked = false;
    td.Footericon = tdiQuestion;
  }
  const QStringList customCaptions = TaskCustomCaptions(CustomButtons, Buttons);
  for (const QString& caption : customCaptions) td.AddCustombutton(caption);
  td.CommonButtons = Buttons & kStandardButtons;

  const bool fromLog = Msg == kTextFromLog;
  td.Instruction = fromLog ? PaddedLogText(GetLogger()->GetAsStr(true)) : Msg;
  td.Options = doHyperlinks;
  if (HasKind(DlgTypes, mtTaskButtons)) td.Options |= doCommandLinks;
  if (ReturnImmediately || fromLog) {
    // A negative Duration counts as 0, no time limit. The dialog owns the timer object through
    // CustomDataObj, while the lambda holds a plain pointer to it; replacing CustomDataObj would
    // leave that pointer dangling.
    auto timer = std::make_unique<TMsgCallbackObj>(std::uint32_t(std::max(0, Duration)), fromLog);
    TMsgCallbackObj* callback = timer.get();
    td.CustomDataObj = std::move(timer);
    td.OnDialogProgress = [callback](QObject* sender, int& pos, TTaskDialogProgressState& state) {
      callback->OnTDTimer(sender, pos, state);
    };
    td.Options |= doTimerCallback;
    if (td.Footer.isEmpty()) td.Footer = QStringLiteral(" ");
  }

  // Must come before the new dialog is registered: CloseActiveMsgDlg closes whatever is current
  // and would otherwise hit the new one.
  if (GetCurrentTaskDialog()) CloseActiveMsgDlg();
  SetMsgDlgShowing(true);
  SetCurrentTaskDialog(&td);
  SetMsgDlgModal(!ReturnImmediately);
  td.EmulateVistaOnNonVista = true;
  td.TestNonVista = false;
  td.OnExit = OnExit;
  if (ReturnImmediately) {
    td.FreeWhenClosed = true;
    // Ownership passes to the dialog, which frees itself on closing; td must not be touched after
    // this, and a unique_ptr still holding it would delete it a second time.
    owned.release()->Execute(true, false);
    GetLogger()->Log(llInfo, QStringLiteral("Taskdialog result "), 0);
    return 0;
  }

  bool shown = false;
  // The signal, not the result, decides on the fall-back.
  QObject::connect(&td, &TTaskDialog::Shown, &td, [&shown] { shown = true; });
  int result = td.Execute(false, false);
  if (!shown) {
    GetLogger()->Log(llWarning, QStringLiteral("Taskdialog did not show"));
    result = ShowWithoutTaskDialog(Msg, DlgTypes, Buttons, HelpCtx, Duration, Icon, customCaptions,
                                   RegKeyHideAgain, NoActivate, OnExit);
  }
  GetLogger()->Log(llInfo, QStringLiteral("Taskdialog result "), result);
  SetMsgDlgShowing(false);
  // The checkbox belongs to the task dialog; after a fall-back the window stores its own answer. A
  // result of 0 is not stored, as it would read back as none.
  if (!RegKeyHideAgain.isEmpty() && td.VerifyResult() && result > 0)
    WriteMsgDlgAutoResult(RegKeyHideAgain, result);
  // A message opened while Execute ran may have become current; its pointer and modal flag must
  // then stay.
  if (GetCurrentTaskDialog() == &td) {
    SetCurrentTaskDialog(nullptr);
    SetMsgDlgModal(false);
  }
  return result;
}

int MessageDlgHideAgain(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx,
                        const QString& RegKeyHideAgain) {
  return MessageDlg2(Msg, DlgType, Buttons, HelpCtx, 0, false, nullptr, QString(), RegKeyHideAgain);
}

namespace {
int ShowKindDlg(TMsgDlgType2 kind, const QString& Msg, int Duration, bool ReturnImmediately,
                const TBitmapEx* Icon, const QString& RegKeyHideAgain, bool NoActivate) {
  // MessageDlg2Ex itself closes only a current task dialog, and only on its task dialog path;
  // closing here covers open message windows too.
  CloseActiveMsgDlg();
  return MessageDlg2(Msg, kind, Duration == 0 ? MsgDlgButtons({mbOK}) : 0, 0, Duration, ReturnImmediately,
                     Icon, QString(), RegKeyHideAgain, NoActivate);
}
}  // namespace

int ShowWarningDlg(const QString& Msg, int Duration, bool ReturnImmediately, const TBitmapEx* Icon,
                   bool NoActivate) {
  return ShowKindDlg(mtWarning, Msg, Duration, ReturnImmediately, Icon, QString(), NoActivate);
}

int ShowErrorDlg(const QString& Msg, int Duration, bool ReturnImmediately, const TBitmapEx* Icon,
                 bool NoActivate) {
  return ShowKindDlg(mtError, Msg, Duration, ReturnImmediately, Icon, QString(), NoActivate);
}

int ShowInfoDlg(const QString& Msg, int Duration, bool ReturnImmediately, const TBitmapEx* Icon,
                const QString& RegKeyHideAgain, bool NoActivate) {
  return ShowKindDlg(mtInformation, Msg, Duration, ReturnImmediately, Icon, RegKeyHideAgain, NoActivate);
}

// Blocks with an OK button, and keeps coming up until the user has ticked the checkbox; having
// been shown once is not enough.
int ShowInfoOnce(const QString& Msg, const QString& RegKeyHideAgain) {
  return ShowInfoDlg(Msg, 0, false, nullptr, RegKeyHideAgain);
}

// The text must match Instruction exactly, and only a task dialog is looked at, not a message
// window.
bool UpdateShownMsgDlg(const QString& Shown, const QString& NewText) {
  TTaskDialog* current = GetCurrentTaskDialog();
  if (!current || current->Instruction != Shown || !current->UpdateInstruction(NewText)) return false;
  GetLogger()->Log(llInfo, QStringLiteral("Message now: ") + NewText);
  return true;
}

void CloseActiveMsgDlg() {
  if (useOldMsgDlgStyle || GetWinVersion() < wvWinVista_7) {
    CloseAllMessageForms();
    return;
  }
  if (TTaskDialog* current = GetCurrentTaskDialog()) {
    try {
      current->CloseDialog();
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("CloseActiveMsgDlg"));
    }
    SetCurrentTaskDialog(nullptr);
  }
}

// Registers the idle handler once. Without an idle manager the message still queues, and the next
// call tries again to register.
void ScheduleMessageDlg(TMsgDlgType2 aType, const QString& msg, const QString& RegKeyHideAgain) {
  if (!queueRegistered) {
    if (TApplicationIdleManager* idle = GetIdleManager()) {
      idle->AddOnIdle(QStringLiteral("msgdlgidle"), TProcref(MsgDlgIdle), 100);
      queueRegistered = true;
    }
  }
  messageQueue.push_back({aType, msg, RegKeyHideAgain});
  // Waking comes after the push, because MsgDlgIdle goes to rest when it finds the queue empty.
  if (TApplicationIdleManager* idle = GetIdleManager()) idle->WakeIdleEvents();
}

void ScheduleInfoDlg(const QString& msg, const QString& RegKeyHideAgain) {
  ScheduleMessageDlg(mtInformation, msg, RegKeyHideAgain);
}

int QueuedMessageCount() {
  return int(messageQueue.size());
}
