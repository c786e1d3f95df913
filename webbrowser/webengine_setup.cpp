/*
 * Decides at start-up whether Chromium's sandbox must be switched off, does so through the process
 * environment, and keeps a flag for the deferred log entry and for callers.
 */
#include "webbrowser/webengine_setup.h"

#include <unistd.h>

#include <QCoreApplication>

#include "foundation/logger.h"
#include "foundation/unit_init.h"

namespace {
bool gDisabled = false;
}

// Only the variable's presence counts: for root with QTWEBENGINE_DISABLE_SANDBOX=0 this gives
// false, and the value is kept.
bool MustDisableSandbox(unsigned EffectiveUserId, bool VariableSet) {
  return EffectiveUserId == 0 && !VariableSet;
}

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PrepareWebEngineSandbox();
}

void PrepareWebEngineSandbox() {
  if (MustDisableSandbox(geteuid(), qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    gDisabled = true;
  }
  // Logged once the log is open.
  RegisterUnitInit(
      QStringLiteral("WebEngine"),
      [] {
        if (gDisabled)
          GetLogger()->Log(
              llWarning,
              QStringLiteral(
                  "running as root: the web browser's sandbox is off (QTWEBENGINE_DISABLE_SANDBOX=1)"));
      },
      QStringLiteral("Log"));
}

bool WebEngineSandboxDisabledByProgram() {
  return gDisabled;
}
