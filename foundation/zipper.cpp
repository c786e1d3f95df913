#include "foundation/zipper.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

QString ZipErrorText(zip_error_t* error) {
  return QString::fromUtf8(zip_error_strerror(error));
}

QString ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  QString text = ZipErrorText(&error);
  zip_error_fini(&error);
  return text;
}

// Archives made on Windows may separate folders with "\".
QString NormalizedName(QString name) {
  return name.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QByteArray WholeContent(QIODevice& device) {
  if (!device.isSequential()) device.seek(0);
  return device.readAll();
}

// With traditional PKWARE encryption only one byte of the header checks the password, so a wrong
// password usually shows up only as garbage data: a CRC or inflate error.
bool MeansWrongPassword(int zipErrorCode) {
  switch (zipErrorCode) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
      return true;
    default:
      return false;
  }
}

bool IsAbsoluteName(const QString& name) {
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  return name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch();
}

bool LeavesFolder(const QString& name) {
  int depth = 0;
  for (const QString& part : name.split(QLatin1Char('/'))) {
    if (part == QLatin1String("..")) {
      if (--depth < 0) return true;
    } else if (!part.isEmpty() && part != QLatin1String(".")) {
      ++depth;
    }
  }
  return false;
}

QRegularExpression MaskExpression(const QString& filter) {
  // DOS style: "*.*" also matches names without an extension.
  const QString mask = filter == QLatin1String("*.*") ? QStringLiteral("*") : filter;
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                            QRegularExpression::CaseInsensitiveOption);
}

// The first folder on path below root that is a link, or "" when there is none. Links are looked
// at themselves, not followed: a link in the target folder may lead anywhere.
QString LinkOnPath(const QString& root, const QString& path) {
  for (qsizetype slash = path.indexOf(QLatin1Char('/'), root.size() + 1); slash >= 0;
       slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
    const QString folder = path.left(slash);
    if (QFileInfo(folder).isSymLink()) return folder;
  }
  return {};
}

[[noreturn]] void RefuseLink(const QString& path, const QString& link) {
  throw EZipUnsafeEntry(QStringLiteral("Cannot write \"%1\": \"%2\" is a link").arg(path, link));
}

// A file's path must not run through another file: one the archive puts in place ("a" beside
// "a/b.txt") or one already in the target folder, nor through a link there. Found here, before
// anything is written, rather than when a folder cannot be made halfway through.
void RefusePathsThroughFiles(const QString& root, const QStringList& paths) {
  const QSet<QString> files(paths.begin(), paths.end());
  for (const QString& path : paths) {
    if (const QString link = LinkOnPath(root, path); !link.isEmpty()) RefuseLink(path, link);
    for (qsizetype slash = path.indexOf(QLatin1Char('/'), root.size() + 1); slash >= 0;
         slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
      const QString folder = path.left(slash);
      const QFileInfo there(folder);
      if (files.contains(folder) || (there.exists() && !there.isDir())) {
        throw EZipError(
            QStringLiteral("Cannot write \"%1\": \"%2\" is a file, not a folder").arg(path, folder));
      }
    }
  }
}

// The folders that making folder would create, outermost first.
QStringList MissingFolders(const QString& folder) {
  QStringList missing;
  for (QString f = folder; !QFileInfo::exists(f) && !QFileInfo(f).isSymLink();
       f = QFileInfo(f).absolutePath()) {
    missing.prepend(f);
    if (QFileInfo(f).isRoot()) break;
  }
  return missing;
}

void RemoveFolders(const QStringList& outermostFirst) {
  for (auto it = outermostFirst.crbegin(); it != outermostFirst.crend(); ++it) QDir().rmdir(*it);
}

