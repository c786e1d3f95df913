// Starts the real program with its start-up About box, as a new user meets it: the box is closed
// by Enter or by a click on OK, and the program goes on to open the bike named on its command line.
// The launch statuses it sends never go back once the idle start-up has passed a step, so the
// launcher never takes the start for a failed one. Run under a window manager too (openbox) with
// --gtest_repeat for the figures of a series of starts.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "foundation/settings_store.h"
#include "foundation/zipper.h"
#include "mainwindow/launchtest/launch_support.h"
#include "platform/channel/launcher_comm.h"
#include "platform/registry_ini_file.h"

namespace {

struct TCloseBy {
  const char* Name;
  bool Click;
};

class StartupAboutBox : public ::testing::TestWithParam<TCloseBy> {};

bool XDo(const QStringList& args) {
  return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

TEST_P(StartupAboutBox, ClosingItOpensTheBikeOfTheCommandLine) {
  const QString binary = qEnvironmentVariable("QUIVERT_BINARY");
  ASSERT_FALSE(binary.isEmpty()) << "QUIVERT_BINARY not set";
  QTemporaryDir work;
  const QString bikes = work.filePath("bikes");
  TZipper::CreateFromFile(qEnvironmentVariable("QUIVERT_SAMPLE_BIKES"), {}).ExtractToFolder("*.qvk", bikes);
  const QStringList files = QDir(bikes).entryList({"*.qvk"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  const QString bike = QDir(bikes).filePath(files.last());
  const QString stateFile = work.filePath("state.json");
  {
    // Nothing of an earlier run to reopen: only the command line's bike opens.
    TRegistryIniFile ini(kSettingsKey);
    ini.EraseSection("OpenFiles");
    ASSERT_TRUE(ini.Sync());
  }

  TLauncherComm launcher;
  QList<int> statuses;
  // The launcher takes a status that stands still for 20 s for a failed start.
  QElapsedTimer clock;
  clock.start();
  qint64 changed = 0, longestStill = 0;
  launcher.OnLaunchStatusReceived = [&](int code) {
    if (statuses.isEmpty() || statuses.last() != code) {
      longestStill = std::max(longestStill, clock.elapsed() - changed);
      changed = clock.elapsed();
    }
    statuses << code;
  };
  launcher.InitPing();
  launcher.InitLauncherComm();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QUIVERT_NO_STARTUP_ABOUT");  // the box shows, as for a user
  env.insert("QUIVERT_STATE_FILE", stateFile);
  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(binary, {bike});
  ASSERT_TRUE(p.waitForStarted());

  // The box is up and the start-up waits for it.
  ASSERT_TRUE(WaitUntil([&] { return ReadState(stateFile).contains("about"); }, 60000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  const QJsonObject about = ReadState(stateFile)["about"].toObject();
  if (GetParam().Click) {
    ASSERT_TRUE(XDo({"mousemove", "--sync", QString::number(about["okx"].toInt()),
                     QString::number(about["oky"].toInt()), "click", "1"}));
  } else {
    ASSERT_TRUE(
        XDo({"windowfocus", "--sync", QString::number(about["window"].toInteger()), "key", "Return"}));
  }

  // The bike of the command line is open and drawn, and the start-up has ended.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const QJsonObject st = ReadState(stateFile);
        const QJsonArray w = st["windows"].toArray();
        return st["status"].toInt() == 100 && w.size() == 1 && w[0].toObject()["file"].toString() == bike &&
               w[0].toObject()["draws"].toInt() > 0 && st["mapped"].toBool();
      },
      60000))
      << QJsonDocument(ReadState(stateFile)).toJson().toStdString();
  WaitUntil([&] { return statuses.contains(100); }, 5000);
  std::string seen;
  for (int c : statuses) seen += std::to_string(c) + ' ';
  EXPECT_TRUE(statuses.contains(100)) << seen;
  const qsizetype reached = statuses.indexOf(34);
  ASSERT_GE(reached, 0) << seen;
  for (qsizetype i = reached; i < statuses.size(); ++i)
    EXPECT_GE(statuses[i], 34) << "went back after 34: " << seen;
  EXPECT_LT(longestStill, 20000) << "a status stood still long enough for the launcher's failure message";

  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, StartupAboutBox,
                         ::testing::Values(TCloseBy{"ByEnter", false}, TCloseBy{"ByClick", true}),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
