// A raise run inside RunReportingExceptions ends in a crash report, as an unhandled one would, and
// the program goes on; whole-number division by zero raises instead of trapping.

#include "foundation/exception_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <limits>

#include "foundation/crash_report_setup.h"
#include "foundation/crash_reporter.h"
#include "foundation/int_division.h"
#include "foundation/tests/log_capture.h"

namespace {

// Registers itself as the report UI for as long as it lives; the destructor clears the pointer, so
// no later report reaches a dead object. Offered file names are collected and a retry is declined.
class RecordingUI : public TCrashReportUI {
 public:
  RecordingUI() { SetCrashReportUI(this); }
  ~RecordingUI() override { SetCrashReportUI(nullptr); }
  void OfferReport(const QString& reportFile) override { offered << reportFile; }
  bool AskRetry(const QString&) override { return false; }
  QStringList offered;
};

// Gives a null string if the report can't be opened, so the content checks of the caller fail on
// it.
QString CrashReportText() {
  QFile f(CrashReportFileName());
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ExceptionReportTest : public ::testing::Test {
 protected:
  // The dialog switch outlives a single test and one test turns it off, so it is set here and put
  // back in TearDown.
  void SetUp() override {
    SetCrashDialogEnabled(true);
    SetupCrashReporter();
    Clean();
  }
  void TearDown() override {
    Clean();
    SetCrashDialogEnabled(true);
  }
  static void Clean() {
    for (const QString& name : {CrashReportFileName(), CrashReportFileName() + ".fresh"}) {
      // Each name is cleared both as a folder tree and as a file; for a name that doesn't exist
      // both calls do nothing.
      QDir(name).removeRecursively();
      QFile::remove(name);
    }
  }
};

TEST_F(ExceptionReportTest, AnEscapingRaiseIsReportedAndTheCallerGoesOn) {
  const struct {
    const char* Name;
    std::function<void()> Raise;
    QString Class, Message;
  } cases[] = {
      {"own exception", [] { throw EInvalidOperation(QStringLiteral("by hand")); },
       QStringLiteral("EInvalidOperation"), QStringLiteral("by hand")},
      {"whole division", [] { (void)DivideWhole(7, 0); }, QStringLiteral("EDivByZero"),
       QStringLiteral("Division by zero")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Clean();
    // Made anew for each case, after Clean, so that the offered list and the report file can only
    // come from this raise.
    RecordingUI ui;
    // Starts as true, so the check below proves that the wrapper itself gave false.
    bool returned = true;
    const QStringList logged = LoggedWhile([&] { returned = RunReportingExceptions(c.Raise); });
    EXPECT_FALSE(returned);
    // The log entry parts class and message with a carriage return, while the report file has a
    // labelled line for each, ended by a line feed.
    EXPECT_TRUE(logged.contains(QStringLiteral("MADEXCEPT CRASH HANDLER: ") + c.Class + QLatin1Char('\r') +
                                c.Message))
        << logged.join('|').toStdString();
    EXPECT_EQ(ui.offered, QStringList({CrashReportFileName()}));
    const QString text = CrashReportText();
    EXPECT_TRUE(text.contains(QStringLiteral("exception class    : ") + c.Class + QLatin1Char('\n')))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("exception message  : ") + c.Message + QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUCT_ID         : 3\n")));
  }
}

TEST_F(ExceptionReportTest, NothingIsReportedWithoutARaiseOrWhileTheDialogIsOff) {
  RecordingUI ui;
  int ran = 0;
  EXPECT_TRUE(RunReportingExceptions([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ui.offered.isEmpty());
  EXPECT_FALSE(QFile::exists(CrashReportFileName()));

  // While shutting down the handler takes the report as handled: nothing is saved or shown.
  SetCrashDialogEnabled(false);
  // The result is still false, because the callable did raise; only the file and the offer are
  // dropped.
  EXPECT_FALSE(RunReportingExceptions([] { throw EReadError(QStringLiteral("late")); }));
  EXPECT_TRUE(ui.offered.isEmpty());
  EXPECT_FALSE(QFile::exists(CrashReportFileName()));
}

TEST(IntDivisionTest, DividesTowardsZeroAndRaisesWhereTheResultDoesNotExist) {
  EXPECT_EQ(DivideWhole(7, 2), 3);
  // -7 / 2 is -3.5 and is cut to -3; rounding down would give -4.
  EXPECT_EQ(DivideWhole(-7, 2), -3);
  EXPECT_EQ(DivideWhole(0, -5), 0);
  EXPECT_THROW(DivideWhole(1, 0), EDivByZero);
  EXPECT_THROW(DivideWhole(0, 0), EDivByZero);
  // With a 32-bit int the quotient would be 2147483648, one more than the type can hold.
  EXPECT_THROW(DivideWhole(std::numeric_limits<int>::min(), -1), EIntError);
}

}  // namespace
