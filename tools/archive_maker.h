#pragma once
// What the archive makers share: a run that touches nothing of the user's settings, the command
// line "<output file> [--password <password>]" and the writing of the encrypted archive.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>

class QTemporaryDir;

QTextStream& MakerErr();

// Before the application object exists: no log file, the settings, data and cache folders in
// scratch, and the offscreen platform unless the caller chose one.
void PrepareMakerRun(const QTemporaryDir& scratch);

struct TMakerArgs {
  QString Output;
  QByteArray Password;
};
// False, after printing the usage of program, when the output file or the password is missing.
bool ParseMakerArgs(const QStringList& args, const char* program, const QByteArray& defaultPassword,
                    TMakerArgs& out);

// Writes the entries as a zip archive encrypted with password; false after saying why.
bool WriteMakerArchive(const TMakerArgs& args, const QList<std::pair<QString, QByteArray>>& entries);
