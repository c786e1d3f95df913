#pragma once
// The hand-over of a file to the running main program: "Run"/"LoadNow" of the settings store. A
// second start of the program and the launcher write it; the running program takes it. Also the
// rule that tells the program's options from the file of its command line.

#include <QString>
#include <functional>

class TRegistryIniFile;

// Writes FileName and flushes the store, so that the running program reads it at once.
void WriteLoadNow(TRegistryIniFile& ini, const QString& FileName);
// Writes FileName as WriteLoadNow does when no file waits there for the program (the value is
// missing, "-" or blank); false when one waits. Writers take turns through a lock in the private
// run-time folder, so that two never both find the value free and one writes over the other; false
// also while another writer has the turn.
bool WriteLoadNowWhenFree(TRegistryIniFile& ini, const QString& FileName);
// Writes FileName as WriteLoadNowWhenFree does, trying again after Pause(ms) while a file waits or
// another writer has the turn, for at most WaitMs; Pause returns false to give up at once. False when
// the file was not handed over.
bool HandOverInTurn(TRegistryIniFile& ini, const QString& FileName, int WaitMs,
                    const std::function<bool(int)>& Pause);
// Reads (after taking in what other processes wrote) and deletes a non-blank value; blank or
// missing gives an empty text.
QString TakeLoadNow(TRegistryIniFile& ini);

// Options are written "/NAME" or "/NAME=value"; an absolute path also begins with "/", but goes on
// with more folders or names an existing file.
bool IsProgramOption(const QString& Argument);
