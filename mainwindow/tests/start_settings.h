#pragma once
// The settings a main window of a test starts from: bike windows draw on the raster back-end
// (offscreen windows have no OpenGL), no bike of a last session opens again, and, not being a first
// run, no sample bike opens by itself.

#include "bikepicture/tests/sample_bikes.h"
#include "foundation/settings_store.h"
#include "platform/registry_ini_file.h"

namespace mainwindowtests {

inline void UseTestStartSettings() {
  TRegistryIniFile& ini = SettingsIni();
  ini.EraseSection("OpenFiles");
  ini.WriteInteger("Settings", "RenderMode", 0);
  ini.WriteInteger("Settings", "GL_VERSION_FORCE_TRY", 1);
  ini.WriteBool("Settings", "GLFailedLastTime", false);
  ini.WriteInteger("Settings", "RenderSKIAVersion", 1);
  ini.WriteString("Settings", "OpenDir", projectwindowtests::SampleBikeDir().path() + "/");
}

}  // namespace mainwindowtests
