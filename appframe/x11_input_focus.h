#pragma once
// Taking the keyboard focus on an X display that has no window manager, telling whether one runs,
// asking it to maximise a window and what frame it puts around one.

#include <QMargins>
#include <optional>

class QWidget;

// Without a window manager the toolkit asks X for the focus with the time of the last event this
// program saw, and X refuses a request older than the last focus change: a program woken by a
// message from another process (the launcher) then stays behind. Asks with the server's current
// time instead. Does nothing on other platforms or when a window manager runs; true when it asked.
bool TakeInputFocusWithoutWindowManager(QWidget* Wnd);
// A window manager runs on the X display (it places, frames and maximises the windows itself);
// false on other platforms.
bool X11WindowManagerRuns();
// Asks the window manager again to maximise the top-level window of Wnd, as the desktop conventions
// ask it (the toolkit sends no request for a state it believes the window has already); true when
// it asked. Nothing without a window manager or off X.
bool AskX11WindowManagerToMaximise(QWidget* Wnd);
// The frame the window manager puts around the top-level window of Wnd, as it tells it; asked of it
// before the window is mapped when it has not told it yet. None off X, without a window manager, for
// a window not made yet, or when it does not answer within a short time.
std::optional<QMargins> AskX11FrameExtents(const QWidget* Wnd);
