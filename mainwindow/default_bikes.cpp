/*
 * Fills the bike folder from an archive. UnpackSampleBikes leaves a folder that already holds a
 * project alone; otherwise it runs ExtractSampleBikes, which checks the path, makes the folder
 * when needed and unpacks. Exceptions end in UnpackSampleBikes as a logged text for the caller.
 */
#include "mainwindow/default_bikes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <filesystem>
#include <system_error>

#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/zipper.h"

void ExtractSampleBikes(const QString& DestFolder, const QString& Archive) {
  GetLogger()->Log(llDebug, QStringLiteral("extract default bikes"));
  const QFileInfo at(QDir::cleanPath(DestFolder));
  // exists() follows links, so a link to nothing looks like a missing folder; without this test it
  // would go on to the folder making below.
  if (at.isSymLink() && !at.exists())
    throw EInOutError(
        QStringLiteral("It is a link to \"%1\", which does not exist.").arg(at.symLinkTarget()));
  if (at.exists() && !at.isDir())
    throw EInOutError(QStringLiteral("A file that is not a folder has its name."));
  // Made here, where the system tells why it cannot be (a folder above that may not be written).
  const QString folder = at.absoluteFilePath();
  const bool made = !at.exists();
  if (made) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).constData(), error);
    if (error)
      throw EInOutError(QStringLiteral("Cannot create the folder \"%1\": %2")
                            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message())));
  }
  try {
    // The archive checks every entry before it writes anything.
    TZipper::CreateFromFile(Archive, {}).ExtractToFolder(QStringLiteral("*.*"), folder);
  } catch (...) {
    // rmdir removes only an empty folder, and only one made by this call is tried, so a folder
    // that was there before keeps its place and its files.
    if (made) QDir().rmdir(folder);  // nothing stays of a failed start
    throw;
  }
  GetLogger()->Log(llDebug, QStringLiteral("extract default bikes end"));
}

QString UnpackSampleBikes(const QString& Folder, const QString& Archive) {
  // A missing folder lists nothing too, so it is made and filled.
  if (!QDir(Folder).entryList({QStringLiteral("*.qvk")}, QDir::Files).isEmpty()) return {};
  try {
    ExtractSampleBikes(Folder, Archive);
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, QStringLiteral("Sample bikes not unpacked into ") + Folder,
                     QString::fromUtf8(e.what()));
    return QString::fromUtf8(e.what());
  }
  return {};
}
