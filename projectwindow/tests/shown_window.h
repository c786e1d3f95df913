#pragma once
// Waiting on the event loop and opening a project window that is shown and has drawn, for the
// window tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWindow>
#include <functional>

#include "projectwindow/project_window.h"

namespace projectwindowtests {

// Runs the event loop until Condition holds or Ms milliseconds passed; whether it holds.
inline bool WaitUntil(const std::function<bool()>& Condition, int Ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!Condition() && clock.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return Condition();
}

// Runs the event loop until the window has drawn what was asked of it and refreshed its controls.
inline bool Settle(const TProjectWindow* W) {
  QCoreApplication::processEvents();  // what the last step posted
  return WaitUntil([W] { return W->Settled(); });
}

// Shows W at 1000 x 650 and waits until the bike and the graphs are drawn; passes nil through.
inline TProjectWindow* ShowAndDraw(TProjectWindow* w) {
  if (!w) return nullptr;
  w->resize(1000, 650);
  w->show();
  WaitUntil([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
  WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; });
  Settle(w);
  return w;
}

// Opens File in a 1000 x 650 window, shows it and waits until the bike and the graphs are drawn;
// nil when the file does not open.
inline TProjectWindow* OpenShownWindow(const QString& File) {
  return ShowAndDraw(TProjectWindow::OpenFile(File));
}

}  // namespace projectwindowtests
