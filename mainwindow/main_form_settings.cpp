// The main window's settings and About commands and the restart the settings may ask for.

#include <QTimer>
#include <algorithm>

#include "appframe/idle_manager.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "mainwindow/about_box.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_online.h"
#include "mainwindow/restart_request.h"
#include "mainwindow/settings_form.h"
#include "mainwindow/tour_file.h"
#include "platform/channel/launcher_comm.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"

TSettingsForm* TMainForm1::SettingsForm() {
  if (!fSettingsForm) {
    fSettingsForm = new TSettingsForm(LanguageCodes, LanguageNames, &fSettings.MaxCurves, this);
    std::function<void()> shortcuts = ShowShortcutsList;
    if (!shortcuts) shortcuts = [] { TProjectWindow::ShowShortcutsList(); };
    fSettingsForm->SetShowShortcuts(shortcuts);
    fSettingsForm->UnitsChanged = [this] {
      ForEachPrjChild([](TProjectWindow* w) { w->ProgramSettingsChanged(); });
    };
  }
  return fSettingsForm;
}

TAboutBox* TMainForm1::AboutBox() {
  if (!fAboutBox) fAboutBox = new TAboutBox(this);
  return fAboutBox;
}

void TMainForm1::bAboutClick() {
  AboutBox()->exec();
}

bool TMainForm1::StartupAboutWanted() {
  return qEnvironmentVariableIsEmpty("QUIVERT_NO_STARTUP_ABOUT");
}

void TMainForm1::ShowAboutDelayed() {
  if (fAboutQueued) return;
  fAboutQueued = true;
  GetIdleManager()->AddSingleTask(Guarded([this] {
                                    // Counted from the step the start-up has reached, not from what a
                                    // show or activation of the window may have sent since.
                                    const int status =
                                        std::max(LauncherComm().GetLaunchStatus(), fLaunchFloor);
                                    // The launcher takes a status that stands still for 20 s for a failed
                                    // start; while the box waits for the user the status steps between the
                                    // one reached and the next, never below.
                                    QTimer alive;
                                    bool up = false;
                                    if (status < 99)
                                      connect(&alive, &QTimer::timeout, this, [&up, status] {
                                        up = !up;
                                        LauncherComm().SendLaunchStatus(up ? status + 1 : status);
                                      });
                                    alive.start(10000);
                                    // The test hook's state file tells where the box is.
                                    QTimer state;
                                    connect(&state, &QTimer::timeout, this, [this] { WriteStateFile(); });
                                    if (!qEnvironmentVariableIsEmpty("QUIVERT_STATE_FILE"))
                                      state.start(kStateFileMs);
                                    AboutBox()->exec();
                                    state.stop();
                                    alive.stop();
                                    fAboutQueued = false;
                                    fStartupAboutClosed = true;
                                    if (status < 100) SetAppLaunchStatus(status + 1);
                                  }),
                                  true, QStringLiteral("about"), 0, false);
}

void TMainForm1::ExecSettings() {
  if (TProjectWindow* w = ActivePrjChild()) w->StopAnimation();
  const QString language = GetLanguageHandler()->LangID();
  const int result = SettingsForm()->exec();
  // A cancelled dialog has put back what acted at once in it; a language kept by Close reaches every
  // open bike window too.
  if (result == QDialog::Accepted || GetLanguageHandler()->LangID() != language)
    LanguageChanged();
  else
    LoadMainCaptions();
  if (result == QDialog::Accepted) {
    SaveSettings(true);
    LoadTourFile();  // the tour texts of the chosen language
    if (fSettingsForm->CheckUpdateSwitchedOn()) fOnline->StartCheckSoftwareUpdate();
    ForEachPrjChild([](TProjectWindow* w) { w->ProgramSettingsChanged(); });
  } else if (result == TSettingsForm::kRestartResult) {
    TryRestartProgram();
  }
}

void TMainForm1::TryRestartProgram() {
  SaveSettings(true);
  if (!FormCloseQuery()) return;
  GetLogger()->Log(QStringLiteral("Restarting the program"));
  RequestRestart();
  // The closed main window ends the event loop; the new start follows the end of this one.
  fClosed = true;
  close();
}
