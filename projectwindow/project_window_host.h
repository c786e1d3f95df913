#pragma once
// What a project window asks of the main window above it: the global commands, opening a project
// text in a new window and closing a window through the save question. The main window fills it at
// start-up; without one (tools, the project window's tests) the global commands do nothing, a
// duplicate opens a window of its own and a close closes at once.

#include <QStringList>

class TProjectWindow;

class TProjectWindowHost {
 public:
  virtual ~TProjectWindowHost() = default;
  virtual void Open() = 0;
  virtual void New() = 0;
  virtual void Settings() = 0;
  // Another project window may open; says why not when it may not.
  virtual bool CheckWindowCount() = 0;
  // Opens a project text in a new window.
  virtual void LoadStringList(const QStringList& SL, bool FromTemplate) = 0;
  // Closes W after the save question.
  virtual void CloseProject(TProjectWindow& W) = 0;
};

TProjectWindowHost* GetProjectWindowHost();
void SetProjectWindowHost(TProjectWindowHost* Host);
