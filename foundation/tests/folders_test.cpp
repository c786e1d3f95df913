/*
 * Checks the folder and file helpers on a real file system: where the user's folders lie, how
 * unique names are made, which copy of a data file is chosen, and how trees are deleted. Other
 * tests start real processes, which report back through a record file that the test waits for.
 * PATH, the relaunch variable and the current folder belong to the whole process, so the tests
 * that change them put them back.
 */
#include "foundation/folders.h"

#include "foundation/exceptions.h"
#include "testsupport/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>

namespace {

// Gives the permission bits alone, as the mask drops the file type. lstat looks at a link itself,
// unless the path ends in a slash.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 07777;
}

bool WriteFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  // Comparing with the size makes a short write count as a failure too.
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // The marker keeps a file that can't be opened apart from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The content of a file another process writes whole (under a second name, then renamed), once it
// is there.
std::string ReadOnceWritten(const QString& path) {
  // After 30 seconds the wait ends and ReadFile gives its marker, so the caller's comparison fails
  // instead of the test hanging.
  const QDeadlineTimer deadline(30000);
  while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(5);
  return ReadFile(path).toStdString();
}

// Sets an environment variable for the lifetime of the guard.
class EnvGuard {
 public:
  // Whether the variable was set is noted apart from its value, since an unset and an empty one
  // both read as empty. The name is kept as a pointer and must outlive the guard, as a literal
  // does.
  EnvGuard(const char* name, const QByteArray& value) : fName(name), fHad(qEnvironmentVariableIsSet(name)) {
    fOld = qgetenv(name);
    qputenv(name, value);
  }
  ~EnvGuard() {
    if (fHad) {
      qputenv(fName, fOld);
    } else {
      qunsetenv(fName);
    }
  }
  // A copy would restore the variable a second time.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* fName;
  bool fHad;
  QByteArray fOld;
};

TEST(FoldersTest, UserFoldersLieInThePrivateTestHome) {
  const QString home = testsupport::TestHome();
  EXPECT_EQ(GetAppDataFolder(), home + "/xdg_data_home/Quivert/");
  EXPECT_TRUE(QFileInfo(GetAppDataFolder()).isDir());
  EXPECT_TRUE(GetDocumentsFolder().startsWith(home + "/"));
  EXPECT_TRUE(GetDocumentsFolder().endsWith("/Quivert/"));
  EXPECT_TRUE(QFileInfo(GetDocumentsFolder()).isDir());
  EXPECT_EQ(GetProgramFolder(), QFileInfo(GetExecutablePath()).absolutePath() + "/");
}

TEST(FoldersTest, TempFolderIsPrivateToTheUser) {
  const QString temp = GetTempFolder();
  EXPECT_EQ(temp, testsupport::TestHome() + "/xdg_cache_home/Quivert/");
  EXPECT_EQ(ModeOf(temp), 0700u);

  // Opened up by someone: closed again.
  ::chmod(QFile::encodeName(temp).constData(), 0777);
  EXPECT_EQ(GetTempFolder(), temp);
  EXPECT_EQ(ModeOf(temp), 0700u);

  // Replaced by a link to elsewhere: refused rather than followed.
  QTemporaryDir elsewhere;
  const QString saved = testsupport::TestHome() + "/saved-temp";
  // The folder is moved aside and not deleted, so that later calls find it again.
  ASSERT_TRUE(QDir().rename(temp, saved));
  // cleanPath takes off the trailing slash, since the link has to be created under the bare name.
  ASSERT_TRUE(QFile::link(elsewhere.path(), QDir::cleanPath(temp)));
  EXPECT_THROW(GetTempFolder(), EInOutError);
  // Removes the link and not the folder it points to, which frees the name for the saved folder.
  QFile::remove(QDir::cleanPath(temp));
  ASSERT_TRUE(QDir().rename(saved, temp));
  EXPECT_EQ(GetTempFolder(), temp);
}

