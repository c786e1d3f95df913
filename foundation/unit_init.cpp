/*
 * Keeps one list of named steps and runs it in passes, each pass running the entries whose
 * dependencies are done, until none is left or a pass gets nowhere. The functions share the vector
 * behind Registry(), and the done flags inside it hold the progress of the current run. Start and
 * exit go through the same loop and differ only in which procedure of an entry is called.
 */
#include "foundation/unit_init.h"

#include "foundation/array_ex.h"
#include "foundation/exceptions.h"
#include "foundation/message_box.h"
#include "foundation/str_util.h"

#include <exception>

namespace {

// The list is built on the first call, so a registration made while static objects are still being
// set up finds it ready.
std::vector<TUnitInitRec>& Registry() {
  static std::vector<TUnitInitRec> registry;
  return registry;
}

QStringList DependencyNames(QString depends) {
  QStringList names;
  // CutTokenTrim has to shorten depends on each turn, or the loop would not end.
  while (!depends.isEmpty()) {
    const QString name = CutTokenTrim(depends, u", ", true);
    if (!name.isEmpty()) names << name;
  }
  return names;
}

// A name nobody registered counts as met.
bool MustWait(const std::vector<TUnitInitRec>& registry, const TUnitInitRec& entry) {
  // Where several entries share the name, all of them must be done. An entry that names itself can
  // never run and ends in the circular dependency report.
  for (const QString& dependency : DependencyNames(entry.depends)) {
    for (const TUnitInitRec& other : registry) {
      if (other.name == dependency && !other.done) return true;
    }
  }
  return false;
}

}  // namespace

void RegisterUnitInit(const QString& name, TProcref Init, const QString& depends, bool AtFront) {
  RegisterUnitInit(name, std::move(Init), TProcref(), depends, AtFront);
}

void RegisterUnitInit(const QString& name, TProcref Init, TProcref Release, const QString& depends,
                      bool AtFront) {
  TUnitInitRec entry{std::move(Init), std::move(Release), name, depends, false};
  // The position decides only between entries that are ready in the same pass. Of two entries put
  // in front, the one registered later comes first.
  if (AtFront) {
    TArrayEx<TUnitInitRec>::Insert(Registry(), 0, std::move(entry));
  } else {
    TArrayEx<TUnitInitRec>::Add(Registry(), std::move(entry));
  }
}

bool RunUnitInits(bool Starting) {
  std::vector<TUnitInitRec>& registry = Registry();
  // Flags left from an earlier run, such as the start before the exit, would make this one skip
  // its entries.
  for (TUnitInitRec& entry : registry) entry.done = false;
  std::size_t finished = 0;

  while (finished < registry.size()) {
    bool progress = false;
    // With A depending on B and the order A, B, the first pass skips A and runs B, and the second
    // runs A. The size is read anew each time, so entries appended by a step are reached in the
    // same pass.
    for (std::size_t i = 0; i < registry.size(); ++i) {
      if (registry[i].done || MustWait(registry, registry[i])) continue;
      // A step may register further steps: use the entry by index, never a reference held across the call.
      const TProcref step = Starting ? registry[i].Init : registry[i].Release;
      // An entry without a procedure for this direction still counts as done, otherwise those
      // depending on it would wait forever.
      if (step) {
        try {
          step();
        } catch (const std::exception& e) {
          ShowMessageBox(QStringLiteral("Quivert - ERROR"),
                         QStringLiteral("Startup error at ") + registry[i].name + QLatin1Char('\n') +
                             ExceptionClassName(e) + QStringLiteral("\n\"") + ExceptionMessage(e) +
                             QLatin1Char('"'),
                         mbError);
          return false;
        }
      }
      registry[i].done = true;
      ++finished;
      progress = true;
    }
    // Only finishing an entry changes what MustWait answers, so after an idle pass another would
    // be idle too.
    if (!progress) {
      ShowMessageBox(QStringLiteral("Error"),
                     (Starting ? QStringLiteral("Startup") : QStringLiteral("Exit ")) +
                         QStringLiteral(" error - circular dependency (") + QString::number(finished) +
                         QLatin1Char('/') + QString::number(registry.size()) + QLatin1Char(')'),
                     mbError);
      return false;
    }
  }
  return true;
}

bool UnitInitStartup() {
  return RunUnitInits(true);
}

bool UnitInitShutdown() {
  return RunUnitInits(false);
}

const std::vector<TUnitInitRec>& UnitInits() {
  return Registry();
}

void ClearUnitInits() {
  Registry().clear();
}
