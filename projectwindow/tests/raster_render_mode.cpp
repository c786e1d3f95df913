// Offscreen windows have no OpenGL: every window of these tests draws on the raster back-end,
// unless a test chooses otherwise.

#include <gtest/gtest.h>

#include "foundation/globals.h"

namespace {

class RasterRenderMode : public ::testing::Environment {
 public:
  void SetUp() override {
    GlobalSettings().RenderMode = rmGR32;
    GlobalSettings().RenderModeSetting = rmGR32;
  }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new RasterRenderMode);

}  // namespace
