#pragma once
// Bringing a window of the program to the front.

class QWidget;

// Restores a minimised window, raises and activates it; true when it is the active window then.
bool ForceForegroundWindow(QWidget* Wnd);
// The methods of other systems (a synthetic click, an activation message) come down to
// ForceForegroundWindow here. Always false.
bool BringWindowToForeground(QWidget* Wnd, int Method);
