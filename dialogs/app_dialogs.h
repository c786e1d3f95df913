#pragma once

#include <memory>

#include "dialogs/bike_dialogs.h"
#include "projectwindow/project_dialogs.h"

class TShockCurveForm;

// The program's dialogs as the project window sees them. The main window owns one and sets it with
// SetProjectDialogs while it lives; each form is made once and reused.
class TAppDialogs final : public TProjectDialogs {
 public:
  TAppDialogs();
  ~TAppDialogs() override;
  TAppDialogs(const TAppDialogs&) = delete;
  TAppDialogs& operator=(const TAppDialogs&) = delete;

  bool EditShockCurve(QWidget* Owner, TRealCollection& Values) override;
  bool ShowParametersForm(TTemplateParams& P, TParamGroups Allowed) override;
  bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                          bool HideDisabledEdits) override;
  bool ShowSagCalculator(TProjectWindow& Wnd) override;

  TShockCurveForm* ShockCurveForm();
  // The new-bike wizard, the picture form and the sag calculator.
  TBikeDialogs Bike;

 private:
  std::unique_ptr<TShockCurveForm> fShockCurveForm;
};
