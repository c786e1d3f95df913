#include "mainwindow/main_form.h"

#include "mainwindow/main_form_online.h"
#include "mainwindow/main_form_tour.h"
#include "mainwindow/main_project_host.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/recent_files.h"
#include "mainwindow/recent_files_menu.h"
#include "mainwindow/tour_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

#include "appframe/app_help.h"
#include "appframe/control_utils.h"
#include "appframe/desktop_utils.h"
#include "appframe/hint_hold_back.h"
#include "appframe/hint_timing_style.h"
#include "appframe/hint_window2.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/skin.h"
#include "appframe/splash.h"
#include "appframe/wheel_focus.h"
#include "appframe/work_area.h"
#include "appframe/x11_input_focus.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_lib.h"
#include "drawing/graph_draw.h"
#include "foundation/base_object.h"
#include "foundation/crash_report_setup.h"
#include "foundation/crash_reporter.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/misc_util.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "mainwindow/about_box.h"
#include "mainwindow/default_bikes.h"
#include "mainwindow/file_reference.h"
#include "mainwindow/language_start.h"
#include "mainwindow/open_form.h"
#include "mainwindow/project_file_check.h"
#include "mainwindow/proxy_settings.h"
#include "mainwindow/skin_container.h"
#include "mainwindow/user_guide.h"
#include "mainwindow/web_library.h"
#include "mainwindow/window_bounds.h"
#include "mainwindow/window_buttons.h"
#include "platform/channel/file_hand_over.h"
#include "platform/channel/launcher_comm.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/user_file.h"
#include "projectwindow/cog_sync.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/window_links.h"

TMainForm1* MainForm1 = nullptr;

namespace {

QString Tr(const QString& key) {
  return MsgDlgLangStr(key, key);
}

// A translated text with its one value: "%d"/"%s" as the translations write it, or "%1".
QString TrWith(const QString& key, const QString& value) {
  QString t = Tr(key);
  if (t.contains(QStringLiteral("%d")) || t.contains(QStringLiteral("%s")))
    return t.replace(QStringLiteral("%d"), value).replace(QStringLiteral("%s"), value);
  return t.contains(QStringLiteral("%1")) ? t.arg(value) : t + QStringLiteral(": ") + value;
}

void Log(const QString& s) {
  GetLogger()->Log(llDebug, s);
}

QString RandomLetters(int n) {
  QString s;
  for (int i = 0; i < n; ++i) {
    const int c = QRandomGenerator::global()->bounded(26);
    s += QChar((QRandomGenerator::global()->bounded(2) ? 'a' : 'A') + c);
  }
  return s;
}

bool IsProjectFileName(const QString& fn) {
  const QString l = ParseFileReference(fn).FileName.toLower();
  return l.endsWith(QStringLiteral(".qvk")) || l.endsWith(QStringLiteral(".bke"));
}

}  // namespace

// The thin bar at the bottom that shows how far the start-up has come.
class TStartupProgressBar : public QWidget {
 public:
  explicit TStartupProgressBar(QWidget* parent) : QWidget(parent) { setObjectName("FStartupPaintBox"); }
  int PaintCount = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++PaintCount;
    QPainter p(this);
    const int s = LauncherComm().GetLaunchStatus();
    const int w = qRound(width() * s / 100.0);
    p.fillRect(0, 0, w, height(), QColor(0, 200, 0));
    p.fillRect(w, 0, width() - w, height(), QColor(0, 0x20, 0));
  }
};

TMainForm1::TMainForm1(const QStringList& Args, QWidget* parent) : TBaseForm(parent), fArgs(Args) {
  MainForm1 = this;
  SetApplicationMainForm(this);
  CreateTime = GetTicks();
  // Help buttons of messages open the user guide; it has no pages per help context.
  SetApplicationHelp([this](int) { bHelpClick(); });
  setObjectName(QStringLiteral("MainForm1"));
  setWindowTitle(QStringLiteral("Quivert"));
  setMinimumSize(400, 320);
  try {
    GetSkinContainerForm();
    BuildForm();
    const TLanguageList languages = ReadLanguageList(GetProgramFolder());
    LanguageCodes = languages.Codes;
    LanguageNames = languages.Names;
    Log("load settings...");
    fSettings = ReadProgramSettings(SettingsIni());
    TGraphDraw::SetCurveCountLimit(fSettings.MaxCurves);
    ApplyRenderStartupTry(SettingsIni());
    LoadProxySettings(SettingsIni(), GetSecretStore());
    if (fSettings.Monitor > 0) SetMonitorIndex(fSettings.Monitor);
    Log("load settings OK");
    ActivateStoredSkin(fSettings.Skin);
    ApplySkinColors();
    fRecentFiles = ReadRecentFiles(SettingsIni());
    LoadTourFile();
    QString docs;
    try {
      docs = GetDocumentsFolder();
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("DefaultDocDir"));
      ShowErrorDlg(QStringLiteral("Error while setting up working directory...\r") +
                   QString::fromUtf8(e.what()));
    }
    if (!docs.isEmpty()) {
      // A folder that cannot take the sample bikes is told; the start-up goes on without them.
      const QString bikes = DefaultBikesDir();
      if (const QString why = UnpackSampleBikes(bikes, GetProgramFolder() + QStringLiteral("Bikes.zip"));
          !why.isEmpty())
        ShowErrorDlg(MsgDlgLangStr(QStringLiteral("SampleBikesError"),
                                   QStringLiteral("The sample bikes could not be put into the folder")) +
                     '\r' + QDir::toNativeSeparators(bikes) + QStringLiteral("\r\r") + why);
    }
    TGlobals& g = GlobalSettings();
    // Without the documents folder the default folders stay as read: a later start sets them.
    if (fSettings.OpenDirWasEmpty && !docs.isEmpty()) {
      g.OpenDir = DefaultBikesDir();
      g.ExportDir = docs + QStringLiteral("Results/");
      QDir().mkpath(g.ExportDir);
      g.ImageDir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
      if (g.ImageDir.isEmpty()) g.ImageDir = g.OpenDir;
      if (!g.ImageDir.endsWith('/')) g.ImageDir += '/';
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("Mainform Init"));
    CloseSplash();
    // A window made only in part is a fault of the program: the crash reporter keeps its report and
    // shows where; the window goes on as far as it can.
    TCrashReport report = CreateCrashReport(std::current_exception());
    if (!RunCrashReportHandlers(report) && !SendCrashReport(report.Text()))
      ShowErrorDlg(QString::fromUtf8(e.what()));
  }
  SetFilesListHook([this] { NeedUpdateList(false); });
  // Every hint of the program stays up while the user types; the hold-back comes before it.
  THintWindow2::Install();
  new THintHoldBack(this);
  InstallHintTiming();
  // Scrolling a long form never changes a list or a number under the pointer.
  new TWheelFocus(this);
  GetIdleManager()->AddOnIdle(this, &TMainForm1::IdleProc, QStringLiteral("mainformbgtask"), 0);
  SetActiveProjectWindowFunc([this] { return ActivePrjChild(); });
  SetValuePanelCornerFunc([this] { return fSettings.LastValuePanelPos; });
  SetValuePanelCornerStoreHook(
      [this](int Corner) { fSettings.LastValuePanelPos = std::clamp(Corner, 0, 3); });
  SetSyncTravelHook([this] { UpdateSyncTravel(); });
  SetProjectDialogs(&fDialogs);
  SetSyncCogsHook([this](int RC, int FC) { SetCogs(RC, FC); });
  fProjectHost = std::make_unique<TMainProjectHost>(*this);
  SetProjectWindowHost(fProjectHost.get());
  SetExportDialogs(&fExportDialogs);
  SetRendererSaveSettingsFunc([this] { SaveSettings(false); });
  LauncherComm().OnRaiseRequested = [this] { BringToFront(); };
  // A settings file that cannot be written is told once a run: the user would close believing
  // the settings kept.
  TRegistry::SetWriteFailureNotice([this](const QString& File, const QString& Error) {
    GetLogger()->Log(llError, Error);
    if (std::exchange(fSettingsFailureTold, true)) return;
    MessageDlg2(TrWith(QStringLiteral("SettingsNotSaved"), File), mtError, MsgDlgButtons({mbOK}));
  });
  LauncherComm().TakesFiles = [this] { return !AppClosing && !fClosed; };
  LauncherComm().OnFilesHandedOver = [this](const QStringList& Files) { TakeHandedOverFiles(Files); };
  fNotOpenedTimer = new QTimer(this);
  fNotOpenedTimer->setSingleShot(true);
  fNotOpenedTimer->setInterval(kNotOpenedQuietMs);
  connect(fNotOpenedTimer, &QTimer::timeout, this, [this] {
    if (IdleProcRunning) return fNotOpenedTimer->start();
    // The main window's idle work: the project windows' own rests while the message is up.
    IdleProcRunning = DisableChildIdle = true;
    TellNotOpened();
    IdleProcRunning = DisableChildIdle = false;
  });
  UpdateCommands();
}

