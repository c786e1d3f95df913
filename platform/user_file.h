#pragma once
// The user's own files (settings, log) are opened only when they are regular files or absent: a
// name that is a pipe, a device, a folder or a link to one of those is refused, so that opening it
// neither blocks nor writes into something else.

#include <QString>

enum class TUserFileKind { Absent, Regular, Refused };

// What lies at path; links are followed only to a regular file (a dangling link is refused).
TUserFileKind ClassifyUserFile(const QString& path);
// The same without following any link: a link itself is refused.
TUserFileKind ClassifyUserFileNoLink(const QString& path);
// Why path was refused, in words for the log ("a named pipe", "a symbolic link", ...).
QString DescribeUserFile(const QString& path);

// Opens path for appending without following a link (made 0600 when absent) and checks that the
// open file is a regular one; with truncate it is emptied after that check. -1 on refusal or error.
int OpenUserFileForAppend(const QString& path, bool truncate);
