/*
 * Checks how a failed write is put into words, first from given numbers, then with the free room
 * looked up for a path.
 */
#include "foundation/write_failure.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(WriteFailure, AFullDiskIsNamedWhateverTheSystemSaid) {
  const struct {
    const char* reason;
    qint64 needed, free;
    const char* text;
  } cases[] = {
      {"Unknown error", 5000, 100, "The disk is full: 5000 bytes are needed, 100 are free."},
      {"No space left on device", 5000, 0, "The disk is full: 5000 bytes are needed, 0 are free."},
      {"Unknown error", 5000, 1 << 20, "The system gave no reason."},
      {"", 5000, -1, "The system gave no reason."},
      {"Permission denied", 5000, 1 << 20, "Permission denied"},
  };
  // With 100 bytes free and 5000 needed the disk counts as full; with 1 << 20 (1048576) free, or
  // -1, the given reason decides.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(WriteFailureText(c.reason, c.needed, c.free), c.text);
  }
}

TEST(WriteFailure, TheRoomIsReadFromTheFilesDisk) {
  // x.qvk is not created here, so the lookup has to work for a path whose file is missing.
  QTemporaryDir dir;
  // No disk has room for this much.
  EXPECT_TRUE(WriteFailureText("Unknown error", dir.filePath("x.qvk"), qint64(1) << 62)
                  .startsWith("The disk is full"));
  EXPECT_EQ(WriteFailureText("Permission denied", dir.filePath("x.qvk"), 10), "Permission denied");
}

}  // namespace
