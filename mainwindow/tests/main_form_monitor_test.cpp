// The monitor of the settings is the one the main window opens on, and the one written back. It
// needs two screens: the test runs itself again on an offscreen platform that has two.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "appframe/idle_manager.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/start_settings.h"
#include "platform/registry_ini_file.h"

namespace {

constexpr char kTest[] = "MainFormMonitor.TheStoredMonitorIsTheOneTheWindowOpensOnAndKeeps";

bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// This test program again, with only this test, on two screens side by side; its output.
QString RunOnTwoScreens(int& ExitCode) {
  QTemporaryDir dir;
  QJsonArray screens;
  screens.append(QJsonObject{{"name", "left"},
                             {"x", 0},
                             {"y", 0},
                             {"width", 1600},
                             {"height", 1000},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}});
  screens.append(QJsonObject{{"name", "right"},
                             {"x", 1600},
                             {"y", 0},
                             {"width", 1280},
                             {"height", 1024},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}});
  const QString config = dir.filePath("screens.json");
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson()) < 0)
    return QStringLiteral("no configuration written");
  f.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The test program's folder: the working folder of this process may be a test's temporary one.
  p.setWorkingDirectory(QCoreApplication::applicationDirPath());
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + kTest});
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
  }
  ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAll());
}

TEST(MainFormMonitor, TheStoredMonitorIsTheOneTheWindowOpensOnAndKeeps) {
  if (QGuiApplication::screens().size() < 2) {
    int rc = 0;
    const QString out = RunOnTwoScreens(rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }
  projectwindowtests::InitBikeModel();
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int monitor : {1, 0}) {
    SCOPED_TRACE(monitor);
    // The main window closes the settings store when it goes: it is taken anew each time.
    mainwindowtests::UseTestStartSettings();
    SettingsIni().WriteInteger("Settings", "Monitor", monitor);
    auto form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
    EXPECT_EQ(form->screen(), screens[monitor]) << form->screen()->name().toStdString();
    EXPECT_TRUE(screens[monitor]->availableGeometry().contains(form->frameGeometry()))
        << form->frameGeometry().x() << "," << form->frameGeometry().y();
    form->close();
    form.reset();
    EXPECT_EQ(SettingsIni().ReadInteger("Settings", "Monitor", -1), monitor) << "written back";
    AppClosing = false;
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
  }
}

}  // namespace
