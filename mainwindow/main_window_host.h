#pragma once
// What the project windows ask of the main window: start-up state, the tour and the restart.

#include "projectwindow/project_window_host.h"

class TMainForm1;

class TMainWindowHost final : public TProjectWindowHost {
 public:
  explicit TMainWindowHost(TMainForm1& Main) : fMain(Main) {}
  bool StartingUp() const override;
  // Closes the main window (which asks to save each changed project) and starts the program anew.
  bool TryRestartProgram() override;

 private:
  TMainForm1& fMain;
};
