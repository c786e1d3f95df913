#pragma once
// The toolkit's standard message box, the last fall-back of the message service. Its buttons are
// named after their kind ("StdButtonYes", "StdButtonOK", ...).

#include <QString>

#include "appframe/msg_dlg_types.h"

// Shows Msg with the icon of DlgType and the standard buttons mbYes .. mbHelp among Buttons (OK
// when there are none); answers the modal result of the button chosen (2 when closed otherwise).
// Help opens the application's help at HelpCtx and leaves the box up. Shown (when given) tells
// whether the box came on the screen.
int StandardMessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx = 0,
                       bool* Shown = nullptr);
// The plainest box there is, the last resort of the message service: Msg captioned "Message" with
// one OK button, owned by no window. Shown as above.
void PlainMessageBox(const QString& Msg, bool* Shown = nullptr);
