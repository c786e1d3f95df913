#include "platform/heap_reuse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIVERT_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUIVERT_TEST_UNDER_ASAN 1
#endif

namespace {

// A frame's worth of the OpenGL driver's binning blocks: allocated, written, freed.
std::vector<void*> FrameBlocks() {
  std::vector<void*> blocks;
  for (int i = 0; i < 96; ++i) {
    void* b = std::malloc(64 * 1024);
    std::memset(b, i, 64 * 1024);
    blocks.push_back(b);
  }
  return blocks;
}

}  // namespace

TEST(HeapReuseTest, FreedFrameMemoryStaysWithTheProcess) {
#if defined(QUIVERT_TEST_UNDER_ASAN)
  GTEST_SKIP() << "the address sanitizer's allocator replaces the C library's heap";
#endif
  ASSERT_TRUE(KeepFreedHeapForReuse());
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<void*> blocks = FrameBlocks();
    void* const top = sbrk(0);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    // Given back, the next frame would fault in and clear every page again.
    EXPECT_EQ(sbrk(0), top) << "frame " << frame;
  }
  // The C library's own starting values.
  KeepFreedHeapForReuse(128 * 1024, 128 * 1024);
}

TEST(HeapReuseTest, LimitsBeyondTheLibrarysRangeAreRefused) {
  EXPECT_FALSE(KeepFreedHeapForReuse(std::size_t(1) << 40, 1024));
}

#endif