int RenameEntry(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

// Moves unpacked files into place, keeping what it did so that Undo can take it back.
class TPlacement {
 public:
  // Makes the missing folders between root and path's folder. A link put in the way since the
  // archive was checked is not followed.
  void MakeFolderOf(const QString& path, const QString& root) {
    if (const QString link = LinkOnPath(root, path); !link.isEmpty()) RefuseLink(path, link);
    QStringList missing;
    for (QString folder = QFileInfo(path).absolutePath();
         folder.size() > root.size() && !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
      missing.prepend(folder);
    }
    for (const QString& folder : missing) {
      if (!QDir().mkdir(folder))
        throw EZipError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
      fFolders << folder;
    }
  }
  // Moves from to path; a file already there goes to backup first.
  void Place(const QString& from, const QString& path, const QString& backup) {
    const QFileInfo there(path);
    const bool replaces = there.exists() || there.isSymLink();
    if (replaces) {
      if (const int code = RenameEntry(path, backup)) Fail(path, code);
      fPlaced.push_back({path, backup});
    }
    if (const int code = RenameEntry(from, path)) Fail(path, code);
    if (!replaces) fPlaced.push_back({path, QString()});
  }
  void Undo() {
    for (auto it = fPlaced.crbegin(); it != fPlaced.crend(); ++it) {
      if (it->second.isEmpty()) {
        QFile::remove(it->first);
      } else {
        RenameEntry(it->second, it->first);
      }
    }
    RemoveFolders(fFolders);
  }

 private:
  [[noreturn]] static void Fail(const QString& path, int code) {
    throw EZipError(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
  }

  QStringList fFolders;
  // Each path placed, with the backup of the file it replaced (empty: none).
  std::vector<std::pair<QString, QString>> fPlaced;
};

}  // namespace

class TZipper::Unzipper {
 public:
  static std::unique_ptr<Unzipper> OpenFile(const QString& fileName) {
    int code = ZIP_ER_OK;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (!archive) {
      throw EZipError(QStringLiteral("Cannot open zip archive \"%1\": %2").arg(fileName, ZipErrorText(code)));
    }
    return std::unique_ptr<Unzipper>(new Unzipper(archive, {}));
  }

  static std::unique_ptr<Unzipper> OpenBytes(QByteArray bytes) {
    // libzip takes an empty buffer for a new, empty archive; as input it is no archive at all.
    if (bytes.isEmpty())
      throw EZipError(QStringLiteral("Cannot read zip archive: %1").arg(ZipErrorText(ZIP_ER_NOZIP)));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
      const QString text = ZipErrorText(&error);
      zip_error_fini(&error);
      if (source) zip_source_free(source);
      throw EZipError(QStringLiteral("Cannot read zip archive: %1").arg(text));
    }
    zip_error_fini(&error);
    return std::unique_ptr<Unzipper>(new Unzipper(archive, std::move(bytes)));
  }

  ~Unzipper() { zip_discard(fArchive); }
  Unzipper(const Unzipper&) = delete;
  Unzipper& operator=(const Unzipper&) = delete;

  zip_int64_t Locate(const QString& name) const { return fIndex.value(NormalizedName(name).toLower(), -1); }

  zip_int64_t Count() const { return zip_get_num_entries(fArchive, 0); }

  QString Name(zip_uint64_t index) const {
    return NormalizedName(QString::fromUtf8(zip_get_name(fArchive, index, 0)));
  }

  bool IsLink(zip_uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(fArchive, index, 0, &system, &attributes) != 0) return false;
    constexpr zip_uint32_t kTypeMask = 0170000;
    constexpr zip_uint32_t kLink = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLink;
  }

  zip_stat_t Stat(zip_uint64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(fArchive, index, 0, &stat) != 0) {
      throw EZipError(QStringLiteral("Cannot read \"%1\" from the zip archive: %2")
                          .arg(Name(index), ZipErrorText(zip_get_error(fArchive))));
    }
    if ((stat.valid & ZIP_STAT_SIZE) == 0)
      throw EZipError(QStringLiteral("Entry \"%1\" of the zip archive has no size").arg(Name(index)));
    return stat;
  }

  // The size the archive declares for the unpacked entry.
  zip_uint64_t DeclaredSize(zip_uint64_t index) const { return Stat(index).size; }

  // Passes the unpacked bytes of an entry to Sink piece by piece; password null means none. An
  // entry that holds more than it declares is damaged, or made to exhaust memory or disk: it is
  // refused as soon as it passes its declared size.
  void Read(zip_uint64_t index, const char* password,
            const std::function<void(const char*, qsizetype)>& sink) const {
    const QString name = Name(index);
    const zip_stat_t stat = Stat(index);
    const bool encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    zip_file_t* file = zip_fopen_index_encrypted(fArchive, index, 0, password);
    if (!file) RaiseCode(name, zip_error_code_zip(zip_get_error(fArchive)), encrypted);
    // Closed on every way out; the last close is checked below.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> open(file, zip_fclose);
    zip_uint64_t total = 0;
    char chunk[65536];
    for (;;) {
      const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
      if (n < 0) RaiseCode(name, zip_error_code_zip(zip_file_get_error(file)), encrypted);
      if (n == 0) break;
      total += zip_uint64_t(n);
      if (total > stat.size) {
        throw EZipError(
            QStringLiteral("Entry \"%1\" of the zip archive holds more than its declared %2 bytes")
                .arg(name)
                .arg(stat.size));
      }
      sink(chunk, qsizetype(n));
    }
    const int closeCode = zip_fclose(open.release());
    if (closeCode != ZIP_ER_OK) RaiseCode(name, closeCode, encrypted);
  }

  // The unpacked bytes of an entry in memory.
  QByteArray Read(zip_uint64_t index, const char* password, qint64 maxBytes = TZipper::kMaxEntryBytes) const {
    const zip_uint64_t declared = DeclaredSize(index);
    if (declared > zip_uint64_t(std::clamp<qint64>(maxBytes, 0, TZipper::kMaxEntryBytes)))
      throw EZipError(QStringLiteral("Entry \"%1\" of the zip archive is too large").arg(Name(index)));
    QByteArray content;
    // The declared size may be a lie: room grows with what really arrives beyond a first piece.
    content.reserve(qsizetype(std::min<zip_uint64_t>(declared, 16 * 1024 * 1024)));
    Read(index, password, [&content](const char* data, qsizetype n) { content.append(data, n); });
    return content;
  }

 private:
  Unzipper(zip_t* archive, QByteArray bytes) : fArchive(archive), fBytes(std::move(bytes)) {
    const zip_int64_t count = Count();
    for (zip_int64_t i = 0; i < count; ++i) {
      const QString key = Name(zip_uint64_t(i)).toLower();
      if (!fIndex.contains(key)) fIndex.insert(key, i);
    }
  }

  [[noreturn]] static void RaiseCode(const QString& name, int code, bool encrypted) {
    if (encrypted && MeansWrongPassword(code)) {
      throw EZipWrongPassword(QStringLiteral("Wrong password for \"%1\" in the zip archive").arg(name));
    }
    throw EZipError(
        QStringLiteral("Cannot read \"%1\" from the zip archive: %2").arg(name, ZipErrorText(code)));
  }

  zip_t* fArchive;
  QByteArray fBytes;  // the archive itself when read from a stream; libzip reads it in place
  QHash<QString, zip_int64_t> fIndex;
};

