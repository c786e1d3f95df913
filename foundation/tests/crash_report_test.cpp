/*
 * Checks the crash reporter from the collected fields to the file on disk. SetupCrashReporter
 * prepares a report from the settings and the log files present; a crash or SendErrorReport then
 * writes it to CrashReportFileName(), or to a ".fresh" file beside it when that name is taken.
 * Real crashes happen in child processes of death tests, and the parent then reads what they left.
 * The settings, log files, dialog switch and registered UI are shared by the whole program, so the
 * fixture resets them around each test.
 */
#include "foundation/crash_report_setup.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <csignal>

#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/tests/log_capture.h"
#include "testsupport/odd_files.h"

namespace {

// Stands in for the user interface and records what it is asked. It registers itself for its
// lifetime, and the destructor sets the registered UI to null whichever one is current, so two
// must not overlap.
class RecordingCrashUI : public TCrashReportUI {
 public:
  RecordingCrashUI() { SetCrashReportUI(this); }
  ~RecordingCrashUI() override { SetCrashReportUI(nullptr); }
  void OfferReport(const QString& reportFile) override { offered << reportFile; }
  bool AskRetry(const QString& message) override {
    asked << message;
    // Says yes while retries last: starting from 2, the answers are yes, yes, no.
    return retries-- > 0;
  }
  QStringList offered;
  QStringList asked;
  int retries = 0;
};

QString ProgramLog() {
  return TLogger::MakeLogFileName(QStringLiteral("Quivert"));
}
QString LauncherLog() {
  return TLogger::MakeLogFileName(QStringLiteral("startquivert"));
}

// Append mode creates a missing file but keeps the content of an existing one. A failed ASSERT
// leaves just this helper, not the calling test.
void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
}

// A file that cannot be opened gives an empty text, so the caller's comparison fails and shows it.
QString ReportText(const QString& name = CrashReportFileName()) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A thrown exception that nothing catches.
[[noreturn]] void CrashWithUncaught() {
  try {
    throw EReadError(QStringLiteral("lost file"));
  } catch (...) {
    // Terminating inside the handler keeps the exception current, so that the terminate handler
    // can still name it. If it left the death test statement, the test framework would catch it
    // and no crash would follow.
    std::terminate();
  }
}

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this test's folders
    // The settings and log files of earlier tests go first, because the report prepared by
    // SetupCrashReporter below draws on them.
    SettingsIni().EraseSection(QStringLiteral("Authorize"));
    for (const QString& file : {ProgramLog(), LauncherLog()}) QFile::remove(file);
    SetCrashDialogEnabled(true);
    SetupCrashReporter();
    QFile::remove(CrashReportFileName());
    QFile::remove(CrashReportFileName() + ".fresh");
  }
  void TearDown() override {
    for (const QString& name : {CrashReportFileName(), CrashReportFileName() + ".fresh"}) {
      // FailedSendIsRetriedWhileTheUserAsks leaves folders at these names and other tests leave
      // files, so both ways of removing are tried.
      QDir(name).removeRecursively();
      QFile::remove(name);
    }
    for (const QString& file : {ProgramLog(), LauncherLog()}) QFile::remove(file);
    SetCrashDialogEnabled(true);
  }
};

TEST_F(CrashReportTest, ReportCarriesTheIdentityAndTheExistingLogFiles) {
  // Formatted with the system locale, as the report does, so the test does not depend on the
  // machine's date format.
  const QString buildDate = QLocale::system().toString(QDate(2022, 9, 3), QLocale::ShortFormat);
  const struct {
    QString name, email;
    bool programLog, launcherLog;
    QString expectedName;
    QStringList attachments;
  } cases[] = {
      {{}, {}, false, false, QStringLiteral("Unknown"), {}},
      {QStringLiteral("Ann"),
       QStringLiteral("ann@example.org"),
       true,
       true,
       QStringLiteral("Ann"),
       {ProgramLog(), LauncherLog()}},
      {QStringLiteral("Bob"), {}, false, true, QStringLiteral("Bob"), {LauncherLog()}},
  };
  for (const auto& c : cases) {
    SettingsIni().EraseSection(QStringLiteral("Authorize"));
    if (!c.name.isEmpty())
      SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("name"), c.name);
    if (!c.email.isEmpty())
      SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("email"), c.email);
    for (const QString& file : {ProgramLog(), LauncherLog()}) QFile::remove(file);
    if (c.programLog) Touch(ProgramLog());
    if (c.launcherLog) Touch(LauncherLog());
    // Set up again for each case once its settings and log files are in place, since the fields
    // and attachments come from them.
    SetupCrashReporter();

    TCrashReport report = CreateCrashReport(nullptr);
    // Starts as true so that the false below must have been set by the handler.
    bool handled = true;
    CrashReportHandler(report, handled);
    EXPECT_FALSE(handled);
    const QList<QPair<QString, QString>> expected = {{"PRODUCT_UserName", c.expectedName},
                                                     {"PRODUCT_UserEMail", c.email},
                                                     {"PRODUCT_ID", "3"},
                                                     {"PRODUCT_BuildDate", buildDate}};
    EXPECT_EQ(report.Fields(), expected) << c.name.toStdString();
    EXPECT_EQ(report.AdditionalAttachments, c.attachments) << c.name.toStdString();
  }
}