TMainForm1::~TMainForm1() {
  // Windows still inside go with this form and must not call back into it.
  for (QObject* c : fClientArea->children()) disconnect(c, nullptr, this, nullptr);
  if (auto* im = GetIdleManager()) im->RemoveOnIdle(this, &TMainForm1::IdleProc);
  if (MainForm1 == this) {
    SetActiveProjectWindowFunc(nullptr);
    SetApplicationHelp(nullptr);
    SetValuePanelCornerFunc(nullptr);
    SetValuePanelCornerStoreHook(nullptr);
    SetSyncTravelHook(nullptr);
    SetProjectDialogs(nullptr);
    SetSyncCogsHook(nullptr);
    SetProjectWindowHost(nullptr);
    SetExportDialogs(nullptr);
    SetRendererSaveSettingsFunc(nullptr);
    LauncherComm().OnRaiseRequested = nullptr;
    LauncherComm().TakesFiles = nullptr;
    TRegistry::SetWriteFailureNotice(nullptr);
    LauncherComm().OnFilesHandedOver = nullptr;
    SetFilesListHook(nullptr);
    MainForm1 = nullptr;
    // Nothing uses the settings after the main window: they are written and the store closed.
    FreeSettingsStore();
  }
}

QString TMainForm1::DefaultBikesDir() {
  return GetDocumentsFolder() + QStringLiteral("Bikes/");
}

void TMainForm1::ExtractDefaultBikes(const QString& DestFolder) {
  ExtractSampleBikes(DestFolder, GetProgramFolder() + QStringLiteral("Bikes.zip"));
}

namespace {

// The height of the top bar at 96 DPI.
constexpr int kToolBarHeight = 40;

}  // namespace

void TMainForm1::BuildForm() {
  auto* central = new QVBoxLayout(this);
  central->setContentsMargins(0, 0, 0, 0);
  central->setSpacing(0);
  pnTBH = new QWidget(this);
  pnTBH->setObjectName(QStringLiteral("pnTBH"));
  pnTBH->setFixedHeight(kToolBarHeight);
  auto* bar = new QHBoxLayout(pnTBH);
  bar->setContentsMargins(4, 2, 4, 0);
  BuildCommands();
  for (const TMainCommand& c : MainCommands()) {
    if (!c.OnToolBar) continue;
    auto* b = new QToolButton(pnTBH);
    b->setObjectName(QString::fromLatin1(c.Name));
    QAction* a = fActions[c.Id];
    b->setDefaultAction(a);
    b->setAutoRaise(true);
    bar->addWidget(b);
    // A button outside a QToolBar does not follow its action's visibility by itself (online
    // commands stay hidden until a library server is set).
    if (!a->isVisible()) b->hide();
    connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
  }
  tabcFiles = new QTabBar(pnTBH);
  tabcFiles->setObjectName(QStringLiteral("tabcFiles"));
  tabcFiles->setExpanding(false);
  tabcFiles->setDocumentMode(true);
  tabcFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabcFiles, &QTabBar::currentChanged, this, &TMainForm1::tabcFilesChange);
  connect(tabcFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu m;
    m.setObjectName(QStringLiteral("TabMenu"));
    m.addAction(fActions[mcCloseTab]);
    m.addSeparator();
    m.addAction(fActions[mcCloseAll]);
    const int tab = tabcFiles->tabAt(p);
    fTabMenuWindow =
        tab < 0 ? nullptr : reinterpret_cast<TProjectWindow*>(tabcFiles->tabData(tab).value<quintptr>());
    if (fTabMenuWindow && !IsProjectWindow(fTabMenuWindow)) fTabMenuWindow = nullptr;
    m.exec(tabcFiles->mapToGlobal(p));
    // The command has run (or the menu was left): the next Close is the active tab's again.
    QMetaObject::invokeMethod(
        this, [this] { fTabMenuWindow = nullptr; }, Qt::QueuedConnection);
  });
  bar->addWidget(tabcFiles, 1);
  pnExit1 = MakeWindowButtons(pnTBH, this);
  // A state the user picks is not taken back as a lost first maximising.
  for (auto* b : pnExit1->findChildren<QAbstractButton*>())
    connect(b, &QAbstractButton::pressed, this, [this] { fStartMaximiseTries = 0; });
  bar->addWidget(pnExit1);
  LayoutWindowButtons();
  central->addWidget(pnTBH);
  fOnline = new TMainFormOnline(this);
  fClientArea = new QStackedWidget(this);
  fClientArea->setObjectName(QStringLiteral("ClientArea"));
  central->addWidget(fClientArea, 1);
  FStartupPaintBox = new TStartupProgressBar(this);
  SetDesignFixedHeight(FStartupPaintBox, 8);
  central->addWidget(FStartupPaintBox);

  pmMenu1 = new QMenu(this);
  pmMenu1->setObjectName(QStringLiteral("pmMenu1"));
  for (const TMainCommand& c : MainCommands())
    if (c.InMenu) pmMenu1->addAction(fActions[c.Id]);
  FilesPopMenu = new QMenu(this);
  FilesPopMenu->setObjectName(QStringLiteral("FilesPopMenu"));
  // The menu does not own its style.
  auto* recentStyle = new TRecentFilesMenuStyle();
  recentStyle->setParent(FilesPopMenu);
  FilesPopMenu->setStyle(recentStyle);
}

void TMainForm1::BuildCommands() {
  for (const TMainCommand& c : MainCommands()) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(c.Name));
    SetCommandText(a, c);
    if (!c.Shortcut.isEmpty()) {
      QList<QKeySequence> keys{c.Shortcut};
      // A display sends Shift+Tab as Backtab, a key press made in the program as Tab with Shift.
      if (c.Shortcut[0].key() == Qt::Key_Backtab)
        keys << QKeySequence(c.Shortcut[0].keyboardModifiers() | Qt::Key_Tab);
      a->setShortcuts(keys);
      a->setShortcutContext(Qt::WindowShortcut);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, [this, id = c.Id] { RunCommand(id); });
    fActions[c.Id] = a;
  }
}

void TMainForm1::RunCommand(TMainCommandId Id) {
  // Commands return at once; the work runs from an idle task, a repeated request replaces it.
  switch (Id) {
    case mcOpen:
      sbOpenClick(false);
      break;
    case mcWeblib:
      sbOpenClick(true);
      break;
    case mcHelpOnline:
      bOnlineHelpClick();
      break;
    case mcToolBarPos:
      mnTBUPClick();
      break;
    case mcNew:
      GetIdleManager()->AddSingleTask(Guarded([this] { ExecNewBike(); }), true, QStringLiteral("new"), 0,
                                      true);
      break;
    case mcOpenRecent:
      ShowRecentFilesMenu();
      break;
    case mcMenu:
      pmMenu1->exec(QCursor::pos());
      break;
    case mcSettings:
      if (TProjectWindow* w = ActivePrjChild()) w->StopAnimation();
      AddDelayedAction(QStringLiteral("settings"), Guarded([this] { ExecSettings(); }), 0);
      break;
    case mcAbout:
      bAboutClick();
      break;
    case mcCloseTab: {
      TProjectWindow* w =
          fTabMenuWindow && IsProjectWindow(fTabMenuWindow) ? fTabMenuWindow.data() : ActivePrjChild();
      fTabMenuWindow = nullptr;
      if (w && ProjectMayClose(w)) w->close();
      NeedUpdateList(true);
      break;
    }
    case mcCloseAll:
      CloseAll();
      break;
    case mcNextTab:
      SelectNextTab(1);
      break;
    case mcPrevTab:
      SelectNextTab(-1);
      break;
    case mcHelp:
      bHelpClick();
      break;
    case mcExit:
      close();
      break;
    case mcShowTips:
      MainFormShowTips(this);
      break;
    case mcWebLibrary:
      MainFormWebLibrary(this);
      break;
    case mcArrangeWindows:
    case mcMaximizeWindows:
      // One project window shows at a time, filling the client area: nothing to arrange.
      break;
    case kMainCommandCount:
      break;
  }
}

