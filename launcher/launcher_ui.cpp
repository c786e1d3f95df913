#include "launcher/launcher_ui.h"

#include <QApplication>
#include <QWidget>

#include "appframe/message_dialogs.h"
#include "foundation/crash_report_setup.h"

int TLauncherDialogs::MessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons) {
  return MessageDlg2(Msg, DlgType, Buttons);
}

void TLauncherDialogs::SendErrorReport(const QString& Msg) {
  ::SendErrorReport(Msg, QStringLiteral("Launcher"));
}

void TLauncherDialogs::Dismiss() {
  // The launcher has no window of its own: whatever is modal is one of its messages.
  if (QWidget* w = QApplication::activeModalWidget()) w->close();
}

void TLauncherDialogs::SetBusyCursor(bool Busy) {
  if (Busy == fBusy) return;
  fBusy = Busy;
  if (Busy)
    QApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QApplication::restoreOverrideCursor();
}