TEST_F(CrashReportTest, HandlerLogsTheCrashAndHandlesItWhileTheDialogIsOff) {
  for (bool dialog : {true, false}) {
    SetCrashDialogEnabled(dialog);
    TCrashReport report = CreateCrashReport(std::make_exception_ptr(EReadError(QStringLiteral("bad file"))));
    bool handled = !dialog;
    const QStringList logged = LoggedWhile([&] { CrashReportHandler(report, handled); });
    EXPECT_EQ(handled, !dialog);
    // Class and message are joined by a carriage return. The second line is logged even while the
    // dialog is off.
    EXPECT_EQ(logged,
              QStringList({"MADEXCEPT CRASH HANDLER: EReadError\rbad file", "MADEXCEPT DIALOG TO SHOW UP"}));
  }
  SetCrashDialogEnabled(true);
  TCrashReport quiet = CreateCrashReport(nullptr);
  bool handled = false;
  EXPECT_EQ(LoggedWhile([&] { CrashReportHandler(quiet, handled); }),
            QStringList({"MADEXCEPT CRASH HANDLER:", "MADEXCEPT DIALOG TO SHOW UP"}));
}

TEST_F(CrashReportTest, ErrorReportIsSavedAndOffered) {
  SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("name"), QStringLiteral("Ann"));
  SetupCrashReporter();
  RecordingCrashUI ui;
  const QStringList logged =
      LoggedWhile([] { SendErrorReport(QStringLiteral("GL failed"), QStringLiteral("OpenGL")); });
  // value(0) gives an empty text when nothing was logged, where an index would be out of range.
  EXPECT_EQ(logged.value(0), QStringLiteral("GL failed"));
  EXPECT_EQ(ui.offered, QStringList({CrashReportFileName()}));
  EXPECT_TRUE(ui.asked.isEmpty());
  const QString text = ReportText();
  // The heading ends its lines with CR LF, while the report after it uses LF alone.
  EXPECT_TRUE(text.startsWith(
      QStringLiteral("ERROR REPORT FROM OpenGL\r\n\r\nmadExcept CRASH report from Quivert\n")))
      << text.left(80).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("PRODUCT_UserName   : Ann\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("call stack:\n")));
}

TEST_F(CrashReportTest, FailedSendIsRetriedWhileTheUserAsks) {
  // Folders where the report file and its stand-in should be.
  QDir().mkpath(CrashReportFileName());
  // With both names blocked the report cannot be saved anywhere, which counts as a failed send.
  QDir().mkpath(CrashReportFileName() + ".fresh");
  RecordingCrashUI ui;
  ui.retries = 2;
  SendErrorReport(QStringLiteral("msg"), QStringLiteral("test"));
  const QString message =
      QStringLiteral("Sending error report failed.\rPlease check your internet connection.");
  // Two retries granted and then a refusal make three attempts, each followed by the same
  // question.
  EXPECT_EQ(ui.asked, QStringList({message, message, message}));
  EXPECT_TRUE(ui.offered.isEmpty());
  SetCrashReportUI(nullptr);
  SendErrorReport(QStringLiteral("msg"), QStringLiteral("test"));  // nobody to ask: gives up
}

