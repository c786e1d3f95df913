#include "launcher/launcher_main.h"

#include <QApplication>

#include "appframe/appframe_units.h"
#include "foundation/crash_report_setup.h"
#include "foundation/foundation_units.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "launcher/launcher.h"
#include "launcher/launcher_ui.h"
#include "platform/channel/launcher_comm.h"
#include "platform/channel/wm_handler.h"

namespace {

constexpr int kPostsOutMs = 5000;

}  // namespace

void RegisterLauncherUnits() {
  // In the order in which the launcher's units load.
  RegisterIdleUnits();
  RegisterUnitInit(QStringLiteral("Config"), TProcref(InitSettingsStore), QString());
  RegisterUnitInit(QStringLiteral("Log"), TProcref(CreateGlobalLogger), QString(), true);
  RegisterUnitInit(QStringLiteral("madExc"),
                   TProcref([] { SetupCrashReporter(QString::fromLatin1(kLauncherProductID)); }),
                   QStringLiteral("Config"));
  RegisterUnitInit(QStringLiteral("launchercomm"), TProcref([] { LauncherComm().InitLauncherComm(); }),
                   TProcref([] { LauncherComm().ReleaseLauncherComm(); }), QString());
  RegisterUnitInit(QStringLiteral("ping"), TProcref([] { LauncherComm().InitPing(); }),
                   TProcref([] { LauncherComm().ReleasePing(); }), QString());
}

int RunStartQuivert(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("startquivert"));
  QApplication::setQuitOnLastWindowClosed(false);
  const auto log = [](const QString& s) { GetLogger()->Log(llInfo, s); };
  LauncherComm().SetLog(log);
  TWMHandler::SetLog(log);

  log(QStringLiteral("Launcher start"));
  RegisterLauncherUnits();
  if (!UnitInitStartup()) return 1;
  try {
    InitLanguage(
        SettingsIni().ReadString(QStringLiteral("Settings"), QStringLiteral("Lang"), QStringLiteral("eng")));
  } catch (const std::exception& e) {
    // The launcher's own texts are not translated; it goes on without the tables.
    GetLogger()->Log(llError, e, QStringLiteral("InitLanguage"));
  }

  TLauncherDialogs dialogs;
  int rc = 0;
  {
    TLauncher launcher(LauncherComm(), dialogs);
    rc = launcher.Run(QApplication::arguments().mid(1));
  }
  // The request to come to the front must reach the program, and the sending thread must be gone
  // before the objects it uses.
  if (!TWMHandler::StopPosting(kPostsOutMs)) log(QStringLiteral("messages to the program not sent"));
  UnitInitShutdown();
  FinalizeFoundationUnits();
  return rc;
}