TEST(FoldersTest, UniqueTempDirsAreNewPrivateFolders) {
  const QString a = CreateUniqueTempDir();
  const QString b = CreateUniqueTempDir();
  const QRegularExpression form("^" + QRegularExpression::escape(GetTempFolder()) + "TEMP\\d+/$");
  EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
  EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
  EXPECT_NE(a, b);
  EXPECT_TRUE(QDir(a).isEmpty());
  EXPECT_EQ(ModeOf(a), 0700u);
}

TEST(FoldersTest, RandomFileNamesAreCreatedExclusively) {
  // The ending may come with or without its dot. With true the file is made in the temp folder;
  // with false, further down, it is a bare name in the current folder.
  const QString withDot = MakeRandomFileName(".dat", true);
  const QString withoutDot = MakeRandomFileName("txt", true);
  EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(GetTempFolder()) + "[a-z]{8}\\.dat$")
                  .match(withDot)
                  .hasMatch())
      << withDot.toStdString();
  EXPECT_TRUE(QRegularExpression("/[a-z]{8}\\.txt$").match(withoutDot).hasMatch())
      << withoutDot.toStdString();
  for (const QString& f : {withDot, withoutDot}) {
    EXPECT_TRUE(QFileInfo(f).isFile());
    EXPECT_EQ(QFileInfo(f).size(), 0);
    EXPECT_EQ(ModeOf(f), 0600u);
  }

  QTemporaryDir work;
  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  const QString here = MakeRandomFileName("png", false);
  // Put back before the checks, because the current folder holds for the whole process and this
  // one is deleted when the test ends.
  QDir::setCurrent(old);
  EXPECT_TRUE(QRegularExpression("^[a-z]{8}\\.png$").match(here).hasMatch()) << here.toStdString();
  EXPECT_TRUE(QFileInfo(work.filePath(here)).isFile());
}

// Data files in the program folder (beside the test program) and in the user's data folder.
class ResolveDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder is a real one, so a fresh UUID keeps the name from meeting a file that is
    // already there.
    name = "resolve-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".dat";
    user = GetAppDataFolder() + name;
    program = GetProgramFolder() + name;
  }
  void TearDown() override {
    QFile::remove(user);
    QFile::remove(program);
  }
  // Sets the modification time back by the given seconds, so which copy is newer doesn't depend on
  // how fast the two were written. setFileTime needs the file to be open.
  void Make(const QString& file, const QByteArray& content, int ageSeconds) {
    ASSERT_TRUE(WriteFile(file, content));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
  }

  QString name, user, program, path;
};

TEST_F(ResolveDataFileTest, NeitherCopy) {
  // Without either copy the result is false, and the last argument decides the path: true gives
  // the bare name, false the user's path. Nothing is created there.
  EXPECT_FALSE(ResolveDataFile(name, true, false, path, true));
  EXPECT_EQ(path, name);
  EXPECT_FALSE(ResolveDataFile(name, true, false, path, false));
  EXPECT_EQ(path, user);
  EXPECT_FALSE(QFile::exists(user));
}

TEST_F(ResolveDataFileTest, NewerUserCopyIsKept) {
  Make(program, "program", 100);
  Make(user, "user", 10);
  EXPECT_TRUE(ResolveDataFile(name, true, false, path, false));
  EXPECT_EQ(path, user);
  EXPECT_EQ(ReadFile(user), "user");
}

TEST_F(ResolveDataFileTest, OlderUserCopyIsRefreshedFirst) {
  Make(program, "program", 10);
  Make(user, "user", 100);
  // Copying is not asked for here, yet a user copy that is 90 seconds older than the program's is
  // still replaced.
  EXPECT_TRUE(ResolveDataFile(name, false, false, path, false));
  EXPECT_EQ(path, user);
  EXPECT_EQ(ReadFile(user), "program");
}

TEST_F(ResolveDataFileTest, ProgramCopyIsCopiedToTheUserWhenAsked) {
  Make(program, "program", 10);
  EXPECT_TRUE(ResolveDataFile(name, true, false, path, false));
  EXPECT_EQ(path, user);
  EXPECT_EQ(ReadFile(user), "program");
}

