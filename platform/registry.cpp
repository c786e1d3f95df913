#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/registry_file_clean.h"
#include "platform/registry_file_copy.h"
#include "platform/runtime_folder.h"
#include "platform/user_file.h"

namespace {

// A key that was created empty still has to show in the file: it holds this entry, which no
// encoded value name can equal because every "%" of a name is encoded.
const QString kKeyMarker = QStringLiteral("%");

// QSettings reads "/" (and in ini files "\") as group separators; names may hold both.
QString EncodeName(const QString& name) {
  QString r;
  r.reserve(name.size());
  for (QChar c : name) {
    if (c == u'%')
      r += QStringLiteral("%25");
    else if (c == u'/')
      r += QStringLiteral("%2F");
    else if (c == u'\\')
      r += QStringLiteral("%5C");
    else
      r += c;
  }
  return r;
}

QString DecodeName(const QString& stored) {
  QString r;
  r.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i] == u'%' && i + 2 < stored.size()) {
      const QStringView code = QStringView(stored).mid(i + 1, 2);
      if (code == u"25" || code == u"2F" || code == u"5C") {
        r += code == u"25" ? QChar(u'%') : code == u"2F" ? QChar(u'/') : QChar(u'\\');
        i += 2;
        continue;
      }
    }
    r += stored[i];
  }
  return r;
}

QStringList KeyParts(const QString& key) {
  return key.split(u'\\', Qt::SkipEmptyParts);
}

QString JoinGroup(const QString& group, const QString& stored) {
  return group.isEmpty() ? stored : group + u'/' + stored;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString TextOf(const QVariant& v, bool* ok) {
  *ok = true;
  switch (v.typeId()) {
    case QMetaType::QByteArray:
      *ok = false;
      return QString();
    case QMetaType::QStringList:
      // An unquoted text with commas, as a hand-edited file may hold.
      return v.toStringList().join(QStringLiteral(", "));
    default:
      if (!v.isValid()) *ok = false;
      return v.toString();
  }
}

// Where a registry lives whose own file is refused: one private file per refused name for the run,
// so that every object on that name still sees the others' changes.
QString StandInFile(const QString& refused) {
  static QTemporaryDir dir;
  const QByteArray id = QCryptographicHash::hash(refused.toUtf8(), QCryptographicHash::Md5).toHex();
  return dir.isValid() ? dir.filePath(QStringLiteral("registry-%1.ini").arg(QString::fromLatin1(id)))
                       : QString();
}

// A damaged file that could not be written anew: the copy kept of it and the private file that
// holds its clean lines for the run, by the file's identity, so that every object on it reads the
// same and no second copy is kept.
struct TDivertedFile {
  QString Copy;
  QString StandIn;
  QString Lines;
};

QString FileIdentity(const QString& file) {
  struct stat st {};
  if (stat(QFile::encodeName(file).constData(), &st) != 0) return {};
  return QStringLiteral("%1:%2:%3:%4.%5")
      .arg(st.st_dev)
      .arg(st.st_ino)
      .arg(st.st_size)
      .arg(st.st_mtim.tv_sec)
      .arg(st.st_mtim.tv_nsec);
}

std::mutex& DivertedLock() {
  static std::mutex lock;
  return lock;
}

QHash<QString, TDivertedFile>& DivertedFiles() {
  static QHash<QString, TDivertedFile> files;
  return files;
}

// Writes content as the whole of file, keeping its mode; false when that could not be done.
bool WriteWholeFile(const QString& file, const QByteArray& content, QFileDevice::Permissions mode) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(content) != content.size() || !out.setPermissions(mode)) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace

// QSettings syncs from the event loop by itself; that sync is taken over by the checked one.
class TRegistry::TSyncFilter : public QObject {
 public:
  explicit TSyncFilter(TRegistry& owner) : fOwner(owner) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest) return false;
    // After a failed write only an explicit Sync (or the end) tries again: no busy retrying.
    if (fOwner.fWriteError.isEmpty()) fOwner.CheckedSync(true, 0);
    return true;
  }

 private:
  TRegistry& fOwner;
};

TRegistry::TRegistry() {
  Open(DefaultFileName());
}

TRegistry::TRegistry(const QString& fileName) {
  Open(fileName);
}

TRegistry::~TRegistry() {
  // What this object changed is written now, checked; QSettings' own last write is not. After the
  // application object is gone (a store that lives until the process ends), Qt cannot open the
  // second settings object the check reads through: QSettings' own write at its end must do.
  if (fChanged && QCoreApplication::instance()) CheckedSync(false, -1);
}

