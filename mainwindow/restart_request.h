#pragma once
// A new start of the program after this one has ended. The new process is started only after the
// old one has released its single-instance lock, so that it does not find the old one still
// running and hand its start over to it.

// Records the executable and the arguments of this run for a start once the program has ended.
void RequestRestart();
bool RestartRequested();
// Gives up a requested restart: a test that asked for one leaves none to the next.
void ForgetRestartRequest();
// Starts the program anew when a restart was requested; run after the lock was released.
void StartRequestedRestart();
