#pragma once
// The marker that only one main program runs per user: the lock file "QuivertApplication.lock" in
// the user's private runtime folder. A lock left by a process that no longer runs is taken over.
// The lock is held from TryCreate until the object goes.

#include <QString>
#include <memory>

class QLockFile;

class TSingleInstanceLock {
 public:
  // name: the marker's name ("QuivertApplication"); folder: where it lies (default: the private
  // runtime folder).
  explicit TSingleInstanceLock(const QString& name, const QString& folder = QString());
  ~TSingleInstanceLock();
  TSingleInstanceLock(const TSingleInstanceLock&) = delete;
  TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;

  enum TResult { lrCreated, lrAlreadyExists, lrFailed };
  // Takes the marker. lrAlreadyExists: a live process of this user holds it. lrFailed: no marker
  // could be made at all (no private folder, a file system error); the caller goes on as the first
  // instance without one.
  TResult TryCreate();
  // After lrAlreadyExists: the marker could not be read (empty, damaged, a folder, a dangling
  // link), so no holder can be named. Nobody may hold it at all.
  bool HolderUnknown() const { return fHolderUnknown; }
  // Removes a marker whose holder is unknown and takes it; the caller has made sure that no
  // running program answers. lrFailed when it cannot be removed.
  TResult TakeOverUnreadable();
  bool Held() const;
  QString FileName() const { return fFileName; }

 private:
  QString fFileName;
  std::unique_ptr<QLockFile> fLock;
  bool fHolderUnknown = false;
};
