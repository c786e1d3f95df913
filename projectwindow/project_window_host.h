#pragma once
// What a project window asks of the program around it (the main window fills it in): whether the
// program is still starting, whether the windows' idle work is held, the guided tour and the
// restart. Without a host (tools, the window's own tests) nothing is held, no tour starts and no
// restart happens.

#include <QString>

class QWidget;

class TProjectWindowHost {
 public:
  virtual ~TProjectWindowHost() = default;
  virtual bool StartingUp() const { return false; }
  virtual bool DisableChildIdle() const { return false; }
  // Starts the guided tour of Key over Window once; nothing while the program has no tours.
  virtual void AutoStartTour(const QString& Key, QWidget* Window) {
    (void)Key;
    (void)Window;
  }
  // Restarts the program after the user saved or dropped the changes; false when the program
  // keeps running.
  virtual bool TryRestartProgram() { return false; }
};

// The program's host; a default one that holds nothing when none is set.
TProjectWindowHost& ProjectWindowHost();
void SetProjectWindowHost(TProjectWindowHost* Host);
