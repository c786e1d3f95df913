#pragma once
// The program's main window: a tool bar with the main buttons and one tab per open project, the
// project windows below it, one in front at a time. It finishes the start-up from its idle
// procedure in phases (reopening the last session's projects, the command line, then polling for
// files handed over by a second start), owns the opening road of project files (at most two
// windows), the tab list and the program settings, and closes the program in order.

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "appframe/base_form.h"
#include "appframe/files_not_opened.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/data_export_form.h"
#include "foundation/procref.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/program_settings.h"

class QAction;
class QMenu;
class QFileSystemWatcher;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TProjectWindow;
class TMainProjectHost;
class TStartupProgressBar;
class TMainFormOnline;
class TSettingsForm;
class TAboutBox;

class TMainForm1 : public TBaseForm {
  Q_OBJECT

 public:
  static constexpr int kMaxProjectWindows = 2;

  // Args: the program's arguments (without the program name).
  explicit TMainForm1(const QStringList& Args = {}, QWidget* parent = nullptr);
  ~TMainForm1() override;

  // The bike folder in the user's documents folder ("Quivert/Bikes/").
  static QString DefaultBikesDir();
  // Unpacks "Bikes.zip" of the program folder into DestFolder.
  static void ExtractDefaultBikes(const QString& DestFolder);

  // Launch status through the channel; 100 reports the end of the start-up.
  void SetAppLaunchStatus(int n);
  int IdlePhase = 0;
  bool StartingUp = true;
  // The project windows skip their own idle work while the main idle procedure runs.
  bool DisableChildIdle = false;
  // The languages found at creation, for the settings.
  QStringList LanguageCodes, LanguageNames;

  // The opening road.
  enum TOpenableFileType { ftBike, ftTelemetry };
  // The kind of file the next open command asks for; another than bike files takes the plain file
  // dialog, after which bike files are asked for again.
  TOpenableFileType FileTypeToOpen = ftBike;
  // The number of files chosen in the last open command (web library bikes included).
  int LoadedBikeCountLast = 0;
  void ExecOpenDialog();
  // The plain file dialog route (Shift held or "UseSimpleOpenForm"): the files chosen there.
  void ExecPlainOpenDialog();
  // Opens a project text in a new window (a duplicate, a new bike).
  TProjectWindow* LoadStringList(const QStringList& SL, const QString& NewFileName);
  bool CheckWindowCount();
  // False when the user declines to open again a bike that is open: the same file (fn) or the same
  // web library bike (WebID); an empty value matches nothing.
  bool CheckOpened(const QString& fn, const QString& WebID = QString());
  void LoadDelayed(const QString& fn, const QString& WindowSettings);
  TProjectWindow* DoLoad(const QString& fn, const QString& WindowSettings);
  // The new-bike wizard and the bike it makes, opened in a new window.
  void ExecNewBike();
  // Opens a project text in a new project window (FromTemplate: a bike made from a template).
  TProjectWindow* LoadStringList(const QStringList& SL, bool FromTemplate);
  // A project file takes the opening road.
  void HandleDropFile(const QString& fn);
  // Files handed over through the channel (a launcher, a second start): the first is opened in
  // turn once the start-up is done; the others, and what cannot be opened, are told in one message.
  void TakeHandedOverFiles(const QStringList& Files);
  // Set while the system's request to end closes the window: nothing shown then may hold the end.
  bool EndRequested = false;

  // The window list and tabs.
  int PrjChildrenCount() const;
  TProjectWindow* GetPrjChildren(int n) const;
  TProjectWindow* FindPrjChildByFilename(const QString& fn) const;
  TProjectWindow* FindPrjChildByWebID(const QString& WebID) const;
  TProjectWindow* ActivePrjChild() const;
  void SetActivePrjChild(TProjectWindow* W);
  void ActivateWindow(TProjectWindow* W);
  void UpdateList(bool bSaveSettings);
  void NeedUpdateList(bool bSaveSettings);
  QTabBar* Tabs() const { return tabcFiles; }
  // Every registered project window, in window order.
  void ForEachPrjChild(const std::function<void(TProjectWindow*)>& P) const;
  // The first window whose caption is s (a closing one only with AllowClosing).
  TProjectWindow* GetChildWithCaption(const QString& s, bool AllowClosing) const;
  // The room of a maximised project window: the client area less the tool bar and a margin.
  void GetClientSizes(int& w, int& h) const;
  // Synchronised travel: every window takes the shared front and rear travel fractions.
  void UpdateSyncTravel();
  // Synchronised gears: every window whose bike has other gears takes these.
  void SetCogs(int RC, int FC);
  void SelectNextTab(int Step);
  void CloseAll();

