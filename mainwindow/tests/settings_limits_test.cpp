// Font scales from the settings file stay within the range labels can be drawn at, and what is
// written back is the held value.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>

#include "appframe/multi_mon_form.h"
#include "foundation/display_limits.h"
#include "foundation/globals.h"
#include "mainwindow/program_settings.h"
#include "platform/registry_ini_file.h"

namespace {

TEST(SettingsLimits, FontScalesAreHeldToTheirRange) {
  const struct {
    double stored;
    float read;
  } cases[] = {{1e6, float(kMaxFontScale)},
               {0.0, float(kMinFontScale)},
               {-5.0, float(kMinFontScale)},
               {std::numeric_limits<double>::quiet_NaN(), 1.0f},
               {1.25, 1.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    QTemporaryDir dir;
    TRegistryIniFile ini("Software\\Quivert2013", dir.filePath("r.ini"));
    ini.WriteFloat("Settings", "FontScaleBike", c.stored);
    ini.WriteFloat("Settings", "FontScaleGraph", c.stored);
    const TMainSettings s = ReadProgramSettings(ini);
    EXPECT_FLOAT_EQ(GlobalSettings().FontScaleBike, c.read);
    EXPECT_FLOAT_EQ(GlobalSettings().FontScaleGraph, c.read);
    WriteProgramSettings(ini, s);
    EXPECT_FLOAT_EQ(float(ini.ReadFloat("Settings", "FontScaleBike", 0)), c.read);
  }
}

// The display scale of the settings is the one the windows use, kept within 0.25 .. 4; a value that
// reads as no number leaves it at 1. What is written back is the scale in use.
TEST(SettingsLimits, TheDisplayScaleIsAppliedWithinItsRange) {
  const float before = TMultiMonForm::GetDPIScale();
  const struct {
    const char* stored;
    float used;
  } cases[] = {{"1.5", 1.5f}, {"0.1", 0.25f}, {"9", 4.0f}, {"nan", 1.0f}, {"inf", 1.0f}, {nullptr, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    QTemporaryDir dir;
    TRegistryIniFile ini("Software\\Quivert2013", dir.filePath("r.ini"));
    TMultiMonForm::SetDPIScale(2.0f);
    if (c.stored) ini.WriteString("Settings", "DPIScale", c.stored);
    const TMainSettings s = ReadProgramSettings(ini);
    EXPECT_FLOAT_EQ(TMultiMonForm::GetDPIScale(), c.used);
    WriteProgramSettings(ini, s);
    EXPECT_FLOAT_EQ(float(ini.ReadFloat("Settings", "DPIScale", 0)), c.used);
  }
  TMultiMonForm::SetDPIScale(before);
}

}  // namespace
