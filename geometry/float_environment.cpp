/*
 * Saves the floating-point environment at start-up, switches to the default one and restores the
 * saved one at release, logging the mask around each switch. Both steps share one static record,
 * so QvMathInit has to run before QvMathRelease for anything to be restored.
 */
#include "geometry/float_environment.h"

#include <cfenv>

#include "foundation/format.h"
#include "foundation/logger.h"

namespace {

struct TSavedEnvironment {
  std::fenv_t env{};
  unsigned mask = 0;
  bool saved = false;
};

TSavedEnvironment& Saved() {
  static TSavedEnvironment saved;
  return saved;
}

unsigned ControlWord() {
#if defined(__x86_64__) || defined(__i386__)
  std::fenv_t env;
  fegetenv(&env);
  return env.__control_word;
#else
  return 0;
#endif
}

void LogMask(const char* text, unsigned mask) {
  GetLogger()->Log(llInfo, Format(QString::fromLatin1(text), mask, ControlWord()));
}

}  // namespace

unsigned FloatExceptionMask() {
  const int enabled = fegetexcept();
  // Starts with all six bits masked and clears one per enabled trap: invalid and division by zero
  // enabled give 0x3A. The denormal bit always stays set.
  unsigned mask = 0x3F;
  if (enabled & FE_INVALID) mask &= ~0x01u;
  if (enabled & FE_DIVBYZERO) mask &= ~0x04u;
  if (enabled & FE_OVERFLOW) mask &= ~0x08u;
  if (enabled & FE_UNDERFLOW) mask &= ~0x10u;
  if (enabled & FE_INEXACT) mask &= ~0x20u;
  return mask;
}

void QvMathInit() {
  TSavedEnvironment& saved = Saved();
  // Must precede fesetenv; a second call would overwrite the saved environment with the current
  // one.
  fegetenv(&saved.env);
  saved.mask = FloatExceptionMask();
  saved.saved = true;
  LogMask("FPU except mask x%x 8087: %x", saved.mask);
  fesetenv(FE_DFL_ENV);
  LogMask("new FPU except mask x%x 8087: %x", FloatExceptionMask());
}

void QvMathRelease() {
  TSavedEnvironment& saved = Saved();
  GetLogger()->Log(llInfo, QStringLiteral("Restore FPU exception mask"));
  LogMask("FPU except mask x%x 8087: %x", saved.saved ? saved.mask : FloatExceptionMask());
  if (saved.saved) fesetenv(&saved.env);
  LogMask("new FPU except mask x%x 8087: %x", FloatExceptionMask());
}