  void SaveSettings(bool WithFiles);
  const QStringList& RecentFiles() const { return fRecentFiles; }
  void AddToFileList(const QString& FileName, const QString& BikeName);
  // Applies the enabled states of the commands.
  void UpdateCommands();
  QAction* Command(TMainCommandId Id) const { return fActions[Id]; }
  TMainFormOnline* Online() const { return fOnline; }
  // Sends the approval (Approve) or the withdrawal of a web library bike; true when the server
  // confirmed it, else its reply has been shown.
  bool ApproveBike(bool Approve, const QString& WebID);

  // The window's caption and the tool bar's hints and icons.
  void LoadMainCaptions();
  // After a language change: the main window's texts and every project window's.
  void LanguageChanged();
  void LoadIcons();
  // Icons follow the skin's button face.
  void SkinChanged(const QString& SkinName, bool Active) override;
  // The start page of the help: "doc/<language>/index.htm" of the program folder when it exists,
  // else "doc/index.htm".
  static QString GetHelpFileName(const QString& ProgramFolder, const QString& LangExt);
  void bHelpClick();

  // The program settings dialog and the About box, made on first use.
  TSettingsForm* SettingsForm();
  TAboutBox* AboutBox();
  // Shows the About box.
  void bAboutClick();
  // Queues the About box of the start-up once; closing it raises the launch status by one and lets
  // the start-up go on, whatever was shown or activated while it was up.
  void ShowAboutDelayed();
  // Whether the start-up shows the About box ("QUIVERT_NO_STARTUP_ABOUT" set: not).
  static bool StartupAboutWanted();
  // The open command; FromWeblib: the open dialog starts with a web library search.
  void sbOpenClick(bool FromWeblib);
  // The program's help pages on the web library server.
  void bOnlineHelpClick();
  static QUrl OnlineHelpAddress();
  // Moves the tool bar between the top and the bottom of the window.
  void mnTBUPClick();
  enum TToolBarPosition { tbUnused_OnLeft, tbUnused_OnRight, tbOnTop, tbOnBottom };
  TToolBarPosition ToolBarPos = tbOnTop;
  void ArrangeToolbar();
  // The minimise, restore and close buttons, shown while the window is maximised (it then has no
  // border of its own).
  void LayoutWindowButtons();
  QWidget* WindowButtons() const { return pnExit1; }
  // Shows the settings dialog; OK saves the settings, the restart result restarts the program.
  void ExecSettings();
  // Saves, closes every window when all agree, and starts the program anew after this one ended.
  void TryRestartProgram();
  // The project window's list of shortcuts, offered by the settings dialog while set.
  std::function<void()> ShowShortcutsList;

  // Where the test hook writes the window's state ("QUIVERT_STATE_FILE"); empty when off. At most
  // every 250 ms unless Always.
  void WriteStateFile(bool Always = false);
  // Restores the window when minimised, raises and activates it (a message that is up stays on top):
  // for a file handed over, and when the launcher finds the program running.
  void BringToFront();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // Icons follow the monitor's DPI, as they follow the skin.
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A wheel turn that no control took goes to the active bike window, at the mouse's place.
  void wheelEvent(QWheelEvent* e) override;
  // Escape does not end the program; only an accepted close does.
  void reject() override;

 private:
  friend class TMainProjectHost;
  void BuildForm();
  // Work for the idle manager that does nothing once this window is gone or the program closes.
  TProcref Guarded(std::function<void()> Work);
  void BuildCommands();
  // The translated caption of a command's action, and its hint with the shortcut.
  static void SetCommandText(QAction* a, const TMainCommand& c);
  void RunCommand(TMainCommandId Id);
  void IdleProc(QObject* Sender, bool& Done);
  void RunPhase();
  void PhaseReopenList();
  void PhaseReopenAndHandOver();
  void PollHandOver();
  // After the start-up: hand-overs are taken on the settings file's change notice.
  void WatchHandOver();
  // The handed-over files in turn, once the start-up is done and no modal window is up.
  void OpenHandedOver();
  void OpenHandedOverSoon();
  // One handed-over file; what is not opened is noted for the one message.
  void OpenHandedOverFile(const QString& fn);
  void NoteNotOpened(const QString& fn, const QString& Reason);
  // The files not opened since the last message, told in one message once none come for a moment.
  void TellNotOpened();
  void FormActivate();
  // A maximised window drops its border and shows its own window buttons; otherwise the reverse.
  void ApplyWindowState(bool LostOffScreen = false);
  void OpenFirstSampleBike();
  // Shows a loaded project window in the client area and records it.
  void PlaceProjectWindow(TProjectWindow* w);
  // Open's window placed; a failure is logged under Context and leaves no window.
  TProjectWindow* OpenAndPlace(const std::function<TProjectWindow*()>& Open, const QString& Context);
  void CheckStartupReloadedAll();
  void AfterProgramStartup();
  void ShowRecentFilesMenu();
  void tabcFilesChange(int Index);
  bool FormCloseQuery();
  // Asks about unsaved changes of W: Yes saves, No drops them, Cancel (or a failed save) refuses.
  bool ProjectMayClose(TProjectWindow* W);

