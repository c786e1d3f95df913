/*
 * Finds, makes and checks the per-user run-time folder. RuntimeFolderName settles the path, and
 * the other functions pass it through IsPrivateFolder, so the folder handed out and the one
 * reported as refused follow one rule.
 */
#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool IsPrivateFolder(const QString& path) {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  // lstat looks at a link itself, so a link to a folder fails the test below. Mode 0750 fails too:
  // 0750 & 0077 is 0050.
  if (lstat(native.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0077) == 0;
}

namespace {

// "quivert" in the runtime base folder; empty when there is none.
QString RuntimeFolderName() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty() || !QDir(base).exists())
    base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("quivert"));
}

}  // namespace

QString RefusedRuntimeFolder() {
  const QString folder = RuntimeFolderName();
  struct stat st {};
  if (folder.isEmpty() || lstat(QFile::encodeName(folder).constData(), &st) != 0) return {};
  return IsPrivateFolder(folder) ? QString() : folder;
}

QString PrivateRuntimeFolder() {
  const QString folder = RuntimeFolderName();
  if (folder.isEmpty()) return {};
  const QByteArray native = QFile::encodeName(folder);
  // An existing entry is no failure yet: the check below decides whether it will do.
  if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsPrivateFolder(folder)) return {};
  return folder + QLatin1Char('/');
}
