// Font scales from the settings file stay within the range labels can be drawn at, and what is
// written back is the held value.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>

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

}  // namespace
