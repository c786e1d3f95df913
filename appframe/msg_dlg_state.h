#pragma once
// Whether a message dialog of the message service is open and whether it blocks its caller. The
// base forms, the idle manager and the project window's background task hold their deferred work
// back while a modal one is up. User-interface thread only.

class TTaskDialog;

// The message task dialog shown last and still open (not owned), or null.
TTaskDialog* GetCurrentTaskDialog();
void SetCurrentTaskDialog(TTaskDialog* dialog);

// Kept by the message service around the dialogs it shows.
void SetMsgDlgShowing(bool showing);
void SetMsgDlgModal(bool modal);
bool MsgDlgShowingFlag();
bool MsgDlgModalFlag();

// A current message task dialog exists and the service marked it showing.
bool IsMsgDlgShowing();
// IsMsgDlgShowing and that dialog blocks its caller.
bool IsModalMsgDlgShowing();
