#include "appframe/foreground_window.h"

#include <QWidget>

bool ForceForegroundWindow(QWidget* Wnd) {
  if (!Wnd) return false;
  if (Wnd->isMinimized()) Wnd->showNormal();
  if (Wnd->isActiveWindow()) return true;
  Wnd->raise();
  Wnd->activateWindow();
  return Wnd->isActiveWindow();
}

bool BringWindowToForeground(QWidget* Wnd, int /*Method*/) {
  ForceForegroundWindow(Wnd);
  return false;
}
