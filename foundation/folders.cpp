#include "foundation/folders.h"

#include "foundation/exceptions.h"
#include "foundation/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const QString kProductFolder = QStringLiteral("Quivert");

QString WithSlash(const QString& dir) {
  return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString CreateFailedText(const QString& dir) {
  return QStringLiteral("Unable to create directory ") + dir;
}

// Creates dir and its missing parents, each new one readable by the user only. False on failure.
bool MakePrivatePath(const QString& dir) {
  const QString clean = QDir::cleanPath(dir);
  QString sofar;
  const QStringList parts = clean.split(QLatin1Char('/'));
  for (int i = 0; i < parts.size(); ++i) {
    sofar += (i == 0 ? parts[i] : QLatin1Char('/') + parts[i]);
    if (sofar.isEmpty()) continue;
    const QByteArray native = QFile::encodeName(sofar);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The private temporary folder must be a real folder of ours that no one else can enter.
bool EnsurePrivateFolder(const QString& dir) {
  const QByteArray native = QFile::encodeName(QDir::cleanPath(dir));
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ok && (st.st_mode & 0077) != 0) ok = ::fchmod(fd, st.st_mode & 0700) == 0;
  ::close(fd);
  return ok;
}

QString UserTempBase() {
  // The per-user cache folder: unlike /tmp it is neither shared nor predictable for other users.
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.cache");
  return base;
}

// Empties the folder open as dirfd. Entries are looked at without following links and sub-folders
// are opened with O_NOFOLLOW, so a link (or one swapped in meanwhile) is removed, never entered.
bool EmptyFolder(int dirfd) {
  const int listfd = ::dup(dirfd);
  if (listfd < 0) return false;
  DIR* d = ::fdopendir(listfd);
  if (d == nullptr) {
    ::close(listfd);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  ::closedir(d);

  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      int sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0 && errno == EACCES) {
        // A read-only folder of ours: give it back to the owner, as the attribute was cleared before.
        ::fchmodat(dirfd, name.c_str(), st.st_mode | S_IRWXU, 0);
        sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      }
      if (sub < 0) return false;
      if ((st.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(sub, st.st_mode | S_IRWXU);
      const bool emptied = EmptyFolder(sub);
      ::close(sub);
      if (!emptied || ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) != 0) return false;
    } else if (::unlinkat(dirfd, name.c_str(), 0) != 0) {
      return false;
    }
  }
  return true;
}

// Makes dir with its missing parents; empty when it is a folder then, otherwise why not in words.
QString MakeDocumentsFolder(const QString& dir) {
  const QFileInfo at(dir);
  if (at.isDir()) return {};
  if (at.isSymLink() && !at.exists())
    return QStringLiteral("it is a link to \"%1\", which does not exist").arg(at.symLinkTarget());
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(dir).constData(), error);
  if (error) return QString::fromLocal8Bit(error.message());
  return QFileInfo(dir).isDir() ? QString() : SystemErrorText(ENOTDIR);
}

QMutex gDocumentsMutex;
QString gDocumentsFolder;

}  // namespace

QString GetExecutablePath() {
  const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (!target.isEmpty()) return target;
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString GetProgramFolder() {
  const QString exe = GetExecutablePath();
  if (exe.isEmpty()) return QStringLiteral("./");
  return WithSlash(QFileInfo(exe).absolutePath());
}

QString GetAppDataFolder(bool Common) {
  QString base;
  if (Common) {
    // The first system-wide data folder; the first entry of the list is the user's own.
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (all.size() > 1) base = all.at(1);
  } else {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  if (base.isEmpty()) return GetProgramFolder();
  const QString dir = WithSlash(base) + kProductFolder;
  if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) throw EInOutError(CreateFailedText(dir));
  if (!QFileInfo(dir).isDir()) return GetProgramFolder();
  return WithSlash(dir);
}

QString GetDocumentsFolder() {
  QMutexLocker lock(&gDocumentsMutex);
  if (!gDocumentsFolder.isEmpty()) return gDocumentsFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) {
    ShowMessageBox(QString(),
                   QStringLiteral("Unexpected error getting document path...default to program path."),
                   mbError);
    gDocumentsFolder = GetProgramFolder();
    return gDocumentsFolder;
  }
  const QString dir = WithSlash(documents) + kProductFolder;
  // Bikes and results are never put beside the program instead: the caller tells the user why.
  if (const QString why = MakeDocumentsFolder(dir); !why.isEmpty())
    throw EInOutError(CreateFailedText(QDir::toNativeSeparators(dir)) + QStringLiteral(": ") + why);
  gDocumentsFolder = WithSlash(dir);
  return gDocumentsFolder;
}

