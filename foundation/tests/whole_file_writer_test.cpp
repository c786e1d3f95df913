/*
 * Checks that a file is replaced only once its new contents are complete, and that the old one
 * stays untouched otherwise. A writer is opened, written to and committed; one that fails or is
 * dropped before Commit must leave nothing behind. The tests force failures with a file size limit
 * and then look at the target and at the number of files in the directory, where a leftover
 * partial file would show as a second entry. Links and pipes are refused outright.
 */
#include "foundation/whole_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport/file_size_limit.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // The marker keeps a file that cannot be opened apart from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed assertion here ends only this function, not the calling test. The file is closed on
// return, so the bytes are in place before the test goes on.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

using testsupport::TFileSizeLimit;

class WholeFileWriterTest : public ::testing::Test {
 protected:
  // Each test gets its own directory, which is removed with its contents when the fixture is
  // destroyed.
  QTemporaryDir Dir;
  QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(WholeFileWriterTest, ReplacesTheOldFileWhenComplete) {
  Put(Path("a.csv"), "old");
  QString error;
  ASSERT_TRUE(WriteWholeFile(Path("a.csv"), "new contents", &error)) << error.toStdString();
  EXPECT_EQ(ReadAll(Path("a.csv")), "new contents");
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(WholeFileWriterTest, AFullDiskKeepsTheOldFileAndSaysWhy) {
  Put(Path("a.csv"), "old good file");
  const QByteArray big(64 * 1024, 'x');
  QString error;
  bool ok = true;
  {
    // The 65536 bytes cannot fit into 1000. The limit is confined to the block, so the checks and
    // the output of the test run without it.
    TFileSizeLimit limit(1000);
    ok = WriteWholeFile(Path("a.csv"), big, &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.contains(QLatin1String("a.csv"))) << error.toStdString();
  EXPECT_EQ(ReadAll(Path("a.csv")), "old good file");
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "no half-written file left";
}

// A write that fails after part of the file went out names the system's reason (here the file
// size limit; a full quota or an input/output error likewise), not "no reason".
TEST_F(WholeFileWriterTest, AWriteThatFailsPartWayNamesTheReason) {
  QString error;
  {
    TFileSizeLimit limit(1000);
    EXPECT_FALSE(WriteWholeFile(Path("d.csv"), QByteArray(64 * 1024, 'x'), &error));
  }
  // This is the system's text for the error a write gives when it exceeds the size limit.
  EXPECT_TRUE(error.contains(QLatin1String("File too large"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QLatin1String("no reason"))) << error.toStdString();
}

TEST_F(WholeFileWriterTest, AFailedStreamCannotBeCommitted) {
  TWholeFileWriter writer(Path("b.txt"));
  ASSERT_TRUE(writer.Open());
  {
    TFileSizeLimit limit(100);
    EXPECT_FALSE(writer.Write(QByteArray(4096, 'y')));
  }
  // The limit is gone by now, but the failed write is remembered. A commit that succeeded here
  // would put a file with missing bytes in place.
  EXPECT_FALSE(writer.Commit());
  EXPECT_FALSE(writer.ErrorText().isEmpty());
  EXPECT_FALSE(QFile::exists(Path("b.txt")));
}

TEST_F(WholeFileWriterTest, ALinkIsRefusedAndItsTargetLeftAlone) {
  Put(Path("target.txt"), "precious");
  ASSERT_TRUE(QFile::link(Path("target.txt"), Path("export.csv")));
  // A link whose target does not exist looks like a missing file to a check that follows links,
  // and writing through it would create nowhere.txt.
  ASSERT_TRUE(QFile::link(Path("nowhere.txt"), Path("dangling.csv")));
  QString error;
  EXPECT_FALSE(WriteWholeFile(Path("export.csv"), "evil", &error));
  EXPECT_TRUE(error.contains(QLatin1String("symbolic link"))) << error.toStdString();
  EXPECT_EQ(ReadAll(Path("target.txt")), "precious");
  EXPECT_FALSE(WriteWholeFile(Path("dangling.csv"), "evil", &error));
  EXPECT_FALSE(QFile::exists(Path("nowhere.txt")));
}

TEST_F(WholeFileWriterTest, APipeIsRefusedWithoutWaiting) {
  // Opening a pipe for writing normally waits for a reader. There is none here, so the test would
  // hang unless the writer finds out what the path is before such an open.
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.csv")).constData(), 0600), 0);
  QString error;
  EXPECT_FALSE(WriteWholeFile(Path("pipe.csv"), "data", &error));
  EXPECT_TRUE(error.contains(QLatin1String("named pipe"))) << error.toStdString();
}

TEST_F(WholeFileWriterTest, AnUncommittedWriterLeavesNothing) {
  Put(Path("c.txt"), "kept");
  {
    TWholeFileWriter writer(Path("c.txt"));
    ASSERT_TRUE(writer.Open());
    // The block ends without Commit, so the destructor has to discard these bytes and leave the
    // old file alone.
    ASSERT_TRUE(writer.Write("partial"));
  }
  EXPECT_EQ(ReadAll(Path("c.txt")), "kept");
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
