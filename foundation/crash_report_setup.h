#pragma once
// The main program's settings of the crash reporter: the user's identity, the product and the
// build date in every report, the log files attached, and a switch that keeps crashes during
// shut-down quiet.

#include <QString>

#include "foundation/crash_reporter.h"

// The product identifiers of the reports: the main program's and the launcher's.
inline constexpr const char* kProgramProductID = "3";
inline constexpr const char* kLauncherProductID = "17";

// The "madExc" start-up step: keeps the user's e-mail address and name, the build date text and the
// product identifier, configures the reporter, registers CrashReportHandler and installs the reporter.
void SetupCrashReporter(const QString& ProductID = QString::fromLatin1(kProgramProductID));

// Fills a report: the fields "PRODUCT_UserName", "PRODUCT_UserEMail", "PRODUCT_ID" and
// "PRODUCT_BuildDate", the program's and the launcher's log files when they exist; logs the crash.
// handled is set while the crash dialog is switched off.
void CrashReportHandler(TCrashReport& report, bool& handled);

// Sends an error report without an exception, "ERROR REPORT FROM " + from, after logging msg; a
// failed send is retried as long as the user asks for it.
void SendErrorReport(const QString& msg, const QString& from);

void SetCrashDialogEnabled(bool value);
bool GetCrashDialogEnabled();