void TMainForm1::UpdateCommands() {
  TMainSnapshot s;
  s.ProjectCount = ProjectWindowCount();
  s.MaxProjects = kMaxProjectWindows;
  s.HasRecentFiles = !fRecentFiles.isEmpty();
  s.Closing = AppClosing;
  s.HasLibraryWindow = WebLibraryWindowAvailable();
  s.HasLibraryServer = !LibraryServerAddress().isEmpty();
  const TMainCommandStates st = MainCommandStates(s);
  for (int i = 0; i < kMainCommandCount; ++i) {
    fActions[i]->setEnabled(st.Enabled[i]);
    fActions[i]->setVisible(st.Visible[i]);
  }
}

TProcref TMainForm1::Guarded(std::function<void()> Work) {
  // A queued task may come due after this window is gone (a long task already handed over).
  return [guard = QPointer<TMainForm1>(this), Work = std::move(Work)] {
    if (guard && !AppClosing) Work();
  };
}

// ---- captions, icons and help

void TMainForm1::SetCommandText(QAction* a, const TMainCommand& c) {
  a->setText(Tr(QString::fromLatin1(c.CaptionKey)));
  if (!c.Shortcut.isEmpty())
    a->setToolTip(a->text() + QStringLiteral(" (") + c.Shortcut.toString(QKeySequence::NativeText) + ')');
}

void TMainForm1::LanguageChanged() {
  LoadMainCaptions();
  ForEachPrjChild([](TProjectWindow* w) { w->LoadCaptions(); });
}

void TMainForm1::LoadMainCaptions() {
  setWindowTitle(QStringLiteral("Quivert %1 ").arg(QStringLiteral("Ombrel")) + Tr(QStringLiteral("Version")));
  // The commands follow the language, which the settings may have changed.
  for (const TMainCommand& c : MainCommands()) SetCommandText(fActions[c.Id], c);
  LoadIcons();
}

void TMainForm1::LoadIcons() {
  enum TGlyphKind { gkButton, gkArrow, gkMenu };
  struct TGlyph {
    TMainCommandId Id;
    const char* Icon;
    TGlyphKind Kind;
  };
  static constexpr TGlyph kGlyphs[] = {{mcNew, "newbike", gkButton},
                                       {mcOpen, "open", gkButton},
                                       {mcMenu, "menu", gkButton},
                                       {mcOpenRecent, "downblack", gkArrow},
                                       {mcCloseTab, "cancel", gkMenu},
                                       {mcCloseAll, "closeall", gkMenu},
                                       {mcHelp, "help", gkMenu},
                                       {mcSettings, "options", gkMenu},
                                       {mcAbout, "about", gkMenu},
                                       {mcWeblib, "download", gkButton},
                                       {mcHelpOnline, "internet", gkMenu},
                                       {mcShowTips, "balloon", gkMenu},
                                       {mcWebLibrary, "doc", gkMenu},
                                       {mcToolBarPos, "arrowsns", gkMenu},
                                       {mcArrangeWindows, "cascade", gkMenu},
                                       {mcMaximizeWindows, "maximize", gkMenu}};
  const int h = pnTBH->height() - ScaleToCurrentFormDPI(4);
  const int menuSize = std::max(ScaleToCurrentMonitorDPI(16) - 2, 16);
  for (const TGlyph& g : kGlyphs) {
    const int size = g.Kind == gkMenu    ? menuSize
                     : g.Kind == gkArrow ? h / 3
                                         : ButtonGlyphSize({h, true, false, false, 0}, 0);
    std::unique_ptr<TBitmapEx> bitmap;
    try {
      bitmap = GetLibIcon(QString::fromLatin1(g.Icon), 0, 0, -1, false);
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("LoadIcons"));
    }
    // Without its icon a button keeps its caption, so that it can still be told apart.
    if (!bitmap) continue;
    const TButtonGlyph glyph = MakeButtonGlyph(*bitmap, size, g.Kind != gkMenu, -1, true);
    QIcon icon(QPixmap::fromImage(glyph.Normal));
    if (!glyph.Disabled.isNull()) icon.addPixmap(QPixmap::fromImage(glyph.Disabled), QIcon::Disabled);
    fActions[g.Id]->setIcon(icon);
    auto* b = pnTBH->findChild<QToolButton*>(fActions[g.Id]->objectName());
    if (!b) continue;
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(size, size));
    if (g.Kind == gkButton) b->setFixedSize(h, h);
  }
}

void TMainForm1::SkinChanged(const QString& SkinName, bool Active) {
  TBaseForm::SkinChanged(SkinName, Active);
  if (pnTBH) LoadIcons();
}

void TMainForm1::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  if (!pnTBH) return;
  // The bar and its buttons are as high at the form's DPI as at 96.
  pnTBH->setFixedHeight(ScaleToCurrentFormDPI(kToolBarHeight));
  LoadIcons();
  LayoutWindowButtons();
}

QString TMainForm1::GetHelpFileName(const QString& ProgramFolder, const QString& LangExt) {
  const QString d = QDir(ProgramFolder).filePath(QStringLiteral("doc"));
  const QString own = d + '/' + LangExt + QStringLiteral("/index.htm");
  return !LangExt.isEmpty() && QFileInfo(own).isFile() ? own : d + QStringLiteral("/index.htm");
}

void TMainForm1::sbOpenClick(bool FromWeblib) {
  GetOpenForm()->StartWithweblib = FromWeblib;
  FileTypeToOpen = ftBike;
  GetIdleManager()->AddSingleTask(Guarded([this] { ExecOpenDialog(); }), true, QStringLiteral("open"), 0,
                                  true);
}

QUrl TMainForm1::OnlineHelpAddress() {
  const QString base = LibraryServerAddress();
  return base.isEmpty() ? QUrl() : QUrl(base + QStringLiteral("quivertdoc/"));
}

void TMainForm1::bOnlineHelpClick() {
  // Online stays off until a library server is set.
  const QUrl address = OnlineHelpAddress();
  if (address.isValid() && !address.isEmpty()) QDesktopServices::openUrl(address);
}

void TMainForm1::mnTBUPClick() {
  ToolBarPos = ToolBarPos == tbOnTop ? tbOnBottom : tbOnTop;
  ArrangeToolbar();
}

void TMainForm1::ArrangeToolbar() {
  auto* central = qobject_cast<QVBoxLayout*>(layout());
  if (!central) return;
  central->removeWidget(pnTBH);
  // On top: above the projects; at the bottom: below them, above the start-up bar while it is there.
  central->insertWidget(ToolBarPos == tbOnBottom ? central->indexOf(fClientArea) + 1 : 0, pnTBH);
  pnTBH->setVisible(ToolBarPos == tbOnTop || ToolBarPos == tbOnBottom);
}

void TMainForm1::LayoutWindowButtons() {
  // The caption height of the style is its 96-DPI one.
  ::LayoutWindowButtons(pnExit1, ScaleToCurrentFormDPI(GetSysCaptionHeight()));
  pnExit1->setVisible(isMaximized());
}

void TMainForm1::ApplyWindowState(bool LostOffScreen) {
  if (AppClosing || windowState() == PrevWState) return;
  const WId id = testAttribute(Qt::WA_WState_Created) ? winId() : 0;
  // The first OpenGL view of a bike makes Qt build the window anew, and the new one comes up
  // unmaximised; a new border hides the window, and the window manager drops the state of a hidden
  // window, perhaps after it was maximised again. Neither is a wish of the user's, who cannot
  // restore a window that is not on the screen: the window is maximised again.
  if (PrevWState.testFlag(Qt::WindowMaximized) && !isMaximized() && !isMinimized() &&
      ((fStateWinId != 0 && id != fStateWinId) || LostOffScreen || fStartMaximiseTries > 0)) {
    fStateWinId = id;
    if (fStartMaximiseTries > 0) --fStartMaximiseTries;
    MaximiseAgain();
    return;
  }
  PrevWState = windowState();
  const bool maximised = isMaximized();
  pnExit1->setVisible(maximised);
  fFitWhenFramed = !maximised && !isMinimized() && !isFullScreen();
  if (testAttribute(Qt::WA_WState_Created) && windowFlags().testFlag(Qt::FramelessWindowHint) != maximised) {
    // A new border means a new native window, which must be shown again in the same state.
    setWindowFlag(Qt::FramelessWindowHint, maximised);
    if (maximised) {
      // The new native window is made maximised before it is mapped: told so afterwards, it comes up
      // as the window manager places a new window, and its answer takes the state away.
      winId();
      if (QWindow* native = windowHandle()) native->setWindowStates(Qt::WindowMaximized);
      showMaximized();
    } else {
      setVisible(true);
    }
  }
  fStateWinId = testAttribute(Qt::WA_WState_Created) ? winId() : 0;
  NoteStartMaximised();
  if (fStartMaximiseTries > 0 && maximised) QTimer::singleShot(1000, this, [this] { CheckStartMaximised(); });
  FitRestoredFrame();
}

