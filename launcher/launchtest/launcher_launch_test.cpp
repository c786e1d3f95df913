// Runs startquivert, which starts the real quivert beside it (under Xvfb) with a bike and ends once
// the program reports that it is fully started; a second run with another bike, while another
// window has the focus, finds the program running, pings it, hands it the bike, brings its window
// to the front and ends without starting another; a run without a file only brings it forward.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>

#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/zipper.h"
#include "launcher/main_program_process.h"
#include "platform/process_list.h"
#include "platform/registry_ini_file.h"

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

QJsonObject ReadState(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

int RunStartQuivert(const QString& binary, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(binary, args);
  if (!p.waitForFinished(150000) || p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

TEST(StartQuivert, StartsTheRealProgramWithABikeAndFindsItRunningNextTime) {
  const QString startquivert = qEnvironmentVariable("STARTQUIVERT_BINARY");
  const QString quivert = qEnvironmentVariable("QUIVERT_BINARY");
  ASSERT_FALSE(startquivert.isEmpty()) << "STARTQUIVERT_BINARY not set";
  ASSERT_EQ(QFileInfo(startquivert).absolutePath(), QFileInfo(quivert).absolutePath())
      << "not beside quivert";
  QTemporaryDir work;
  const QString bikes = work.filePath("bikes");
  TZipper::CreateFromFile(qEnvironmentVariable("QUIVERT_SAMPLE_BIKES"), {}).ExtractToFolder("*.*", bikes);
  const QStringList files = QDir(bikes).entryList({"*.qvk"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  const QString bike = QDir(bikes).filePath(files[0]);
  const QString stateFile = work.filePath("state.json");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUIVERT_STATE_FILE", stateFile);
  env.insert("QT_QPA_PLATFORM", "xcb");

  {
    // The home is the test program's: a repeat finds the bike the last run left open, in a folder
    // gone since, and would open it too.
    TRegistryIniFile ini(kSettingsKey);
    ini.EraseSection("OpenFiles");
    ASSERT_TRUE(ini.Sync());
  }
  ASSERT_EQ(GetHWndByFileName(quivert), 0) << "a quivert of this test's user runs already";
  EXPECT_EQ(RunStartQuivert(startquivert, {bike}, env), 0);
  const qint64 pid = GetHWndByFileName(quivert);
  ASSERT_NE(pid, 0) << "quivert does not run";
  // Ended however the test ends: a repeat must find no program running.
  const auto endProgram = qScopeGuard([&] {
    if (!IsOwnProcessOf(pid, quivert)) return;
    kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return ProcessExePath(pid).isEmpty(); }, 30000));
  });
  // It ended because the program is fully started, and the program opened the bike.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QJsonObject st = ReadState(stateFile);
        const QJsonArray w = st["windows"].toArray();
        return st["status"].toInt() == 100 && w.size() == 1 && w[0].toObject()["file"].toString() == bike;
      },
      30000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString();

  // The launcher's log: it ended on the program's report.
  QFile launcherLog(TLogger::MakeLogFileName(startquivert));
  ASSERT_TRUE(launcherLog.open(QIODevice::ReadOnly)) << launcherLog.fileName().toStdString();
  const QByteArray lines = launcherLog.readAll();
  EXPECT_TRUE(lines.contains("received launch status 100")) << lines.toStdString();
  EXPECT_TRUE(lines.contains("Launcher exiting.")) << lines.toStdString();

  // Another window takes the focus: the program is behind it.
  QRasterWindow cover;
  cover.setTitle("cover");
  cover.setGeometry(0, 0, 1600, 1000);
  // Without a window manager X takes a focus request only if its time is not older than the last
  // focus change, and the program took the focus after this process last heard the server's time.
  // A title change comes back as a property notice with a fresh time, so each try asks anew.
  int titles = 0;
  const auto coverProgram = [&] {
    cover.show();
    for (int attempt = 0; attempt < 10; ++attempt) {
      cover.setTitle(QStringLiteral("cover %1").arg(++titles));
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      cover.raise();
      cover.requestActivate();
      if (WaitUntil([&] { return cover.isActive() && !ReadState(stateFile)["active"].toBool(); }, 3000))
        return true;
    }
    return false;
  };
  const auto programInFront = [&] {
    return WaitUntil([&] { return ReadState(stateFile)["active"].toBool() && !cover.isActive(); }, 30000);
  };
  ASSERT_TRUE(coverProgram()) << QJsonDocument(ReadState(stateFile)).toJson().toStdString();

  // A second run with another bike hands it to the running program, which opens it and comes to
  // the front, over the other window; no second program is started.
  ASSERT_GE(files.size(), 2);
  const QString other = QDir(bikes).filePath(files[1]);
  EXPECT_EQ(RunStartQuivert(startquivert, {other}, env), 0);
  EXPECT_EQ(GetHWndByFileName(quivert), pid);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const QJsonArray w = ReadState(stateFile)["windows"].toArray();
        return w.size() == 2 && w[1].toObject()["file"].toString() == other;
      },
      30000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  EXPECT_TRUE(programInFront()) << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  launcherLog.close();
  ASSERT_TRUE(launcherLog.open(QIODevice::ReadOnly));
  const QByteArray second = launcherLog.readAll();
  EXPECT_TRUE(second.contains("pong received, app looks healthy! 100"));
  EXPECT_TRUE(second.contains("bring app window to front"));

  // A run without a file only brings the program to the front.
  ASSERT_TRUE(coverProgram()) << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  EXPECT_EQ(RunStartQuivert(startquivert, {}, env), 0);
  EXPECT_EQ(GetHWndByFileName(quivert), pid);
  EXPECT_TRUE(programInFront()) << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  EXPECT_EQ(ReadState(stateFile)["windows"].toArray().size(), 2);
  EXPECT_TRUE(IsOwnProcessOf(pid, quivert));
}

}  // namespace
