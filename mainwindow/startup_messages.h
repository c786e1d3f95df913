#pragma once
// Until the application frame installs its message service (the start-up step "msgdlg"), the
// engine's message boxes show as plain Qt message boxes: an error of an early start-up step (a
// missing icon archive, say) is seen by the user, not only written to the log.

void InstallStartupMessageBoxes();
