/*
 * Follows a library bike from its web reference to a loaded project, against a scripted loopback
 * server. DownloadLibraryBike returns the bike's text and a file name, or a null text and an
 * error, and LoadProjectText then takes both. The queue test needs no server and drives
 * TWebDownloadQueue by hand.
 */
#include "mainwindow/web_download.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bikemodel/frame_calculator.h"
#include "foundation/settings_store.h"
#include "mainwindow/web_library.h"
#include "projectwindow/project_loading.h"
#include "bikepicture/tests/sample_bikes.h"
#include "testsupport/loopback_http_server.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;

namespace {

QByteArray SampleBikeText() {
  const QDir& d = projectwindowtests::SampleBikeDir();
  // first() needs a match, so the sample folder must hold at least one .qvk file; sorting by name
  // keeps the choice stable.
  QFile f(d.filePath(d.entryList({"*.qvk"}, QDir::Files, QDir::Name).first()));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

class WebDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    lib.ShowInfo = [this](const QString& m) { shown << m; };
  }
  void TearDown() override { SettingsIni().EraseSection("WebLibrary"); }
  TWebLibrary lib;
  QStringList shown;
  QTemporaryDir bikes;
};

TEST_F(WebDownloadTest, DownloadedBikeLoadsWithItsNameInsideTheLibraryFolder) {
  TLoopbackHttpServer server(2, 30s);
  server.Script("/bikelibrary/download.php", {200, kDownloadMarker.toUtf8() + "\r\n" + SampleBikeText()});
  SetLibraryServerAddress(server.BaseAddress());
  const QString folder = QDir(bikes.path()).filePath("Web library");

  // The file part is cut at the blank to "../../evil", loses its folders and gains the extension:
  // "evil.qvk".
  const TWebDownload d = DownloadLibraryBike(lib, R"(12 "Trail Bike"../../evil name.qvk)", bikes.path());
  ASSERT_NE(d.Text, nullptr) << d.Error.toStdString();
  EXPECT_EQ(d.FileName, QDir(folder).filePath("evil.qvk")) << "the file name ends at the first blank";
  TProjectLoadResult loaded = LoadProjectText(*d.Text, d.FileName);
  ASSERT_NE(loaded.Bike, nullptr) << loaded.Error.toStdString();
  EXPECT_EQ(loaded.Bike->FileName, d.FileName);
  EXPECT_EQ(server.Requests()[0].Params.value("file_id"), "12");

  // A name that is taken gets a number.
  QFile taken(d.FileName);
  // Opening for writing creates an empty file, which is enough to take the name. QFile makes no
  // folders, so the first download must have created "Web library".
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  const TWebDownload again = DownloadLibraryBike(lib, R"(12 "Trail Bike"evil.qvk)", bikes.path());
  EXPECT_EQ(again.FileName, QDir(folder).filePath("evil (2).qvk"));
}

TEST_F(WebDownloadTest, MissingMarkerGivesTheDownloadError) {
  TLoopbackHttpServer server(1, 30s);
  server.Script("/bikelibrary/download.php", {200, "<b>no such file</b>"});
  SetLibraryServerAddress(server.BaseAddress());
  const TWebDownload d = DownloadLibraryBike(lib, R"(5 "My <i>Bike</i>")", bikes.path());
  EXPECT_EQ(d.Text, nullptr);
  EXPECT_TRUE(d.Error.startsWith("Download of My \u2039i>Bike\u2039/i> failed.")) << d.Error.toStdString();
  EXPECT_TRUE(d.Error.contains("no such file"));
  EXPECT_FALSE(d.Error.contains('<'));
  EXPECT_FALSE(QDir(bikes.path()).exists("Web library")) << "nothing is written for a failed download";
}

TEST(WebDownloadQueueTest, OneEntryPerPassAndAtMostTwoWindows) {
  TWebDownloadQueue q;
  EXPECT_FALSE(q.PerformWebDownload());
  q.Add({"1", "2", "3"});
  EXPECT_TRUE(q.PerformWebDownload());
  // Step takes the number of windows already open: 0 and 1 hand out the next entry, 2 empties the
  // queue, so "3" never comes out.
  EXPECT_EQ(q.Step(0), "1");
  EXPECT_EQ(q.Step(1), "2");
  EXPECT_EQ(q.Step(2), "") << "two windows are open: the rest is dropped";
  EXPECT_FALSE(q.PerformWebDownload());
  EXPECT_EQ(q.Count(), 0);
  // Dropping the rest leaves the queue usable: a later Add starts afresh.
  q.Add({"4"});
  EXPECT_EQ(q.Step(0), "4");
  EXPECT_EQ(q.Step(1), "");
  EXPECT_FALSE(q.PerformWebDownload());
}

}  // namespace
