#include "foundation/message_box.h"

#include "foundation/logger.h"

#include <atomic>

namespace {
std::atomic<TMessageBoxHandler*> gHandler{nullptr};
}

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
  static constexpr TLogLevel levels[] = {llError, llWarning, llInfo};
  QString line = text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  GetLogger()->Log(levels[kind], caption.isEmpty() ? line : caption + QStringLiteral(": ") + line);
}
