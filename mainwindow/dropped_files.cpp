#include "mainwindow/dropped_files.h"

#include <QFileInfo>

#include "drawing/bitmap_ex.h"
#include "foundation/logger.h"

TDropKind ClassifyDroppedFile(const QString& FileName, bool ProjectActive) {
  const QFileInfo fi(FileName);
  // isFile() follows links and is false for folders, devices, sockets and FIFOs.
  if (!fi.isFile()) return TDropKind::Refused;
  const QString ext = fi.suffix().toLower();
  if (ext == QLatin1String("qvk")) return TDropKind::Project;
  if (ext == QLatin1String("csv") || ext == QLatin1String("bybquivert")) return TDropKind::Motion;
  if (ProjectActive && TBitmapEx::SupportsExtension(FileName)) return TDropKind::Picture;
  return TDropKind::Refused;
}

QStringList LocalDroppedFiles(const QList<QUrl>& Urls) {
  QStringList files;
  for (const QUrl& u : Urls)
    if (u.isLocalFile()) files << u.toLocalFile();
  return files;
}

bool HandleDropFile(const QString& FileName, bool ProjectActive, const TDropHandlers& Handlers) {
  GetLogger()->Log(QStringLiteral("Handle drag and drop 0 ") + FileName);
  switch (ClassifyDroppedFile(FileName, ProjectActive)) {
    case TDropKind::Refused:
      return false;
    case TDropKind::Project:
      if (Handlers.LoadProject) Handlers.LoadProject(FileName);
      return true;
    case TDropKind::Picture:
      if (Handlers.AddPicture) Handlers.AddPicture(FileName);
      return true;
    case TDropKind::Motion:
      if (ProjectActive) {
        if (Handlers.OpenMotion) Handlers.OpenMotion(FileName);
      } else if (Handlers.WarnNoProject) {
        Handlers.WarnNoProject(FileName);
      }
      return true;
  }
  return false;
}
