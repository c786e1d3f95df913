#pragma once
// Modal message boxes of the engine. The engine has no windows: the application frame installs a
// handler that shows the box; without one (tests, benchmarks, a headless run) the text is logged
// and the box counts as closed with OK.

#include <QString>

enum TMsgBoxKind { mbError, mbWarning, mbInformation };

class TMessageBoxHandler {
 public:
  virtual ~TMessageBoxHandler() = default;
  // Shows a modal box with an OK button and returns when the user has closed it. An empty caption
  // means the program's own title.
  virtual void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) = 0;
  // Shows the box unless the user asked before not to see it again; the answer is remembered
  // under regKeyHideAgain (a name below "Software\Quivert2013\MsgBoxes", or a full key path
  // when it holds a "\"). Returns the modal result (1 = OK).
  virtual int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                                   const QString& regKeyHideAgain) = 0;
};

// Installs the handler (nullptr removes it). The handler is borrowed: it must outlive its use.
void SetMessageBoxHandler(TMessageBoxHandler* handler);
TMessageBoxHandler* GetMessageBoxHandler();

// Shows the box through the installed handler, or logs caption and text when there is none.
void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind);
// The box with the remembered answer through the installed handler. Without one the text is
// logged only the first time this process meets regKeyHideAgain, and the result is 1 (OK).
int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                         const QString& regKeyHideAgain);
