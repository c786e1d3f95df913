// The sample bikes of a first start: a bike folder that cannot take them, or an archive that would
// write outside it, is told in words and nothing is unpacked; a folder with a bike is left alone.

#include "mainwindow/default_bikes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "foundation/tests/zip_test_archive.h"

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList FilesBelow(const QString& dir) {
  QStringList all;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) all << QDir(dir).relativeFilePath(it.next());
  all.sort();
  return all;
}

// The folder's flags, immutable or not (a root user writes into a folder without write permission).
bool SetImmutable(const QString& dir, bool on) {
  const int fd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

// A folder nobody may write into; false when this system lets the test's user write all the same.
bool MakeReadOnlyFolder(const QString& dir) {
  if (!QDir().mkpath(dir) || chmod(QFile::encodeName(dir).constData(), 0555) != 0) return false;
  if (geteuid() == 0) SetImmutable(dir, true);
  QFile probe(dir + "/probe");
  if (!probe.open(QIODevice::WriteOnly)) return true;
  probe.close();
  probe.remove();
  return false;
}

void MakeWritable(const QString& dir) {
  if (!QFileInfo(dir).isDir()) return;
  SetImmutable(dir, false);
  chmod(QFile::encodeName(dir).constData(), 0755);
}

struct TFolderCase {
  const char* what;
  std::function<bool(const QString& root, const QString& folder)> make;  // false: cannot be made here
  bool archiveUnsafe;
  const char* reasonHas;  // empty: the bikes are unpacked
};

TEST(SampleBikes, AFolderThatCannotTakeThemIsToldAndNothingIsUnpacked) {
  const std::vector<TFolderCase> cases = {
      {"missing folder", [](const QString&, const QString&) { return true; }, false, ""},
      {"empty folder", [](const QString&, const QString& f) { return QDir().mkpath(f); }, false, ""},
      {"dangling link", [](const QString& r, const QString& f) { return QFile::link(r + "/nowhere", f); },
       false, "nowhere"},
      {"regular file", [](const QString&, const QString& f) { return WriteFile(f, "not a folder"); }, false,
       "not a folder"},
      {"read-only folder", [](const QString&, const QString& f) { return MakeReadOnlyFolder(f); }, false,
       "Bikes"},
      {"unsafe entry", [](const QString&, const QString&) { return true; }, true, "../evil.qvk"},
  };
  for (const TFolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir root;
    const QString folder = root.filePath("Quivert/Bikes");
    ASSERT_TRUE(QDir().mkpath(root.filePath("Quivert")));
    if (!c.make(root.path(), folder)) {
      MakeWritable(folder);
      GTEST_LOG_(INFO) << c.what << ": cannot be made on this system, left out";
      continue;
    }
    std::vector<TestZipEntry> entries = {{"01 Sample.qvk", "bike one", {}, 0100644, false},
                                         {"sub/02 Sample.qvk", "bike two", {}, 0100644, false}};
    if (c.archiveUnsafe) entries.push_back({"../evil.qvk", "outside", {}, 0100644, false});
    const QString archive = root.filePath("Bikes.zip");
    ASSERT_TRUE(WriteFile(archive, BuildTestZip(entries)));
    const QStringList before = FilesBelow(root.path());

    const QString why = UnpackSampleBikes(folder + "/", archive);
    MakeWritable(folder);
    if (QString(c.reasonHas).isEmpty()) {
      EXPECT_TRUE(why.isEmpty()) << why.toStdString();
      EXPECT_EQ(FilesBelow(folder), QStringList({"01 Sample.qvk", "sub/02 Sample.qvk"}));
    } else {
      EXPECT_TRUE(why.contains(c.reasonHas)) << why.toStdString();
      EXPECT_EQ(FilesBelow(root.path()), before) << "something was unpacked";
    }
  }
}

// A bike folder that cannot be made (the folder above may not be written, or is a file) is told
// with the system's reason.
TEST(SampleBikes, AFolderThatCannotBeMadeIsToldWithTheSystemsReason) {
  struct Case {
    const char* what;
    std::function<bool(const QString& parent)> make;  // false: cannot be made on this system
    std::vector<int> errors;                          // one of these is the reason
  };
  const Case cases[] = {
      {"folder above read-only", [](const QString& p) { return MakeReadOnlyFolder(p); }, {EACCES, EPERM}},
      {"file above", [](const QString& p) { return WriteFile(p, "a file"); }, {ENOTDIR}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir root;
    const QString parent = root.filePath("Quivert");
    if (!c.make(parent)) {
      MakeWritable(parent);
      GTEST_LOG_(INFO) << c.what << ": cannot be made on this system, left out";
      continue;
    }
    const QString archive = root.filePath("Bikes.zip");
    ASSERT_TRUE(WriteFile(archive, BuildTestZip({{"01 Sample.qvk", "bike one", {}, 0100644, false}})));
    const QString why = UnpackSampleBikes(parent + "/Bikes/", archive);
    MakeWritable(parent);
    EXPECT_TRUE(why.contains(parent + "/Bikes")) << why.toStdString();
    const bool reasonGiven = std::any_of(c.errors.begin(), c.errors.end(), [&](int e) {
      return why.contains(QString::fromLocal8Bit(std::strerror(e)));
    });
    EXPECT_TRUE(reasonGiven) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(parent + "/Bikes"));
  }
}

// A missing folder whose sample bikes cannot be unpacked is not left behind, empty.
TEST(SampleBikes, AFolderMadeForADamagedArchiveGoesAgain) {
  QTemporaryDir root;
  const QString folder = root.filePath("Quivert/Bikes");
  ASSERT_TRUE(WriteFile(root.filePath("Bikes.zip"), "no zip"));
  EXPECT_FALSE(UnpackSampleBikes(folder + "/", root.filePath("Bikes.zip")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(SampleBikes, AFolderWithABikeIsLeftAsItIs) {
  QTemporaryDir root;
  const QString folder = root.filePath("Bikes");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(WriteFile(folder + "/mine.qvk", "my bike"));
  // Even a damaged archive is not opened then.
  ASSERT_TRUE(WriteFile(root.filePath("Bikes.zip"), "no zip"));
  EXPECT_TRUE(UnpackSampleBikes(folder + "/", root.filePath("Bikes.zip")).isEmpty());
  EXPECT_EQ(FilesBelow(folder), QStringList({"mine.qvk"}));
  EXPECT_FALSE(UnpackSampleBikes(root.filePath("other/"), root.filePath("missing.zip")).isEmpty())
      << "a missing archive is told";
}

}  // namespace
