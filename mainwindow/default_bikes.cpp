#include "mainwindow/default_bikes.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/zipper.h"

void ExtractSampleBikes(const QString& DestFolder, const QString& Archive) {
  GetLogger()->Log(llDebug, QStringLiteral("extract default bikes"));
  const QFileInfo at(QDir::cleanPath(DestFolder));
  if (at.isSymLink() && !at.exists())
    throw EInOutError(
        QStringLiteral("It is a link to \"%1\", which does not exist.").arg(at.symLinkTarget()));
  if (at.exists() && !at.isDir())
    throw EInOutError(QStringLiteral("A file that is not a folder has its name."));
  // The archive checks every entry before it makes the folder and writes anything.
  TZipper::CreateFromFile(Archive, {}).ExtractToFolder(QStringLiteral("*.*"), at.absoluteFilePath());
  GetLogger()->Log(llDebug, QStringLiteral("extract default bikes end"));
}

QString UnpackSampleBikes(const QString& Folder, const QString& Archive) {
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
