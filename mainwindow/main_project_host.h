#pragma once
// The main window's side of the project windows' upward calls: the global commands, a duplicate
// opened in a new window, and closing a window through the save question.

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

 private:
  TMainForm1& fForm;
};
