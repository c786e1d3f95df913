#pragma once
// The main block of the program: start-up steps, the single-instance test (a second start hands
// its first argument over to the running program and ends), splash, main window, message loop,
// release steps. Every stage is reported as a launch status over the launcher channel.

#include <QStringList>

// A second start's hand-over of its arguments to the running program through the channel: the
// first is opened, the other files are told of. When no program takes them, the first is left in
// "LoadNow" for the next start and the user is told.
void HandOverToRunningProgram(const QStringList& Args);
// Returns the process's exit code.
int RunQuivert(int argc, char** argv);
// The end of a run once the main window is gone: the release steps, and only then the crash dialog
// switched off, so that a crash in a release step is still reported. Returns rc, or 1 when a
// release step failed.
int FinishRun(int rc);
// The bike templates at the start; false after the error message that ends the start (exit code 0).
bool StartTemplates();
// Registers the start-up steps of the main program's last units ("launchercomm", "WebFuncs",
// "WebLibMgr", "Main", "ping"); the tour's ("GTranslate", "Balloons") load before the project
// manager.
void RegisterMainWindowUnits();
// Registers every start-up step of the program, library by library, as the program does before
// it runs them.
void RegisterProgramUnits();
