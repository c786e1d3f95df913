/*
 * Checks the logger by writing through it and reading the log file back from disk. The fixture
 * gives each test its own logger on a fresh file in a temporary folder; Logged() drops the
 * "LOGFILE" line and Message() strips the time, so that tests compare just the text. Covered are
 * the layout of a line, levels, locking between threads, moving a full file aside, progress and
 * events, and names that cannot be used as a log file. The last test looks at the global logger,
 * whose file is shared by the whole test program.
 */
#include "foundation/logger.h"

#include "foundation/critical_section_with_time_out.h"
#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/tests/recording_message_box.h"
#include "foundation/win7_taskbar.h"
#include "testsupport/odd_files.h"
#include "testsupport/test_environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A logger with the global logger's settings (no level letters, times on) writing to a fresh file.
class LoggerTest : public ::testing::Test {
 protected:
  // The level letter is switched off before attaching because AttachToFile writes a line itself,
  // and Message() expects the time stamp at the very start of a line.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath("test.log.txt");
    logger.SetShowLogLevel(false);
    logger.AttachToFile(file, true);
  }

  // Opens the file anew on each call and so shows what is on disk at that moment. The newline that
  // ends the last line leaves an empty string after the split, which is removed; empty lines
  // further up stay.
  QStringList Lines() const {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // The lines after the "LOGFILE" line that AttachToFile writes.
  QStringList Logged() const { return Lines().mid(1); }

  // The message part of a line: what follows the " %7.3f -" time stamp.
  static QString Message(const QString& line) {
    // The padding of "%7.3f" is gone from the file when no level letter stands before it, so the
    // pattern begins with a digit. A line without a stamp comes back as a marked text, which fails
    // the comparison and shows the line.
    static const QRegularExpression stamp("^\\d{1,4}\\.\\d{3} - ");
    const auto match = stamp.match(line);
    return match.hasMatch() ? line.mid(match.capturedLength())
                            : QStringLiteral("<no time stamp: %1>").arg(line);
  }

  // Members are destroyed in reverse order: the logger goes first, and the folder with its file is
  // removed after it.
  QTemporaryDir dir;
  QString file;
  TLogger logger;
};

TEST_F(LoggerTest, AttachingClearsTheFileAndLogsItsName) {
  logger.Log(llInfo, "old");
  logger.AttachToFile(file, true);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(Message(lines[0]), "LOGFILE " + QFileInfo(file).absoluteFilePath());
  EXPECT_EQ(logger.AttachedFileName(), QFileInfo(file).absoluteFilePath());
}

TEST_F(LoggerTest, AttachingWithoutClearAddsToTheFile) {
  logger.Log(llInfo, "kept");
  TLogger second;
  second.SetShowLogLevel(false);
  second.AttachToFile(file, false);
  second.Log(llInfo, "added");
  const QStringList lines = Logged();
  // Three lines, because the second logger adds its own "LOGFILE" line between "kept" and "added".
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(Message(lines[0]), "kept");
  EXPECT_EQ(Message(lines[2]), "added");
}

// What may lie at the log's name instead of a regular file; none of it is written through, and the
// log goes on in a fresh file beside it.
TEST(LoggerFileTest, ANameThatIsNoRegularFileIsLeftAlone) {
  std::vector<testsupport::TOddFile> cases = testsupport::NonRegularFiles();
  // The target is made before the link, and its content lets the test notice if the logger cleared
  // or wrote to the file behind the link.
  cases.push_back({"link to a file", [](const QString& p) {
                     return testsupport::MakeFileWith(p + ".target", "precious\n") &&
                            QFile::link(p + ".target", p);
                   }});
  for (const testsupport::TOddFile& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("quivert.log.txt");
    ASSERT_TRUE(c.make(path));
    const QFileInfo before(path);
    {
      // The inner block destroys the logger before the files are looked at.
      TLogger logger;
      logger.AttachToFile(path, true);  // a pipe would block here
      logger.Log(llInfo, "line");
    }
    const QFileInfo after(path);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_FALSE(QFileInfo::exists(path + ".nowhere"));
    QFile target(path + ".target");
    // Only some cases have a target file; the others skip this check.
    if (QFileInfo(target).isFile() && target.open(QIODevice::ReadOnly)) {
      EXPECT_EQ(target.readAll(), "precious\n");
    }
    QFile fresh(path + ".fresh");
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(fresh.readAll());
    // The fresh file opens with a "#" line ahead of the stamped ones, so the logged line is
    // searched for in the whole text.
    EXPECT_TRUE(text.startsWith("# The log file")) << text.toStdString();
    EXPECT_TRUE(text.contains(" - line")) << text.toStdString();
  }
}

