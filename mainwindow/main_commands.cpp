#include "mainwindow/main_commands.h"

const std::array<TMainCommand, kMainCommandCount>& MainCommands() {
  static const std::array<TMainCommand, kMainCommandCount> table = {{
      {mcNew, "sbNew", "New", QKeySequence(Qt::CTRL | Qt::Key_N), true, false},
      {mcOpen, "sbOpen", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), true, false},
      {mcOpenRecent, "sbOpenRecent", "OpenedFiles", QKeySequence(), true, false},
      {mcWeblib, "sbWeblib", "SearchWebLib", QKeySequence(), true, false},
      {mcMenu, "sbMenu", "Menu", QKeySequence(), true, false},
      {mcSettings, "mnSettings", "Settings", QKeySequence(Qt::ALT | Qt::Key_P), false, true},
      {mcCloseTab, "Close1", "Close", QKeySequence(), false, false},
      {mcCloseAll, "mnCloseAll1", "CloseAll", QKeySequence(), false, true},
      {mcNextTab, "NextTab", "NextTab", QKeySequence(Qt::CTRL | Qt::Key_Tab), false, false},
      {mcPrevTab, "PrevTab", "PrevTab", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false, false},
      {mcHelp, "mnHelp1", "Help", QKeySequence(Qt::Key_F1), false, true},
      {mcHelpOnline, "mnHelpOnline1", "OnlineHelp", QKeySequence(), false, true},
      {mcAbout, "mnAbout1", "About", QKeySequence(), false, true},
      {mcExit, "sbExit1", "Exit", QKeySequence(), false, true},
      {mcShowTips, "mnShowTips1", "ShowTips", QKeySequence(), false, true},
      {mcWebLibrary, "mnWebLibrary1", "weblibrary", QKeySequence(), false, true},
      {mcToolBarPos, "mnToolBarPos1", "ToolBarPos", QKeySequence(), false, true},
      {mcArrangeWindows, "mnArrangeWindows1", "Cascade", QKeySequence(), false, true},
      {mcMaximizeWindows, "mnMaximizeWindows1", "MaximizeAll", QKeySequence(), false, true},
  }};
  return table;
}

TMainCommandStates MainCommandStates(const TMainSnapshot& s) {
  TMainCommandStates r;
  r.Enabled.fill(!s.Closing);
  r.Visible.fill(true);
  // Kept in the menu but hidden: the tool bar's place, and the arranging of project windows, which
  // have nothing to arrange in a window that shows one project at a time.
  for (TMainCommandId id : {mcToolBarPos, mcArrangeWindows, mcMaximizeWindows}) r.Visible[id] = false;
  r.Visible[mcWebLibrary] = s.HasLibraryWindow;
  r.Enabled[mcWebLibrary] = !s.Closing && s.HasLibraryWindow;
  // Online stays off until a library server is set.
  for (TMainCommandId id : {mcWeblib, mcHelpOnline}) {
    r.Visible[id] = s.HasLibraryServer;
    r.Enabled[id] = !s.Closing && s.HasLibraryServer;
  }
  if (s.Closing) return r;
  const bool any = s.ProjectCount > 0;
  // New and Open stay enabled at the window limit: their warning tells why nothing opens.
  r.Enabled[mcOpenRecent] = s.HasRecentFiles;
  r.Enabled[mcCloseTab] = any;
  r.Enabled[mcCloseAll] = any;
  r.Enabled[mcNextTab] = s.ProjectCount > 1;
  r.Enabled[mcPrevTab] = s.ProjectCount > 1;
  return r;
}