TZipper::TZipper(QByteArray password) : fPassword(std::move(password)) {}

TZipper TZipper::CreateFromFile(const QString& fileName, QByteArray password) {
  TZipper zipper(std::move(password));
  zipper.fUnzipper = Unzipper::OpenFile(fileName);
  return zipper;
}

TZipper TZipper::CreateFromStream(QIODevice& s, QByteArray password) {
  TZipper zipper(std::move(password));
  zipper.fUnzipper = Unzipper::OpenBytes(WholeContent(s));
  return zipper;
}

TZipper::TZipper(TZipper&& other) noexcept = default;
TZipper& TZipper::operator=(TZipper&& other) noexcept = default;
TZipper::~TZipper() = default;

std::unique_ptr<QBuffer> TZipper::Extract(const QString& fileName, qint64 maxBytes) {
  if (!fUnzipper) return nullptr;
  const zip_int64_t index = fUnzipper->Locate(fileName);
  if (index < 0) return nullptr;
  auto stream = std::make_unique<QBuffer>();
  stream->setData(
      fUnzipper->Read(zip_uint64_t(index), fPassword.isEmpty() ? nullptr : fPassword.constData(), maxBytes));
  stream->open(QIODevice::ReadWrite);
  return stream;
}

void TZipper::ExtractToFolder(const QString& filter, const QString& destFolder, qint64 maxTotalBytes) {
  if (!fUnzipper) return;
  const QRegularExpression mask = MaskExpression(filter);
  const QString root = QDir::cleanPath(QDir(destFolder).absolutePath());

  // The whole archive is checked before anything is written: names, links, sizes.
  struct Target {
    zip_uint64_t index;
    QString name;
    QString path;
  };
  std::vector<Target> targets;
  zip_uint64_t total = 0;
  const zip_int64_t count = fUnzipper->Count();
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = zip_uint64_t(i);
    const QString name = fUnzipper->Name(index);
    if (name.isEmpty() || name.endsWith(QLatin1Char('/'))) continue;  // folders come with their files
    if (!mask.match(name.section(QLatin1Char('/'), -1)).hasMatch()) continue;
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (IsAbsoluteName(name) || LeavesFolder(name) || !path.startsWith(root + QLatin1Char('/'))) {
      throw EZipUnsafeEntry(QStringLiteral("Zip entry \"%1\" points outside the target folder").arg(name));
    }
    if (fUnzipper->IsLink(index)) {
      throw EZipUnsafeEntry(QStringLiteral("Zip entry \"%1\" is a link").arg(name));
    }
    total += fUnzipper->DeclaredSize(index);
    if (total > zip_uint64_t(std::max<qint64>(maxTotalBytes, 0)))
      throw EZipError(QStringLiteral("The zip archive unpacks to more than %1 bytes").arg(maxTotalBytes));
    if (QFileInfo(path).isDir())
      throw EZipError(QStringLiteral("Cannot write \"%1\": a folder of that name exists").arg(path));
    targets.push_back({index, name, path});
  }
  if (targets.empty()) return;
  QStringList paths;
  for (const Target& target : targets) paths << target.path;
  RefusePathsThroughFiles(root, paths);

  // Every entry is unpacked into a staging folder beside its place first, streamed to disk; only
  // when all of them are complete do they move into place. A damaged entry, a full disk or a
  // wrong size thus leaves the target folder as it was, and a target folder this call made goes
  // again.
  const QStringList made = MissingFolders(root);
  if (!QDir().mkpath(root)) {
    RemoveFolders(made);
    throw EZipError(QStringLiteral("Cannot create the folder \"%1\"").arg(root));
  }
  try {
    QTemporaryDir staging(root + QStringLiteral("/.unzip-XXXXXX"));
    if (!staging.isValid())
      throw EZipError(QStringLiteral("Cannot unpack into \"%1\": %2").arg(root, staging.errorString()));
    for (size_t i = 0; i < targets.size(); ++i) {
      QFile file(staging.filePath(QString::number(i)));
      if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EZipError(QStringLiteral("Cannot write \"%1\": %2").arg(targets[i].path, file.errorString()));
      fUnzipper->Read(targets[i].index, nullptr, [&](const char* data, qsizetype n) {
        if (file.write(data, n) != n)
          throw EZipError(QStringLiteral("Cannot write \"%1\": %2").arg(targets[i].path, file.errorString()));
      });
      if (!file.flush() || file.error() != QFileDevice::NoError)
        throw EZipError(QStringLiteral("Cannot write \"%1\": %2").arg(targets[i].path, file.errorString()));
    }
    // Into place: what fails now (a name too long for the disk, a folder that cannot be made) undoes
    // the files moved and folders made before it, and the files they replaced come back.
    TPlacement placement;
    try {
      for (size_t i = 0; i < targets.size(); ++i) {
        placement.MakeFolderOf(targets[i].path, root);
        placement.Place(staging.filePath(QString::number(i)), targets[i].path,
                        staging.filePath(QStringLiteral("replaced-%1").arg(i)));
      }
    } catch (...) {
      placement.Undo();
      throw;
    }
  } catch (...) {
    // The staging folder is gone by now.
    RemoveFolders(made);
    throw;
  }
}

