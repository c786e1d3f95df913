#pragma once
// The launcher's dealings with the main program's processes: finding a running one, starting one
// and ending the ones that hang. A running program shows itself by its receivers in the user's
// channel folder (the stand-in for its windows) and is checked by its executable and user.

#include <QList>
#include <QString>
#include <QStringList>

// The id of the first process of the current user that runs FileName and has a receiver in the
// channel folder (default: the user's); 0 when none.
qint64 GetHWndByFileName(const QString& FileName, const QString& ChannelFolder = QString());

// Starts ExeName with Params as its arguments, each passed as it is (no shell reads them), in the
// folder of ExeName, detached from the launcher. ProcessId receives the new process's id (0 on
// failure). True when the process was started.
bool StartProgramWithParams(const QString& ExeName, const QStringList& Params, qint64* ProcessId);

// The arguments the launcher hands to the main program: its own, in order; one that names an
// existing file or folder relative to the launcher's working folder is made absolute, since the
// main program runs in its own folder.
QStringList HandOverArguments(const QStringList& Arguments);

// The file a running main program is handed for the launcher's arguments: the first one that is
// not blank and not an option of the program, made absolute as HandOverArguments does; empty for
// none. Only that one is opened, as at the program's own start.
QString FileToHandOver(const QStringList& Arguments);
// Every argument that FileToHandOver might name, in order: the program opens the first and tells
// the user of the others.
QStringList FilesToHandOver(const QStringList& Arguments);

// Ends every process of the current user that runs ExeName (the same file, by full path) and takes
// part in the user's channel here (a receiver in ChannelFolder, default the user's: another login of
// the same user keeps its program), except the own process (unless IncludeSelf) and those in
// ExceptIDs: each is asked to end and killed when it has not gone after GraceMs. True when the last
// one ended; false when none matched.
bool KillTaskByExeName(const QString& ExeName, const QList<qint64>& ExceptIDs, bool IncludeSelf, int GraceMs,
                       const QString& ChannelFolder = QString());
