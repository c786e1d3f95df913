#include "foundation/foundation_units.h"

#include "foundation/crash_report_setup.h"
#include "foundation/logger.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/unit_init.h"
#include "foundation/win_version.h"
#include "geometry/float_environment.h"

namespace {

struct TUnitStep {
  const char* name;
  TProcref init;
  TProcref release;
  const char* depends;
  bool atFront;
};

}  // namespace

void RegisterFoundationUnits() {
  LogWinVersion();
  // In the order in which the units load. A step whose unit provides no procedure (yet) is still
  // registered, so that the order and the dependencies of the others stay as they are.
  const TUnitStep steps[] = {
      {"Config", TProcref(), TProcref(), "", false},
      {"Globals", TProcref(), TProcref(), "", false},
      {"qvmath", QvMathInit, QvMathRelease, "", false},
      {"PtIndex", RegisterStandardPointNames, TProcref(), "CollPoints", false},
      {"CollPoints", InitPointNameRegistry, ReleasePointNameRegistry, "", false},
      {"QvConst", InitQvConst, ReleaseQvConst, "PtIndex", false},
      {"Log", CreateGlobalLogger, TProcref(), "", true},
      {"madExc", SetupCrashReporter, TProcref(), "Config", false},
  };
  for (const TUnitStep& step : steps) {
    RegisterUnitInit(QString::fromLatin1(step.name), step.init, step.release,
                     QString::fromLatin1(step.depends), step.atFront);
  }
}