void TMainForm1::MaximiseAgain() {
  // Asked before the window manager has the window on the screen again, the request is lost.
  if (QWindow* native = windowHandle(); native && !native->isExposed()) {
    fMaximiseWhenExposed = true;
    native->installEventFilter(this);
  } else {
    showMaximized();
  }
}

void TMainForm1::NoteStartMaximised() {
  // Seen on the screen once the window covers the work area, in its frame or without.
  if (fStartMaximiseTries == 0 || !isMaximized() || !isVisible() || !screen()) return;
  const QRect work = screen()->availableGeometry();
  if (geometry() == work || frameGeometry() == work) fStartMaximiseTries = 0;
}

void TMainForm1::CheckStartMaximised() {
  NoteStartMaximised();
  if (fStartMaximiseTries == 0 || AppClosing) return;
  // Maximised as far as the toolkit knows, while the window manager never got the request (the new
  // native window of the own border was mapped before it): asked again, directly.
  const QWindow* native = windowHandle();
  if (isMaximized() && native && native->isExposed() && AskX11WindowManagerToMaximise(this))
    --fStartMaximiseTries;
  if (fStartMaximiseTries > 0) QTimer::singleShot(1000, this, [this] { CheckStartMaximised(); });
}

bool TMainForm1::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Expose && fMaximiseWhenExposed && Watched == windowHandle() &&
      windowHandle()->isExposed()) {
    fMaximiseWhenExposed = false;
    QTimer::singleShot(0, this, [this] {
      if (!AppClosing && !isMaximized() && !isMinimized()) showMaximized();
    });
  }
  return TBaseForm::eventFilter(Watched, Event);
}

void TMainForm1::FitRestoredFrame() {
  if (!fFitWhenFramed || !isVisible()) return;
  if (isMaximized() || isMinimized() || isFullScreen()) {
    fFitWhenFramed = false;
    return;
  }
  // The size it is restored to was set before the window manager's frame was known (at another
  // resolution, or fitted to the screen without it): the frame must lie within the work area too.
  if (FrameMarginsOf(this).isNull() && X11WindowManagerRuns()) return;
  fFitWhenFramed = false;
  const QRect frame = frameGeometry();
  if (!WorkAreaAt(frame.center()).contains(frame)) PlaceWindow(this, frame);
}

void TMainForm1::moveEvent(QMoveEvent* e) {
  TBaseForm::moveEvent(e);
  NoteStartMaximised();
  FitRestoredFrame();
}

void TMainForm1::resizeEvent(QResizeEvent* e) {
  TBaseForm::resizeEvent(e);
  NoteStartMaximised();
  FitRestoredFrame();
}

void TMainForm1::bHelpClick() {
  // Our own file in the program folder; without a browser the program shows it itself.
  ShowUserGuide(GetHelpFileName(GetProgramFolder(), GlobalSettings().LangExt), this);
}

// ---- launch status and idle start-up

void TMainForm1::SetAppLaunchStatus(int n) {
  // Once the idle start-up has passed a step, showing or activating the window again (a window
  // manager maximising it, the About box closing) does not take the status back.
  if (n < fLaunchFloor) return;
  if (fReloadListMade) fLaunchFloor = n;
  if (n == 100) {
    LauncherComm().ReportStartupDone();
    if (FStartupPaintBox) {
      FStartupPaintBox->hide();
      FStartupPaintBox->deleteLater();
      FStartupPaintBox = nullptr;
    }
  } else {
    LauncherComm().SendLaunchStatus(n);
  }
  if (FStartupPaintBox && FStartupPaintBox->isVisible() && updatesEnabled()) FStartupPaintBox->repaint();
}

void TMainForm1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  SetAppLaunchStatus(20);
  Log("mainw show start");
  PrevWState = windowState();
  ArrangeToolbar();
  Log("mainw show end");
  SetAppLaunchStatus(21);
}

void TMainForm1::changeEvent(QEvent* e) {
  TBaseForm::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) FormActivate();
    WriteStateFile(true);
  }
  // Applied after the change has ended: a new border makes a new native window. During the start-up
  // the border stays: a new native window would be shown again under the start-up About box.
  if (e->type() == QEvent::WindowStateChange && pnExit1) {
    const bool offScreen = !windowHandle() || !windowHandle()->isExposed();
    if (IdlePhase >= 4) {
      QTimer::singleShot(0, this, [this, offScreen] { ApplyWindowState(offScreen); });
    } else if ((offScreen || fStartMaximiseTries > 0) && !FirstMaximize && !isMaximized() && !isMinimized() &&
               static_cast<QWindowStateChangeEvent*>(e)->oldState().testFlag(Qt::WindowMaximized)) {
      // The first maximising, lost to a window manager that had not yet got the window.
      if (fStartMaximiseTries > 0) --fStartMaximiseTries;
      QTimer::singleShot(0, this, [this] {
        if (!AppClosing && !isMaximized() && !isMinimized()) MaximiseAgain();
      });
    }
  }
}

void TMainForm1::FormActivate() {
  SetAppLaunchStatus(30);
  if (AppClosing) return;
  if (FirstMaximize) {
    FirstMaximize = false;
    // Bounds left on a monitor that is gone come back first, and a start size larger than a small
    // screen is fitted to its work area, so that a restore lands whole on the desktop.
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas << s->availableGeometry();
    const QRect bounds = CorrectedWindowBounds(frameGeometry(), areas);
    if (bounds != FitIntoArea(bounds, WorkAreaAt(bounds.center())) || bounds != frameGeometry())
      PlaceWindow(this, bounds);
    fStartMaximiseTries = 3;
    showMaximized();
  }
  if (FirstActivate) {
    FirstActivate = false;
    LoadMainCaptions();
  }
  NeedUpdateList(false);
  SetAppLaunchStatus(31);
}

bool TMainForm1::CorrectMaximizedBounds() {
  // A window manager maximises the window itself, in its own time: bounds set meanwhile would
  // take the maximised state away, leaving the window in its frame without its own buttons.
  if (!isMaximized() || isMinimized() || !isVisible() || X11WindowManagerRuns()) return false;
  const std::optional<QRect> r = MaximizedBoundsCorrection(frameGeometry(), DesktopRect());
  if (!r) return false;
  // The frame, where the window has one, stays within the work area.
  const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                       frameGeometry().right() - geometry().right(),
                       frameGeometry().bottom() - geometry().bottom());
  GetLogger()->Log(llInfo, QStringLiteral("Maximised bounds corrected"));
  setGeometry(r->marginsRemoved(frame));
  return true;
}

void TMainForm1::IdleProc(QObject*, bool& Done) {
  Done = false;
  const bool patient = GetTicks() - CreateTime <= 10000;
  // The bar is painted at once rather than waiting for the event loop, which the idle passes keep busy.
  if (FStartupPaintBox && FStartupPaintBox->PaintCount < 1 && isVisible() && updatesEnabled())
    FStartupPaintBox->repaint();
  if (patient && (IdleProcRunning || !isVisible() || (FStartupPaintBox && FStartupPaintBox->PaintCount < 1)))
    return;
  if (IdleProcRunning || AppClosing) return;
  IdleProcRunning = true;
  DisableChildIdle = true;
  try {
    if (FirstActivate) {
      SetAppLaunchStatus(23);
      FormActivate();
      SetAppLaunchStatus(32);
    }
    if (StartUpMaximizeRetry > 0 && CorrectMaximizedBounds()) {
      --StartUpMaximizeRetry;
    } else if (IsModalFormActive() || (IdlePhase == 0 && fStartupAboutAsked && !fStartupAboutClosed)) {
      // Behind a modal window and while the start-up About box waits, nothing moves on: the pass
      // rests until the window closes (its hiding wakes the idle events).
      GetIdleManager()->RestCurrentEvent();
    } else {
      RunPhase();
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("mainformbgtask"));
  }
  IdleProcRunning = false;
  DisableChildIdle = false;
}

