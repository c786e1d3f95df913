#pragma once
// Access to password-protected zip archives (traditional PKWARE encryption): the icon library, the
// templates and the sample bikes are read through it.

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "foundation/exceptions.h"

// A damaged archive, a missing file or any other failure of the archive library.
QUIVERT_DECLARE_EXCEPTION(EZipError, Exception);
// An encrypted entry could not be read with the password given (or without one).
QUIVERT_DECLARE_EXCEPTION(EZipWrongPassword, EZipError);
// An entry that would be written outside the target folder, or a link; nothing is extracted.
QUIVERT_DECLARE_EXCEPTION(EZipUnsafeEntry, EZipError);

class TZipper {
 public:
  // Keeps the password; no archive is open.
  explicit TZipper(QByteArray password = {});
  // Opens the zip file for reading; raises EZipError when it cannot be opened.
  static TZipper CreateFromFile(const QString& fileName, QByteArray password);
  // Reads the archive from the whole content of s (from its start when s can seek).
  static TZipper CreateFromStream(QIODevice& s, QByteArray password);

  TZipper(TZipper&& other) noexcept;
  TZipper& operator=(TZipper&& other) noexcept;
  TZipper(const TZipper&) = delete;
  TZipper& operator=(const TZipper&) = delete;
  ~TZipper();

  const QByteArray& Password() const { return fPassword; }
  void SetPassword(const QByteArray& value) { fPassword = value; }

  // A new buffer at position 0 with the unpacked bytes of the entry (names compare without regard to
  // case, "\" counts as "/"); null when no archive is open or there is no such entry. Applies the
  // password. Raises EZipWrongPassword or EZipError when the entry cannot be read or declares more
  // than maxBytes.
  std::unique_ptr<QBuffer> Extract(const QString& fileName, qint64 maxBytes = kMaxEntryBytes);

  // Archives come from outside: an entry is read into memory only up to this size, and never
  // beyond the size the archive declares for it.
  static constexpr qint64 kMaxEntryBytes = 1024 * 1024 * 1024 - 1;
  // What one extraction to a folder may unpack in all.
  static constexpr qint64 kMaxExtractBytes = 1024LL * 1024 * 1024;

  // Unpacks every entry whose file name matches the mask (DOS style: "*.*" matches every name) into
  // destFolder, creating the folders the entries' paths need; nothing happens when no archive is
  // open. The password is not applied. All or nothing: raises EZipUnsafeEntry before writing
  // anything when an entry would leave destFolder, has an absolute path, is a link or its path runs
  // through a link in destFolder, and EZipError, with destFolder as it was (not there at all when
  // this call made it), when the entries would unpack to more than maxTotalBytes, an entry's path
  // runs through a file (of the archive or of destFolder), or an entry holds more than it declares
  // or cannot be read or written.
  void ExtractToFolder(const QString& filter, const QString& destFolder,
                       qint64 maxTotalBytes = kMaxExtractBytes);

  // A new buffer at position 0 holding a zip archive with one entry asFileName whose content is the
  // whole of inStream, encrypted with the password when one is set.
  std::unique_ptr<QBuffer> Compress(QIODevice& inStream, const QString& asFileName) const;
  // The same with one entry per (file name, content) pair, in that order.
  std::unique_ptr<QBuffer> CompressEntries(const QList<std::pair<QString, QByteArray>>& entries) const;

 private:
  class Unzipper;
  std::unique_ptr<Unzipper> fUnzipper;
  QByteArray fPassword;
};
