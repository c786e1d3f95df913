#pragma once
// Waiting for what the code under test queued on the event loop (a zero-time QTimer::singleShot, as
// widgets use to report a change once the event that caused it has finished).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace testsupport {

// Runs the event loop until every call queued so far for zero time has run (a call queued now runs
// after them); false when that took longer than Ms milliseconds.
inline bool AwaitQueuedCalls(int Ms = 10000) {
  auto ran = std::make_shared<bool>(false);
  QTimer::singleShot(0, QCoreApplication::instance(), [ran] { *ran = true; });
  QElapsedTimer clock;
  clock.start();
  while (!*ran && clock.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return *ran;
}

}  // namespace testsupport
