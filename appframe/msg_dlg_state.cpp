/*
 * Holds the dialog pointer and two flags, which the setters store independently of each other; the
 * combined queries read them together, so a flag left set counts for nothing once the pointer is
 * null.
 */
#include "appframe/msg_dlg_state.h"

namespace {
TTaskDialog* currentTaskDialog = nullptr;
bool msgDlgShowing = false;
bool msgDlgModal = false;
}  // namespace

TTaskDialog* GetCurrentTaskDialog() {
  return currentTaskDialog;
}

void SetCurrentTaskDialog(TTaskDialog* dialog) {
  currentTaskDialog = dialog;
}

void SetMsgDlgShowing(bool showing) {
  msgDlgShowing = showing;
}

void SetMsgDlgModal(bool modal) {
  msgDlgModal = modal;
}

bool MsgDlgShowingFlag() {
  return msgDlgShowing;
}

bool MsgDlgModalFlag() {
  return msgDlgModal;
}

bool IsMsgDlgShowing() {
  return currentTaskDialog != nullptr && msgDlgShowing;
}

bool IsModalMsgDlgShowing() {
  return IsMsgDlgShowing() && msgDlgModal;
}
