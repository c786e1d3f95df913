#pragma once
// Waits in the event loop until a condition holds, so that a test waits for the event it needs
// rather than for a fixed time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace testsupport {

// True when done came true within ms milliseconds. The limit only ends a wait for something that
// never comes: it is generous, as a loaded machine may take seconds for what usually takes none.
inline bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

}  // namespace testsupport