TEST_F(ResolveDataFileTest, WithoutCopyingTheUserPathIsGiven) {
  Make(program, "program", 10);
  // The last argument is true as in NeitherCopy, but a program copy exists, so the path is the
  // user's and not the bare name. The result is false because no file lies there.
  EXPECT_FALSE(ResolveDataFile(name, false, false, path, true));
  EXPECT_EQ(path, user);
  EXPECT_FALSE(QFile::exists(user));
}

TEST(FoldersTest, FileNamesSizesAndTimes) {
  // Only the last ending is cut, so archive.tar.gz gives archive.tar. A dot in a folder name
  // doesn't count, outer spaces go, and .hidden is nothing but an ending.
  const struct {
    const char* path;
    const char* base;
  } cases[] = {{"/a/b/archive.tar.gz", "archive.tar"},
               {"noext", "noext"},
               {" spaced.txt ", "spaced"},
               {"/dir.v2/file", "file"},
               {".hidden", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ExtractFileBaseName(c.path), c.base) << c.path;

  QTemporaryDir dir;
  const QString file = dir.filePath("f.bin");
  ASSERT_TRUE(WriteFile(file, QByteArray(1234, 'x')));
  EXPECT_EQ(GetFileSize64(file), 1234);
  EXPECT_LE(qAbs(GetFileDateTime(file).secsTo(QDateTime::currentDateTime())), 5);
  // -1 keeps a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(GetFileSize64(dir.filePath("missing")), -1);
  EXPECT_FALSE(GetFileDateTime(dir.filePath("missing")).isValid());
}

// A tree with nested, read-only and linked parts, and a folder outside it that a link points to.
class DeleteDirTreeTest : public ::testing::Test {
 protected:
  // c.txt has to be written before its folder loses the write bit, as an ordinary user can't add
  // files to a folder with mode 0500.
  void SetUp() override {
    root = base.filePath("tree");
    outside = base.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
    ASSERT_TRUE(QDir().mkpath(root + "/locked"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFile(root + "/a.txt", "a"));
    ASSERT_TRUE(WriteFile(root + "/sub/deeper/b.txt", "b"));
    ASSERT_TRUE(WriteFile(root + "/locked/c.txt", "c"));
    ASSERT_TRUE(WriteFile(outside + "/keep.txt", "keep"));
    ::chmod(QFile::encodeName(root + "/locked/c.txt").constData(), 0400);
    ::chmod(QFile::encodeName(root + "/locked").constData(), 0500);
    ASSERT_TRUE(QFile::link(outside, root + "/link-to-outside"));
    ASSERT_TRUE(QFile::link(outside + "/keep.txt", root + "/sub/link-to-file"));
  }

  QTemporaryDir base;
  QString root, outside;
};

TEST_F(DeleteDirTreeTest, DeletesEverythingButWhatLinksPointTo) {
  // An ordinary user can't remove c.txt while its folder is read-only, so the deletion has to get
  // past that mode as well.
  EXPECT_TRUE(DeleteDirTree(root, false));
  EXPECT_FALSE(QFileInfo::exists(root));
  EXPECT_EQ(ReadFile(outside + "/keep.txt"), "keep");
}

TEST_F(DeleteDirTreeTest, KeepRootLeavesTheEmptyTopFolder) {
  EXPECT_TRUE(DeleteDirTree(root + "/", true));
  EXPECT_TRUE(QFileInfo(root).isDir());
  // By default isEmpty passes over hidden entries and broken links; the wider filter makes such
  // leftovers count.
  EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  EXPECT_EQ(ReadFile(outside + "/keep.txt"), "keep");
}

TEST_F(DeleteDirTreeTest, RefusesRootHomeLinksAndMissingFolders) {
  const QString home = QDir::homePath();
  ASSERT_TRUE(home.startsWith(testsupport::TestHome()));  // never the real user's home
  const QString linkedTop = base.filePath("linked-top");
  ASSERT_TRUE(QFile::link(root, linkedTop));

  // Each of these is refused with and without keeping the top folder. The checks after the loop
  // show that the home and the tree behind the link are still there.
  for (const QString& dir : {QString("/"), home, home + "/", QFileInfo(home).absolutePath(), linkedTop,
                             base.filePath("missing"), QString("  ")}) {
    EXPECT_FALSE(DeleteDirTree(dir, false)) << dir.toStdString();
    EXPECT_FALSE(DeleteDirTree(dir, true)) << dir.toStdString();
  }
  EXPECT_TRUE(QFileInfo(home).isDir());
  EXPECT_EQ(ReadFile(root + "/a.txt"), "a");
}

TEST(FoldersTest, RecycleBinTakesTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("to-trash.txt");
  ASSERT_TRUE(WriteFile(file, "x"));
  DeleteToRecycleBin(file);
  EXPECT_FALSE(QFile::exists(file));
  // The call gives no result to check, so success is read from the trash folder below the user's
  // data location.
  const QString trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
  EXPECT_TRUE(QDir(trash).entryList(QDir::Files).contains("to-trash.txt"));
  DeleteToRecycleBin("   ");  // ignored
}

// The desktop's opener gets the folder or address as one argument, never through a shell.
TEST(FoldersTest, ShellOpenHandsTheTargetToTheDesktopOpenerAsIs) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString record = bin.filePath("opened.txt");
  const QString opener = bin.filePath("xdg-open");
  // The script writes the number of its arguments and then each one on its own line. The final mv
  // makes the record appear in one step, which ReadOnceWritten relies on.
  ASSERT_TRUE(WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + QFile::encodeName(record) +
                                    ".part' && mv '" + QFile::encodeName(record) + ".part' '" +
                                    QFile::encodeName(record) + "'\n"));
  ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // Put in front of the old PATH, so this opener is found before an installed one, while the
  // script still finds mv.
  const EnvGuard path("PATH", QFile::encodeName(bin.path()) + ":" + qgetenv("PATH"));

  // The last two hold characters that a shell would act on. Had one read the third, touch would
  // have made the file that is checked for after the loop.
  const QString targets[] = {
      bin.path() + "/Backup folder/",
      "https://example.org/bikes?a=1&b=2;c",
      "$(touch " + bin.filePath("ran") + ") `id` *",
  };
  for (const QString& target : targets) {
    // The old record has to go first, or the wait would end at once with the text of the previous
    // target.
    QFile::remove(record);
    ShellOpen(target);
    // The leading 1 shows that a target with spaces arrived as one argument.
    EXPECT_EQ(ReadOnceWritten(record), ("1\n" + target.toUtf8() + "\n").toStdString())
        << target.toStdString();
  }
  EXPECT_FALSE(QFile::exists(bin.filePath("ran")));
}

