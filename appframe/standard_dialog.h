#pragma once
// The toolkit's standard message box, the last fall-back of the message service. Its buttons are
// named after their kind ("StdButtonYes", "StdButtonOK", ...).

#include <QString>

#include "appframe/msg_dlg_types.h"

// Shows Msg with the icon of DlgType and the standard buttons mbYes .. mbHelp among Buttons (OK
// when there are none); answers the modal result of the button chosen (2 when closed otherwise).
int StandardMessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons);
