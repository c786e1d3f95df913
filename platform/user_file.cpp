/*
 * Decides whether a path may be used as a user's file, and opens such a file for appending. The
 * two classifiers share KindOf and differ only in whether a link is followed, while
 * DescribeUserFile names a link as a link whatever it leads to. OpenUserFileForAppend does not
 * rely on an earlier classification: it checks the descriptor it has just opened.
 */
#include "platform/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

TUserFileKind KindOf(const QString& path, bool followLinks) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (lstat(native.constData(), &st) != 0)
    return errno == ENOENT ? TUserFileKind::Absent : TUserFileKind::Refused;
  if (S_ISREG(st.st_mode)) return TUserFileKind::Regular;
  if (!S_ISLNK(st.st_mode) || !followLinks) return TUserFileKind::Refused;
  // A dangling link fails here with ENOENT too, but counts as refused and not as absent, because
  // the link itself exists.
  if (stat(native.constData(), &st) != 0) return TUserFileKind::Refused;
  return S_ISREG(st.st_mode) ? TUserFileKind::Regular : TUserFileKind::Refused;
}

}  // namespace

TUserFileKind ClassifyUserFile(const QString& path) {
  return KindOf(path, true);
}

TUserFileKind ClassifyUserFileNoLink(const QString& path) {
  return KindOf(path, false);
}

QString DescribeUserFile(const QString& path) {
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("not readable");
  if (S_ISLNK(st.st_mode)) return QStringLiteral("a symbolic link");
  if (S_ISFIFO(st.st_mode)) return QStringLiteral("a named pipe");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
  if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
  return QStringLiteral("a regular file");
}

int OpenUserFileForAppend(const QString& path, bool truncate) {
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK: opening a pipe for writing would otherwise wait for a reader.
  const int fd =
      open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  // Checking the descriptor ties the answer to the file really opened, even if the name changes
  // meanwhile. Emptying waits for this check, which O_TRUNC in the open call would not.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (truncate && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}
