#pragma once

// The project window cannot include the dialogs library above it; it reaches its dialogs through
// this interface, which the main window fills when it creates its forms at start-up. Without it
// (tools, the project window's own tests) a command that needs a dialog says so and changes nothing.

class QWidget;
class TRealCollection;

class TProjectDialogs {
 public:
  virtual ~TProjectDialogs() = default;

  // Edits a shock force curve (x = compression in mm, y = force in N) in place, modally over Owner.
  // True when the user ended with OK; on Cancel the curve may still have changed, so callers pass a
  // copy.
  virtual bool EditShockCurve(QWidget* Owner, TRealCollection& Values) = 0;
};

// The program's dialogs; nullptr while none are set.
TProjectDialogs* GetProjectDialogs();
void SetProjectDialogs(TProjectDialogs* Dialogs);
