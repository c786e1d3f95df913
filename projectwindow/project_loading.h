#pragma once
// Reading a project into a fresh bike object for a project window. The window's bike is replaced
// only by a project that was read completely, so a failed read leaves the open project as it was.

#include <QString>
#include <QStringList>
#include <memory>

class TFrameCalculator;

struct TProjectLoadResult {
  std::unique_ptr<TFrameCalculator> Bike;  // nil when the read failed
  QString Error;                           // the message for the user; empty on success
  bool UnicodeProblem = false;             // characters were lost while decoding
  bool Missing = false;                    // no file of that name
};

// A missing file gives no message (the caller decides); a file the reader rejects gives
// "LoadError" with the full path and why: "(file version too new?)" when its header names a version
// above the one this program writes, else that it is damaged.
TProjectLoadResult LoadProjectFile(const QString& FileName);
// The project from its text; NewFileName becomes its file name (empty for a new bike).
TProjectLoadResult LoadProjectText(const QStringList& Text, const QString& NewFileName);
// The "LoadError" message for a file name; NewerVersion: the file names a newer version.
QString LoadErrorText(const QString& FileName, bool NewerVersion);
// The message for a file that is not there.
QString MissingFileText(const QString& FileName);
// The warning about lost characters; with a file name it names the file first.
QString UnicodeLoadWarningText(const QString& FileName);
