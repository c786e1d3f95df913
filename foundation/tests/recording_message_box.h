#pragma once
// Records the message boxes the engine shows while it is installed. A box with a remembered
// answer is recorded with its key and answered with OK.

#include "foundation/message_box.h"

#include <vector>

class RecordingMessageBox : public TMessageBoxHandler {
 public:
  struct Shown {
    QString caption;
    QString text;
    TMsgBoxKind kind;
    QString hideAgainKey;  // empty for a plain box
  };

  RecordingMessageBox() { SetMessageBoxHandler(this); }
  ~RecordingMessageBox() override { SetMessageBoxHandler(nullptr); }

  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) override {
    shown.push_back({caption, text, kind, QString()});
  }
  int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                           const QString& regKeyHideAgain) override {
    shown.push_back({caption, text, kind, regKeyHideAgain});
    return 1;
  }

  std::vector<Shown> shown;
};
