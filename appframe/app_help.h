#pragma once
// The application's help: the main window installs how its user guide opens; a help button of a
// message asks it with the message's help context.

#include <functional>

using THelpOpener = std::function<void(int HelpContext)>;

// None uninstalls it (the main window at its end).
void SetApplicationHelp(THelpOpener Opener);
// Opens the help at HelpContext; false when no help is installed.
bool OpenApplicationHelp(int HelpContext);
