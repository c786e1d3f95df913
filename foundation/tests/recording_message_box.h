#pragma once
// Records the message boxes the engine shows while it is installed.

#include "foundation/message_box.h"

#include <vector>

class RecordingMessageBox : public TMessageBoxHandler {
 public:
  struct Shown {
    QString caption;
    QString text;
    TMsgBoxKind kind;
  };

  RecordingMessageBox() { SetMessageBoxHandler(this); }
  ~RecordingMessageBox() override { SetMessageBoxHandler(nullptr); }

  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind kind) override {
    shown.push_back({caption, text, kind});
  }

  std::vector<Shown> shown;
};
