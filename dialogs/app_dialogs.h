#pragma once

#include "projectwindow/project_dialogs.h"

// The program's dialogs as the project window sees them. The main window owns one and sets it with
// SetProjectDialogs while it lives.
class TAppDialogs final : public TProjectDialogs {
 public:
  bool EditShockCurve(QWidget* Owner, TRealCollection& Values) override;
};
