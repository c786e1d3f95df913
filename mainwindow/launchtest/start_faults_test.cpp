// Starts the real quivert binary (under Xvfb) in the situations that once left it hanging, gone
// without a word, blocking every later start or writing beside itself: a request to end while a
// message is up, a lock file nobody can read, a missing icon archive, a documents folder that
// cannot be made.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "foundation/folders.h"
#include "foundation/settings_store.h"
#include "foundation/zipper.h"
#include "mainwindow/launchtest/launch_support.h"
#include "platform/registry.h"
#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"
#include "testsupport/odd_files.h"

namespace {

QString Binary() {
  return qEnvironmentVariable("QUIVERT_BINARY");
}

QString LogFile() {
  return GetAppDataFolder() + "quivert.log.txt";
}

// The program's log holds text (from the line after the start of this run).
bool LogHas(const QByteArray& text) {
  return FileBytes(LogFile()).contains(text);
}

// A sample bike, extracted into folder.
QString SampleBike(const QString& folder) {
  TZipper::CreateFromFile(qEnvironmentVariable("QUIVERT_SAMPLE_BIKES"), {}).ExtractToFolder("*.qvk", folder);
  const QStringList files = QDir(folder).entryList({"*.qvk"}, QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : QDir(folder).filePath(files[0]);
}

void Start(QProcess& p, const QStringList& args, const QString& stateFile = QString()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!stateFile.isEmpty()) env.insert("QUIVERT_STATE_FILE", stateFile);
  env.insert("QT_QPA_PLATFORM", "xcb");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(Binary(), args);
}

// Presses Enter in the first visible window of the process p (the message that waits for the user).
bool PressEnter(const QProcess& p) {
  QProcess search;
  search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.processId())});
  if (!search.waitForFinished(10000)) return false;
  const QString window = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
  return !window.isEmpty() &&
         QProcess::execute("xdotool", {"windowfocus", "--sync", window, "key", "Return"}) == 0;
}

// A copy of the program with its data files in a folder of its own; false when a file is missing.
bool PlaceProgram(const QString& folder, const QStringList& data) {
  const QDir from = QFileInfo(Binary()).dir();
  if (!QFile::copy(Binary(), folder + "/quivert") || !QDir(folder).mkpath("lng")) return false;
  for (const QString& name : data)
    if (!QFile::copy(from.filePath(name), folder + '/' + name)) return false;
  return true;
}

// No program holds the single-instance lock any more.
bool LockIsFree() {
  QLockFile lock(PrivateRuntimeFolder() + "QuivertApplication.lock");
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) return false;
  lock.unlock();
  return true;
}

TEST(ProgramEnd, ARequestToEndWhileAMessageIsUpEndsTheProgram) {
  ASSERT_FALSE(Binary().isEmpty());
  QTemporaryDir work;
  QFile::remove(LogFile());
  QProcess p;
  Start(p, {work.filePath("missing.qvk")});
  ASSERT_TRUE(p.waitForStarted());
  // The file is missing: a message says so and waits for OK.
  ASSERT_TRUE(WaitUntil([] { return LogHas("Message: "); }, 60000)) << FileBytes(LogFile()).toStdString();
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000)) << "still running after the request to end";
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(LockIsFree());
}

TEST(ProgramStart, AnUnreadableLockFileDoesNotStopTheStart) {
  ASSERT_FALSE(Binary().isEmpty());
  QTemporaryDir work;
  const QString bike = SampleBike(work.filePath("bikes"));
  ASSERT_FALSE(bike.isEmpty());
  const QString lockFile = PrivateRuntimeFolder() + "QuivertApplication.lock";
  for (const testsupport::TOddFile& c : testsupport::UnreadableLockFiles()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LockIsFree());
    QFile::remove(TRegistry::DefaultFileName());  // no projects of the last case to reopen
    QFile::remove(lockFile);
    ASSERT_TRUE(c.make(lockFile));
    const QString stateFile = work.filePath(QStringLiteral("state-%1.json").arg(c.what));
    QProcess p;
    Start(p, {bike}, stateFile);
    ASSERT_TRUE(p.waitForStarted());
    // It starts as the program, not as a second start that hands the file over and ends.
    EXPECT_TRUE(WaitUntil(
        [&] {
          return p.state() != QProcess::Running || ReadState(stateFile)["windows"].toArray().size() == 1;
        },
        60000))
        << FileBytes(LogFile()).toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_FALSE(LockIsFree());
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
  }
}

