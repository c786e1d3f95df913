#pragma once
// The stand-in for a process snapshot: the processes in /proc with their user and executable, and
// the ending of one of them once it is verified to be the program the caller means. A process is
// only ever ended through a pidfd taken before the check, so that a process id the system hands
// to a new process in the meantime is never hit.

#include <sys/types.h>

#include <QString>
#include <vector>

struct TProcessEntry {
  qint64 Pid = 0;
  QString ExePath;  // empty when it cannot be read (a zombie, a kernel thread, no permission)
};

// Every process of /proc, in id order.
std::vector<TProcessEntry> ProcessSnapshot();
// The executable of the process (the target of /proc/<pid>/exe, without the " (deleted)" of a
// replaced file); empty when it cannot be read or the process is gone.
QString ProcessExePath(qint64 Pid);
// The real and effective user of the process; false when it is gone.
bool ProcessUids(qint64 Pid, uid_t* Real, uid_t* Effective);
// Whether the process runs ExePath (compared by its canonical path) as the current user, both as
// real and as effective user.
bool IsOwnProcessOf(qint64 Pid, const QString& ExePath);
// Ends the process when IsOwnProcessOf(Pid, ExePath): asks it to end (SIGTERM), waits up to GraceMs
// for it to go, then kills it. True when it is gone; false when it was not verified or survived.
bool TerminateVerifiedProcess(qint64 Pid, const QString& ExePath, int GraceMs);
