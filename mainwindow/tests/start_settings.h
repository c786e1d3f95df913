#pragma once
// The settings a main window of a test starts from: bike windows draw on the raster back-end
// (offscreen windows have no OpenGL), no bike of a last session opens again, and, not being a first
// run, no sample bike opens by itself. And how a test ends its main window: the program's state
// as a next main window of the same run finds it.

#include <memory>

#include "appframe/idle_manager.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "platform/registry_ini_file.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"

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

// Closes and frees the main window and the bike windows it leaves, and lets the idle work run again.
inline void EndMainForm(std::unique_ptr<TMainForm1>& Form) {
  if (Form) Form->close();
  Form.reset();
  for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  AppClosing = false;
  GetIdleManager()->Clear();
  GetIdleManager()->Resume();
}

}  // namespace mainwindowtests
