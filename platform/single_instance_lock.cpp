#include "platform/single_instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>

#include "platform/runtime_folder.h"

TSingleInstanceLock::TSingleInstanceLock(const QString& name, const QString& folder) {
  const QString dir = folder.isEmpty() ? PrivateRuntimeFolder() : folder;
  if (!dir.isEmpty()) fFileName = QDir(dir).filePath(name + QStringLiteral(".lock"));
}

TSingleInstanceLock::~TSingleInstanceLock() = default;

TSingleInstanceLock::TResult TSingleInstanceLock::TryCreate() {
  if (Held()) return lrCreated;
  if (fFileName.isEmpty()) return lrFailed;
  auto lock = std::make_unique<QLockFile>(fFileName);
  // Never stale by age: a long run keeps its marker. A marker of a dead process is still taken
  // over, since QLockFile checks whether the holder runs.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    fLock = std::move(lock);
    fHolderUnknown = false;
    return lrCreated;
  }
  if (lock->error() != QLockFile::LockFailedError) return lrFailed;
  qint64 pid = 0;
  QString host, app;
  fHolderUnknown = !lock->getLockInfo(&pid, &host, &app);
  return lrAlreadyExists;
}

TSingleInstanceLock::TResult TSingleInstanceLock::TakeOverUnreadable() {
  if (!fHolderUnknown || fFileName.isEmpty()) return lrFailed;
  const QByteArray native = QFile::encodeName(fFileName);
  struct stat st {};
  if (lstat(native.constData(), &st) == 0) {
    // unlink takes a link itself, never its target; only an empty folder is removed.
    const int removed = S_ISDIR(st.st_mode) ? rmdir(native.constData()) : unlink(native.constData());
    if (removed != 0) return lrFailed;
  }
  fHolderUnknown = false;
  return TryCreate();
}

bool TSingleInstanceLock::Held() const {
  return fLock && fLock->isLocked();
}
