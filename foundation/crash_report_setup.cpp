/*
 * Supplies crash reports with the user's identity, the product and the build date, and decides
 * whether a crash is shown. SetupCrashReporter stores these values in Kept, and CrashReportHandler
 * copies them into a report. That handler runs through the reporter, for real crashes and for the
 * report prepared ahead for signals, and directly from SendErrorReport. The dialog switch is an
 * atomic shared between threads, and changing it prepares the signal report anew.
 */
#include "foundation/crash_report_setup.h"

#include <QFileInfo>
#include <QLocale>
#include <atomic>
#include <mutex>

#include "foundation/build_date.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"

namespace {

// Kept by the start-up step, read by the handler on whatever thread crashed.
struct TKeptValues {
  QString userEMail;
  QString userName;
  QString buildDate;
  QString productID;
};

// Built on first use, so a report made before the start-up step gets empty strings.
TKeptValues& Kept() {
  static TKeptValues kept;
  return kept;
}

std::atomic<bool> gCrashDialogEnabled{true};

}  // namespace

void SetupCrashReporter(const QString& ProductID) {
  TKeptValues& kept = Kept();
  kept.userEMail = GetUserEMailStr();
  kept.userName = GetUserNameStr(false, false);
  kept.buildDate = QLocale::system().toString(BuildDate(), QLocale::ShortFormat);
  kept.productID = ProductID;

  TCrashReportSettings settings;
  settings.ReportFile = QStringLiteral("Quivert_crash_report.txt");
  settings.MailSender = QStringLiteral("madExcept CRASH report from Quivert");
  SetCrashReportSettings(settings);

  static std::once_flag registered;
  // A repeated set-up refreshes the kept values without making the handler run twice per report.
  std::call_once(registered, [] { RegisterCrashReportHandler(CrashReportHandler); });
  // Comes after the values, settings and registration, because it fixes the title, file name and
  // fields in the prepared text. Installing follows, so that a signal caught from then on finds a
  // report ready.
  PrepareFatalSignalReport();
  InstallCrashReporter();
}

void CrashReportHandler(TCrashReport& report, bool& handled) {
  // Assigned outright, so the answer of a handler that ran earlier is replaced.
  handled = !gCrashDialogEnabled.load();
  const TKeptValues& kept = Kept();
  report.SetField(QStringLiteral("PRODUCT_UserName"), kept.userName);
  report.SetField(QStringLiteral("PRODUCT_UserEMail"), kept.userEMail);
  report.SetField(QStringLiteral("PRODUCT_ID"), kept.productID);
  report.SetField(QStringLiteral("PRODUCT_BuildDate"), kept.buildDate);
  for (const char* module : {"Quivert", "startquivert"}) {
    const QString log = TLogger::MakeLogFileName(QString::fromLatin1(module));
    // For a prepared report this test is made at preparation time, not when the signal comes.
    if (QFileInfo::exists(log)) report.AdditionalAttachments << log;
  }
  if (report.Prepared) return;  // made in advance for a signal: nothing has happened yet
  try {
    QString text = QStringLiteral("MADEXCEPT CRASH HANDLER: ");
    if (!report.ExceptionClass.isEmpty()) text += report.ExceptionClass + QLatin1Char('\r');
    if (!report.ExceptionMessage.isEmpty()) text += report.ExceptionMessage + QLatin1Char('\r');
    GetLogger()->Log(llError, text);
    GetLogger()->Log(llInfo, QStringLiteral("MADEXCEPT DIALOG TO SHOW UP"));
  } catch (...) {
    // the report matters more than its log lines
  }
}

void SendErrorReport(const QString& msg, const QString& from) {
  try {
    GetLogger()->Log(llInfo, msg);
  } catch (...) {
  }
  // Without an exception the class and message stay empty; the call stack is that of this call.
  TCrashReport report = CreateCrashReport(nullptr);
  bool handled = false;
  // Called directly, so other registered handlers do not run. The value of handled is not used
  // afterwards: the report goes out even while the dialog is switched off.
  CrashReportHandler(report, handled);
  const QString text =
      QStringLiteral("ERROR REPORT FROM ") + from + QStringLiteral("\r\n\r\n") + report.Text();
  const QString failed =
      QStringLiteral("Sending error report failed.\rPlease check your internet connection.");
  // False means the report could not be saved. Each retry sends the same text, built once above.
  while (!SendCrashReport(text)) {
    TCrashReportUI* ui = GetCrashReportUI();
    if (!ui) {
      GetLogger()->Log(llWarning, failed);  // nobody to ask: give up
      break;
    }
    if (!ui->AskRetry(failed)) break;
  }
}

void SetCrashDialogEnabled(bool value) {
  // Stored first, since the preparation below runs the handler, which reads the switch.
  gCrashDialogEnabled.store(value);
  PrepareFatalSignalReport();  // a signal must see the switch as well
}

bool GetCrashDialogEnabled() {
  return gCrashDialogEnabled.load();
}
