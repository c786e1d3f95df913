// The launcher's own start-up steps: its crash reports carry the launcher's product.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/crash_report_setup.h"
#include "foundation/unit_init.h"
#include "launcher/launcher_main.h"

namespace {

// The start-up steps and the crash reporter's setup outlive a test, so TearDown clears the steps
// and sets the reporter up again. Otherwise product 17 would stay in place for later tests.
class LauncherUnits : public ::testing::Test {
 protected:
  void SetUp() override { ClearUnitInits(); }
  void TearDown() override {
    ClearUnitInits();
    SetupCrashReporter();
  }
};

// Runs the handler on a fresh report and returns the first field of that name, or "(none)" when
// the report lacks it.
QString ReportField(const QString& name) {
  TCrashReport report = CreateCrashReport(nullptr);
  bool handled = true;
  CrashReportHandler(report, handled);
  for (const auto& field : report.Fields())
    if (field.first == name) return field.second;
  return QStringLiteral("(none)");
}

TEST_F(LauncherUnits, CrashReportsOfTheLauncherSayProductSeventeen) {
  RegisterLauncherUnits();
  const auto& steps = UnitInits();
  const auto madExc =
      std::find_if(steps.begin(), steps.end(), [](const TUnitInitRec& r) { return r.name == "madExc"; });
  ASSERT_NE(madExc, steps.end());
  EXPECT_EQ(madExc->depends, "Config");
  ASSERT_TRUE(madExc->Init);
  SetupCrashReporter();
  // Checked before Init runs, so the 17 below can only come from the step.
  EXPECT_EQ(ReportField(QStringLiteral("PRODUCT_ID")), "3");
  madExc->Init();
  EXPECT_EQ(ReportField(QStringLiteral("PRODUCT_ID")), "17");
}

}  // namespace
