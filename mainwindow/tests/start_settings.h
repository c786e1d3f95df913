#pragma once
// The settings a main window of a test starts from: bike windows draw on the raster back-end
// (offscreen windows have no OpenGL), no bike of a last session opens again, and, not being a first
// run, no sample bike opens by itself. How a test starts its main window, with two bikes if it
// likes, and how it ends it: the program's state as a next main window of the same run finds it.

#include <QStringList>
#include <QTabBar>
#include <functional>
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

// Makes and shows the main window at the size the tests give it.
inline void StartMainForm(std::unique_ptr<TMainForm1>& Form, const QStringList& Args = {}) {
  Form = std::make_unique<TMainForm1>(Args);
  Form->resize(1200, 800);
  Form->show();
}

// The test's own wait for a condition; false when it did not come.
using TWaitUntil = std::function<bool(const std::function<bool()>& Done)>;

// Starts the main window without a session and drops the bike files A and B on it; true once both
// are open in tabs and drawn.
inline bool StartWithTwoBikes(std::unique_ptr<TMainForm1>& Form, const QString& A, const QString& B,
                              const TWaitUntil& Wait) {
  StartMainForm(Form);
  if (!Wait([&] { return Form->IdlePhase == 4; })) return false;
  Form->HandleDropFile(A);
  Form->HandleDropFile(B);
  return Wait([&] {
    return ProjectWindowCount() == 2 && Form->Tabs()->count() == 2 && GetProjectWindow(0)->DrawCounter() > 0 &&
           GetProjectWindow(1)->DrawCounter() > 0;
  });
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