TEST_F(LoggerTest, AFullFileIsMovedAsideAndANewOneBegun) {
  constexpr qint64 kLimit = 4000;
  logger.SetMaxFileSize(kLimit);
  // A line takes about 30 bytes, so 1000 of them come to some 30000 and fill the file several
  // times over. Each move replaces the previous ".old" file, which keeps the log to two files
  // however long it runs. The 200 bytes of slack below allow for the line that passes the limit
  // and for the heading.
  for (int i = 0; i < 1000; ++i) logger.Log(llInfo, "status message", i);
  const QString text = Lines().join('\n');
  EXPECT_LE(QFileInfo(file).size(), kLimit + 200);
  EXPECT_TRUE(text.contains("status message 999 * *")) << text.toStdString();
  EXPECT_TRUE(text.startsWith("# Earlier lines are in")) << text.toStdString();
  EXPECT_LE(QFileInfo(file + ".old").size(), kLimit + 200);
  EXPECT_FALSE(QFileInfo::exists(file + ".old.old"));
}

TEST_F(LoggerTest, LineShowsMessageAndValuesAfterTheTime) {
  struct Case {
    std::function<void(TLogger&)> call;
    QString expected;
  };
  // Values left out at the end of a line vanish, but an empty one in the middle keeps its blank:
  // "gap", "", "b" gives two blanks. The number 12345678 stands for "no value" and is written as
  // "*" among strings and integers and as nothing among floats, where 12345678.000001 still counts
  // as the marker and 12345678.001 does not. LogHex has no such rule: it prints LogNoValue as
  // BC614E, pads to eight places and shows -1 as FFFFFFFF.
  const Case cases[] = {
      {[](TLogger& l) { l.Log("reg init start"); }, "reg init start"},
      {[](TLogger& l) { l.Log(llInfo, "values", "a", "b", "c"); }, "values a b c"},
      {[](TLogger& l) { l.Log(llInfo, "no values", "", "", ""); }, "no values"},
      {[](TLogger& l) { l.Log(llInfo, "gap", "", "b"); }, "gap  b"},
      {[](TLogger& l) { l.Log(llInfo, "marker", "12345678", "x", "12345678"); }, "marker * x *"},
      {[](TLogger& l) { l.Log(llInfo, "ints", 1, LogNoValue, -3); }, "ints 1 * -3"},
      {[](TLogger& l) { l.Log(llInfo, "one int", 42); }, "one int 42 * *"},
      {[](TLogger& l) { l.LogHex(llInfo, "hex", 255, LogNoValue, -1); }, "hex       FF   BC614E FFFFFFFF"},
      {[](TLogger& l) { l.LogF(llInfo, "floats", 1.5, 12345678.000001, -2); }, "floats 1.500000  -2.000000"},
      {[](TLogger& l) { l.LogF(llInfo, "float marker", 12345678.0); }, "float marker"},
      {[](TLogger& l) { l.LogF(llInfo, "near marker", 12345678.001); }, "near marker 12345678.001000"},
      {[](TLogger& l) {
         l.LogV(llInfo, "vector", Vect3{1, -2.5, 12345678});
       },
       "vector 1.000000 -2.500000"},
      {[](TLogger& l) { l.Log(llWarning, EReadError("bad"), "Loading"); }, "EReadError : Loading(bad)"},
      {[](TLogger& l) { l.Log(llInfo, "  padded  "); }, "  padded"},
  };
  for (const Case& c : cases) {
    // Attaching again with clear set empties the file, so each case finds its own line alone.
    logger.AttachToFile(file, true);
    c.call(logger);
    const QStringList lines = Logged();
    ASSERT_EQ(lines.size(), 1) << c.expected.toStdString();
    EXPECT_EQ(Message(lines[0]), c.expected);
  }
}

