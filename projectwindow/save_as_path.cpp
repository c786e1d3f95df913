/*
 * Works out the folder and the file name separately and joins them last; a bike that already has a
 * file skips both.
 */
#include "projectwindow/save_as_path.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "foundation/folders.h"

namespace {

bool IsFolder(const QString& Path) {
  return !Path.isEmpty() && QFileInfo(Path).isDir();
}

QString StartFolder(const QString& OpenDir) {
  if (IsFolder(OpenDir)) return OpenDir;
  QString documents;
  try {
    documents = GetDocumentsFolder();
  } catch (const std::exception&) {
    // The program's documents folder cannot be made (the start told why): the user's home.
    return QDir::homePath();
  }
  const QString bikes = QDir(documents).filePath(QStringLiteral("Bikes"));
  return IsFolder(bikes) ? bikes : documents;
}

QString FileNameOf(const QString& BikeName) {
  // simplified() trims the ends and turns tabs and line breaks into spaces first, so " Trail:
  // 29/27 " gives "Trail_ 29_27". Leading dots go as well, so a name of dots alone ends up empty
  // and becomes "Untitled".
  QString name = BikeName.simplified();
  for (QChar& c : name)
    if (c < QChar(32) || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
  while (name.startsWith(u'.')) name.remove(0, 1);
  return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

}  // namespace

QString SaveAsStartPath(const QString& FileName, const QString& BikeName, const QString& OpenDir) {
  if (!FileName.isEmpty()) return FileName;
  return QDir(StartFolder(OpenDir)).filePath(FileNameOf(BikeName) + QStringLiteral(".qvk"));
}
