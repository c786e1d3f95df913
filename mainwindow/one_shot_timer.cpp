#include "mainwindow/one_shot_timer.h"

#include <QTimer>
#include <exception>

#include "foundation/logger.h"

void SetTimeOut(int Milliseconds, QObject* Target, std::function<void()> Proc) {
  QTimer::singleShot(Milliseconds, Target, [proc = std::move(Proc)] {
    // An exception must not leave a Qt slot.
    try {
      proc();
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("TimeOut"));
    }
  });
}
