#pragma once
// The program's crash reporter. On an unhandled exception (std::terminate) or a fatal signal it
// writes a crash report with the fields and attachments its handlers add, saves it as a file in
// the per-user data folder and offers it to the user. Inside a signal handler nothing but write(2)
// is safe, so for signals the report is prepared beforehand (PrepareFatalSignalReport) and only
// the signal's name and the call stack are added when it comes.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

struct TCrashReportSettings {
  QString ReportFile = QStringLiteral("crash_report.txt");  // name in the per-user data folder
  QString MailSender;                                       // title line of every report
};

class TCrashReport {
 public:
  QString ExceptionClass;  // empty for a report without an exception
  QString ExceptionMessage;
  QString CallStack;
  QStringList AdditionalAttachments;  // files to send with the report
  // Made in advance for a fatal signal: nothing has happened yet.
  bool Prepared = false;

  // A header field; setting a name again replaces its value in place.
  void SetField(const QString& name, const QString& value);
  QString Field(const QString& name) const;
  const QList<QPair<QString, QString>>& Fields() const { return fFields; }

  QString Text() const;
  // The parts of Text(): title line, exception lines, fields and attachments, call stack.
  QString TitleText() const;
  QString ExceptionText() const;
  QString DetailsText() const;
  QString CallStackText() const;

 private:
  QList<QPair<QString, QString>> fFields;
};

// What the user sees of reports; the application frame fills it in. Without one a saved report is
// named on the standard error output and in the log, and a question takes its default answer.
class TCrashReportUI {
 public:
  virtual ~TCrashReportUI() = default;
  // A report was saved: show where and offer its folder. Runs on the thread that crashed.
  virtual void OfferReport(const QString& reportFile) = 0;
  // Sending a report failed: true to retry, false to give up.
  virtual bool AskRetry(const QString& message) = 0;
};

// handled = true keeps the reporter from saving and offering the report.
using TCrashReportHandler = std::function<void(TCrashReport& report, bool& handled)>;

void SetCrashReportSettings(const TCrashReportSettings& settings);
TCrashReportSettings CrashReportSettings();
// Handlers run in the order of registration, on the thread that crashed.
void RegisterCrashReportHandler(TCrashReportHandler handler);
// The UI is borrowed; nullptr removes it.
void SetCrashReportUI(TCrashReportUI* ui);
TCrashReportUI* GetCrashReportUI();

// Takes over std::terminate and the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). The
// start-up step of the crash report set-up calls it; more calls change nothing.
void InstallCrashReporter();

// A report of the current state with the exception (when given) and the call stack; no handler runs.
TCrashReport CreateCrashReport(std::exception_ptr exception);
// Runs the handlers (a failing handler is skipped); true when one of them handled the report.
bool RunCrashReportHandlers(TCrashReport& report);
// Full name of the report file.
QString CrashReportFileName();
// Writes text as a new report file (a link, pipe or folder at its name is left alone and the report
// goes to "<name>.fresh"); returns the name written. Raises EWriteError when it cannot.
QString SaveCrashReport(const QString& text);
// "Sends" a report: saves it and offers it through the UI. False when it could not be saved.
bool SendCrashReport(const QString& text);
// Runs the handlers on a report made in advance and keeps its text for the fatal-signal handler;
// again whenever what the handlers add has changed.
void PrepareFatalSignalReport();