TEST_F(LoggerTest, TimeIsSevenWideWithThreeDecimals) {
  logger.SetShowLogLevel(true);
  logger.Log(llWarning, "m");
  const QStringList lines = Logged();
  ASSERT_EQ(lines.size(), 1);
  // "W" + " %7.3f -" keeps the padding of the time inside the line.
  EXPECT_TRUE(QRegularExpression("^W [ \\d]{2}\\d\\.\\d{3} - m$").match(lines[0]).hasMatch())
      << lines[0].toStdString();
}

TEST_F(LoggerTest, CallsBelowTheLevelChangeNothing) {
  logger.SetLevel(llWarning);
  const int before = logger.LineCount();
  logger.Log(llInfo, "dropped");
  logger.Log(llDebugError, "dropped", 1);
  logger.LogF(llDebug, "dropped", 1.0);
  // A call below the level is not even counted, unlike an empty line or one lost to the lock,
  // which both raise LineCount.
  EXPECT_EQ(logger.LineCount(), before);
  EXPECT_TRUE(Logged().isEmpty());

  logger.Log(llError, "kept");
  EXPECT_EQ(logger.LineCount(), before + 1);
  EXPECT_EQ(Logged().size(), 1);
  EXPECT_TRUE(logger.Allowed(llWarning));
  EXPECT_FALSE(logger.Allowed(llInfo));
}

TEST_F(LoggerTest, EmptyLineIsCountedButNotWritten) {
  // With times on, the stamp would keep the line from being empty.
  logger.SetShowTimes(false);
  const int before = logger.LineCount();
  logger.Log(llInfo, " \t ");
  EXPECT_EQ(logger.LineCount(), before + 1);
  EXPECT_TRUE(Logged().isEmpty());
  EXPECT_FALSE(logger.Empty());
}

TEST_F(LoggerTest, BackspaceMakesAContinuationLine) {
  logger.SetShowTimes(false);
  // The leading backspace is not written; "> " takes its place.
  logger.Log(llInfo, QStringLiteral("\bsecond part"), "v");
  EXPECT_EQ(Logged(), QStringList{"> second part v"});
}

TEST_F(LoggerTest, OnlyMessageWritesTheLevelLetterAndTheMessage) {
  // The letter appears although SetUp switched level letters off, while the time and the values
  // are left out. llDebugError is written as "B".
  logger.SetOnlyMessage(true);
  logger.Log(llError, "just this", "1", "2", "3");
  logger.Log(llDebugError, "b");
  EXPECT_EQ(Logged(), (QStringList{"E just this", "B b"}));
}

TEST_F(LoggerTest, ExceptionLineIsFollowedByTheStack) {
  // Without a level the exception is logged in the long form with the stack; given llWarning, as
  // in the table above, it takes a single line.
  logger.Log(EConvertError("not a number"), "Parsing");
  const QString text = Logged().join('\n');
  EXPECT_TRUE(text.contains("EXCEPTION: Parsing EConvertError\nnot a number")) << text.toStdString();
  EXPECT_TRUE(text.contains("STACK TRACE: \n")) << text.toStdString();
  // LineCount goes up once per entry, not per line of text: the exception's message alone spans
  // two lines in the file.
  EXPECT_EQ(logger.LineCount(), 3);  // the LOGFILE line, the exception and the stack
}

