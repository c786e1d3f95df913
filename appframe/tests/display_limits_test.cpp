// The display settings read from the command line stay within the ranges the program can draw.

#include <gtest/gtest.h>

#include "appframe/dpi_aware_form.h"
#include "foundation/display_limits.h"

namespace {

TEST(DisplayLimits, AForcedDPIIsHeldToItsRange) {
  const struct {
    const char* option;
    int dpi;
  } cases[] = {{"/setdpi=100000", kMaxForcedDPI}, {"/setdpi=2", kMinForcedDPI}, {"/setdpi=144", 144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QString::fromLatin1(c.option)});
    EXPECT_EQ(TDPIAwareForm::ForcedDPI(), c.dpi);
  }
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
}

}  // namespace
