#pragma once
// Options of the program's command line ("/nodpiaware", "/setdpi=144", "/NOSPLASH").

#include <QString>
#include <QStringList>

// An argument equals Name or "/" + Name; without CaseSensitive letter case is ignored.
bool HasCmdLineOption(const QStringList& args, const QString& Name, bool CaseSensitive);
// The rest of the first argument that begins with Name, without surrounding blanks, ":" and "=";
// empty when no argument begins with it.
QString GetCmdLineOptionValue(const QStringList& args, const QString& Name, bool CaseSensitive);
// The same on the program's own arguments (the first one, the program, included).
bool HasCmdLineOption(const QString& Name, bool CaseSensitive);
QString GetCmdLineOptionValue(const QString& Name, bool CaseSensitive);