QString GetTempFolder() {
  const QString base = UserTempBase();
  const QString dir = WithSlash(base) + kProductFolder;
  if (!MakePrivatePath(base) || !EnsurePrivateFolder(dir)) throw EInOutError(CreateFailedText(dir));
  return WithSlash(dir);
}

QString CreateUniqueTempDir() {
  const QString temp = GetTempFolder();
  // mkdir itself decides whether a name is free, so two processes never share a work folder.
  for (quint32 n = QRandomGenerator::global()->bounded(99u);;) {
    ++n;
    const QString candidate = temp + QStringLiteral("TEMP") + QString::number(n);
    if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0) return WithSlash(candidate);
    if (errno != EEXIST) throw EInOutError(CreateFailedText(candidate));
  }
}

QString MakeRandomFileName(const QString& Ext, bool InTempFolder) {
  QString ext = Ext;
  if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  const QString folder = InTempFolder ? GetTempFolder() : QString();
  for (;;) {
    QString name = folder;
    for (int i = 0; i < 8; ++i) name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    name += ext;
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) throw EInOutError(SystemErrorText(errno) + QLatin1Char(' ') + name);
  }
}

bool ResolveDataFile(const QString& Name, bool CopyToUser, bool Common, QString& Path, bool NameIfMissing) {
  const QString user = GetAppDataFolder(Common) + Name;
  const QString program = GetProgramFolder() + Name;
  const QFileInfo userInfo(user);
  const QFileInfo programInfo(program);
  bool userExists = userInfo.isFile();
  const bool programExists = programInfo.isFile();

  if (userExists && programExists && userInfo.lastModified() < programInfo.lastModified()) {
    QFile::remove(user);
    QFile::copy(program, user);
    userExists = QFileInfo::exists(user);
  }
  if (userExists) {
    Path = user;
  } else if (!programExists) {
    Path = NameIfMissing ? Name : user;
  } else if (CopyToUser) {
    QDir().mkpath(QFileInfo(user).absolutePath());
    Path = QFile::copy(program, user) ? user : program;
  } else {
    // Not copied: the user path, where a file the program writes itself (the log) belongs.
    Path = user;
  }
  return QFileInfo(Path).isFile();
}

QString ExtractFileBaseName(const QString& Path) {
  QString name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  return name;
}

QDateTime GetFileDateTime(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.exists()) return QDateTime();
  return info.lastModified().toLocalTime();
}

std::int64_t GetFileSize64(const QString& FileName) {
  const QFileInfo info(FileName);
  return info.exists() ? info.size() : -1;
}

bool DeleteDirTree(const QString& Dir, bool KeepRoot) {
  if (Dir.trimmed().isEmpty()) return false;
  const QFileInfo info(QFileInfo(Dir).absoluteFilePath());
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty()) return false;
  // Never the root, the home folder or a folder that holds the home folder.
  const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
  if (canonical == QStringLiteral("/") || canonical == home || home.startsWith(canonical + QLatin1Char('/')))
    return false;

  const QByteArray native = QFile::encodeName(QDir::cleanPath(info.absoluteFilePath()));
  const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  struct stat parent {};
  const bool statted =
      ::fstat(fd, &st) == 0 && ::stat(QFile::encodeName(info.absolutePath()).constData(), &parent) == 0;
  if (statted && (st.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(fd, st.st_mode | S_IRWXU);
  const bool emptied = statted && EmptyFolder(fd);
  ::close(fd);
  if (!emptied) return false;
  // A mount point is the root of its drive: emptied, never removed.
  const bool driveRoot = st.st_dev != parent.st_dev;
  if (KeepRoot || driveRoot) return true;
  return ::rmdir(native.constData()) == 0;
}

void DeleteToRecycleBin(const QString& Path) {
  if (Path.trimmed().isEmpty()) return;
  QFile::moveToTrash(Path);
}

void ShellOpen(const QString& FileOrURL) {
  // An argument list, never a shell command line.
  QProcess::startDetached(QStringLiteral("xdg-open"), {FileOrURL});
}

void RelaunchSelf() {
  const QStringList args =
      QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
  QProcess::startDetached(GetExecutablePath(), args);
  QCoreApplication::quit();
}

QString SystemErrorText(int Code) {
  if (Code == 0) Code = errno;
  if (Code == 0) return QString();
  char buffer[512];
  const char* text = ::strerror_r(Code, buffer, sizeof buffer);
  return QString::fromLocal8Bit(text).left(500);
}
