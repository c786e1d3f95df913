#pragma once

// The project window cannot include the dialogs library above it; it reaches its dialogs through
// this interface, which the main window fills when it creates its forms at start-up. Without it
// (tools, the project window's own tests) a command that needs a dialog says so and changes nothing.

#include "foundation/template_params.h"
#include "projectwindow/param_groups.h"

class QWidget;
class TFrameCalculator;
class TProjectWindow;
class TRealCollection;

class TProjectDialogs {
 public:
  virtual ~TProjectDialogs() = default;

  // Edits a shock force curve (x = compression in mm, y = force in N) in place, modally over Owner.
  // True when the user ended with OK; on Cancel the curve may still have changed, so callers pass a
  // copy.
  virtual bool EditShockCurve(QWidget* Owner, TRealCollection& Values) = 0;

  // The parameters dialog on P, restricted to Allowed; on OK the allowed values are copied back.
  virtual bool ShowParametersForm(TTemplateParams& P, TParamGroups Allowed) = 0;
  // The same filled from the bike F, which is not changed: the caller applies Res.
  virtual bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                                  bool HideDisabledEdits) = 0;
  // The sag calculator over the window's bike; true when Save changed the bike (one undo step).
  virtual bool ShowSagCalculator(TProjectWindow& Wnd) = 0;
};

// The program's dialogs; nullptr while none are set.
TProjectDialogs* GetProjectDialogs();
void SetProjectDialogs(TProjectDialogs* Dialogs);
