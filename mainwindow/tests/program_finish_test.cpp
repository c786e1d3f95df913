// The end of a run: the release steps run while the crash dialog is still on, it is off afterwards,
// a failed release step ends the program with exit code 1, and the units end.

#include "mainwindow/program_main.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/crash_report_setup.h"
#include "foundation/logger.h"
#include "foundation/tests/recording_message_box.h"
#include "foundation/unit_init.h"

namespace {

class ProgramFinish : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearUnitInits();
    fWasEnabled = GetCrashDialogEnabled();
    fLogFileName = LogFileName();
    SetCrashDialogEnabled(true);
  }
  void TearDown() override {
    ClearUnitInits();
    SetCrashDialogEnabled(fWasEnabled);
    LogFileName() = fLogFileName;
  }

 protected:
  bool fWasEnabled = true;
  QString fLogFileName;
};

TEST_F(ProgramFinish, ReleaseStepsRunBeforeTheCrashDialogIsSwitchedOff) {
  struct TCase {
    int rc;
    bool failing;
    int expected;
  };
  for (const TCase& c : {TCase{0, false, 0}, TCase{3, false, 3}, TCase{0, true, 1}}) {
    SCOPED_TRACE(c.rc * 10 + c.failing);
    ClearUnitInits();
    SetCrashDialogEnabled(true);
    bool ran = false;
    bool dialogDuringRelease = false;
    const bool failing = c.failing;
    RegisterUnitInit(QStringLiteral("finish"), TProcref([] {}), TProcref([&] {
                       ran = true;
                       dialogDuringRelease = GetCrashDialogEnabled();
                       if (failing) throw std::runtime_error("release failed");
                     }),
                     QString());
    ASSERT_TRUE(UnitInitStartup());
    RecordingMessageBox box;
    const int rc = FinishRun(c.rc);
    // A failed release step is told by the registry itself.
    ASSERT_EQ(box.shown.size(), c.failing ? 1u : 0u);
    if (c.failing) {
      EXPECT_TRUE(box.shown[0].text.startsWith("Startup error at finish")) << box.shown[0].text.toStdString();
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogDuringRelease);
    EXPECT_FALSE(GetCrashDialogEnabled());
    EXPECT_EQ(rc, c.expected);
    // The units have ended: the registry is empty and the log has no file name left.
    EXPECT_TRUE(UnitInits().empty());
    EXPECT_TRUE(LogFileName().isEmpty());
    LogFileName() = fLogFileName;
  }
}

}  // namespace
