#pragma once
// Shared by the sources of the geometry queries, the front end and the calculation: the measuring
// guard that turns an exception into a logged 0, the optional push of the design set and a scoped
// value.

#include <QString>
#include <exception>
#include <optional>

#include "bikemodel/frame_calculator.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"

// Logs "Except <operation> <exception class>".
inline void LogMeasureException(const char* Operation, const std::exception& e) {
  GetLogger()->Log(QStringLiteral("Except ") + QLatin1String(Operation) + QLatin1Char(' ') +
                   ExceptionClassName(e));
}

// The value of Measure, or 0 after logging when it raises.
template <class F>
double MeasureOrZero(const char* Operation, F&& Measure) {
  try {
    return Measure();
  } catch (const std::exception& e) {
    LogMeasureException(Operation, e);
    return 0.0;
  }
}

// The design set made current until the result goes out of scope, when UseDesign.
inline std::optional<TPointsStackGuard> DesignSetIf(TFrameCalculator& FC, bool UseDesign) {
  std::optional<TPointsStackGuard> g;
  if (UseDesign) g.emplace(FC.UseOPointsScoped());
  return g;
}

// Sets a value for its scope and puts the old one back on every exit.
template <typename T>
class TRestore {
 public:
  TRestore(T& Ref, T Value) : fRef(Ref), fOld(Ref) { fRef = Value; }
  ~TRestore() { fRef = fOld; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& fRef;
  T fOld;
};