  QStringList fArgs;
  TMainSettings fSettings;
  TAppDialogs fDialogs;                            // the forms the project windows reach
  std::unique_ptr<TMainProjectHost> fProjectHost;  // the project windows' upward calls
  TAppExportDialogs fExportDialogs;
  QStringList fRecentFiles;
  TMainFormOnline* fOnline = nullptr;  // version check, web downloads, drops
  TSettingsForm* fSettingsForm = nullptr;
  TAboutBox* fAboutBox = nullptr;
  std::vector<TReloadItem> FilesToReload;
  QStringList FilesToReloadCopy;
  bool fReloadListMade = false;
  QString ActiveWndToSet;
  int ReloadCount = 0;
  bool ParamsLoaded = false;
  bool LoadingProject = false;
  bool FirstActivate = true;
  bool FirstMaximize = true;
  bool IdleProcRunning = false;
  bool UpdatingList = false;
  bool fClosed = false;
  quint32 fLastStateWrite = 0;
  quint32 CreateTime = 0;
  QPointer<TProjectWindow> FocusingPrjChild;
  QPointer<TProjectWindow> FLastActiveChild;
  // The window of the tab whose menu is open: its Close closes that tab, not the active one.
  QPointer<TProjectWindow> fTabMenuWindow;

  QWidget* pnTBH = nullptr;
  QWidget* pnExit1 = nullptr;
  Qt::WindowStates PrevWState = Qt::WindowNoState;
  WId fStateWinId = 0;  // the native window PrevWState was applied to
  // A restored window is fitted into the work area once its frame is known.
  bool fFitWhenFramed = false;
  // A maximised state the window lost while off the screen comes back once it is on it again.
  bool fMaximiseWhenExposed = false;
  // The first maximising has not yet been seen on the screen: a state lost meanwhile is the window
  // manager's answer to an earlier request, not the user's wish, who has not yet seen it maximised.
  // A few tries, so that a window manager that will not maximise is not fought.
  int fStartMaximiseTries = 0;
  void MaximiseAgain();
  void NoteStartMaximised();
  void CheckStartMaximised();
  void FitRestoredFrame();
  bool fAboutQueued = false;
  bool fStartupAboutAsked = false;   // phase 0 has queued (or skipped) its About box
  bool fStartupAboutClosed = false;  // and the box has been closed
  // The highest status the idle start-up has reached: showing and activating the window no longer
  // take the launch status below it.
  int fLaunchFloor = 0;
  // Remaining corrections of the maximised bounds at start-up.
  int StartUpMaximizeRetry = 3;
  // A maximised window that does not cover its monitor's work area is set to it; true when it was.
  bool CorrectMaximizedBounds();
  QTabBar* tabcFiles = nullptr;
  QStackedWidget* fClientArea = nullptr;
  QMenu* pmMenu1 = nullptr;
  QMenu* FilesPopMenu = nullptr;
  TStartupProgressBar* FStartupPaintBox = nullptr;
  QFileSystemWatcher* fSettingsWatch = nullptr;
  QStringList fHandedOver;           // files handed over, waiting to be opened
  QList<TFileNotOpened> fNotOpened;  // files handed over that were not opened, not told yet
  QList<TFileNotOpened> fNotOpenedShown;  // those in the message that is up, and its text
  QString fNotOpenedText;
  QTimer* fNotOpenedTimer = nullptr;
  int fLoadsQueued = 0;               // LoadDelayed's loads that have not run yet
  bool fTellingNotOpened = false;     // the message of files not opened is up
  bool fSettingsFailureTold = false;  // a failed settings write has been told this run
  static constexpr int kNotOpenedQuietMs = 1500;
  static constexpr int kHandOverPollMs = 2000;
  static constexpr int kStateFileMs = 250;
  std::array<QAction*, kMainCommandCount> fActions{};
};

// The program's main window while it exists.
extern TMainForm1* MainForm1;
