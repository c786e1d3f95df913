// Starts the real quivert binary (under Xvfb), talks to it over the launcher channel as the launcher
// does, and reads the state the program writes for tests (QUIVERT_STATE_FILE) and its window grab.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/folders.h"
#include "foundation/settings_store.h"
#include "foundation/zipper.h"
#include "mainwindow/launchtest/launch_support.h"
#include "platform/channel/launcher_comm.h"
#include "platform/channel/wm_handler.h"
#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

namespace {

// Far above what a second start of the program takes on a busy machine.
constexpr int kSecondStartMs = 180000;

// Pixels of clear colour (the bike's links, shock and marks); the empty window is grey and white.
int ColouredPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2)
      if (QColor(img.pixel(x, y)).hsvSaturation() > 100) ++n;
  return n;
}

TEST(QuivertProgram, StartsWithABikeTakesOverASecondStartsFileAndEndsCleanly) {
  const QString binary = qEnvironmentVariable("QUIVERT_BINARY");
  ASSERT_FALSE(binary.isEmpty()) << "QUIVERT_BINARY not set";
  QTemporaryDir work;
  const QString bikes = work.filePath("bikes");
  TZipper::CreateFromFile(qEnvironmentVariable("QUIVERT_SAMPLE_BIKES"), {}).ExtractToFolder("*.*", bikes);
  const QStringList files = QDir(bikes).entryList({"*.qvk"}, QDir::Files, QDir::Name);
  ASSERT_GE(files.size(), 2);
  const QString first = QDir(bikes).filePath(files[0]);
  const QString second = QDir(bikes).filePath(files[1]);
  const QString stateFile = work.filePath("state.json");

  // The environment is this test's private home (XDG folders), plus the state file.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUIVERT_STATE_FILE", stateFile);
  env.insert("QT_QPA_PLATFORM", "xcb");

  TLauncherComm launcher;
  launcher.InitPing();
  launcher.InitLauncherComm();
  {
    // The home is the test program's: a repeat finds the projects the last run left open, in
    // folders gone since, and would open them too.
    TRegistryIniFile ini(kSettingsKey);
    ini.EraseSection("OpenFiles");
    ASSERT_TRUE(ini.Sync());
  }

  QProcess a;
  a.setProcessEnvironment(env);
  a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  a.start(binary, {first});
  ASSERT_TRUE(a.waitForStarted());

  // Fully started, as the launcher sees it.
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!launcher.PongReceived() || launcher.PongValue() < 100) launcher.SendPing();
        return launcher.PongReceived() && launcher.PongValue() == 100;
      },
      60000));

  // The main window shows the bike's tab and a drawn bike.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QJsonObject st = ReadState(stateFile);
        const QJsonArray w = st["windows"].toArray();
        return w.size() == 1 && w[0].toObject()["draws"].toInt() > 0 && st["tabs"].toArray().size() == 1;
      },
      30000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString()
      << FileBytes(GetAppDataFolder() + "quivert.log.txt").right(8000).toStdString();
  QJsonObject state = ReadState(stateFile);
  EXPECT_EQ(state["windows"].toArray()[0].toObject()["file"].toString(), first);
  ASSERT_EQ(state["tabs"].toArray().size(), 1);
  EXPECT_TRUE(
      state["tabs"].toArray()[0].toString().contains(QFileInfo(first).completeBaseName().section(' ', 1)));
  // The grab is written again while the program runs; the first may come before the first paint.
  EXPECT_TRUE(WaitUntil([&] { return ColouredPixels(QImage(stateFile + ".png")) > 300; }, 20000))
      << "no bike on the window";
  // For a person to look at; copy does not replace an older picture.
  const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath("launch_test_first.png");
  QFile::remove(picture);
  QFile::copy(stateFile + ".png", picture);

  // A second start hands its file over and ends at once with 0, and leaves the running program's
  // log alone: it writes a log of its own.
  const QString log = GetAppDataFolder() + "quivert.log.txt";
  const QByteArray logBefore = FileBytes(log);
  ASSERT_TRUE(logBefore.contains("Log started"));
  // An empty hand-over lock (a launcher killed between making it and writing its process id)
  // keeps no file back.
  const QString lock = PrivateRuntimeFolder() + QStringLiteral("handover.lock");
  ASSERT_FALSE(PrivateRuntimeFolder().isEmpty());
  {
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
  }
  const auto removeLock = qScopeGuard([&] { QFile::remove(lock); });
  QProcess b;
  b.setProcessEnvironment(env);
  b.start(binary, {second});
  // It ends once the program has answered. On a busy machine a second start takes long to load and
  // start up before it asks (8 s at a load of 20, mostly the libraries and the start-up steps), and
  // it waits for the answer 20 s at most.
  ASSERT_TRUE(b.waitForFinished(kSecondStartMs));
  EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(b.exitCode(), 0);
  EXPECT_TRUE(FileBytes(log).startsWith(logBefore));
  EXPECT_TRUE(FileBytes(GetAppDataFolder() + "quivert.second.log.txt").contains("detected running instance"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QJsonObject st = ReadState(stateFile);
        const QJsonArray w = st["windows"].toArray();
        return w.size() == 2 && w[1].toObject()["draws"].toInt() > 0 && st["tabs"].toArray().size() == 2;
      },
      30000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString()
      << FileBytes(log).mid(logBefore.size()).right(8000).toStdString();
  state = ReadState(stateFile);
  EXPECT_EQ(state["windows"].toArray()[1].toObject()["file"].toString(), second);
  EXPECT_EQ(state["tabs"].toArray().size(), 2);
  EXPECT_EQ(a.state(), QProcess::Running);

  // Second starts at once while two bikes are open: each ends with 0 once the program has taken its
  // file, and the program tells of all of them in one message, which it logs.
  constexpr int kAtOnce = 6;
  std::vector<std::unique_ptr<QProcess>> more;
  QStringList moreFiles;
  for (int i = 0; i < kAtOnce; ++i) {
    moreFiles << work.filePath(QStringLiteral("more %1.qvk").arg(i));
    more.push_back(std::make_unique<QProcess>());
    more.back()->setProcessEnvironment(env);
  }
  for (int i = 0; i < kAtOnce; ++i) more[i]->start(binary, {moreFiles[i]});
  for (auto& p : more) {
    ASSERT_TRUE(p->waitForFinished(kSecondStartMs));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
  }
  // Each file is told, in a message that stays up until the user answers it.
  const auto toldOf = [&](const QString& f) {
    return FileBytes(log).contains("Handed-over file not opened: " + f.toUtf8());
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        return std::all_of(moreFiles.begin(), moreFiles.end(), toldOf) &&
               FileBytes(log).count("These files were not opened:") >= 1;
      },
      60000))
      << FileBytes(log).mid(logBefore.size()).right(6000).toStdString();
  EXPECT_EQ(ReadState(stateFile)["windows"].toArray().size(), 2);

  // A second start without a file hands nothing over: it reports 2, 3 and 100 on the channel, ends
  // with 0, and the running program goes on as it was. Statuses are broadcast to every receiver, and
  // those of the starts before may still be on their way: only this start's count. Its 2 goes out
  // before it has a receiver of its own, which would name it, so only 3 and 100 are known as its.
  QList<int> statuses;
  qint64 cProcess = 0;
  const TWMHandler statusReceiver([&](const TChannelMessage& m) {
    if (m.Name == kLaunchStatusMsgName && TWMHandler::ProcessOfHandle(m.WParam) == cProcess)
      statuses << static_cast<int>(m.LParam);
    return true;
  });
  QProcess c;
  c.setProcessEnvironment(env);
  c.start(binary, {});
  ASSERT_TRUE(c.waitForStarted());
  cProcess = c.processId();
  ASSERT_TRUE(c.waitForFinished(kSecondStartMs));
  EXPECT_EQ(c.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(c.exitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return statuses.contains(100); }, 20000));
  EXPECT_EQ(statuses, QList<int>({3, 100}));
  {
    TRegistryIniFile ini(kSettingsKey);
    ini.Sync();
    EXPECT_FALSE(ini.ValueExists("Run", "LoadNow"));
  }
  state = ReadState(stateFile);
  EXPECT_EQ(state["windows"].toArray().size(), 2);
  EXPECT_EQ(state["tabs"].toArray().size(), 2);
  EXPECT_EQ(a.state(), QProcess::Running);

  // The system asks it to end: it closes in order, with 0, and remembers both projects.
  a.terminate();
  ASSERT_TRUE(a.waitForFinished(30000));
  EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(a.exitCode(), 0);
  TRegistryIniFile ini(kSettingsKey);
  ini.Sync();
  const QString open0 = ini.ReadString("OpenFiles", "0", QString());
  const QString open1 = ini.ReadString("OpenFiles", "1", QString());
  EXPECT_TRUE(open0.endsWith(first)) << open0.toStdString();
  EXPECT_TRUE(open1.endsWith(second)) << open1.toStdString();
  EXPECT_FALSE(ini.ValueExists("Run", "LoadNow"));
}

}  // namespace