TEST(ProgramStart, AMissingIconArchiveIsShownNotOnlyLogged) {
  ASSERT_FALSE(Binary().isEmpty());
  // The program alone in a folder of its own, without its data files and without a user's copy.
  QTemporaryDir folder;
  const QString copy = folder.filePath("quivert");
  ASSERT_TRUE(QFile::copy(Binary(), copy));
  QFile::remove(GetAppDataFolder() + "icons.dat");
  QFile::remove(LogFile());
  // An archive in the current folder is no stand-in.
  QTemporaryDir current;
  ASSERT_TRUE(QFile::copy(QFileInfo(Binary()).dir().filePath("icons.dat"), current.filePath("icons.dat")));
  QProcess p;
  p.setWorkingDirectory(current.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  p.setProcessEnvironment(env);
  p.start(copy, {});
  ASSERT_TRUE(p.waitForStarted());
  // The error waits in a message box for the user instead of the program ending without a word.
  ASSERT_TRUE(WaitUntil(
      [&] { return LogHas("Message: Startup error at bitmaplib") || p.state() != QProcess::Running; }, 60000))
      << FileBytes(LogFile()).toStdString();
  EXPECT_TRUE(LogHas("Message: Startup error at bitmaplib")) << FileBytes(LogFile()).toStdString();
  EXPECT_EQ(p.state(), QProcess::Running);
  p.kill();
  p.waitForFinished(10000);
}

// The program alone in a folder with only some of its data files and no user's copies: what cannot
// start is told in a message, and once the user has answered it the program ends with its code.
struct TMissingData {
  const char* what;
  QStringList beside;  // data files copied beside the program
  QByteArray english;  // what lies beside it as "lng/lang.eng"; empty: the shipped file
  QByteArray message;  // the start of the message's text
  int exitCode;
};

TEST(ProgramStart, MissingDataEndsTheProgramAfterItsMessage) {
  ASSERT_FALSE(Binary().isEmpty());
  const std::vector<TMissingData> cases = {
      {"no template archive", {"icons.dat"}, "", "Message: The bike templates could not be read", 0},
      {"damaged translation file",
       {"icons.dat", "template.dat"},
       "; not what it should be\n",
       "Message: Fatal Translation file error",
       1},
  };
  for (const TMissingData& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString copy = folder.filePath("quivert");
    ASSERT_TRUE(QFile::copy(Binary(), copy));
    ASSERT_TRUE(QDir(folder.path()).mkpath("lng"));
    QFile english(folder.filePath("lng/lang.eng"));
    if (c.english.isEmpty())
      ASSERT_TRUE(QFile::copy(QFileInfo(Binary()).dir().filePath("lng/lang.eng"), english.fileName()));
    else
      ASSERT_TRUE(english.open(QIODevice::WriteOnly) && english.write(c.english) == c.english.size());
    english.close();
    for (const QString& name : c.beside)
      ASSERT_TRUE(QFile::copy(QFileInfo(Binary()).dir().filePath(name), folder.filePath(name)))
          << name.toStdString();
    const auto removeDataCopies = [] {
      for (const char* name : {"icons.dat", "template.dat", "lng/lang.eng"})
        QFile::remove(GetAppDataFolder() + name);
    };
    removeDataCopies();
    // The broken copies this start leaves in the data folder must not reach the next test's start.
    const auto cleanUp = qScopeGuard(removeDataCopies);
    QFile::remove(LogFile());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(copy, {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return LogHas(c.message) || p.state() != QProcess::Running; }, 60000))
        << FileBytes(LogFile()).toStdString();
    ASSERT_TRUE(LogHas(c.message)) << FileBytes(LogFile()).toStdString();
    // The message waits for the user; Enter answers it.
    EXPECT_TRUE(WaitUntil([&] { return p.state() != QProcess::Running || PressEnter(p); }, 30000));
    ASSERT_TRUE(p.waitForFinished(30000)) << "still running after the message";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode);
  }
}

// A first start whose documents folder "Quivert" cannot be made: the user is told why in words, and
// nothing is written beside the program instead (no sample bikes, no results folder) nor taken as
// the default folders; the program starts all the same.
TEST(ProgramStart, ADocumentsFolderThatCannotBeMadeIsToldAndNothingIsWrittenBesideTheProgram) {
  ASSERT_FALSE(Binary().isEmpty());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_FALSE(documents.isEmpty());
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString quivertDocs = documents + "/Quivert";
  struct TCase {
    const char* what;
    std::function<bool()> make;
    QByteArray reason;
  };
  const TCase cases[] = {
      {"a file",
       [&] {
         QFile f(quivertDocs);
         return f.open(QIODevice::WriteOnly) && f.write("not a folder") > 0;
       },
       "Not a directory"},
      {"a link to nothing", [&] { return QFile::link(documents + "/gone", quivertDocs); },
       "which does not exist"},
  };
  const QStringList data = {"icons.dat", "template.dat", "Bikes.zip", "lng/lang.eng"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(PlaceProgram(folder.path(), data));
    const auto listing = [&] {
      QStringList all;
      QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) all << it.next();
      all.sort();
      return all;
    };
    const QStringList before = listing();
    // Left by another test's start, which made it.
    if (QFileInfo(quivertDocs).isDir() && !QFileInfo(quivertDocs).isSymLink()) {
      ASSERT_TRUE(QDir(quivertDocs).removeRecursively());
    }
    QFile::remove(quivertDocs);
    ASSERT_TRUE(c.make());
    const auto cleanUp = qScopeGuard([&] {
      QFile::remove(quivertDocs);
      QFile::remove(TRegistry::DefaultFileName());
    });
    QFile::remove(TRegistry::DefaultFileName());  // a first start
    QFile::remove(LogFile());
    QTemporaryDir work;  // the state file, away from the program's folder
    const QString stateFile = work.filePath("state.json");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QUIVERT_STATE_FILE", stateFile);
    p.setProcessEnvironment(env);
    p.start(folder.filePath("quivert"), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(WaitUntil(
        [&] {
          return LogHas("Message: Error while setting up working directory") ||
                 p.state() != QProcess::Running;
        },
        60000))
        << FileBytes(LogFile()).toStdString();
    const QByteArray log = FileBytes(LogFile());
    EXPECT_TRUE(log.contains(QFile::encodeName(quivertDocs))) << log.toStdString();
    EXPECT_TRUE(log.contains(c.reason)) << log.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return p.state() != QProcess::Running || PressEnter(p); }, 30000));
    // The start goes on to its end.
    EXPECT_TRUE(WaitUntil(
        [&] { return p.state() != QProcess::Running || ReadState(stateFile)["status"].toInt() == 100; },
        60000))
        << FileBytes(LogFile()).toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(QFileInfo(quivertDocs).isDir());
    TRegistryIniFile ini(kSettingsKey);
    ini.Sync();
    EXPECT_EQ(ini.ReadString("Settings", "OpenDir", "-"), "");
    EXPECT_EQ(ini.ReadString("Settings", "ExportDir", "-"), "");
  }
}

}  // namespace
