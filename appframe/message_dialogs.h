#pragma once
// The one message service of the program: every message, warning, error and question goes through
// it. It shows the task dialog (the look-alike form), falls back on the program's message window
// and on the toolkit's standard box, answers by itself when the user asked not to see a message
// again, remembers such answers, shows queued messages from idle time and keeps track of the one
// message that may stay open without blocking its caller. User-interface thread only.

#include <QString>

#include "appframe/msg_dlg_answers.h"
#include "appframe/msg_dlg_state.h"
#include "appframe/msg_dlg_types.h"
#include "appframe/task_dialog_decs.h"

class TBitmapEx;

// Shows a message of one kind; returns the modal result (custom buttons 100, 101, ...), 0 when
// ReturnImmediately. Duration (ms) lets a dialog shown with ReturnImmediately close by itself.
// CustomButtons: comma-separated captions. RegKeyHideAgain: see msg_dlg_answers.h.
int MessageDlg2(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx = 0,
                int Duration = 0, bool ReturnImmediately = false, const TBitmapEx* Icon = nullptr,
                const QString& CustomButtons = QString(), const QString& RegKeyHideAgain = QString(),
                bool NoActivate = false, const TTaskDlgExitEvent& OnExit = nullptr);
// The same with a set of kinds; mtTaskButtons shows the custom buttons as command links.
int MessageDlg2Ex(const QString& Msg, TMsgDlgTypes2 DlgTypes, TMsgDlgButtons2 Buttons, int HelpCtx = 0,
                  int Duration = 0, bool ReturnImmediately = false, const TBitmapEx* Icon = nullptr,
                  const QString& CustomButtons = QString(), const QString& RegKeyHideAgain = QString(),
                  bool NoActivate = false, const TTaskDlgExitEvent& OnExit = nullptr);
int MessageDlgHideAgain(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx,
                        const QString& RegKeyHideAgain);
// OK when Duration is 0, no buttons (closing by itself) otherwise. Close an open modeless one first.
int ShowWarningDlg(const QString& Msg, int Duration = 0, bool ReturnImmediately = false,
                   const TBitmapEx* Icon = nullptr, bool NoActivate = false);
int ShowErrorDlg(const QString& Msg, int Duration = 0, bool ReturnImmediately = false,
                 const TBitmapEx* Icon = nullptr, bool NoActivate = false);
int ShowInfoDlg(const QString& Msg, int Duration = 0, bool ReturnImmediately = false,
                const TBitmapEx* Icon = nullptr, const QString& RegKeyHideAgain = QString(),
                bool NoActivate = false);
int ShowInfoOnce(const QString& Msg, const QString& RegKeyHideAgain);
// Replaces the text of the message that is up when that text is Shown (a message of its caller);
// false when it is not up, and the caller tells NewText another way.
bool UpdateShownMsgDlg(const QString& Shown, const QString& NewText);
// Closes the message that is open without blocking its caller.
void CloseActiveMsgDlg();
// Queues a message shown from idle time, one at a time in the order queued.
void ScheduleMessageDlg(TMsgDlgType2 aType, const QString& msg, const QString& RegKeyHideAgain);
void ScheduleInfoDlg(const QString& msg, const QString& RegKeyHideAgain);
// Messages queued and not yet handed to the idle manager.
int QueuedMessageCount();
// The translation of Key (Default when there is none), underscores as blanks.
QString MsgDlgLangStr(const QString& Key, const QString& Default = QString());
// True while the message window is used instead of the task dialog (the fall-back retry).
bool UseOldMsgDlgStyle();
