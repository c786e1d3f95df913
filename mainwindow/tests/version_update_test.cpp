/*
 * Runs the update check and the installer download against a local HTTP server, with questions,
 * messages and desktop actions replaced by callbacks that record them. For the check, a reply is
 * fetched to the end first, and AskNewVersion then acts on what was kept from it. The download
 * tests leave that object alone and run the download window through exec(), judging it by its
 * result, its messages and the files in a temporary folder. Settings and the server address are
 * global, so the tests set what they need.
 */
#include "mainwindow/version_update.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "appframe/msg_dlg_types.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/http_get.h"
#include "mainwindow/upgrade_form.h"
#include "mainwindow/web_library.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;

namespace {

// The callbacks write to one log with a prefix for each kind, so a test can check the order across
// different actions as well as their number.
class VersionUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalSettings().CheckForNewVersion = true;
    // A fixed build date keeps the outcome independent of the day the program was built:
    // 2026-06-01 is not newer, 2030-01-05 is.
    v.BuildDateValue = QDate(2026, 6, 1);
    // Answers are handed out in the order queued. Once they run out the result is 0, since
    // takeFirst must not be called on an empty list.
    v.Ask = [this](const QString&, const QString& commands) {
      asked << commands;
      return answers.isEmpty() ? 0 : answers.takeFirst();
    };
    v.ShowInfo = [this](const QString& m) { log << "info:" + m; };
    v.ShowError = [this](const QString& m) { log << "error:" + m; };
    v.ScheduleFailure = [this](const QString& m) { log << "failure:" + m; };
    // Reports success without fetching anything.
    v.DownloadInstaller = [this](const QString& u) {
      log << "download:" + u;
      return true;
    };
    v.OpenURL = [this](const QString& u) { log << "open:" + u; };
    v.CloseMainWindow = [this] { log << "close"; };
  }
  void TearDown() override {
    SettingsIni().EraseSection("WebLibrary");
    // Two of the tests leave the switch off.
    GlobalSettings().CheckForNewVersion = true;
  }
  // Runs one check against a server that answers Reply.
  void Check(const QByteArray& reply) {
    TLoopbackHttpServer server(1, 30s);
    server.Script("/bikelibrary/latestversion.php", {200, reply});
    SetLibraryServerAddress(server.BaseAddress());
    v.StartCheckSoftwareUpdate();
    // The check returns before the reply is in. The wait must end before the server goes out of
    // scope and before its requests are read.
    WAIT_TRUE(!v.HTTP().Busy(), 10000);
    // Guards the index below. A failed ASSERT leaves only this function, not the test that called
    // it.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Params.value("product_id"), "3");
    EXPECT_EQ(server.Requests()[0].Headers.value("user-agent"), "Quivert Web Connection");
  }

  TVersionUpdate v;
  // Button results for the coming questions, to be filled before AskNewVersion is called.
  QList<int> answers;
  // The extra button captions of each question, comma separated; empty when there are none.
  QStringList asked;
  QStringList log;
};

// Each half removes one condition and keeps the other: first the switch is on without an address,
// then the address is set with the switch off.
TEST_F(VersionUpdateTest, NoRequestWithoutServerOrWhenSwitchedOff) {
  SetLibraryServerAddress("");
  v.StartCheckSoftwareUpdate();
  EXPECT_FALSE(v.HTTP().Busy());
  TLoopbackHttpServer server(1, 5s);
  SetLibraryServerAddress(server.BaseAddress());
  GlobalSettings().CheckForNewVersion = false;
  v.StartCheckSoftwareUpdate();
  EXPECT_FALSE(v.HTTP().Busy());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(VersionUpdateTest, NewerURLOpensOnlyWebAddressesThenCloses) {
  Check("2030-01-05\r\nURL\r\nhttps://get.example/new\r\n");
  ASSERT_TRUE(v.NeedsNewVersionAsk);
  answers = {mrYes};
  v.AskNewVersion();
  EXPECT_EQ(asked, QStringList{""}) << "no history: Yes only";
  // The address is opened before the main window closes.
  EXPECT_EQ(log, QStringList({"open:https://get.example/new", "close"}));

  log.clear();
  Check("2030-01-05\nURL\nfile:///usr/bin/xterm\n");
  answers = {mrYes};
  v.AskNewVersion();
  // A single entry also shows that nothing was opened and that the program was not closed.
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith("error:")) << "no other scheme reaches the desktop";
}

// A valid reply with nothing newer stays silent, while a date that cannot be used is reported
// through ScheduleFailure. Neither raises the flag that leads to a question.
TEST_F(VersionUpdateTest, NotNewerNothingAndBadDates) {
  struct Case {
    const char* reply;
    bool failure;
  };
  for (const Case& c :
       {Case{"2030-01-05\nNOTHING\n", false}, Case{"2026-06-01\nURL\nhttps://x/\n", false},
        Case{"2033-01-01\nURL\nhttps://x/\n", true}, Case{"2030-02-30\nURL\nhttps://x/\n", true}}) {
    SCOPED_TRACE(c.reply);
    log.clear();
    // Cleared along with the log, so that a result of the previous reply cannot count for this
    // one.
    v.NeedsNewVersionAsk = false;
    Check(c.reply);
    EXPECT_FALSE(v.NeedsNewVersionAsk);
    EXPECT_EQ(log.size(), c.failure ? 1 : 0);
    if (c.failure) {
      EXPECT_TRUE(log[0].startsWith("failure:New program version check failed !"));
    }
  }
}

