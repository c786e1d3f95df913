#pragma once

#include "dialogs/bike_dialogs.h"
#include "projectwindow/project_dialogs.h"

// The program's dialogs as the project window sees them. The main window owns one and sets it with
// SetProjectDialogs while it lives.
class TAppDialogs final : public TProjectDialogs {
 public:
  bool EditShockCurve(QWidget* Owner, TRealCollection& Values) override;

  bool ShowParametersForm(TTemplateParams& P, TParamGroups Allowed) override;
  bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                          bool HideDisabledEdits) override;
  bool ShowSagCalculator(TProjectWindow& Wnd) override;
  // The new-bike wizard, the picture form and the sag calculator.
  TBikeDialogs Bike;
};