QString TRegistry::DefaultFileName() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Quivert/registry.ini");
}

void TRegistry::Open(const QString& requested) {
  QDir().mkpath(QFileInfo(requested).absolutePath());
  QString fileName = requested;
  const TUserFileKind kind = ClassifyUserFile(requested);
  if (kind == TUserFileKind::Refused) {
    // Reading a pipe would block the start; writing would replace a device or go through a link.
    fRefusedReason = QStringLiteral("\"%1\" is %2").arg(requested, DescribeUserFile(requested));
    fileName = StandInFile(requested);
  } else if (const qint64 size = QFileInfo(requested).size();
             kind == TUserFileKind::Regular && size > kMaxRegistryFileBytes) {
    // Reading it would take minutes and gigabytes: it is kept aside unread, the start has defaults.
    fDamagedCopy = KeepRegistryFileCopy(requested);
    fSetAsideReason =
        QStringLiteral("\"%1\" holds %2 bytes, more than a settings file ever does").arg(requested).arg(size);
    // A link is left as it is; the file itself is gone once its copy is safe.
    if (QFileInfo(requested).isSymLink() || fDamagedCopy.isEmpty() || !QFile::remove(requested))
      fileName = StandInFile(requested);
  } else if (kind == TUserFileKind::Regular) {
    fileName = WithoutDamage(requested);
  }
  fSettings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
  if (fSettings->status() == QSettings::FormatError && fDamagedCopy.isEmpty()) {
    // QSettings drops the lines it could not parse at its next write: keep the file as it was.
    fDamagedCopy = KeepRegistryFileCopy(fileName);
  }
  fSyncFilter = std::make_unique<TSyncFilter>(*this);
  fSettings->installEventFilter(fSyncFilter.get());
}

