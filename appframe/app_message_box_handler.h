#pragma once
// The engine's message boxes shown through the message service: errors, warnings and information
// as the service's dialogs, remembered questions as its hide-again dialog. Calls from another
// thread wait for the dialog on the user-interface thread.

#include "foundation/message_box.h"

class TAppMessageBoxHandler : public TMessageBoxHandler {
 public:
  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) override;
  int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                           const QString& regKeyHideAgain) override;
};

// Makes the engine's messages reach the user through the message service (the handler lives until
// the program ends); UninstallAppMessageBoxHandler goes back to logging them.
void InstallAppMessageBoxHandler();
void UninstallAppMessageBoxHandler();
