#pragma once
// The main block of startquivert: start-up steps, the language, the launcher's run, release steps.

// Returns the process's exit code.
int RunStartQuivert(int argc, char** argv);
// Registers the launcher's start-up steps: the settings store, the log, the crash reporter, the
// idle manager's release, the form scaling and both channel receivers ("launchercomm", "ping").
void RegisterLauncherUnits();