QString TRegistry::WithoutDamage(const QString& requested) {
  QFile in(requested);
  if (!in.open(QIODevice::ReadOnly)) return requested;
  bool dropped = false, recoded = false;
  QList<qsizetype> droppedLines;
  const QByteArray clean =
      CleanRegistryLines(in.read(kMaxRegistryFileBytes + 1), &dropped, &droppedLines, &recoded);
  const QFileDevice::Permissions mode = in.permissions();
  in.close();
  if (!dropped) {
    // Nothing lost in the recoding, so no copy is kept; a file that cannot be written is read as
    // it is.
    const QString target = QFileInfo(requested).canonicalFilePath();
    if (recoded && QFileInfo(target).isWritable()) WriteWholeFile(target, clean, mode);
    return requested;
  }
  std::lock_guard<std::mutex> lock(DivertedLock());
  const QString identity = FileIdentity(requested);
  if (const auto it = DivertedFiles().constFind(identity); it != DivertedFiles().constEnd()) {
    fDamagedCopy = it->Copy;
    fDamagedLines = it->Lines;
    return it->StandIn;
  }
  fDamagedLines = LineRangesText(droppedLines);
  // Only once the original is safe is it replaced by its clean lines; otherwise they stand in
  // for it in a private file for the run, and the original stays as it is.
  fDamagedCopy = KeepRegistryFileCopy(requested);
  const QString target = QFileInfo(requested).canonicalFilePath();
  if (!fDamagedCopy.isEmpty() && QFileInfo(target).isWritable() && WriteWholeFile(target, clean, mode))
    return requested;
  const QString standIn = StandInFile(requested);
  if (standIn.isEmpty() || !WriteWholeFile(standIn, clean, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return requested;
  DivertedFiles().insert(identity, {fDamagedCopy, standIn, fDamagedLines});
  return standIn;
}

namespace {

// Held while a process writes the file and checks what it wrote. Writes of other processes wait:
// one written in between would make the check fail, and putting the old file back would then undo
// it (a file handed over to the program came back and the next was lost). The kernel lets go of
// it when a process ends. Without it (no runtime folder) the write goes on as QSettings alone would
// do it.
class TCheckedWriteTurn {
 public:
  // waitMs: how long another process's turn is waited for.
  TCheckedWriteTurn(const QString& target, int waitMs) {
    const QString file = TRegistry::WriteTurnFile(target);
    if (file.isEmpty()) return;
    fFd = open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fFd < 0) return;
    // Bound by the clock, not by a count of sleeps: on a busy machine each sleep lasts longer.
    const QDeadlineTimer deadline(waitMs);
    while (!(fTaken = flock(fFd, LOCK_EX | LOCK_NB) == 0) && !deadline.hasExpired()) usleep(1000);
  }
  ~TCheckedWriteTurn() {
    if (fFd >= 0) close(fFd);
  }
  TCheckedWriteTurn(const TCheckedWriteTurn&) = delete;
  TCheckedWriteTurn& operator=(const TCheckedWriteTurn&) = delete;
  // Also when there is no turn to take (no runtime folder).
  bool Taken() const { return fFd < 0 || fTaken; }

 private:
  int fFd = -1;
  bool fTaken = false;
};

// At the end a write under way elsewhere gets this long; a writer that holds the turn longer is
// stopped or hangs, and the end does not wait for it.
constexpr int kEndTurnWaitMs = 1000;
// How soon a write put off for another process's turn is tried again.
constexpr int kRetryMs = 100;

std::function<void(const QString&, const QString&)>& WriteFailureNotice() {
  static std::function<void(const QString&, const QString&)> notice;
  return notice;
}

// Whether the file on disk holds exactly what settings holds. Read through a second name of the
// same file, so that QSettings' cache of the first name cannot answer instead of the disk.
bool FileHolds(const QString& file, QSettings& settings) {
  const QStringList keys = settings.allKeys();
  if (!QFileInfo::exists(file)) return keys.isEmpty();
  static std::atomic<int> counter{0};
  const QString check =
      file + QStringLiteral(".check-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
  if (link(QFile::encodeName(file).constData(), QFile::encodeName(check).constData()) != 0)
    return settings.status() == QSettings::NoError;  // no second name here: QSettings' word only
  bool same = false;
  {
    QSettings onDisk(check, QSettings::IniFormat);
    same = onDisk.status() == QSettings::NoError && onDisk.allKeys().size() == keys.size();
    for (qsizetype i = 0; same && i < keys.size(); ++i)
      same = onDisk.value(keys[i]) == settings.value(keys[i]);
  }
  QFile::remove(check);
  return same;
}

// Puts the old file, kept under the second name previous, back under target's name; true when
// nothing is left under previous. A rename between two names of one file does nothing and
// reports success: when QSettings left the old file in place, its second name only goes.
bool PutBack(const QString& previous, const QString& target) {
  if (previous.isEmpty()) return true;
  const QByteArray from = QFile::encodeName(previous);
  const QByteArray to = QFile::encodeName(target);
  struct stat kept {};
  if (lstat(from.constData(), &kept) != 0) return errno == ENOENT;
  struct stat current {};
  if (lstat(to.constData(), &current) == 0 && current.st_dev == kept.st_dev && current.st_ino == kept.st_ino)
    return unlink(from.constData()) == 0 || errno == ENOENT;
  return rename(from.constData(), to.constData()) == 0;
}

}  // namespace

QString TRegistry::WriteTurnFile(const QString& file) {
  // In the private runtime folder, so that nothing is left beside the settings file.
  const QString folder = PrivateRuntimeFolder();
  if (folder.isEmpty()) return {};
  const QFileInfo info(file);
  const QString target = info.exists() ? info.canonicalFilePath() : file;
  const QByteArray name =
      QCryptographicHash::hash(QFile::encodeName(target), QCryptographicHash::Sha1).toHex().left(20);
  return folder + QStringLiteral("settings-%1.lock").arg(QLatin1String(name));
}

void TRegistry::SetWriteFailureNotice(std::function<void(const QString&, const QString&)> Notice) {
  WriteFailureNotice() = std::move(Notice);
}

void TRegistry::RetryLater() {
  if (fRetryScheduled || !QCoreApplication::instance()) return;
  fRetryScheduled = true;
  QTimer::singleShot(kRetryMs, fSyncFilter.get(), [this] {
    fRetryScheduled = false;
    if (fWritePending) CheckedSync(true, 0);
  });
}

bool TRegistry::CheckedSync(bool keepPending, int waitMs) {
  // Nothing of ours to write: only what another process wrote is taken in. The checked write would
  // touch the file (its second name) for nothing, and whoever watches the file would see a change.
  if (!fChanged) {
    fSettings->sync();
    return fWriteError.isEmpty();
  }
  const QString file = fSettings->fileName();
  const QFileInfo info(file);
  const QString target = info.exists() ? info.canonicalFilePath() : file;
  const TCheckedWriteTurn turn(target, waitMs < 0 ? kEndTurnWaitMs : waitMs);
  // Never a wait on another process here: the write follows once its turn is over.
  if (!turn.Taken() && waitMs >= 0) {
    fWritePending = true;
    RetryLater();
    return fWriteError.isEmpty();
  }
  fWritePending = false;
  // A second name for the old file: whatever QSettings puts in its place, it can come back.
  QString previous;
  if (info.exists()) {
    previous = target + QStringLiteral(".previous-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(previous);
    if (link(QFile::encodeName(target).constData(), QFile::encodeName(previous).constData()) != 0)
      previous.clear();
  }
  fSettings->sync();
  const bool ok = FileHolds(target, *fSettings);
  if (ok) {
    if (!previous.isEmpty()) QFile::remove(previous);
    fChanged = false;
    fWriteError.clear();
    return true;
  }
  // A full disk or a size limit cut the new file short, and QSettings did not see it; or QSettings
  // saw its write fail (a read-only file) and left the old file in place.
  const bool firstFailure = fWriteError.isEmpty();
  if (PutBack(previous, target)) {
    fWriteError =
        QStringLiteral("The settings could not be written to \"%1\"; the file was left as it was.").arg(file);
  } else {
    fWriteError =
        QStringLiteral(
            "The settings could not be written to \"%1\"; its last whole version is kept as \"%2\".")
            .arg(file, previous);
  }
  if (keepPending) {
    // Written again at the next sync.
    for (const QString& key : fSettings->allKeys()) fSettings->setValue(key, fSettings->value(key));
  }
  if (firstFailure && WriteFailureNotice()) WriteFailureNotice()(file, fWriteError);
  return false;
}

QString TRegistry::FileName() const {
  return fSettings->fileName();
}

QStringList TRegistry::StoredChildGroups(const QString& group) const {
  if (group.isEmpty()) return fSettings->childGroups();
  fSettings->beginGroup(group);
  QStringList r = fSettings->childGroups();
  fSettings->endGroup();
  return r;
}

QStringList TRegistry::StoredChildKeys(const QString& group) const {
  QStringList r;
  if (group.isEmpty()) {
    r = fSettings->childKeys();
  } else {
    fSettings->beginGroup(group);
    r = fSettings->childKeys();
    fSettings->endGroup();
  }
  r.removeAll(kKeyMarker);
  return r;
}

QString TRegistry::ResolveGroup(const QString& key, bool* exists) const {
  QString group;
  bool found = true;
  for (const QString& part : KeyParts(key)) {
    QString stored;
    if (found) {
      // A key in the spelling it was stored with has its marker: found without listing its
      // siblings, which would cost as much as the whole file holds.
      const QString encoded = EncodeName(part);
      if (fSettings->contains(JoinGroup(JoinGroup(group, encoded), kKeyMarker))) {
        stored = encoded;
      } else {
        for (const QString& g : StoredChildGroups(group)) {
          if (SameName(DecodeName(g), part)) {
            stored = g;
            break;
          }
        }
      }
    }
    if (stored.isEmpty()) {
      found = false;
      stored = EncodeName(part);
    }
    group = JoinGroup(group, stored);
  }
  if (exists) *exists = found;
  return group;
}

QString TRegistry::ResolveValue(const QString& group, const QString& name, bool* exists) const {
  const QString exact = JoinGroup(group, EncodeName(name));
  if (fSettings->contains(exact)) {
    *exists = true;
    return exact;
  }
  for (const QString& k : StoredChildKeys(group)) {
    if (SameName(DecodeName(k), name)) {
      *exists = true;
      return JoinGroup(group, k);
    }
  }
  *exists = false;
  return exact;
}

bool TRegistry::KeyExists(const QString& key) const {
  bool exists = false;
  ResolveGroup(key, &exists);
  return exists;
}

bool TRegistry::CreateKey(const QString& key) {
  const QStringList parts = KeyParts(key);
  if (parts.isEmpty()) return false;
  // Every level gets its marker, so that a parent outlives the deletion of its last sub-key.
  QString path;
  for (const QString& part : parts) {
    path += u'\\' + part;
    bool exists = false;
    const QString group = ResolveGroup(path, &exists);
    if (!exists) {
      fSettings->setValue(JoinGroup(group, kKeyMarker), QString());
      fChanged = true;
    }
  }
  return true;
}

bool TRegistry::DeleteKey(const QString& key) {
  bool exists = false;
  const QString group = ResolveGroup(key, &exists);
  if (!exists || group.isEmpty()) return false;
  // QSettings removes a value of the same name together with the group: put it back.
  const bool hasValue = fSettings->contains(group);
  const QVariant value = hasValue ? fSettings->value(group) : QVariant();
  fSettings->remove(group);
  if (hasValue) fSettings->setValue(group, value);
  fChanged = true;
  return true;
}

bool TRegistry::CopyKey(const QString& source, const QString& target) {
  bool exists = false;
  const QString from = ResolveGroup(source, &exists);
  if (!exists || from.isEmpty()) return false;
  const QString to = ResolveGroup(target, nullptr);
  if (to.isEmpty() || SameName(to, from) || to.startsWith(from + u'/', Qt::CaseInsensitive)) return false;
  CreateKey(target);
  for (const QString& name : GetValueNames(source)) WriteRaw(target, name, ReadRaw(source, name));
  for (const QString& sub : GetKeyNames(source)) CopyKey(source + u'\\' + sub, target + u'\\' + sub);
  return true;
}

QStringList TRegistry::GetKeyNames(const QString& key) const {
  bool exists = false;
  const QString group = ResolveGroup(key, &exists);
  QStringList r;
  if (!exists) return r;
  for (const QString& g : StoredChildGroups(group)) r << DecodeName(g);
  return r;
}

QStringList TRegistry::GetValueNames(const QString& key) const {
  bool exists = false;
  const QString group = ResolveGroup(key, &exists);
  QStringList r;
  if (!exists) return r;
  for (const QString& k : StoredChildKeys(group)) r << DecodeName(k);
  return r;
}

bool TRegistry::ValueExists(const QString& key, const QString& name) const {
  return ReadRaw(key, name).isValid();
}

bool TRegistry::DeleteValue(const QString& key, const QString& name) {
  bool exists = false;
  const QString group = ResolveGroup(key, &exists);
  if (!exists || name.isEmpty()) return false;
  const QString path = ResolveValue(group, name, &exists);
  if (!exists) return false;
  // QSettings removes a sub-key of the same name together with the value: put its tree back.
  QList<std::pair<QString, QVariant>> keep;
  fSettings->beginGroup(path);
  for (const QString& k : fSettings->allKeys()) keep.append({path + u'/' + k, fSettings->value(k)});
  fSettings->endGroup();
  fSettings->remove(path);
  for (const auto& [k, v] : keep) fSettings->setValue(k, v);
  fChanged = true;
  return true;
}

QVariant TRegistry::ReadRaw(const QString& key, const QString& name) const {
  bool exists = false;
  const QString group = ResolveGroup(key, &exists);
  if (!exists || name.isEmpty()) return QVariant();
  const QString path = ResolveValue(group, name, &exists);
  return exists ? fSettings->value(path) : QVariant();
}

void TRegistry::WriteRaw(const QString& key, const QString& name, const QVariant& value) {
  if (name.isEmpty()) return;
  bool exists = false;
  QString group = ResolveGroup(key, &exists);
  if (!exists) {
    if (!KeyParts(key).isEmpty()) CreateKey(key);
    group = ResolveGroup(key, nullptr);
  }
  fSettings->setValue(ResolveValue(group, name, &exists), value);
  fChanged = true;
}

QString TRegistry::ReadString(const QString& key, const QString& name, const QString& def) const {
  bool ok = false;
  const QString s = TextOf(ReadRaw(key, name), &ok);
  return ok ? s : def;
}

int TRegistry::ReadInteger(const QString& key, const QString& name, int def) const {
  bool ok = false;
  const QString s = TextOf(ReadRaw(key, name), &ok);
  if (!ok) return def;
  const int i = s.trimmed().toInt(&ok);
  return ok ? i : def;
}

bool TRegistry::ReadBool(const QString& key, const QString& name, bool def) const {
  return ReadInteger(key, name, def ? 1 : 0) != 0;
}

double TRegistry::ReadFloat(const QString& key, const QString& name, double def) const {
  bool ok = false;
  QString s = TextOf(ReadRaw(key, name), &ok);
  if (!ok) return def;
  const double d = s.trimmed().replace(u',', u'.').toDouble(&ok);
  return ok ? d : def;
}

QByteArray TRegistry::ReadBinaryData(const QString& key, const QString& name) const {
  const QVariant v = ReadRaw(key, name);
  return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void TRegistry::WriteString(const QString& key, const QString& name, const QString& value) {
  WriteRaw(key, name, value);
}

void TRegistry::WriteInteger(const QString& key, const QString& name, int value) {
  WriteRaw(key, name, QString::number(value));
}

void TRegistry::WriteBool(const QString& key, const QString& name, bool value) {
  WriteInteger(key, name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& key, const QString& name, double value) {
  WriteRaw(key, name, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TRegistry::WriteBinaryData(const QString& key, const QString& name, const QByteArray& value) {
  WriteRaw(key, name, value);
}

bool TRegistry::Sync(int WaitForTurnMs) {
  return CheckedSync(true, std::max(WaitForTurnMs, 0));
}
