#pragma once
// The current user's registry, kept in one ini file in the per-user config folder. Keys are written
// as registry paths ("Software\Quivert2013\MsgBoxes") and hold named values; key and value names
// compare without regard to letter case, and a name keeps the spelling it was first written with.
// Numbers are stored as text with "." and read with "." or ","; binary data stay binary.
//
// Several objects on the same file in one process see each other's changes at once. Changes reach
// the file on Sync(), on destruction or when the event loop gets round to it, always checked: a
// file cut short by a full disk is taken back and the old one kept. Sync() also takes in what other
// processes wrote. A file larger than any settings file is set aside unread.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSettings;

class TRegistry {
 public:
  // The current user's registry file.
  TRegistry();
  // A registry kept in the given file.
  explicit TRegistry(const QString& fileName);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // "Quivert/registry.ini" in the per-user config folder.
  static QString DefaultFileName();
  QString FileName() const;
  // Where a copy of the file was kept because it could not be read cleanly; the registry then
  // starts from the lines that read cleanly, and the file holds only those. Empty when the file
  // was sound.
  const QString& DamagedFileCopy() const { return fDamagedCopy; }
  // The lines of the file that were left out, no settings lines at all ("3, 7-9"); empty when none
  // were.
  const QString& DamagedLines() const { return fDamagedLines; }
  // Why the given file was set aside unread and the registry started empty (it was larger than any
  // settings file grows; DamagedFileCopy() names where it was kept). Empty when it was not.
  const QString& SetAsideReason() const { return fSetAsideReason; }
  // Why the last sync could not write the file ("" after a good one). The file then stays as it was
  // and the changes are written at the next sync.
  const QString& WriteError() const { return fWriteError; }
  // Why the given file was not used (it is a pipe, a device, a folder or a link to one of those);
  // the registry then starts empty in a private file of its own for this run. Empty when it was used.
  const QString& RefusedReason() const { return fRefusedReason; }

  bool KeyExists(const QString& key) const;
  // Creates the key with its missing parents; an existing key is left as it is. False for an empty path.
  bool CreateKey(const QString& key);
  // Deletes the key with all its sub-keys and values; false when it does not exist.
  bool DeleteKey(const QString& key);
  // Copies the whole tree of source (values and sub-keys) into target, which is created when
  // missing; source stays. False when source does not exist.
  bool CopyKey(const QString& source, const QString& target);
  QStringList GetKeyNames(const QString& key) const;
  QStringList GetValueNames(const QString& key) const;

  bool ValueExists(const QString& key, const QString& name) const;
  // False when the value does not exist.
  bool DeleteValue(const QString& key, const QString& name);

  // Readers give the default when the value is missing or cannot be read as the type asked for:
  // integers and Booleans read integer texts, floating-point numbers read "." or "," texts, and a
  // string read of binary data gives the default.
  QString ReadString(const QString& key, const QString& name, const QString& def) const;
  int ReadInteger(const QString& key, const QString& name, int def) const;
  bool ReadBool(const QString& key, const QString& name, bool def) const;
  double ReadFloat(const QString& key, const QString& name, double def) const;
  // The bytes of a binary value; empty when it is missing or not binary.
  QByteArray ReadBinaryData(const QString& key, const QString& name) const;

  // Writers create the key when missing. A value without a name is not written.
  void WriteString(const QString& key, const QString& name, const QString& value);
  void WriteInteger(const QString& key, const QString& name, int value);
  // Stored as the integer 1 or 0.
  void WriteBool(const QString& key, const QString& name, bool value);
  void WriteFloat(const QString& key, const QString& name, double value);
  void WriteBinaryData(const QString& key, const QString& name, const QByteArray& value);

  // Writes pending changes to the file and takes in what other processes have written since. The
  // file is replaced only by one that holds the settings whole; false (see WriteError) when it
  // could not be read or written. Another process's write under way is waited for WaitForTurnMs at
  // most (a process stopped in its write would hold everyone up): then the write is put off
  // (WritePending), tried again from the event loop a moment later and at the next sync, and Sync
  // answers true. What the process holds reads as written meanwhile.
  bool Sync(int WaitForTurnMs = 0);
  // Whether changes wait for another process to finish its write.
  bool WritePending() const { return fWritePending; }
  // Told (on the thread that writes) when a write fails after the last one went well, with the
  // file and WriteError(); nobody is told when this is empty. One receiver for the process.
  static void SetWriteFailureNotice(std::function<void(const QString& File, const QString& Error)> Notice);
  // The lock file of the turn that writers of file take (in the private runtime folder); empty
  // when there is none.
  static QString WriteTurnFile(const QString& file);

 private:
  class TSyncFilter;
  void Open(const QString& fileName);
  // The file to read for requested: itself, written anew with only its clean lines once a copy of
  // it is kept (DamagedFileCopy) when it holds others, or a private file with those lines for the
  // run when it cannot be written.
  QString WithoutDamage(const QString& requested);
  // keepPending: a failed write is tried again at the next sync. waitMs: how long another process's
  // write is waited for; below 0 (at the end) a short while, then the file is written regardless.
  bool CheckedSync(bool keepPending, int waitMs);
  void RetryLater();
  // The stored group path of a key, each name in the spelling it was first written with; names not
  // stored yet keep the given spelling. exists tells whether every part was found.
  QString ResolveGroup(const QString& key, bool* exists) const;
  QString ResolveValue(const QString& group, const QString& name, bool* exists) const;
  QVariant ReadRaw(const QString& key, const QString& name) const;
  void WriteRaw(const QString& key, const QString& name, const QVariant& value);
  QStringList StoredChildGroups(const QString& group) const;
  QStringList StoredChildKeys(const QString& group) const;

  std::unique_ptr<QSettings> fSettings;
  std::unique_ptr<TSyncFilter> fSyncFilter;
  QString fDamagedCopy;
  QString fDamagedLines;
  QString fRefusedReason;
  QString fSetAsideReason;
  QString fWriteError;
  bool fChanged = false;
  bool fWritePending = false;
  bool fRetryScheduled = false;
};
