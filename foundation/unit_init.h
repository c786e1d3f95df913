#pragma once
// The start-up registry: units register named initialisation and release steps with the names of
// the steps they depend on; the main block runs all initialisation steps once at start and all
// release steps once at exit, both in dependency order (dependencies first). Registering never runs
// a step. Main thread only.

#include "foundation/procref.h"

#include <QString>
#include <vector>

struct TUnitInitRec {
  TProcref Init;
  TProcref Release;  // empty when the unit has none
  QString name;      // compared exactly
  QString depends;   // names separated by commas, blanks or both
  bool done = false;
};

void RegisterUnitInit(const QString& name, TProcref Init, const QString& depends, bool AtFront = false);
void RegisterUnitInit(const QString& name, TProcref Init, TProcref Release, const QString& depends,
                      bool AtFront = false);

// Runs the initialisation (Starting) or release steps in dependency order, in repeated passes over
// the registry. A step that throws a std::exception is reported in a message box ("Startup error at
// ...") and ends the run; a dependency cycle is reported ("... circular dependency (done/count)")
// and ends the run with the remaining steps not run. Any other thrown object passes through.
// True when every step ran; on false the caller ends the process with exit code 1.
bool RunUnitInits(bool Starting);
bool UnitInitStartup();
bool UnitInitShutdown();

// The registry in its array order.
const std::vector<TUnitInitRec>& UnitInits();
// Empties the registry (at process end, and between tests).
void ClearUnitInits();
