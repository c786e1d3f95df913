#include "mainwindow/program_main.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "appframe/appframe_units.h"
#include "appframe/files_not_opened.h"
#include "appframe/message_dialogs.h"
#include "appframe/splash.h"
#include "bikemodel/bike_templates.h"
#include "bikemodel/bikemodel_units.h"
#include "drawing/bitmap_lib.h"
#include "foundation/crash_report_setup.h"
#include "foundation/foundation_units.h"
#include "foundation/logger.h"
#include "foundation/message_box.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "mainwindow/language_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/online_translate.h"
#include "mainwindow/program_end.h"
#include "mainwindow/program_instance.h"
#include "mainwindow/program_settings.h"
#include "mainwindow/startup_messages.h"
#include "mainwindow/tour_file.h"
#include "mainwindow/web_units.h"
#include "platform/channel/file_hand_over.h"
#include "platform/channel/launcher_comm.h"
#include "platform/channel/wm_handler.h"
#include "platform/heap_reuse.h"
#include "platform/single_instance_lock.h"
#include "projectwindow/animation_controls.h"
#include "projectwindow/cog_selection.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"

namespace {

// As long as a launcher waits for a running program's answer.
constexpr int kHandOverWaitMs = 20000;
// How long a file not taken may wait for another process's turn at "LoadNow".
constexpr int kLeaveForNextStartMs = 2000;

void Log(const QString& s) {
  GetLogger()->Log(llDebug, s);
}

void Status(int n) {
  LauncherComm().SendLaunchStatus(n);
}

// The running program has another working folder: a relative name is made absolute here.
QString AbsoluteIfExists(const QString& a) {
  return QFileInfo::exists(a) ? QFileInfo(a).absoluteFilePath() : a;
}

}  // namespace

void HandOverToRunningProgram(const QStringList& Args) {
  // The first argument, as it stands, is the file to open; the other files are told of.
  QStringList files{AbsoluteIfExists(Args.first())};
  for (qsizetype i = 1; i < Args.size(); ++i)
    if (!Args[i].trimmed().isEmpty() && !IsProgramOption(Args[i])) files << AbsoluteIfExists(Args[i]);
  const qint64 program = RunningProgramProcess();
  const auto pause = [](int Ms) {
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
  };
  const THandOverAnswer answer = program != 0
                                     ? HandFilesOver(LauncherComm(), program, files, kHandOverWaitMs, pause)
                                     : THandOverAnswer::NoAnswer;
  if (answer == THandOverAnswer::Taken) {
    Log("handed over, the program took " + files.join(QStringLiteral(", ")));
    return;
  }
  // A program that is ending (or of an older build) leaves the file to the next program that
  // starts, which opens it once its start-up is done.
  const bool left = !IsProgramOption(files.first()) &&
                    HandOverInTurn(SettingsIni(), files.first(), kLeaveForNextStartMs, [](int Ms) {
                      QThread::msleep(static_cast<unsigned long>(Ms));
                      return true;
                    });
  QList<TFileNotOpened> notOpened;
  const QString reason =
      answer == THandOverAnswer::Closing ? ProgramClosingReason() : ProgramDidNotAnswerReason();
  for (const QString& f : files)
    if (!IsProgramOption(f)) notOpened.push_back({f, reason});
  if (notOpened.isEmpty()) return;
  QString text = FilesNotOpenedText(notOpened);
  if (left) text += QStringLiteral("\r\r") + files.first() + QStringLiteral("\r") + OpensAtNextStartReason();
  GetLogger()->Log(llWarning, QString(text).replace(u'\r', u' '));
  ShowMessageBox(QStringLiteral("Quivert"), text, mbWarning);
}

bool StartTemplates() {
  try {
    if (InitTemplates()) return true;
  } catch (const std::exception& e) {
    // A missing archive, or one that cannot be opened, is told like a damaged one.
    GetLogger()->Log(e, QStringLiteral("InitTemplates"));
  }
  MessageDlg2(MsgDlgLangStr(QStringLiteral("TemplateInitError")), mtError, MsgDlgButtons({mbCancel}));
  return false;
}

