// Project files read as LoadFromFile reads them, and every one that loads calculated as the
// project window calculates it. Besides a crash, leak or sanitizer report, a hang or a blow-up of
// memory (libFuzzer's -timeout and -rss_limit_mb) is a finding, and so is a calculation that
// reports success with results that are not finite numbers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bikemodel/frame_calculator.h"
#include "fuzz/fuzz_environment.h"

namespace {

bool Finite(const TRealCollection* c) {
  if (!c) return true;
  for (const TCollDblItem& item : c->Items())
    if (!std::isfinite(item.x) || !std::isfinite(item.y)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitFuzzEnvironment(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFrameCalculator fc;
  if (!fc.LoadFromStringList(ProjectFileLines(data, size), false, true, true)) return 0;
  fc.CheckHorstLinkVPP();
  fc.CalcAll(0);
  if (fc.Error()) return 0;
  for (const auto& curve : fc.Res)
    if (!Finite(curve.get())) std::abort();  // a failure reported as success
  return 0;
}
