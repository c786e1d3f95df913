#pragma once
// Progress on the program's taskbar button. The desktops the program runs on offer no taskbar
// interface to obtain, so it is always absent: InitWin7Taskbar, Win7TaskbarAvailable and
// SetTaskbarProgress answer false, as on a system without one, and the logger's taskbar progress
// stays off.

#include <QtGlobal>

// True when the taskbar interface exists or could be obtained now.
bool InitWin7Taskbar();
bool Win7TaskbarAvailable();
// Shows Completed of Total on the button of the window Handle (0: the application's window);
// false when the interface is absent or the call fails.
bool SetTaskbarProgress(quintptr Handle, qint64 Completed, qint64 Total);