void TMainForm1::RunPhase() {
  switch (IdlePhase) {
    case 0:
      PhaseReopenList();
      break;
    case 1:
      SetLangShortStr(QString());
      IdlePhase = 2;
      SetAppLaunchStatus(43);
      break;
    case 2:
      SetAppLaunchStatus(50);
      fOnline->StartCheckSoftwareUpdate();
      SetAppLaunchStatus(70);
      CloseSplash();
      StartingUp = false;
      SetAppLaunchStatus(71);
      IdlePhase = 3;
      break;
    case 3:
      PhaseReopenAndHandOver();
      break;
    default:
      ApplyWindowState();
      PollHandOver();
      fOnline->IdlePass();
      MainFormTourIdle(this);
      break;
  }
}

void TMainForm1::PhaseReopenList() {
  CloseSplash();
  if (!fReloadListMade) {
    fReloadListMade = true;
    if (GlobalSettings().ReloadOpenedFiles) {
      FilesToReload = ReadFilesToReload(SettingsIni(), kMaxProjectWindows - ProjectWindowCount());
      ActiveWndToSet = fSettings.ActiveWnd;
      for (const TReloadItem& i : FilesToReload) FilesToReloadCopy << i.Text;
    }
    SetAppLaunchStatus(34);
  }
  // The box's own closing lets the start-up go on: a status read back from the channel may have
  // been changed meanwhile by another process.
  if (!fStartupAboutAsked) {
    fStartupAboutAsked = true;
    if (StartupAboutWanted()) {
      SetAppLaunchStatus(35);
      ShowAboutDelayed();
      return;
    }
    SetAppLaunchStatus(36);
    fStartupAboutClosed = true;
  }
  if (!fStartupAboutClosed) return;
  SetAppLaunchStatus(37);
  IdlePhase = 1;
}

void TMainForm1::PhaseReopenAndHandOver() {
  SetAppLaunchStatus(90);
  QStringList reopening;
  if (GlobalSettings().ReloadOpenedFiles) {
    SetAppLaunchStatus(91);
    ReloadCount = static_cast<int>(FilesToReload.size());
    for (const TReloadItem& item : FilesToReload) {
      if (ProjectWindowCount() >= kMaxProjectWindows) break;
      SetAppLaunchStatus(93);
      GetLogger()->Log(llInfo, QStringLiteral("Reload ") + item.Text);
      LoadDelayed(item.Text, item.WindowSettings);
      reopening << ParseFileReference(item.Text).FileName;
      SetAppLaunchStatus(94);
    }
    FilesToReload.clear();
  }
  bool fileGiven = false;
  if (!ParamsLoaded && !fArgs.isEmpty()) {
    SetAppLaunchStatus(95);
    SetAppLaunchStatus(96);
    ParamsLoaded = true;
    QStringList given;
    for (const QString& a : fArgs)
      // A blank argument (a script's empty variable) names no file.
      if (!a.trimmed().isEmpty() && !IsProgramOption(a)) given << QFileInfo(a).absoluteFilePath();
    if (!given.isEmpty()) {
      // The own command line is opened directly: going through "LoadNow" could lose it to a
      // second start that writes there at the same moment.
      SetAppLaunchStatus(97);
      const QString fn = given.takeFirst();
      // A file the last session had open is on its way already: it is shown, not opened twice.
      if (reopening.contains(ParseFileReference(fn).FileName))
        ActiveWndToSet = ParseFileReference(fn).FileName;
      else
        OpenHandedOverFile(fn);
      // One file a start, as for a later start's files; the others are told with what else
      // was not opened.
      for (const QString& f : std::as_const(given)) NoteNotOpened(f, OnlyFirstFileOpenedReason());
      fileGiven = true;
      SetAppLaunchStatus(98);
    }
  }
  // First start: the user gets a bike to look at.
  if (!fileGiven && ReloadCount == 0 && fSettings.OpenDirWasEmpty) OpenFirstSampleBike();
  SetAppLaunchStatus(100);
  IdlePhase = 4;
  // The border follows the window's state from now on; a new border now, not at the first of the
  // slower passes that follow, when the user may already be at work in the window.
  ApplyWindowState();
  WatchHandOver();
}

void TMainForm1::WatchHandOver() {
  // Started up: the idle procedure only looks for handed-over files now, which the settings file's
  // change notice announces; the slow poll is a fallback for a notice that never comes.
  GetIdleManager()->RemoveOnIdle(this, &TMainForm1::IdleProc);
  // The test hook's state file follows the windows closely; the program alone needs no such pace.
  const int poll = qEnvironmentVariableIsEmpty("QUIVERT_STATE_FILE") ? kHandOverPollMs : kStateFileMs;
  GetIdleManager()->AddOnIdle(this, &TMainForm1::IdleProc, QStringLiteral("mainformbgtask"), poll);
  const QString settingsFile = TRegistry::DefaultFileName();
  if (!fSettingsWatch) {
    fSettingsWatch = new QFileSystemWatcher(this);
    connect(fSettingsWatch, &QFileSystemWatcher::fileChanged, this, [this, settingsFile] {
      // A file replaced by renaming drops out of the watch.
      if (!fSettingsWatch->files().contains(settingsFile)) fSettingsWatch->addPath(settingsFile);
      OpenHandedOverSoon();
    });
  }
  fSettingsWatch->addPath(settingsFile);
  // What was handed over during the start-up.
  OpenHandedOverSoon();
}

void TMainForm1::OpenHandedOverSoon() {
  if (IdlePhase < 4) return;  // the end of the start-up looks
  GetIdleManager()->AddSingleTask(Guarded([this] {
                                    if (IsModalFormActive() || IdleProcRunning) return;
                                    // The main window's idle work, as from its idle procedure.
                                    IdleProcRunning = DisableChildIdle = true;
                                    PollHandOver();
                                    IdleProcRunning = DisableChildIdle = false;
                                  }),
                                  false, QStringLiteral("handover"), 20, true);
}

void TMainForm1::TakeHandedOverFiles(const QStringList& Files) {
  GetLogger()->Log(llInfo, QStringLiteral("Files handed over: ") + Files.join(QStringLiteral(", ")));
  if (Files.isEmpty()) return;
  // As at the program's own start, one file a start.
  if (!fHandedOver.contains(Files.first())) fHandedOver << Files.first();
  for (qsizetype i = 1; i < Files.size(); ++i)
    if (!IsProgramOption(Files[i])) NoteNotOpened(Files[i], OnlyFirstFileOpenedReason());
  // While the message of files not opened is up, what comes is weighed at once and told next.
  if (fTellingNotOpened)
    OpenHandedOver();
  else
    OpenHandedOverSoon();
}

void TMainForm1::OpenHandedOver() {
  while (!fHandedOver.isEmpty() && !AppClosing && (fTellingNotOpened || !IsModalFormActive())) {
    const QString fn = fHandedOver.takeFirst();
    try {
      BringToFront();
      OpenHandedOverFile(fn);
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("OpenHandedOver"));
      ShowErrorDlg(QStringLiteral("Error loading \"") + fn + '"');
    }
  }
}

void TMainForm1::OpenHandedOverFile(const QString& fn) {
  // An option in first place is handed over like a file name, and is no file.
  if (IsProgramOption(fn)) {
    GetLogger()->Log(llInfo, QStringLiteral("Option handed over, ignored: ") + fn);
    return;
  }
  if (!IsProjectFileName(fn)) {
    // Motion data and pictures go where a dropped one goes.
    if (!fOnline->HandOver(fn)) NoteNotOpened(fn, FileKindNotOpenedReason());
    return;
  }
  // Loads on their way count: files handed over together must not all pass the count first.
  if (ProjectWindowCount() + fLoadsQueued >= kMaxProjectWindows) {
    NoteNotOpened(fn, TooManyBikesReason(kMaxProjectWindows));
    return;
  }
  if (CheckOpened(ParseFileReference(fn).FileName)) LoadDelayed(fn, QString());
}

void TMainForm1::NoteNotOpened(const QString& fn, const QString& Reason) {
  GetLogger()->Log(llWarning, QStringLiteral("Handed-over file not opened: ") + fn + QStringLiteral(": ") +
                                  QString(Reason).replace(u'\r', u' '));
  // Refused while the message is up: it joins that message, one for all of them.
  if (fTellingNotOpened) {
    QList<TFileNotOpened> shown = fNotOpenedShown;
    shown.push_back({fn, Reason});
    const QString text = FilesNotOpenedText(shown);
    if (UpdateShownMsgDlg(fNotOpenedText, text)) {
      fNotOpenedShown = shown;
      fNotOpenedText = text;
      return;
    }
  }
  fNotOpened.push_back({fn, Reason});
  fNotOpenedTimer->start();
}

