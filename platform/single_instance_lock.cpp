#include "platform/single_instance_lock.h"

#include <QDir>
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
    return lrCreated;
  }
  return lock->error() == QLockFile::LockFailedError ? lrAlreadyExists : lrFailed;
}

bool TSingleInstanceLock::Held() const {
  return fLock && fLock->isLocked();
}
