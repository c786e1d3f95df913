// Project texts of any form, read as LoadFromFile reads a file: the bytes as text (UTF-8), lines
// ended by CR LF, LF or CR, then the whole read with post-processing. Any crash, hang, leak or
// unbounded allocation is a finding.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "bikemodel/frame_calculator.h"
#include "foundation/logger.h"
#include "fuzz/fuzz_environment.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitFuzzEnvironment(*argc, *argv);
  GetLogger()->SetLevel(llNothing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  TFrameCalculator fc;
  fc.LoadFromStringList(text.split(QLatin1Char('\r')), true, true, true);
  return 0;
}
