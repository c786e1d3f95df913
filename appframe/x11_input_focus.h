#pragma once
// Taking the keyboard focus on an X display that has no window manager, and telling whether one runs.

class QWidget;

// Without a window manager the toolkit asks X for the focus with the time of the last event this
// program saw, and X refuses a request older than the last focus change: a program woken by a
// message from another process (the launcher) then stays behind. Asks with the server's current
// time instead. Does nothing on other platforms or when a window manager runs; true when it asked.
bool TakeInputFocusWithoutWindowManager(QWidget* Wnd);
// A window manager runs on the X display (it places, frames and maximises the windows itself);
// false on other platforms.
bool X11WindowManagerRuns();
