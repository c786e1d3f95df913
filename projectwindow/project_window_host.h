#pragma once
// What a project window asks of the main window above it: the global commands, opening a project
// text in a new window, closing a window through the save question, whether the program is still
// starting or holds the windows' idle work, the guided tour and the restart. The main window fills
// it at start-up; without one (tools, the project window's tests) the global commands do nothing, a
// duplicate opens a window of its own, a close closes at once, nothing is held, no tour starts and
// no restart happens.

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;
class TProjectWindow;

class TProjectWindowHost {
 public:
  virtual ~TProjectWindowHost() = default;
  virtual void Open() {}
  virtual void New() {}
  virtual void Settings() {}
  // Another project window may open; says why not when it may not.
  virtual bool CheckWindowCount() { return true; }
  // Opens a project text in a new window.
  virtual void LoadStringList(const QStringList& SL, bool FromTemplate) {
    (void)SL;
    (void)FromTemplate;
  }
  // The main window's iteration command; it has nothing to iterate yet.
  virtual void IterateCalc() {}
  // The size of the main window's client area that project windows share; empty: none, the
  // screen's available area counts.
  virtual QSize ClientSize() const { return {}; }
  // Closes W after the save question.
  virtual void CloseProject(TProjectWindow& W) { (void)W; }
  // A closed window's file goes to the recent files.
  virtual void AddToFileList(const QString& FileName, const QString& BikeName) {
    (void)FileName;
    (void)BikeName;
  }
  virtual bool StartingUp() const { return false; }
  virtual bool DisableChildIdle() const { return false; }
  // Starts the guided tour of Key over Window once; nothing while the program has no tours.
  virtual void AutoStartTour(const QString& Key, QWidget* Window) {
    (void)Key;
    (void)Window;
  }
  // Restarts the program after the user saved or dropped the changes; false when the program
  // keeps running.
  virtual bool TryRestartProgram() { return false; }
};

// The program's host, nil when none is set.
TProjectWindowHost* GetProjectWindowHost();
// The program's host; a default one that holds nothing when none is set.
TProjectWindowHost& ProjectWindowHost();
void SetProjectWindowHost(TProjectWindowHost* Host);