void TMainForm1::TellNotOpened() {
  if (fNotOpened.isEmpty()) return;
  // Files still waiting may add to the message, and a modal window (the last message among them)
  // must not be covered: what comes meanwhile is told once it is answered.
  if (fTellingNotOpened || (!AppClosing && (!fHandedOver.isEmpty() || IsModalFormActive()))) {
    fNotOpenedTimer->start();
    return;
  }
  const QString text = FilesNotOpenedText(fNotOpened);
  fNotOpenedShown = std::exchange(fNotOpened, {});
  fNotOpenedTimer->stop();
  GetLogger()->Log(llWarning, QString(text).replace(u'\r', u' '));
  // The system ends the program (log-out): a message now would hold the end with nobody to answer.
  if (AppClosing && EndRequested) {
    fNotOpenedShown.clear();
    GetLogger()->Log(llInfo, QStringLiteral("Files not opened only logged: the program was asked to end"));
    return;
  }
  fTellingNotOpened = true;
  fNotOpenedText = text;
  MessageDlg2(text, mtWarning, MsgDlgButtons({mbOK}));
  fTellingNotOpened = false;
  fNotOpenedShown.clear();
  fNotOpenedText.clear();
  GetLogger()->Log(llInfo, QStringLiteral("Files not opened told"));
}

void TMainForm1::OpenFirstSampleBike() {
  QString folder;
  try {
    folder = DefaultBikesDir();
  } catch (const std::exception& e) {
    // Told at the start already; there are no sample bikes then.
    GetLogger()->Log(e, QStringLiteral("OpenFirstSampleBike"));
    return;
  }
  QDir d(folder);
  const QStringList files = d.entryList({QStringLiteral("*.qvk")}, QDir::Files, QDir::Name);
  // The four-bar of link mode 3 shows the program at its best; the first sample when it is gone.
  const QStringList showcase = files.filter(QRegularExpression(QStringLiteral("^03 ")));
  if (!files.isEmpty())
    LoadDelayed(d.filePath(showcase.isEmpty() ? files.first() : showcase.first()), QString());
}

void TMainForm1::PollHandOver() {
  // A file left by a start that found no program to take it, or by an older launcher.
  if (const QString text = TakeLoadNow(SettingsIni()); !text.isEmpty() && !fHandedOver.contains(text))
    fHandedOver << text;
  OpenHandedOver();
  WriteStateFile();
}

void TMainForm1::BringToFront() {
  if (AppClosing) return;
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
  TakeInputFocusWithoutWindowManager(this);
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    modal->raise();
    modal->activateWindow();
    TakeInputFocusWithoutWindowManager(modal);
  }
}

void TMainForm1::HandleDropFile(const QString& fn) {
  if (!IsProjectFileName(fn)) {
    GetLogger()->Log(llWarning, QStringLiteral("Unsupported file handed over: ") + fn);
    return;
  }
  if (CheckWindowCount() && CheckOpened(ParseFileReference(fn).FileName)) LoadDelayed(fn, QString());
}

// ---- the opening road

bool TMainForm1::CheckWindowCount() {
  if (ProjectWindowCount() < kMaxProjectWindows) return true;
  MessageDlg2(TrWith(QStringLiteral("TooManyOpenWindows"), QString::number(kMaxProjectWindows)), mtWarning,
              MsgDlgButtons({mbOK}));
  return false;
}

bool TMainForm1::CheckOpened(const QString& fn, const QString& WebID) {
  if ((fn.isEmpty() || !FindPrjChildByFilename(fn)) && (WebID.isEmpty() || !FindPrjChildByWebID(WebID)))
    return true;
  return MessageDlg2(Tr(QStringLiteral("FileAlreadyOpen")), mtConfirmation,
                     MsgDlgButtons({mbYes, mbCancel})) != mrCancel;
}

void TMainForm1::ExecOpenDialog() {
  TOpenForm1* f = GetOpenForm();
  LoadedBikeCountLast = 0;
  if (!CheckWindowCount()) {
    f->StartWithweblib = false;
    return;
  }
  if (!f->StartWithweblib && (GlobalSettings().UseSimpleOpenForm || FileTypeToOpen != ftBike ||
                              (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier))) {
    ExecPlainOpenDialog();
    return;
  }
  if (f->exec() != QDialog::Accepted) return;
  LoadedBikeCountLast = static_cast<int>(f->FileList.size());
  if (f->WebSearch()->WebResults()) return fOnline->QueueWebRefs(f->FileList);
  for (const QString& fn : f->FileList) {
    if (!CheckWindowCount()) break;
    if (CheckOpened(fn)) LoadDelayed(fn, QString());
  }
}

void TMainForm1::ExecPlainOpenDialog() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, Tr(QStringLiteral("Open")), GlobalSettings().OpenDir, QStringLiteral("Bike files (*.qvk *.bke)"));
  FileTypeToOpen = ftBike;
  if (files.isEmpty() || QFileInfo(files.first()).suffix().toLower() != QStringLiteral("qvk")) return;
  GlobalSettings().OpenDir = QFileInfo(files.first()).absolutePath() + u'/';
  LoadedBikeCountLast = static_cast<int>(files.size());
  for (const QString& fn : files) {
    if (!CheckWindowCount()) break;
    if (CheckOpened(fn)) LoadDelayed(fn, QString());
  }
}

void TMainForm1::LoadDelayed(const QString& fn, const QString& WindowSettings) {
  ++fLoadsQueued;
  GetIdleManager()->AddSingleTask(Guarded([this, fn, WindowSettings] {
                                    --fLoadsQueued;
                                    if (AppClosing) return;
                                    if (CheckWindowCount()) DoLoad(fn, WindowSettings);
                                    if (FilesToReloadCopy.contains(fn)) CheckStartupReloadedAll();
                                  }),
                                  false, QStringLiteral("load") + RandomLetters(4), 0, false);
}

TProjectWindow* TMainForm1::DoLoad(const QString& Text, const QString& WindowSettings) {
  if (Text.trimmed().isEmpty()) return nullptr;
  const TFileReference ref = ParseFileReference(Text);
  const QString fn = ref.FileName;
  // Only a name with nothing behind it is missing; a folder or device there is told as no bike file.
  if (!QFileInfo::exists(fn)) {
    MessageDlg2(TrWith(QStringLiteral("FileNotExists"), fn.isEmpty() ? QStringLiteral("-") : fn), mtError,
                MsgDlgButtons({mbOK}));
    return nullptr;
  }
  // What the file itself shows is told plainly; anything else only the reading can tell.
  if (const QString problem = ProjectFileProblem(fn); !problem.isEmpty()) {
    MessageDlg2(ProjectFileProblemMessage(fn, problem), mtError, MsgDlgButtons({mbOK}));
    return nullptr;
  }
  LoadingProject = true;
  // The window comes only when the file was read; a damaged file has given its message.
  TProjectWindow* w = OpenAndPlace([&] { return TProjectWindow::OpenFile(fn, WindowSettings); },
                                   QStringLiteral("MainForm DoLoad"));
  LoadingProject = false;
  for (const QString& line : FilesToReloadCopy)
    if (w && line.contains(fn)) w->AutoLoaded = true;
  if (w && ref.HasBounds) {
    // The stored bounds are the window's; as a window that fills the client area, it is given its
    // room back by the client area's next layout pass.
    w->setGeometry(ref.Bounds);
    fClientArea->layout()->invalidate();
  }
  return w;
}

