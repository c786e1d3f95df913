#pragma once
// Exceptions that reach the edge of an event handler. Qt's event loop cannot carry an exception
// (one thrown through it ends the program without a word), so a raise that must be reported is
// run inside RunReportingExceptions: what escapes it gets a crash report through the same
// handlers as an unhandled one, and the program goes on.

#include <exception>
#include <functional>

// Makes a report of the exception, runs the crash report handlers on it and, unless one of them
// handled it, saves and offers it. False when the report could not be saved.
bool ReportCaughtException(std::exception_ptr exception);

// Runs Body; an exception that leaves it is reported by ReportCaughtException. True when Body
// returned normally.
bool RunReportingExceptions(const std::function<void()>& Body);