// The program starts again with the arguments it was given, and this instance ends its event loop.
TEST(FoldersTest, RelaunchSelfStartsTheProgramAgainAndEndsThisOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString record = dir.filePath("relaunched.txt");
  // Neither 0, the code expected from RelaunchSelf, nor 7, the code of the timeout.
  int rc = -1;
  {
    // A started process inherits the environment, and so learns where to write its record. The
    // block ends the guard before the checks.
    const EnvGuard relaunch("QUIVERT_TEST_RELAUNCH_RECORD", QFile::encodeName(record));
    // Runs once the event loop is going; a request to quit before exec would have no effect.
    QTimer::singleShot(0, [] { RelaunchSelf(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop isn't ended within 30 seconds, this ends it with 7, so the test fails instead of
    // hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(30000);
    rc = QCoreApplication::exec();
  }
  EXPECT_EQ(rc, 0) << "the event loop was not ended by RelaunchSelf";
  QByteArray expected;
  // mid(1) leaves out the program's own name.
  for (const QString& arg : QCoreApplication::arguments().mid(1)) expected += arg.toLocal8Bit() + "\n";
  EXPECT_EQ(ReadOnceWritten(record), expected.toStdString());
}

TEST(FoldersTest, SystemErrorTexts) {
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  // An argument of 0 stands for the current errno, which is set right before each call because
  // library calls in between may change it.
  errno = 0;
  EXPECT_EQ(SystemErrorText(0), "");
  errno = EACCES;
  EXPECT_EQ(SystemErrorText(0), "Permission denied");
}

}  // namespace
