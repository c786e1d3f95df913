#pragma once
// What Qt WebEngine needs before the application object exists. Run as root, Chromium's sandbox
// cannot start: the program then turns it off (QTWEBENGINE_DISABLE_SANDBOX=1) unless the variable is
// set already, and logs that it did. It never does so otherwise.

// Call first thing in main of a program that links Qt WebEngine: contexts shared, then the sandbox.
void PrepareWebEngine();
// The sandbox part alone, for the program, which loads Qt WebEngine later as a plugin (and makes the
// shared context then).
void PrepareWebEngineSandbox();
// True when PrepareWebEngine turned the sandbox off.
bool WebEngineSandboxDisabledByProgram();
// Decides for a user id and the variable's state; true when the program must set the variable.
bool MustDisableSandbox(unsigned EffectiveUserId, bool VariableSet);
