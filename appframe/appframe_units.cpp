#include "appframe/appframe_units.h"

#include "appframe/app_message_box_handler.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "appframe/message_form.h"
#include "appframe/splash.h"
#include "foundation/unit_init.h"

void RegisterAppFrameUnits() {
  RegisterUnitInit(QStringLiteral("idlemgr"), TProcref([] {}), TProcref(ReleaseIdle), QString());
  TDPIAwareForm::RegisterUnit();
  RegisterUnitInit(
      QStringLiteral("msgdlg"), TProcref(InstallAppMessageBoxHandler),
      [] {
        CloseAllMessageForms();
        UninstallAppMessageBoxHandler();
      },
      QString());
}

void InitAppFrame(const QStringList& args) {
  TDPIAwareForm::InitProcessDPIAware(args);
  InitSplash(args);
}
