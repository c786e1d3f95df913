/*
 * Lists the processes found in /proc and ends one only after checking that it runs as the caller's
 * effective user and from the expected program file. The check compares the target of the
 * process's exe link with the canonical form of the given path. To end a process, a pidfd is
 * opened first, then come the check, SIGTERM, a wait and, if that runs out, SIGKILL with a second
 * wait. Where no pidfd can be had, signals and waiting fall back on the bare process id.
 */
#include "platform/process_list.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

QByteArray ProcEntry(qint64 pid, const char* entry) {
  return QByteArray("/proc/") + QByteArray::number(pid) + '/' + entry;
}

// A path that does not exist has no canonical form; its cleaned absolute form is used instead, so
// the comparison still has something to work with.
QString CanonicalPath(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// Straight system calls: the C library's wrappers are not declared for C++ in every version here.
int PidFdOpen(qint64 pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u));
}

int PidFdSendSignal(int fd, int sig) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0u));
}

// A pidfd of the process, closed with the object; -1 where the system offers none.
class TPidFd {
 public:
  explicit TPidFd(qint64 pid) : fFd(PidFdOpen(pid)) {}
  ~TPidFd() {
    if (fFd >= 0) close(fFd);
  }
  TPidFd(const TPidFd&) = delete;
  TPidFd& operator=(const TPidFd&) = delete;
  int Fd() const { return fFd; }

 private:
  int fFd;
};

// ESRCH counts as success: the process has already ended, which the wait that follows then
// reports.
bool Send(const TPidFd& fd, qint64 pid, int sig) {
  if (fd.Fd() >= 0) return PidFdSendSignal(fd.Fd(), sig) == 0 || errno == ESRCH;
  return kill(static_cast<pid_t>(pid), sig) == 0 || errno == ESRCH;
}

bool WaitGone(const TPidFd& fd, qint64 pid, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // Worked out anew on each pass, so an interrupted poll does not lengthen the wait. With 100 ms
    // allowed and 130 gone this gives 0, not -30, which poll would take as no limit.
    const int left = std::max(0, ms - static_cast<int>(clock.elapsed()));
    if (fd.Fd() >= 0) {
      pollfd p{fd.Fd(), POLLIN, 0};
      const int r = poll(&p, 1, left);
      if (r > 0) return true;
      if (r == 0 || errno != EINTR) return false;
    } else {
      if (ProcessExePath(pid).isEmpty()) return true;
      if (left == 0) return false;
      QThread::msleep(std::min(left, 20));
    }
  }
}

}  // namespace

std::vector<TProcessEntry> ProcessSnapshot() {
  std::vector<TProcessEntry> list;
  const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    bool ok = false;
    const qint64 pid = name.toLongLong(&ok);
    if (ok && pid > 0) list.push_back({pid, ProcessExePath(pid)});
  }
  // The folder lists names as text, with "10" before "9"; this puts them in number order.
  std::sort(list.begin(), list.end(),
            [](const TProcessEntry& a, const TProcessEntry& b) { return a.Pid < b.Pid; });
  return list;
}

QString ProcessExePath(qint64 Pid) {
  if (Pid <= 0) return {};
  char buf[PATH_MAX];
  const ssize_t n = readlink(ProcEntry(Pid, "exe").constData(), buf, sizeof(buf));
  // readlink cuts a long target without an error, so a full buffer counts as failure.
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buf))) return {};
  QString path = QFile::decodeName(QByteArray(buf, static_cast<int>(n)));
  // The program file was replaced while the process runs: it is still that program.
  const QLatin1String deleted(" (deleted)");
  if (path.endsWith(deleted)) path.chop(deleted.size());
  return path;
}

bool ProcessUids(qint64 Pid, uid_t* Real, uid_t* Effective) {
  if (Pid <= 0) return false;
  QFile status(QFile::decodeName(ProcEntry(Pid, "status")));
  // The files of /proc tell no size: read to the end, never ask atEnd().
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("Uid:")) continue;
    // "Uid:\t1000\t0\t0\t0" becomes 1000, 0, 0, 0: the real id comes first, then the effective
    // one.
    const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
    if (ids.size() < 2) return false;
    bool okReal = false, okEffective = false;
    *Real = static_cast<uid_t>(ids[0].toULong(&okReal));
    *Effective = static_cast<uid_t>(ids[1].toULong(&okEffective));
    return okReal && okEffective;
  }
  return false;
}

bool IsOwnProcessOf(qint64 Pid, const QString& ExePath) {
  uid_t real = 0, effective = 0;
  // Both ids must match, so a set-user-id program the user started is refused.
  if (!ProcessUids(Pid, &real, &effective) || real != geteuid() || effective != geteuid()) return false;
  const QString exe = ProcessExePath(Pid);
  return !exe.isEmpty() && exe == CanonicalPath(ExePath);
}

bool TerminateVerifiedProcess(qint64 Pid, const QString& ExePath, int GraceMs) {
  // Taken before the check: a signal through it reaches the checked process or nobody.
  const TPidFd fd(Pid);
  if (!IsOwnProcessOf(Pid, ExePath)) return false;
  if (!Send(fd, Pid, SIGTERM)) return false;
  if (WaitGone(fd, Pid, GraceMs)) return true;
  if (!Send(fd, Pid, SIGKILL)) return false;
  return WaitGone(fd, Pid, 5000);
}
