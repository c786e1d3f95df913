/*
 * Sends message boxes to the installed handler, or to the log when there is none. Each call loads
 * the handler pointer once and uses that copy, so the pointer tested is the one called even if
 * another thread replaces it meanwhile.
 */
#include "foundation/message_box.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <atomic>

#include "foundation/logger.h"

namespace {

std::atomic<TMessageBoxHandler*> gHandler{nullptr};

void LogMessage(const QString& caption, const QString& text, TMsgBoxKind kind) {
  // Indexed by TMsgBoxKind, so the order must stay error, warning, information.
  static constexpr TLogLevel levels[] = {llError, llWarning, llInfo};
  QString line = text;
  // Line feeds become spaces to keep the message on one log line.
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  GetLogger()->Log(levels[kind], caption.isEmpty() ? line : caption + QStringLiteral(": ") + line);
}

// True the first time a key is met in this process.
bool FirstTimeFor(const QString& key) {
  static QMutex mutex;
  static QSet<QString> seen;
  // Lookup and insertion share one lock; otherwise two threads could both count as first.
  const QMutexLocker lock(&mutex);
  if (seen.contains(key)) return false;
  seen.insert(key);
  return true;
}

}  // namespace

void SetMessageBoxHandler(TMessageBoxHandler* handler) {
  gHandler.store(handler);
}

TMessageBoxHandler* GetMessageBoxHandler() {
  return gHandler.load();
}

void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) {
  if (TMessageBoxHandler* handler = gHandler.load()) {
    handler->ShowMessageBox(caption, text, kind);
    return;
  }
  LogMessage(caption, text, kind);
}

int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                         const QString& regKeyHideAgain) {
  if (TMessageBoxHandler* handler = gHandler.load())
    return handler->ShowMessageHideAgain(caption, text, kind, regKeyHideAgain);
  if (FirstTimeFor(regKeyHideAgain)) LogMessage(caption, text, kind);
  return 1;
}
