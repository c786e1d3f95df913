/*
 * Shows engine messages in plain modal Qt boxes through a handler that stays in use until another
 * is set.
 */
#include "mainwindow/startup_messages.h"

#include <QMessageBox>

#include "appframe/breakable_text.h"
#include "foundation/logger.h"
#include "foundation/message_box.h"

namespace {

class TStartupMessageBoxes : public TMessageBoxHandler {
 public:
  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) override {
    // Logged first, since exec() blocks until the user answers.
    GetLogger()->Log(llInfo, QStringLiteral("Message: ") + text);
    const QMessageBox::Icon icon = kind == mbError     ? QMessageBox::Critical
                                   : kind == mbWarning ? QMessageBox::Warning
                                                       : QMessageBox::Information;
    QMessageBox box(icon, caption.isEmpty() ? QStringLiteral("Quivert") : caption, BreakableText(text),
                    QMessageBox::Ok);
    // Keeps text that looks like markup from being rendered as such.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
  // Offers no way to hide the message: the last argument is ignored and the result is 1 whatever
  // happens.
  int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                           const QString&) override {
    ShowMessageBox(caption, text, kind);
    return 1;
  }
};

}  // namespace

void InstallStartupMessageBoxes() {
  // Static because its address stays registered after this function returns.
  static TStartupMessageBoxes handler;
  SetMessageBoxHandler(&handler);
}
