/*
 * Turns a caught exception into a crash report and offers it to the handlers first, sending its
 * text only when they decline.
 */
#include "foundation/exception_report.h"

#include "foundation/crash_reporter.h"

bool ReportCaughtException(std::exception_ptr exception) {
  TCrashReport report = CreateCrashReport(exception);
  if (RunCrashReportHandlers(report)) return true;
  return SendCrashReport(report.Text());
}

bool RunReportingExceptions(const std::function<void()>& Body) {
  try {
    Body();
    return true;
  } catch (...) {
    ReportCaughtException(std::current_exception());
    return false;
  }
}
