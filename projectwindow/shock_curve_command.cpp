/*
 * Guards, edits and commits a custom shock curve in that order, so each early return leaves before
 * the bike is touched.
 */
#include "projectwindow/shock_curve_command.h"

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_window.h"

void EditShockCurve(TProjectWindow& W) {
  TFrameCalculator* bike = W.Bike();
  if (!bike || bike->Shock.ShockType != stCustom) return;
  TProjectDialogs* dialogs = GetProjectDialogs();
  if (!dialogs) {
    ShowErrorDlg(GetLanguageHandler()->GetString(QStringLiteral("ShockCurveEditorNotAvailable"),
                                                 QStringLiteral("The shock curve editor is not available.")));
    return;
  }
  TRealCollection curve(bike->ShockCurve);
  if (!dialogs->EditShockCurve(&W, curve)) return;
  // Both writes run inside the one update, the recalculation after the assignment it depends on.
  // The lambda holds the local curve by reference, so it must have run by the time this function
  // returns.
  W.UpdateWithUndo(
      0,
      [bike, &curve] {
        bike->ShockCurve.Assign(curve);
        bike->UpdateShockCurve();
      },
      false);
}