TEST_F(LoggerTest, LineIsDroppedWhenTheLockIsNotHadWithinASecond) {
  // The test's own thread holds the lock and then logs, so the lock does not let its holder in a
  // second time. The entry is given up after the wait, yet still counted.
  ASSERT_TRUE(logger.FileLock().Acquire(0));
  const int before = logger.LineCount();
  logger.Log(llInfo, "lost");
  EXPECT_EQ(logger.LineCount(), before + 1);
  logger.FileLock().Release();
  logger.Log(llInfo, "written");
  const QStringList lines = Logged();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(Message(lines[0]), "written");
}

TEST_F(LoggerTest, LinesOfManyThreadsStayWhole) {
  constexpr int kThreads = 4;
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      // Two of the three values are given, which is why each line ends in "*".
      for (int i = 0; i < kLines; ++i) logger.Log(llInfo, "thread", t, i);
    });
  }
  // All threads must be done before the file is read. The order of their lines is left open; only
  // their number, 4 * 100 = 400, and their form are checked.
  for (std::thread& t : threads) t.join();
  const QStringList lines = Logged();
  ASSERT_EQ(lines.size(), kThreads * kLines);
  const QRegularExpression whole("^thread \\d \\d{1,3} \\*$");
  for (const QString& line : lines) EXPECT_TRUE(whole.match(Message(line)).hasMatch()) << line.toStdString();
}

class FakeProgressBar : public TLogProgressBar {
 public:
  void SetMax(int m) override { max = m; }
  void SetPosition(int p) override { positions.push_back(p); }
  int max = 0;
  std::vector<int> positions;
};

TEST_F(LoggerTest, ProgressRunsRoundTwentyOnInfoLinesOnly) {
  FakeProgressBar bar;
  logger.AttachToProgressBar(&bar);
  EXPECT_EQ(bar.max, 20);
  ASSERT_EQ(bar.positions, std::vector<int>{0});
  bar.positions.clear();

  for (int i = 0; i < 21; ++i) {
    logger.Log(llInfo, "step");
    logger.Log(llDebug, "detail");
  }
  std::vector<int> expected;
  // The position is the count modulo 20: the 20th info line brings it back to 0 and the 21st to 1.
  // The debug lines in between do not move it.
  for (int i = 1; i <= 21; ++i) expected.push_back(i % 20);
  EXPECT_EQ(bar.positions, expected);

  logger.ZeroProgress();
  EXPECT_EQ(bar.positions.back(), 0);
  // The bar is a local of this test and the logger outlives it, so it has to be detached before
  // the test ends.
  logger.DetachProgressBar();
  logger.Log(llError, "unattached");
  // The count goes on without a bar, and an llError line raises it as well.
  EXPECT_EQ(logger.ProgressCount(), 1);
}

// No taskbar interface can be obtained here: the taskbar calls answer as on a system without one,
// and the progress goes on with the bar alone.
TEST_F(LoggerTest, TaskbarProgressStaysOffWithoutATaskbar) {
  EXPECT_FALSE(InitWin7Taskbar());
  EXPECT_FALSE(Win7TaskbarAvailable());
  EXPECT_FALSE(SetTaskbarProgress(0, 5, 20));
  FakeProgressBar bar;
  logger.AttachToProgressBar(&bar);
  logger.AttachToWin7Taskbar();
  logger.Log(llInfo, "step");
  EXPECT_EQ(bar.positions.back(), 1);
  logger.DetachWin7Taskbar();
  logger.DetachProgressBar();
}

TEST_F(LoggerTest, OnLogIsCalledAfterEachLine) {
  std::vector<QString> seen;
  // The handler runs inside the Log call, after the line has been written, and can open the log
  // file itself.
  logger.SetOnLog([&](TLogger* sender) {
    EXPECT_EQ(sender, &logger);
    seen.push_back(Lines().last());  // the line is on disk when the event runs
  });
  logger.Log(llInfo, "first");
  logger.Log(llDebug, "second");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(Message(seen[1]), "second");
  EXPECT_TRUE(logger.GetAsStr(true).isEmpty());
}

