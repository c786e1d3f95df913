/*
 * Joins caption and text into one message and passes it to the dialog function that fits its kind.
 * Both methods do this inside OnUIThread, so a caller on any thread gets its answer only after the
 * dialog has closed.
 */
#include "appframe/app_message_box_handler.h"

#include <QCoreApplication>
#include <QThread>

#include "appframe/message_dialogs.h"

namespace {

TAppMessageBoxHandler appHandler;

QString WithCaption(const QString& caption, const QString& text) {
  return caption.isEmpty() ? text : caption + QStringLiteral("\n\n") + text;
}

TMsgDlgType2 KindOf(TMsgBoxKind kind) {
  switch (kind) {
    case mbError:
      return mtError;
    case mbWarning:
      return mtWarning;
    default:
      return mtInformation;
  }
}

// Runs f on the user-interface thread and waits for it.
template <class F>
int OnUIThread(F f) {
  QCoreApplication* app = QCoreApplication::instance();
  // The user-interface thread calls f directly, since a blocking queued call to itself would
  // deadlock. Without an application object there is no thread to switch to.
  if (!app || QThread::currentThread() == app->thread()) return f();
  int result = 0;
  // The lambda may hold references to f and result because this thread waits until it has run.
  QMetaObject::invokeMethod(
      app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
  return result;
}

}  // namespace

void TAppMessageBoxHandler::ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) {
  OnUIThread([&] {
    const QString msg = WithCaption(caption, text);
    switch (kind) {
      case mbError:
        return ShowErrorDlg(msg);
      case mbWarning:
        return ShowWarningDlg(msg);
      default:
        return ShowInfoDlg(msg);
    }
  });
}

int TAppMessageBoxHandler::ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                                                const QString& regKeyHideAgain) {
  return OnUIThread([&] {
    return MessageDlgHideAgain(WithCaption(caption, text), KindOf(kind), MsgDlgButtons({mbOK}), 0,
                               regKeyHideAgain);
  });
}

void InstallAppMessageBoxHandler() {
  SetMessageBoxHandler(&appHandler);
}

void UninstallAppMessageBoxHandler() {
  // A handler that someone else has installed since then stays in place.
  if (GetMessageBoxHandler() == &appHandler) SetMessageBoxHandler(nullptr);
}
