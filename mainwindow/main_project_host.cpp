/*
 * Passes the project windows' calls on to the one main form it refers to, so it keeps no state of
 * its own and must not outlive that form.
 */
#include "mainwindow/main_project_host.h"

#include <QAction>

#include "appframe/message_dialogs.h"
#include "foundation/language_handler.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_tour.h"
#include "mainwindow/restart_request.h"
#include "projectwindow/project_window.h"

void TMainProjectHost::Open() {
  // At once, not queued: "Open_Alt" holds the plain-dialog setting only while this runs.
  fForm.ExecOpenDialog();
}

void TMainProjectHost::New() {
  fForm.ExecNewBike();
}

// The settings command is reached through the menu action named mnSettings; when no action has
// that name, the message below is what the user gets.
void TMainProjectHost::Settings() {
  if (auto* a = fForm.findChild<QAction*>(QStringLiteral("mnSettings"))) {
    a->trigger();
    return;
  }
  ShowInfoDlg(GetLanguageHandler()->GetString(QStringLiteral("NotAvailable")));
}

bool TMainProjectHost::CheckWindowCount() {
  return fForm.CheckWindowCount();
}

void TMainProjectHost::LoadStringList(const QStringList& SL, bool FromTemplate) {
  fForm.LoadStringList(SL, FromTemplate);
}

// A refusal from ProjectMayClose leaves the window open, yet the list update is requested either
// way.
void TMainProjectHost::CloseProject(TProjectWindow& W) {
  if (fForm.ProjectMayClose(&W)) W.close();
  fForm.NeedUpdateList(true);
}

void TMainProjectHost::AddToFileList(const QString& FileName, const QString& BikeName) {
  fForm.AddToFileList(FileName, BikeName);
}

bool TMainProjectHost::DisableChildIdle() const {
  return fForm.DisableChildIdle;
}

bool TMainProjectHost::StartingUp() const {
  return fForm.StartingUp;
}

void TMainProjectHost::AutoStartTour(const QString& Key, QWidget* Window) {
  if (Key == QLatin1String("prjform")) AutoStartProjectTour(Window);
}

// The result is the state of the restart request after the attempt.
bool TMainProjectHost::TryRestartProgram() {
  fForm.TryRestartProgram();
  return RestartRequested();
}
