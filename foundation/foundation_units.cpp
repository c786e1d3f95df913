#include "foundation/foundation_units.h"

#include "foundation/crash_report_setup.h"
#include "foundation/globals.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "foundation/win_version.h"
#include "geometry/float_environment.h"

#include <initializer_list>

namespace {

struct TUnitStep {
  const char* name;
  TProcref init;
  TProcref release;
  const char* depends;
  bool atFront;
};

void RegisterSteps(std::initializer_list<TUnitStep> Steps) {
  for (const TUnitStep& step : Steps) {
    RegisterUnitInit(QString::fromLatin1(step.name), step.init, step.release,
                     QString::fromLatin1(step.depends), step.atFront);
  }
}

}  // namespace

void RegisterFoundationUnits() {
  // The program's time starts when its units load.
  AnalTimeMeasurement().StartSection(tApplication);
  LogWinVersion();
  // In the order in which the units load. A step whose unit provides no procedure (yet) is still
  // registered, so that the order and the dependencies of the others stay as they are.
  RegisterSteps({
      {"Config", InitSettingsStore, TProcref(), "", false},
      {"Globals", InitGlobals, TProcref(), "", false},
      {"qvmath", QvMathInit, QvMathRelease, "", false},
      {"PtIndex", RegisterStandardPointNames, TProcref(), "CollPoints", false},
      // No release: later release steps may still read point names; the names go with the process.
      {"CollPoints", InitPointNameRegistry, TProcref(), "", false},
  });
}

void RegisterFoundationLateUnits() {
  RegisterSteps({
      {"QvConst", InitQvConst, ReleaseQvConst, "PtIndex", false},
      {"Log", CreateGlobalLogger, TProcref(), "", true},
      {"madExc", [] { SetupCrashReporter(); }, TProcref(), "Config", false},
  });
}

void FinalizeFoundationUnits() {
  ClearUnitInits();
  LogFileName().clear();
}
