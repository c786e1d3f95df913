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
};

// Installs the handler (nullptr removes it). The handler is borrowed: it must outlive its use.
void SetMessageBoxHandler(TMessageBoxHandler* handler);
TMessageBoxHandler* GetMessageBoxHandler();

// Shows the box through the installed handler, or logs caption and text when there is none.
void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind);