// Plain QObjects can stand in for the label and the list box because the logger only keeps the
// pointers and hands them back; no text reaches the attached string list either.
TEST_F(LoggerTest, ScreenTargetsAreKeptAndGetNoText) {
  QObject label;
  QObject list;
  QStringList strings;
  EXPECT_EQ(logger.MaxLines(), 20);
  logger.AttachToLabel(&label, true);
  logger.AttachToListBox(&list);
  logger.AttachToStrings(&strings);
  logger.SetMaxLines(5);
  logger.Log(llInfo, "shown nowhere");
  EXPECT_EQ(logger.AttachedLabel(), &label);
  EXPECT_EQ(logger.AttachedListbox(), &list);
  EXPECT_EQ(logger.MaxLines(), 5);
  EXPECT_TRUE(strings.isEmpty());
  EXPECT_EQ(Message(Logged().last()), "shown nowhere");
  logger.DetachLabel();
  logger.DetachListBox();
  logger.DetachStrings();
  EXPECT_EQ(logger.AttachedLabel(), nullptr);
  EXPECT_EQ(logger.AttachedListbox(), nullptr);
}

TEST_F(LoggerTest, FileThatCannotBeCreatedIsReportedOnceAndKept) {
  const QString bad = dir.filePath("missing/folder/x.log.txt");
  // Has to exist before AttachToFile so that the warning is recorded. The folder in the path is
  // missing and is not created, and the name stays attached even though the file could not be
  // made.
  RecordingMessageBox box;
  logger.AttachToFile(bad, true);

  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, mbWarning);
  EXPECT_EQ(box.shown[0].text,
            "Could not create log file \"" + bad + "\"\n\nApplication Data folder write protected?");
  EXPECT_EQ(logger.AttachedFileName(), bad);
  logger.Log(llInfo, "goes nowhere");  // fails quietly
  EXPECT_FALSE(QFile::exists(bad));
}

TEST(LoggerFileNameTest, IsNamedAfterTheExecutableInTheUserDataFolder) {
  const QString expected = GetAppDataFolder() + "quivert.log.txt";
  // The folder and the extension are dropped and the rest is put in lower case, so "Quivert.EXE"
  // becomes "quivert.log.txt".
  EXPECT_EQ(TLogger::MakeLogFileName("/opt/quivert/Quivert.EXE"), expected);
  EXPECT_EQ(TLogger::MakeLogFileName("startquivert"), GetAppDataFolder() + "startquivert.log.txt");
  EXPECT_TRUE(expected.startsWith(testsupport::TestHome()));
}

TEST(GlobalLoggerTest, StartsItsFileWithAHeader) {
  TLogger* logger = GetLogger();
  ASSERT_EQ(logger, GetLogger());
  EXPECT_EQ(logger->Level(), llDebug);
  ASSERT_TRUE(LogFileName().endsWith("quivert_foundation_tests.log.txt")) << LogFileName().toStdString();
  EXPECT_TRUE(LogFileName().startsWith(testsupport::TestHome()));

  // The header is still at the top after other tests have used LoggedWhile, because that attaches
  // the global logger back to this file without clearing it.
  QFile f(LogFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  // Five header lines, and at least the empty string that the split leaves after the last newline.
  ASSERT_GE(lines.size(), 6);
  EXPECT_TRUE(lines[0].contains(" - LOGFILE ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(" - Log started ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains(" - Module " + GetExecutablePath())) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].endsWith(" * *")) << lines[3].toStdString();
  EXPECT_TRUE(lines[4].endsWith(" - OS 1000 * *")) << lines[4].toStdString();
}

}  // namespace
