/*
 * Starts the guided tours of the main window and project windows, and opens the web library window
 * through a function set at run time. The tour entry points first register how to find the active
 * project window. The idle and project routes then auto-start tours, while the tips command starts
 * them directly.
 */
#include "mainwindow/main_form_tour.h"

#include "appframe/message_dialogs.h"
#include "mainwindow/balloon_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tour_file.h"
#include "mainwindow/web_library.h"
#include "projectwindow/project_window.h"

namespace {

// Empty until SetWebLibraryWindowFunc fills it.
TWebLibraryWindowFunc& WebLibraryWindow() {
  static TWebLibraryWindowFunc f;
  return f;
}

QWidget* ActiveProjectWindow() {
  return MainForm1 ? MainForm1->ActivePrjChild() : nullptr;
}

void UseMainWindowProjects() {
  SetTourActiveProjectWindowFunc(&ActiveProjectWindow);
}

// Without a def, the key itself serves as the fallback text.
QString Tr(const QString& key, const QString& def = QString()) {
  return MsgDlgLangStr(key, def.isEmpty() ? key : def);
}

}  // namespace

void MainFormTourIdle(TMainForm1* Form) {
  UseMainWindowProjects();
  if (TourWasClosed() || IsTourRunning()) return;
  // Only Yes resets the tour state; after No the auto-start below still runs.
  if (NewTourAvailable() &&
      MessageDlg2(Tr(QStringLiteral("HaveNewTour")), mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes)
    ResetTourState();
  AutoStartTour(QStringLiteral("mainform"), Form);
}

void MainFormShowTips(TMainForm1* Form) {
  UseMainWindowProjects();
  if (!HasTourRecords()) LoadTourFile();
  // Checked again because loading may have yielded no records.
  if (!HasTourRecords()) {
    ShowErrorDlg(Tr(QStringLiteral("Error")) + QStringLiteral(" ???"));
    return;
  }
  StartTour(QStringLiteral("mainform"), Form);
  if (TProjectWindow* w = Form->ActivePrjChild()) StartTour(QStringLiteral("prjform"), w);
}

void AutoStartProjectTour(QWidget* ProjectWindow) {
  UseMainWindowProjects();
  // The main window's tour comes first, also when a bike window is ready before the main window's
  // idle pass asks for it (the first start opens a sample bike): the bike window's tour follows it.
  if (MainForm1) MainFormTourIdle(MainForm1);
  AutoStartTour(QStringLiteral("prjform"), ProjectWindow);
}

void SetWebLibraryWindowFunc(TWebLibraryWindowFunc Func) {
  WebLibraryWindow() = std::move(Func);
}

bool WebLibraryWindowAvailable() {
  return WebLibraryWindow() && !LibraryServerAddress().isEmpty();
}

void MainFormWebLibrary(TMainForm1* Form) {
  // The check keeps an unset function from being called.
  if (WebLibraryWindowAvailable()) WebLibraryWindow()(Form);
}
