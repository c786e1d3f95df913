#pragma once
// Activation of a test's window that holds on a loaded machine and on X without a window manager,
// where the server drops a focus request stamped older than the last focus change: the request is
// repeated until the window is active, within a generous budget (the wait ends as it holds).

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

inline bool ActivateAndWait(QWidget* w, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    w->activateWindow();
    if (QTest::qWaitForWindowActive(w, 1000)) return true;
  }
  return w->isActiveWindow();
}
