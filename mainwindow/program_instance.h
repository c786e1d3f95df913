#pragma once
// The single-instance test of the main program, made before the first log line so that only the
// process that holds the marker starts the log afresh; a second start logs into a file of its own
// and leaves the running program's log alone. A marker that cannot be read (damaged, empty, a
// folder, a dangling link) does not stop a start: when no running program has a receiver in the
// channel it is taken over.

#include <functional>

#include "platform/single_instance_lock.h"

TSingleInstanceLock::TResult TakeInstanceLock(TSingleInstanceLock& Lock);
// Whether a process of this user other than this one runs this program's executable and has a
// receiver in the channel folder.
bool RunningProgramInChannel(const QString& ChannelFolder = QString());
// The first such process; 0 when there is none.
qint64 RunningProgramProcess(const QString& ChannelFolder = QString());

class TRegistryIniFile;
// When the private runtime folder is refused (another owner, open to others), no lock keeps a
// second program from running: tells the user so through Show, once per refused folder (the
// folder told of is kept in "Run"/"RefusedRuntimeFolder"). True when it told.
bool TellOfRefusedRuntimeFolder(TRegistryIniFile& Ini, const QString& Refused,
                                const std::function<void(const QString& Text)>& Show);
// After the application frame is up: TellOfRefusedRuntimeFolder in a message box when no lock could
// be made.
void TellOfMissingInstanceLock(TSingleInstanceLock::TResult Result);
