#pragma once
// The main window's side of the project windows' upward calls: the global commands, a duplicate
// opened in a new window, closing a window through the save question, the start-up state, the
// project window's tour and the restart.

#include "projectwindow/project_window_host.h"

class TMainForm1;

class TMainProjectHost : public TProjectWindowHost {
 public:
  explicit TMainProjectHost(TMainForm1& Form) : fForm(Form) {}
  void Open() override;
  void New() override;
  void Settings() override;
  bool CheckWindowCount() override;
  void LoadStringList(const QStringList& SL, bool FromTemplate) override;
  void CloseProject(TProjectWindow& W) override;
  void AddToFileList(const QString& FileName, const QString& BikeName) override;
  bool StartingUp() const override;
  bool DisableChildIdle() const override;
  void AutoStartTour(const QString& Key, QWidget* Window) override;
  // Closes the main window (which asks to save each changed project) and starts the program anew.
  bool TryRestartProgram() override;

 private:
  TMainForm1& fForm;
};
