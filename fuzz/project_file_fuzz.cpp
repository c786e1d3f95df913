// Project files of any form, read as LoadFromFile reads one, with post-processing. Any crash,
// hang, leak or unbounded allocation is a finding.

#include <cstddef>
#include <cstdint>

#include "bikemodel/frame_calculator.h"
#include "fuzz/fuzz_environment.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitFuzzEnvironment(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFrameCalculator fc;
  fc.LoadFromStringList(ProjectFileLines(data, size), true, true, true);
  return 0;
}