TProjectWindow* TMainForm1::OpenAndPlace(const std::function<TProjectWindow*()>& Open,
                                         const QString& Context) {
  TProjectWindow* w = nullptr;
  try {
    w = Open();
    if (w) {
      w->AutoLoaded = ReloadCount > 0;
      PlaceProjectWindow(w);
      w->OnShow1();
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(e, Context);
    delete w;  // no half-made window stays
    w = nullptr;
  }
  UpdateCommands();
  return w;
}

void TMainForm1::PlaceProjectWindow(TProjectWindow* w) {
  w->setParent(fClientArea, Qt::Widget);
  w->setAttribute(Qt::WA_DeleteOnClose);
  connect(w, &QObject::destroyed, this, [this] { NeedUpdateList(true); });
  if (fClientArea->indexOf(w) < 0) fClientArea->addWidget(w);
  w->show();
  if (!w->Bike()->FileName.isEmpty() && QFileInfo(w->Bike()->FileName).isFile())
    AddToFileList(w->Bike()->FileName, w->Bike()->GetName());
  FocusingPrjChild = w;
  if (ReloadCount == 0) SaveSettings(true);
  NeedUpdateList(false);
}

TProjectWindow* TMainForm1::LoadStringList(const QStringList& SL, const QString& NewFileName) {
  if (!CheckWindowCount()) return nullptr;
  return OpenAndPlace([&] { return TProjectWindow::OpenText(SL, NewFileName); },
                      QStringLiteral("MainForm LoadStringList"));
}

void TMainForm1::CheckStartupReloadedAll() {
  if (ReloadCount <= 0 || --ReloadCount > 0) return;
  GetIdleManager()->AddSingleTask(Guarded([this] { AfterProgramStartup(); }), true,
                                  QStringLiteral("AfterProgramStartup"), 250, true);
}

void TMainForm1::AfterProgramStartup() {
  // The tabs keep the order they had when the program was closed.
  for (int i = 0; i < FilesToReloadCopy.size(); ++i) {
    QString fn = FilesToReloadCopy[i];
    const TFileReference ref = ParseFileReference(fn);
    if (TProjectWindow* w = FindPrjChildByFilename(ref.FileName); w && i < ProjectWindowCount())
      MoveProjectWindow(w, i);
  }
  FilesToReloadCopy.clear();
  ForEachPrjChild([](TProjectWindow* w) { w->AfterProgramStartup(); });
  UpdateList(false);
  if (!ActiveWndToSet.isEmpty()) {
    Log("Activating window " + ActiveWndToSet);
    if (TProjectWindow* w = FindPrjChildByFilename(ActiveWndToSet))
      ActivateWindow(w);
    else
      Log("Window not found.");
  }
}

void TMainForm1::AddToFileList(const QString& FileName, const QString& BikeName) {
  ::AddToFileList(fRecentFiles, FileName, BikeName);
}

void TMainForm1::ShowRecentFilesMenu() {
  FilesPopMenu->clear();
  for (const TRecentItem& item : RecentMenuItems(fRecentFiles)) {
    const QString fn = item.FileName;
    QAction* a = FilesPopMenu->addAction(RecentMenuText(item));
    connect(a, &QAction::triggered, this, [this, fn] {
      if (CheckWindowCount() && CheckOpened(fn)) DoLoad(fn, QString());
    });
  }
  if (fRecentFiles.isEmpty()) FilesPopMenu->addAction(QStringLiteral("- no files -"))->setEnabled(false);
  UpdateCommands();
  FilesPopMenu->exec(QCursor::pos());
}

// ---- window list and tabs

int TMainForm1::PrjChildrenCount() const {
  return ProjectWindowCount();
}

TProjectWindow* TMainForm1::GetPrjChildren(int n) const {
  return GetProjectWindow(n);
}

TProjectWindow* TMainForm1::FindPrjChildByFilename(const QString& fn) const {
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (!w->Closing && w->Bike() && w->Bike()->FileName == fn) return w;
  }
  return nullptr;
}

TProjectWindow* TMainForm1::FindPrjChildByWebID(const QString& WebID) const {
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (!w->Closing && w->Bike() && !WebID.isEmpty() && w->Bike()->WebID == WebID) return w;
  }
  return nullptr;
}

TProjectWindow* TMainForm1::ActivePrjChild() const {
  const int i = tabcFiles->currentIndex();
  if (i < 0) return nullptr;
  auto* w = reinterpret_cast<TProjectWindow*>(tabcFiles->tabData(i).value<quintptr>());
  return IsProjectWindow(w) ? w : nullptr;
}

void TMainForm1::SetActivePrjChild(TProjectWindow* W) {
  if (AppClosing) return;
  if (!IsProjectWindow(W)) W = nullptr;
  ActivateWindow(W);
}

void TMainForm1::ActivateWindow(TProjectWindow* W) {
  if (!IsProjectWindow(W)) return;
  W->setVisible(true);
  fClientArea->setCurrentWidget(W);
  for (int i = 0; i < tabcFiles->count(); ++i)
    if (tabcFiles->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(W)) {
      const bool was = UpdatingList;
      UpdatingList = true;
      tabcFiles->setCurrentIndex(i);
      UpdatingList = was;
    }
  // A window that has not been brought up to date yet is, again.
  if (FLastActiveChild == W && !W->FirstActivate) return;
  FLastActiveChild = W;
  W->ActivateCalled = false;
  W->raise();
  // A control of W that has the focus keeps it: the user may be typing there.
  if (QWidget* focus = W->window()->focusWidget(); !focus || (focus != W && !W->isAncestorOf(focus)))
    W->setFocus();
  // A child window gets no activation of its own from the desktop: it is brought up to date here.
  QPointer<TProjectWindow> target(W);
  GetIdleManager()->AddSingleTask(Guarded([target] {
                                    if (target && IsProjectWindow(target) && !target->ActivateCalled)
                                      target->FormActivate();
                                  }),
                                  false, QStringLiteral("checkactivate"), 500, true);
}

void TMainForm1::tabcFilesChange(int Index) {
  if (UpdatingList || Index < 0) return;
  auto* w = reinterpret_cast<TProjectWindow*>(tabcFiles->tabData(Index).value<quintptr>());
  if (!IsProjectWindow(w)) return;
  w->StopAnimation();
  FLastActiveChild = nullptr;
  FocusingPrjChild = w;
  ActivateWindow(w);
}

void TMainForm1::ForEachPrjChild(const std::function<void(TProjectWindow*)>& P) const {
  for (int i = 0; i < ProjectWindowCount(); ++i) P(GetProjectWindow(i));
}

TProjectWindow* TMainForm1::GetChildWithCaption(const QString& s, bool AllowClosing) const {
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (w->windowTitle() == s && (AllowClosing || !w->Closing)) return w;
  }
  return nullptr;
}

void TMainForm1::GetClientSizes(int& w, int& h) const {
  w = width() - 4;
  h = height() - pnTBH->height() - 4;
}

void TMainForm1::UpdateSyncTravel() {
  const TGlobals& g = GlobalSettings();
  ForEachPrjChild([&g](TProjectWindow* w) {
    TFrameCalculator* b = w->Bike();
    if (!b) return;
    const bool front = w->SetFrontPos(int(std::nearbyint(b->MaxFTravel * g.SyncFrontPct)), false);
    const bool rear = w->SetRearPos(int(std::nearbyint(b->MaxRTravel * g.SyncRearPct)), false);
    if (front || rear) w->DrawQuivert(false);
  });
}

void TMainForm1::SetCogs(int RC, int FC) {
  GlobalSettings().FCogs = FC;
  GlobalSettings().RCogs = RC;
  ApplySyncedCogs(RC, FC);
}

void TMainForm1::keyPressEvent(QKeyEvent* e) {
  // Shift+F11: the live-object report, for finding leaks in use.
  if (e->key() == Qt::Key_F11 && e->modifiers() == Qt::ShiftModifier) {
    const QString report = TBaseObject::Statistics();
    if (!report.isEmpty()) ShowInfoDlg(report);
    return;
  }
  // The focus may sit on the tab bar or on this window itself: the bike window's keys still work.
  // Its key handler takes them as keys of its own; a key it leaves comes back here unforwarded.
  static bool forwarding = false;
  if (TProjectWindow* w = ActivePrjChild(); w && !forwarding) {
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
    forwarding = true;
    const bool used = QCoreApplication::sendEvent(w, &copy);
    forwarding = false;
    if (used) return;
  }
  // With no bike open the main window's own keys of the table still work.
  if (!forwarding && TProjectWindow::HandleGlobalShortcuts(e->key(), e->modifiers())) return;
  TBaseForm::keyPressEvent(e);
}

void TMainForm1::wheelEvent(QWheelEvent* e) {
  // A control of the bike window that leaves the turn passes it up here again: it is not sent back.
  static bool forwarding = false;
  TProjectWindow* w = ActivePrjChild();
  if (w && !forwarding) {
    forwarding = true;
    const bool used = w->FormMouseWheel(e->angleDelta().y(), e->globalPosition().toPoint());
    forwarding = false;
    if (used) {
      e->accept();
      return;
    }
  }
  TBaseForm::wheelEvent(e);
}

void TMainForm1::SelectNextTab(int Step) {
  const int n = tabcFiles->count();
  if (n < 1 || ProjectWindowCount() < 1) return;
  tabcFiles->setCurrentIndex(((tabcFiles->currentIndex() + Step) % n + n) % n);
}