void RegisterMainWindowUnits() {
  RegisterUnitInit(QStringLiteral("launchercomm"), TProcref([] { LauncherComm().InitLauncherComm(); }),
                   TProcref([] { LauncherComm().ReleaseLauncherComm(); }), QString());
  RegisterWebUnits();
  // The main window's own step only marks the place in the log; its release has nothing to do.
  RegisterUnitInit(QStringLiteral("Main"), TProcref([] {
                     Log("mainw init start");
                     Log("mainw init end");
                   }),
                   TProcref([] {}), QString());
  RegisterUnitInit(QStringLiteral("ping"), TProcref([] { LauncherComm().InitPing(); }),
                   TProcref([] { LauncherComm().ReleasePing(); }), QString());
}

void RegisterProgramUnits() {
  // In the order in which the program's units load: the steps without dependencies run in it.
  RegisterFoundationUnits();
  RegisterDrawingUnits();
  RegisterIdleUnits();
  RegisterTorvexUnit();
  RegisterBikeModelUnits();
  RegisterFoundationLateUnits();
  RegisterAppFrameUnits();
  RegisterTranslateUnit();
  RegisterBalloonsUnit();
  RegisterProjectManagerUnit();
  RegisterProjectWindowUnit();
  RegisterAnimationControlsUnit();
  RegisterCogPresetsUnit();
  RegisterMainWindowUnits();
}

int RunQuivert(int argc, char** argv) {
  // Before anything is allocated: a drag's frames reuse the memory the last frame freed.
  KeepFreedHeapForReuse();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quivert"));
  const QStringList args = QApplication::arguments().mid(1);
  InstallStartupMessageBoxes();
  // Taken before the first log line: only the holder starts the log afresh.
  TSingleInstanceLock mutex(QStringLiteral("QuivertApplication"));
  const TSingleInstanceLock::TResult instance = TakeInstanceLock(mutex);
  const auto log = [](const QString& s) { GetLogger()->Log(llInfo, s); };
  LauncherComm().SetLog(log);
  TWMHandler::SetLog(log);

  RegisterProgramUnits();

  Status(2);
  if (!UnitInitStartup()) return 1;
  Log("unit initialization ended");
  Status(3);

  Log("creating mutex");
  if (instance == TSingleInstanceLock::lrAlreadyExists) {
    if (!args.isEmpty()) HandOverToRunningProgram(args);
    Log("detected running instance");
    LauncherComm().ReportStartupDone();
    TWMHandler::FlushPosts(5000);
    // The process ends here, as it is: the release steps are not for this path, and taking the
    // application object down would first load the font configuration it never used (0.1 s).
    std::fflush(nullptr);
    std::_Exit(0);
  }

  Log("app init start");
  Status(4);
  InitAppFrame(QApplication::arguments());
  Status(5);
  Log("app init end");
  TellOfMissingInstanceLock(instance);
  QLocale::setDefault(QLocale::c());
  QApplication::setApplicationDisplayName(QString());
  QApplication::setQuitOnLastWindowClosed(false);

  Status(6);
  ShowSplash();
  Log("splash started");
  Status(7);
  Status(8);
  Log("create forms");
  if (!StartLanguage(ReadLanguageExt(SettingsIni()))) return 1;
  if (!StartTemplates()) return 0;
  auto main = std::make_unique<TMainForm1>(args);
  Status(9);
  // The dialogs of later parts of the program are made here as they come.
  Log("forms created");
  Status(10);
  Status(11);
  Status(12);

  // A request of the system to end (log-out, kill) closes the program in order.
  TProgramEnd end(main.get());
  end.OnEnding = [form = main.get()](bool Ending) { form->EndRequested = Ending; };
  main->resize(1280, 860);
  main->show();
  Log("app run...");
  const int rc = app.exec();
  Log("app finished...");
  main.reset();
  return FinishRun(rc);
}

int FinishRun(int rc) {
  const bool released = UnitInitShutdown();
  SetCrashDialogEnabled(false);
  Log("exiting");
  FinalizeFoundationUnits();
  return released ? rc : 1;
}
