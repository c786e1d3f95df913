#pragma once
// The main window's commands, declared once: id (also the QAction's objectName), caption key,
// shortcut and where it shows. Their enabled states come from one pure function of a snapshot.

#include <QKeySequence>
#include <array>
#include <cstdint>

enum TMainCommandId : std::uint8_t {
  mcNew,
  mcOpen,
  mcOpenRecent,
  mcWeblib,
  mcMenu,
  mcSettings,
  mcCloseTab,
  mcCloseAll,
  mcNextTab,
  mcPrevTab,
  mcHelp,
  mcHelpOnline,
  mcAbout,
  mcExit,
  mcShowTips,
  mcWebLibrary,
  mcToolBarPos,
  mcArrangeWindows,
  mcMaximizeWindows,
  kMainCommandCount
};

struct TMainCommand {
  TMainCommandId Id;
  const char* Name;        // objectName of the action
  const char* CaptionKey;  // translation key, also the English text
  QKeySequence Shortcut;
  bool OnToolBar;
  bool InMenu;
};

const std::array<TMainCommand, kMainCommandCount>& MainCommands();

struct TMainSnapshot {
  int ProjectCount = 0;
  int MaxProjects = 2;
  bool HasRecentFiles = false;
  bool Closing = false;
  bool HasLibraryWindow = false;  // a library server is set and the program can show its page
  bool HasLibraryServer = false;  // a library server is set: the online commands show
};

struct TMainCommandStates {
  std::array<bool, kMainCommandCount> Enabled{};
  std::array<bool, kMainCommandCount> Visible{};
};

TMainCommandStates MainCommandStates(const TMainSnapshot& s);