void TMainForm1::UpdateList(bool bSaveSettings) {
  // Before the first activation the window's texts and sizes are not set yet: the activation
  // rebuilds the list.
  if (AppClosing || !isVisible() || FirstActivate || UpdatingList) return;
  UpdatingList = true;
  try {
    if (bSaveSettings) SaveSettings(true);
    TProjectWindow* select = IsProjectWindow(FocusingPrjChild) ? FocusingPrjChild.data() : ActivePrjChild();
    FocusingPrjChild = nullptr;
    QStringList names;
    for (int i = 0; i < ProjectWindowCount(); ++i) names << GetProjectWindow(i)->Bike()->GetName();
    std::vector<std::pair<QString, TProjectWindow*>> tabs;
    for (int i = 0; i < ProjectWindowCount(); ++i) {
      TProjectWindow* w = GetProjectWindow(i);
      QString caption = GetBikeCaption(names[i], names, i);
      if (!w->Bike()->FileName.isEmpty())
        caption += QStringLiteral(" (") + QFileInfo(w->Bike()->FileName).fileName() + ')';
      w->setWindowTitle(caption);
      tabs.emplace_back(GetBikeCaption(w->Modified() ? names[i] + QStringLiteral(" *") : names[i], names, i),
                        w);
    }
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) {
      return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    while (tabcFiles->count() > static_cast<int>(tabs.size())) tabcFiles->removeTab(tabcFiles->count() - 1);
    while (tabcFiles->count() < static_cast<int>(tabs.size())) tabcFiles->addTab(QStringLiteral("x"));
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
      tabcFiles->setTabText(i, tabs[i].first);
      tabcFiles->setTabData(i, QVariant::fromValue(reinterpret_cast<quintptr>(tabs[i].second)));
      tabcFiles->setTabToolTip(i, QFileInfo(tabs[i].second->Bike()->FileName).fileName());
    }
    // Every window's comparison list follows the captions just set.
    for (int i = 0; i < ProjectWindowCount(); ++i) GetProjectWindow(i)->UpdateOtherFramesList();
    if (!select && ProjectWindowCount() > 0) select = GetProjectWindow(0);
    UpdatingList = false;
    // The window already in front keeps what has the focus inside it.
    if (select) SetActivePrjChild(select);
  } catch (...) {
    UpdatingList = false;
    throw;
  }
  UpdatingList = false;
  UpdateCommands();
  WriteStateFile();
}

void TMainForm1::NeedUpdateList(bool bSaveSettings) {
  if (AppClosing || !GetIdleManager()) return;
  if (bSaveSettings) SaveSettings(true);
  if (!AppClosing && isVisible())
    GetIdleManager()->AddSingleTask(Guarded([this] { UpdateList(false); }), false,
                                    QStringLiteral("updatelist"), 100, true);
}

void TMainForm1::CloseAll() {
  for (int i = ProjectWindowCount() - 1; i >= 0; --i)
    if (TProjectWindow* w = GetProjectWindow(i); w && ProjectMayClose(w)) w->close();
  FLastActiveChild = nullptr;
  NeedUpdateList(true);
  UpdateCommands();
}

void TMainForm1::SaveSettings(bool WithFiles) {
  TRegistryIniFile& ini = SettingsIni();
  fSettings.Skin = StoredSkinValue();
  fSettings.Monitor = GetMonitorIndex();
  TGraphDraw::SetCurveCountLimit(fSettings.MaxCurves);
  WriteProgramSettings(ini, fSettings);
  if (WithFiles) {
    WriteRecentFiles(ini, fRecentFiles);
    std::vector<TOpenFileEntry> open;
    for (int i = 0; i < ProjectWindowCount(); ++i) {
      TProjectWindow* w = GetProjectWindow(i);
      // A window still loading keeps the line it was given.
      const QString ws = w->LoadedWindowSettings.isEmpty() ? w->SaveWndSettings() : w->LoadedWindowSettings;
      open.push_back({w->geometry(), w->Bike() ? w->Bike()->FileName : QString(), ws});
    }
    TProjectWindow* active = ActivePrjChild();
    WriteOpenFiles(ini, open, LoadingProject,
                   active && active->Bike() ? active->Bike()->FileName : QString());
  }
  if (!ini.Sync()) GetLogger()->Log(llError, ini.Registry().WriteError());
}

// ---- shut-down

bool TMainForm1::ProjectMayClose(TProjectWindow* W) {
  if (!W || !W->Modified()) return true;
  ActivateWindow(W);
  const QString name = W->Bike() ? W->Bike()->GetName() : QString();
  switch (MessageDlg2(TrWith(QStringLiteral("SaveChanges"), name), mtConfirmation,
                      MsgDlgButtons({mbYes, mbNo, mbCancel}))) {
    case mrYes:
      return W->Save();  // a failed save keeps the window and its changes
    case mrNo:
      return true;
    default:
      return false;
  }
}

bool TMainForm1::FormCloseQuery() {
  Log("mainw close start");
  SaveSettings(true);
  // Every project window is asked first, in window order; one refusal keeps them all open.
  for (int i = 0; i < ProjectWindowCount(); ++i)
    if (!ProjectMayClose(GetProjectWindow(i))) {
      Log("mainw close end: refused");
      return false;
    }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AppClosing = true;
  // Files handed over and not opened yet are told, not lost unseen.
  for (const QString& fn : std::as_const(fHandedOver)) NoteNotOpened(fn, ProgramClosingReason());
  fHandedOver.clear();
  if (!fNotOpened.isEmpty()) {
    QApplication::restoreOverrideCursor();
    TellNotOpened();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  for (int i = ProjectWindowCount() - 1; i >= 0; --i) {
    TProjectWindow* w = GetProjectWindow(i);
    UnregisterProjectWindow(w);
    delete w;
  }
  if (auto* im = GetIdleManager()) {
    im->RemoveOnIdle(this, &TMainForm1::IdleProc);
    im->Suspend();
    im->Clear();
  }
  SetCrashDialogEnabled(false);
  GetSkinContainerForm()->sSkinManager1.SetActive(false);
  QApplication::restoreOverrideCursor();
  Log("mainw close end");
  return true;
}

void TMainForm1::closeEvent(QCloseEvent* e) {
  if (!fClosed && !FormCloseQuery()) {
    e->ignore();
    return;
  }
  fClosed = true;
  TBaseForm::closeEvent(e);
}

void TMainForm1::reject() {
  if (fClosed) TBaseForm::reject();
}

// ---- test hook

void TMainForm1::WriteStateFile(bool Always) {
  const QString path = qEnvironmentVariable("QUIVERT_STATE_FILE");
  if (path.isEmpty() || (!Always && GetTicks() - fLastStateWrite < 250)) return;
  // Written only as a regular file of its own: never through a link into another file.
  if (ClassifyUserFileNoLink(path) == TUserFileKind::Refused) return;
  fLastStateWrite = GetTicks();
  QJsonObject o;
  o["status"] = LauncherComm().GetLaunchStatus();
  o["pid"] = QCoreApplication::applicationPid();
  o["phase"] = IdlePhase;
  QJsonArray tabs;
  for (int i = 0; i < tabcFiles->count(); ++i) tabs.append(tabcFiles->tabText(i));
  o["tabs"] = tabs;
  QJsonArray windows;
  bool drawn = false;
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    QJsonObject wo;
    wo["file"] = w->Bike() ? w->Bike()->FileName : QString();
    wo["draws"] = w->DrawCounter();
    wo["visible"] = w->isVisible();
    drawn = drawn || (w->DrawCounter() > 0 && w->isVisible());
    windows.append(wo);
  }
  o["windows"] = windows;
  o["mapped"] = windowHandle() && windowHandle()->isExposed();
  o["active"] = isActiveWindow();
  // Where a test presses OK or Enter on the start-up About box.
  if (fAboutBox && fAboutBox->isVisible()) {
    const QWidget* ok = fAboutBox->findChild<QWidget*>(QStringLiteral("OKButton"));
    const QPoint at = ok ? ok->mapToGlobal(ok->rect().center()) : QPoint();
    o["about"] =
        QJsonObject{{"window", static_cast<qint64>(fAboutBox->winId())}, {"okx", at.x()}, {"oky", at.y()}};
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QJsonDocument(o).toJson());
  f.commit();
  if (drawn) {
    // Written beside and renamed, so a reader never sees half a picture.
    const QString png = path + QStringLiteral(".png");
    if (grab().save(png + QStringLiteral(".part.png"))) {
      QFile::remove(png);
      QFile::rename(png + QStringLiteral(".part.png"), png);
    }
  }
}
