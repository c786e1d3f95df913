#pragma once
// The hand-over of files to the running main program. An asker (startquivert, a second start of the
// program) writes the files beside its ping receiver in the channel folder and asks the program of
// one process through the channel to take them; the program answers taken or refused. The program
// takes a request by moving it away, and an asker that gives up withdraws it by removing it: only
// one of the two can succeed, so a file is never both opened and told lost.
//
// "Run"/"LoadNow" of the settings store is the older way: a file left there when no program took
// it is opened by the next program that starts (and by a running program of an older build).
// Also the rule that tells the program's options from the file of its command line.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/channel/channel_message.h"

class TLauncherComm;
class TRegistryIniFile;

// Asker's side. Writes Files (whole, or not at all) as the request of the receiver Asker; false
// when it could not be written. ChannelFolder: default the user's.
bool WriteHandOverRequest(const QString& ChannelFolder, qint64 Asker, const QStringList& Files);
// Removes the request of Asker; true when it was still there (no program has taken it).
bool WithdrawHandOverRequest(const QString& ChannelFolder, qint64 Asker);
// Program's side: takes the request of Asker, which is gone afterwards; nothing when there is none
// or it cannot be read.
std::optional<QStringList> TakeHandOverRequest(const QString& ChannelFolder, qint64 Asker);

// Hands Files to the program of process ProcessId through Comm's channel and waits for its answer
// at most WaitMs, calling Pause(ms) meanwhile (which must let the channel's messages in; false gives
// up at once). The wait ends early when that process ends. An asker that gets no answer withdraws
// its request; one the program took meanwhile counts as taken.
THandOverAnswer HandFilesOver(TLauncherComm& Comm, qint64 ProcessId, const QStringList& Files, int WaitMs,
                              const std::function<bool(int)>& Pause);

// Writes FileName and flushes the store, so that the running program reads it at once.
void WriteLoadNow(TRegistryIniFile& ini, const QString& FileName);
// Writes FileName as WriteLoadNow does when no file waits there for the program (the value is
// missing, "-" or blank); false when one waits. Writers take turns through a lock in the private
// run-time folder that the system lets go when its holder ends (an empty or foreign lock file
// blocks nobody), so that two never both find the value free and one writes over the other; false
// also while another writer has the turn.
bool WriteLoadNowWhenFree(TRegistryIniFile& ini, const QString& FileName);
// Writes FileName as WriteLoadNowWhenFree does, trying again after Pause(ms) while a file waits or
// another writer has the turn, for at most WaitMs; Pause returns false to give up at once. False when
// the file was not left there.
bool HandOverInTurn(TRegistryIniFile& ini, const QString& FileName, int WaitMs,
                    const std::function<bool(int)>& Pause);
// Reads (after taking in what other processes wrote) and deletes a non-blank value; blank or
// missing gives an empty text.
QString TakeLoadNow(TRegistryIniFile& ini);

// Options are written "/NAME" or "/NAME=value"; an absolute path also begins with "/", but goes on
// with more folders or names an existing file.
bool IsProgramOption(const QString& Argument);