TEST_F(CrashReportTest, UncaughtExceptionWritesTheReport) {
  // The child process dies in the statement; its log lines, and the report file further down, are
  // checked here in the parent.
  const QStringList logged = LoggedWhile([] {
    EXPECT_DEATH(
        {
          InstallCrashReporter();
          CrashWithUncaught();
        },
        "crash report saved");
  });
  EXPECT_TRUE(logged.contains(QStringLiteral("MADEXCEPT CRASH HANDLER: EReadError\rlost file")))
      << logged.join('|').toStdString();
  const QString text = ReportText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("madExcept CRASH report from Quivert\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("exception class    : EReadError\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("exception message  : lost file\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("PRODUCT_ID         : 3\n")));
}

TEST_F(CrashReportTest, FatalSignalWritesThePreparedReport) {
  Touch(ProgramLog());
  SetupCrashReporter();  // prepared again, now with the log file
  // The child must still die by SIGSEGV after writing the report, so a handler that swallowed the
  // signal or exited normally would fail here.
  EXPECT_EXIT(
      {
        InstallCrashReporter();
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "crash report saved");
  const QString text = ReportText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("madExcept CRASH report from Quivert\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("exception class    : signal SIGSEGV")));
  EXPECT_TRUE(text.contains(QStringLiteral("PRODUCT_ID         : 3\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("attachments        :\n  ") + ProgramLog() + "\n"));
  EXPECT_TRUE(text.contains(QStringLiteral("call stack:\n")));
}

TEST_F(CrashReportTest, NoReportWhileTheDialogIsOff) {
  // Switching the dialog off suppresses the report but neither the log entry nor the death of the
  // process. The empty patterns accept any output.
  SetCrashDialogEnabled(false);
  const QStringList logged = LoggedWhile([] {
    EXPECT_DEATH(
        {
          InstallCrashReporter();
          CrashWithUncaught();
        },
        "");
  });
  EXPECT_TRUE(logged.contains(QStringLiteral("MADEXCEPT CRASH HANDLER: EReadError\rlost file")));
  EXPECT_FALSE(QFile::exists(CrashReportFileName()));
  EXPECT_EXIT(
      {
        InstallCrashReporter();
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_FALSE(QFile::exists(CrashReportFileName()));
}

TEST_F(CrashReportTest, TheStartUpStepInstallsTheReporter) {
  // InstallCrashReporter is not called here, so the saved report shows that SetupCrashReporter is
  // enough to catch a signal.
  EXPECT_EXIT(
      {
        SetupCrashReporter();
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "crash report saved");
  EXPECT_TRUE(ReportText().contains(QStringLiteral("exception class    : signal SIGSEGV")));
}

// A planted link or a pipe at the report's name is never written through nor waited on: the report
// is a new regular file beside it.
TEST_F(CrashReportTest, TheReportIsOnlyEverANewRegularFile) {
  const QString name = CrashReportFileName();
  const QString other = name + ".target";
  // Writing through the first link would change the other file, and through the dangling one would
  // create its target; opening the pipe could block for want of a reader. Each is tried with both
  // kinds of crash.
  const struct {
    const char* what;
    std::function<bool(const QString&)> plant;
  } planted[] = {
      {"link to another file",
       [&](const QString& p) { return testsupport::MakeFileWith(other, "other") && QFile::link(other, p); }},
      {"dangling link", [](const QString& p) { return QFile::link(p + ".nowhere", p); }},
      {"pipe", testsupport::MakePipe},
  };
  for (const auto& c : planted) {
    for (const bool bySignal : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (bySignal ? ", signal" : ", uncaught exception"));
      // A link cannot be made at a name already in use, so each round depends on the removal at
      // the end of the one before.
      ASSERT_TRUE(c.plant(name));
      LoggedWhile([&] {
        EXPECT_EXIT(
            {
              alarm(60);  // a report blocked on the pipe ends by this alarm, not by the crash
              SetupCrashReporter();
              if (bySignal) std::raise(SIGSEGV);
              CrashWithUncaught();
            },
            ::testing::KilledBySignal(bySignal ? SIGSEGV : SIGABRT), "crash report saved to .*\\.fresh");
      });
      EXPECT_TRUE(ReportText(name + ".fresh").contains(QStringLiteral("PRODUCT_ID         : 3\n")));
      // isFile() follows links, so the planted link to a file counts as one; the second condition
      // leaves just a real regular file as a failure.
      EXPECT_FALSE(QFileInfo(name).isFile() && !QFileInfo(name).isSymLink());
      EXPECT_FALSE(QFileInfo::exists(name + ".nowhere"));
      if (QFileInfo::exists(other)) {
        // The linked file still holds its own text, so nothing was written through the link.
        EXPECT_EQ(ReportText(other), QStringLiteral("other"));
      }
      for (const QString& f : {name, name + ".fresh", other}) QFile::remove(f);
      // QDir::System also lists pipes and dangling links, which would otherwise be missed. The
      // empty list shows that no temporary file stays beside the report either.
      EXPECT_EQ(QDir(QFileInfo(name).path())
                    .entryList({QFileInfo(name).fileName() + "*"}, QDir::AllEntries | QDir::System),
                QStringList());
    }
  }
}

}  // namespace
