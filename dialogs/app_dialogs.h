#pragma once

#include <memory>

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

  TShockCurveForm* ShockCurveForm();

 private:
  std::unique_ptr<TShockCurveForm> fShockCurveForm;
};
