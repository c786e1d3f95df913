/*
 * Checks how dropped files are sorted by kind and handed on, and how the recent files list and its
 * menu are kept. The drop tests make real files in a temporary folder, since the verdict depends
 * on what lies on the disk as well as on the suffix. They follow a file from classification
 * through filtering and queueing to a handler that logs what it got. The recent files tests build
 * a string list by repeated adding, then turn it into menu items and menu text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "appframe/idle_manager.h"
#include "mainwindow/dropped_files.h"
#include "mainwindow/recent_files.h"
#include "testsupport/qt_wait.h"

namespace {

// Writes one byte, so the file exists and is not empty; the QFile destructor closes it. A failed
// ASSERT returns from this helper only, so the calling test carries on with the failure recorded.
void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

TEST(DroppedFilesTest, OnlyRegularFilesOfKnownKinds) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  for (const char* n : {"bike.qvk", "BIKE2.QVK", "ride.csv", "log.bybquivert", "pic.png", "notes.txt"})
    Touch(d.filePath(n));
  // The folder, the pipe and the links all bear the project suffix, so a verdict by name alone
  // would take every one of them.
  ASSERT_TRUE(d.mkdir("folder.qvk"));
  // Opening a pipe for reading normally blocks until a writer comes, so it has to be refused by
  // its file type.
  ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("pipe.qvk")).constData(), 0600), 0);
  // Links are judged by their target: this one counts as a project, the one to the folder is
  // refused.
  ASSERT_TRUE(QFile::link(d.filePath("bike.qvk"), d.filePath("link.qvk")));
  ASSERT_TRUE(QFile::link(d.filePath("folder.qvk"), d.filePath("dirlink.qvk")));

  struct Case {
    const char* name;
    bool active;
    TDropKind kind;
  };
  const Case cases[] = {
      {"bike.qvk", false, TDropKind::Project},   {"BIKE2.QVK", false, TDropKind::Project},
      {"ride.csv", false, TDropKind::Motion},    {"log.bybquivert", true, TDropKind::Motion},
      {"pic.png", false, TDropKind::Refused},    {"pic.png", true, TDropKind::Picture},
      {"notes.txt", true, TDropKind::Refused},   {"folder.qvk", true, TDropKind::Refused},
      {"pipe.qvk", true, TDropKind::Refused},    {"link.qvk", false, TDropKind::Project},
      {"dirlink.qvk", true, TDropKind::Refused}, {"missing.qvk", true, TDropKind::Refused},
  };
  TDropHandlers all;
  // The handlers do nothing, but they must be set: a kind whose handler is null is refused, as the
  // last checks show.
  all.LoadProject = all.AddPicture = all.OpenMotion = all.WarnNoProject = [](const QString&) {};
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyDroppedFile(d.filePath(c.name), c.active, all), c.kind)
        << c.name << " active " << c.active;
  // Pictures and motion data wait for someone to take them.
  const TDropHandlers projectsOnly{all.LoadProject, nullptr, nullptr, nullptr};
  // The same picture with the same flag was a Picture above; only the missing handler makes the
  // difference.
  EXPECT_EQ(ClassifyDroppedFile(d.filePath("pic.png"), true, projectsOnly), TDropKind::Refused);
  EXPECT_EQ(ClassifyDroppedFile(d.filePath("ride.csv"), true, projectsOnly), TDropKind::Refused);
  EXPECT_EQ(ClassifyDroppedFile(d.filePath("bike.qvk"), true, projectsOnly), TDropKind::Project);
}

TEST(DroppedFilesTest, DropOnTheWindowQueuesOneTaskPerAcceptedFile) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  for (const char* n : {"a.qvk", "b.qvk", "c.txt"}) Touch(d.filePath(n));
  QWidget window;
  QStringList loaded;
  TDropHandlers h;
  h.LoadProject = [&](const QString& f) { loaded << QFileInfo(f).fileName(); };
  InstallDropTarget(
      &window, [] { return false; }, h);
  EXPECT_TRUE(window.acceptDrops());
  const QStringList files = AcceptedDroppedFiles(
      {QUrl::fromLocalFile(d.filePath("a.qvk")), QUrl::fromLocalFile(d.filePath("c.txt")),
       QUrl::fromLocalFile(d.path()), QUrl::fromLocalFile(d.filePath("b.qvk"))},
      false, h);
  EXPECT_EQ(files, QStringList({d.filePath("a.qvk"), d.filePath("b.qvk")}));
  // Loading happens later, in idle tasks that write to `loaded` by reference, so the test must
  // wait for both before its locals go.
  QueueDroppedFiles(
      files, [] { return false; }, h);
  WAIT_EQ(loaded.size(), 2, 10000);
  // The idle manager keeps no order among queued tasks once one is taken out of the middle, and a
  // task left by an earlier test may be queued with these.
  loaded.sort();
  EXPECT_EQ(loaded, QStringList({"a.qvk", "b.qvk"}));
  EXPECT_TRUE(AcceptedDroppedFiles({QUrl::fromLocalFile(d.path())}, true, h).isEmpty())
      << "a folder is not taken";
}

TEST(DroppedFilesTest, EachKindGoesItsWay) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  for (const char* n : {"a.qvk", "m.csv", "p.jpg"}) Touch(d.filePath(n));
  QStringList log;
  TDropHandlers h;
  h.LoadProject = [&](const QString& f) { log << "load " + QFileInfo(f).fileName(); };
  h.AddPicture = [&](const QString& f) { log << "picture " + QFileInfo(f).fileName(); };
  h.OpenMotion = [&](const QString& f) { log << "motion " + QFileInfo(f).fileName(); };
  h.WarnNoProject = [&](const QString& f) { log << "warn " + QFileInfo(f).fileName(); };
  EXPECT_TRUE(HandleDropFile(d.filePath("a.qvk"), false, h));
  // Motion data without a project still counts as handled, though only the warning runs.
  EXPECT_TRUE(HandleDropFile(d.filePath("m.csv"), false, h));
  EXPECT_TRUE(HandleDropFile(d.filePath("m.csv"), true, h));
  // A picture without a project is refused silently: it returns false and calls no handler, so six
  // calls leave four log entries.
  EXPECT_FALSE(HandleDropFile(d.filePath("p.jpg"), false, h));
  EXPECT_TRUE(HandleDropFile(d.filePath("p.jpg"), true, h));
  EXPECT_FALSE(HandleDropFile(d.path(), true, h));
  EXPECT_EQ(log, QStringList({"load a.qvk", "warn m.csv", "motion m.csv", "picture p.jpg"}));

  // The test never creates x.qvk: the choice goes by the URL being local, not by the file
  // existing.
  const QStringList local = LocalDroppedFiles({QUrl::fromLocalFile("/tmp/x.qvk"), QUrl("https://h/y.qvk")});
  EXPECT_EQ(local, QStringList{"/tmp/x.qvk"});
}

TEST(RecentFilesTest, NewestFirstNoDuplicatesTenAtMost) {
  QStringList list;
  // Eleven adds to a list of ten: 11 ends up in front, 2 last, and 1 is pushed out.
  for (int i = 1; i <= 11; ++i)
    AddToFileList(list, QStringLiteral("/b/%1.qvk").arg(i), QStringLiteral("Bike %1").arg(i));
  ASSERT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list.first(), "/b/11.qvk \"Bike 11\"");
  EXPECT_EQ(list.last(), "/b/2.qvk \"Bike 2\"") << "the oldest dropped out";
  // The path alone identifies an entry, so a new name replaces the old entry and moves it to the
  // front without growing the list.
  AddToFileList(list, "/b/5.qvk", "Renamed");
  EXPECT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list.first(), "/b/5.qvk \"Renamed\"");
  EXPECT_EQ(list.count("/b/5.qvk \"Bike 5\""), 0);
  // Bike 1 fell out in the loop, so this is a new entry and pushes out /b/2.qvk, by now the last.
  AddToFileList(list, "/b/1.qvk", "One");
  EXPECT_TRUE(list.contains("/b/11.qvk \"Bike 11\"")) << "a name that starts another is no duplicate";
  // An empty path is ignored and leaves the front entry in place.
  AddToFileList(list, "", "none");
  EXPECT_EQ(list.first(), "/b/1.qvk \"One\"");
}

TEST(RecentFilesTest, MenuDropsMissingFiles) {
  QTemporaryDir dir;
  const QString a = QDir(dir.path()).filePath("a.qvk");
  const QString b = QDir(dir.path()).filePath("b.qvk");
  Touch(a);
  Touch(b);
  QStringList list;
  AddToFileList(list, a, "A");
  AddToFileList(list, QDir(dir.path()).filePath("gone.qvk"), "Gone");
  AddToFileList(list, b, "B");
  // The list holds B, Gone, A. Numbers are given after the missing file is dropped, so A becomes 2
  // and not 3, and the list itself shrinks to two.
  const auto items = RecentMenuItems(list);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Caption, "1  B|" + b);
  EXPECT_EQ(items[1].Caption, "2  A|" + a);
  EXPECT_EQ(items[1].BikeName, "A");
  EXPECT_EQ(list.size(), 2);
}

// A menu entry shows number, bike name and path; an "&" in a name or path is no accelerator.
TEST(RecentFilesTest, MenuTextShowsNameAndPathWithAmpersandsAsTheyAre) {
  QTemporaryDir dir;
  const QString fn = QDir(dir.path()).filePath("R&D frame.qvk");
  Touch(fn);
  QStringList list;
  AddToFileList(list, fn, "Rock & Roll");
  const auto items = RecentMenuItems(list);
  ASSERT_EQ(items.size(), 1u);
  const QString text = RecentMenuText(items[0]);
  // A single "&" before the D of "R&D" would make Alt+D a mnemonic; doubling it prevents that.
  EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
  // Undoes the doubling on a copy, as replace() changes the string in place, then splits at the
  // tab that stands where the caption has "|".
  const QStringList columns = QString(text).replace("&&", "&").split('\t');
  ASSERT_EQ(columns.size(), 2) << text.toStdString();
  EXPECT_EQ(columns[0], "1  Rock & Roll");
  EXPECT_EQ(columns[1], fn);
  EXPECT_FALSE(text.contains('|'));
}

}  // namespace