TEST_F(VersionUpdateTest, MessageIsPlainText) {
  Check("2030-01-05\nMSG\nRead <a href=\"file:///x\">this</a>\n");
  v.AskNewVersion();
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith("info:Read "));
  // Without any '<' the text cannot be taken for markup, so the server cannot place a link in the
  // message.
  EXPECT_FALSE(log[0].contains('<'));
}

TEST_F(VersionUpdateTest, HistoryMoreInfoThenNever) {
  QByteArray reply = "2030-01-05\nDOWNLOAD\nhttps://get.example/setup.bin\nRELEASEHISTORY BEGIN\n";
  for (int i = 1; i <= 30; ++i) reply += "change " + QByteArray::number(i) + "\n";
  reply += "RELEASEHISTORY END\n";
  Check(reply);
  // 102 picks the third caption, "More info", which shows the history and asks again; 101 picks
  // the second, "Never", which ends the questions.
  answers = {102, 101};
  v.AskNewVersion();
  ASSERT_EQ(asked.size(), 2) << "More info asks again";
  EXPECT_EQ(asked[0], "Not now,Never,More info");
  ASSERT_EQ(log.size(), 2);
  // 24 changes and the closing "..." make 25 lines, joined by 24 carriage returns.
  EXPECT_EQ(log[0].count('\r'), 24);
  EXPECT_TRUE(log[0].endsWith("\r..."));
  EXPECT_TRUE(log[1].startsWith("info:Checking for updates is turned off."));
  EXPECT_FALSE(GlobalSettings().CheckForNewVersion);
  // The default passed is true, so false can only come from a stored value.
  EXPECT_FALSE(SettingsIni().ReadBool("Settings", "CheckForNewVersion", true)) << "stored at once";
}

TEST_F(VersionUpdateTest, InstallerIsStoredWithItsDigestAndNeverRun) {
  const QByteArray payload(200000, 'Q');
  TLoopbackHttpServer server(2, 30s);
  server.Script("/dl/Quivert Setup.exe", {200, payload, "application/octet-stream"});
  QTemporaryDir downloads;
  QStringList shown, opened;
  TUpgradeForm1 form;
  const testsupport::TShownByTest own(&form);  // the download window, closing by itself
  form.DownloadFolder = downloads.path();
  form.OpenFolder = [&](const QString& f) { opened << f; };
  form.ShowInfo = [&](const QString& m) { shown << m; };
  form.ShowError = [&](const QString& m) { shown << "error:" + m; };
  // The space is encoded in the address but plain in the server's path and in the stored file
  // name.
  form.URL = server.BaseAddress() + "dl/Quivert%20Setup.exe";
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  const QString expected = QDir(downloads.path()).filePath("Quivert Setup.exe");
  EXPECT_EQ(form.DownloadedFile, expected);
  const QFileInfo fi(expected);
  EXPECT_EQ(fi.size(), payload.size());
  EXPECT_FALSE(fi.isExecutable());
  const QString sha =
      QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex());
  EXPECT_EQ(form.Sha256, sha);
  // The folder is opened, not the downloaded file.
  EXPECT_EQ(opened, QStringList{downloads.path()});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(sha));
  EXPECT_TRUE(shown[0].contains("does not start it"));

  // A second download keeps the first file and takes a new name.
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  // The number goes before the extension, so the file keeps its type.
  EXPECT_EQ(form.DownloadedFile, QDir(downloads.path()).filePath("Quivert Setup (2).exe"));
}

// While the server keeps the user waiting the text beside the bar moves; Cancel ends the download
// without a message and leaves no file.
TEST_F(VersionUpdateTest, AWaitMovesTheTextAndCancelSaysNothing) {
  TLoopbackHttpServer server(1, 30s);
  testsupport::TScriptedReply slow{200, QByteArray(1000, 'Q'), "application/octet-stream"};
  // The reply is held for 3 s and the text is watched for at most 2.5 s, so the movement has to
  // come from the waiting itself, not from arriving data.
  slow.Delay = 3s;
  server.Script("/dl/setup.bin", slow);
  QTemporaryDir downloads;
  QStringList shown;
  TUpgradeForm1 form;
  form.DownloadFolder = downloads.path();
  form.ShowInfo = [&](const QString& m) { shown << m; };
  form.ShowError = [&](const QString& m) { shown << m; };
  form.URL = server.BaseAddress() + "dl/setup.bin";
  bool moved = false;
  // The driver has to exist before exec(), which does not return until the window is closed; its
  // step runs while the window is open.
  testsupport::TModalDriver driver({[&](QWidget* m) {
    auto* label = m->findChild<QLabel*>("Label2");
    // A leading space in the label is the sign that the text has moved.
    moved = label && QTest::qWaitFor([&] { return label->text().startsWith(' '); }, 2500);
    testsupport::ClickLater(m, "Button1");
  }});
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  EXPECT_TRUE(QDir(downloads.path()).isEmpty());
}

TEST_F(VersionUpdateTest, InstallerFailureIsReported) {
  TLoopbackHttpServer server(1, 30s);
  QTemporaryDir downloads;
  QStringList shown;
  TUpgradeForm1 form;
  const testsupport::TShownByTest own(&form);  // the download window, closing by itself
  form.DownloadFolder = downloads.path();
  form.ShowError = [&](const QString& m) { shown << m; };
  // No reply is scripted for this path, so the download fails at the server.
  form.URL = server.BaseAddress() + "dl/missing.exe";
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Download error...")) << shown[0].toStdString();
  EXPECT_TRUE(QDir(downloads.path()).isEmpty()) << "no half file is left";

  shown.clear();
  // Here the address itself is refused for its scheme. The form is used again, and the list was
  // cleared so that the single message belongs to this run.
  form.URL = "ftp://get.example/setup.exe";
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_EQ(shown.size(), 1);
}

}  // namespace
