/*
 * Brings a window forward step by step, stopping early when it is null or already active, so an
 * active window is not raised again.
 */
#include "appframe/foreground_window.h"

#include <QWidget>

#include "appframe/x11_input_focus.h"

bool ForceForegroundWindow(QWidget* Wnd) {
  if (!Wnd) return false;
  if (Wnd->isMinimized()) Wnd->showNormal();
  if (Wnd->isActiveWindow()) return true;
  Wnd->raise();
  Wnd->activateWindow();
  TakeInputFocusWithoutWindowManager(Wnd);
  return Wnd->isActiveWindow();
}

bool BringWindowToForeground(QWidget* Wnd, int /*Method*/) {
  ForceForegroundWindow(Wnd);
  return false;
}