std::unique_ptr<QBuffer> TZipper::Compress(QIODevice& inStream, const QString& asFileName) const {
  return CompressEntries({{asFileName, WholeContent(inStream)}});
}

std::unique_ptr<QBuffer> TZipper::CompressEntries(
    const QList<std::pair<QString, QByteArray>>& entries) const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = nullptr;
  if (target) {
    zip_source_keep(target);  // the archive's bytes are read back after closing it
    archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  }
  if (!archive) {
    const QString text = ZipErrorText(&error);
    zip_error_fini(&error);
    if (target) zip_source_free(target);
    throw EZipError(QStringLiteral("Cannot create zip archive: %1").arg(text));
  }
  zip_error_fini(&error);

  auto fail = [&](const QString& text) {
    zip_discard(archive);
    zip_source_free(target);
    throw EZipError(QStringLiteral("Cannot create zip archive: %1").arg(text));
  };
  // The contents stay in entries until the archive is closed.
  for (const auto& [name, content] : entries) {
    zip_source_t* member = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
    if (!member) fail(ZipErrorText(zip_get_error(archive)));
    const zip_int64_t index =
        zip_file_add(archive, NormalizedName(name).toUtf8().constData(), member, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(member);
      fail(ZipErrorText(zip_get_error(archive)));
    }
    if (!fPassword.isEmpty() && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                                        fPassword.constData()) != 0) {
      fail(ZipErrorText(zip_get_error(archive)));
    }
  }
  if (zip_close(archive) != 0) fail(ZipErrorText(zip_get_error(archive)));

  QByteArray bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  bool ok = zip_source_stat(target, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
            zip_source_open(target) == 0;
  if (ok) {
    bytes.resize(qsizetype(stat.size));
    ok = zip_source_read(target, bytes.data(), stat.size) == zip_int64_t(stat.size);
    zip_source_close(target);
  }
  const QString text = ZipErrorText(zip_source_error(target));
  zip_source_free(target);
  if (!ok) throw EZipError(QStringLiteral("Cannot create zip archive: %1").arg(text));

  auto stream = std::make_unique<QBuffer>();
  stream->setData(bytes);
  stream->open(QIODevice::ReadWrite);
  return stream;
}
