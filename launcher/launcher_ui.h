#pragma once
// What the launcher shows the user: its messages and questions, the error report and the busy
// cursor. The launcher works through this interface so that its every road can be driven without a
// person at the screen; TLauncherDialogs is the real one, over the program's message service.

#include <QString>

#include "appframe/msg_dlg_types.h"

class TLauncherUI {
 public:
  virtual ~TLauncherUI() = default;
  // Shows a message and answers its modal result (mrYes, mrRetry, mrCancel, ...).
  virtual int MessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons) = 0;
  // Sends an error report from the launcher.
  virtual void SendErrorReport(const QString& Msg) = 0;
  // The launcher ends at once: a message that is open goes away.
  virtual void Dismiss() = 0;
  virtual void SetBusyCursor(bool Busy) = 0;
};

class TLauncherDialogs : public TLauncherUI {
 public:
  int MessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons) override;
  void SendErrorReport(const QString& Msg) override;
  void Dismiss() override;
  void SetBusyCursor(bool Busy) override;

 private:
  bool fBusy = false;
};
