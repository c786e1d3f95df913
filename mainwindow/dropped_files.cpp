/*
 * Takes files dropped on a window and passes each to the handler for its kind. The event filter
 * accepts a drag when at least one file would be taken; the drop then queues an idle task per
 * accepted file, and HandleDropFile classifies the file again when its task runs. Drag, drop and
 * task all decide through ClassifyDroppedFile, each with the project state of its own moment.
 */
#include "mainwindow/dropped_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

#include "appframe/idle_manager.h"
#include "drawing/bitmap_ex.h"
#include "foundation/logger.h"

namespace {

// A QObject child of the window, which deletes it; whatever the stored functions refer to must
// stay valid as long as the window does.
class TDropFilter : public QObject {
 public:
  TDropFilter(QWidget* window, std::function<bool()> projectActive, TDropHandlers handlers)
      : QObject(window), fProjectActive(std::move(projectActive)), fHandlers(std::move(handlers)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
      // Drag enter and move events both derive from QDropEvent, so one cast serves. A drag with
      // nothing usable goes on to the window's own handling.
      auto* d = static_cast<QDropEvent*>(e);
      if (Accepted(d->mimeData()).isEmpty()) return false;
      d->acceptProposedAction();
      return true;
    }
    if (e->type() == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(e);
      const QStringList files = Accepted(d->mimeData());
      QueueDroppedFiles(files, fProjectActive, fHandlers);
      if (!files.isEmpty()) d->acceptProposedAction();
      // The drop ends here even when no file was taken; it is then left unaccepted.
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QStringList Accepted(const QMimeData* m) const {
    if (!m || !m->hasUrls()) return {};
    return AcceptedDroppedFiles(m->urls(), fProjectActive(), fHandlers);
  }

  std::function<bool()> fProjectActive;
  TDropHandlers fHandlers;
};

}  // namespace

QStringList AcceptedDroppedFiles(const QList<QUrl>& Urls, bool ProjectActive, const TDropHandlers& Handlers) {
  QStringList ok;
  for (const QString& f : LocalDroppedFiles(Urls))
    if (ClassifyDroppedFile(f, ProjectActive, Handlers) != TDropKind::Refused) ok << f;
  return ok;
}

void QueueDroppedFiles(const QStringList& Files, std::function<bool()> ProjectActive,
                       TDropHandlers Handlers) {
  for (qsizetype k = 0; k < Files.size(); ++k) {
    const QString fn = Files[k];
    // The captures are copies because the task may run after this call has returned. ProjectActive
    // is called inside the task, so a picture taken at the drop is refused if no project is active
    // by then.
    GetIdleManager()->AddSingleTask(
        TProcref([fn, ProjectActive, Handlers] { HandleDropFile(fn, ProjectActive(), Handlers); }), true,
        QStringLiteral("dnd%1").arg(k), 0, false);
  }
}

void InstallDropTarget(QWidget* Window, std::function<bool()> ProjectActive, TDropHandlers Handlers) {
  Window->setAcceptDrops(true);
  Window->installEventFilter(new TDropFilter(Window, std::move(ProjectActive), std::move(Handlers)));
}

TDropKind ClassifyDroppedFile(const QString& FileName, bool ProjectActive, const TDropHandlers& Handlers) {
  const QFileInfo fi(FileName);
  // isFile() follows links and is false for folders, devices, sockets and FIFOs.
  if (!fi.isFile()) return TDropKind::Refused;
  // Only the part behind the last dot counts, in any case: "Ride.CSV" and "a.qvk.csv" are both
  // motion data.
  const QString ext = fi.suffix().toLower();
  if (ext == QLatin1String("qvk")) return TDropKind::Project;
  if (ext == QLatin1String("csv") || ext == QLatin1String("bybquivert"))
    return Handlers.OpenMotion ? TDropKind::Motion : TDropKind::Refused;
  if (ProjectActive && Handlers.AddPicture && TBitmapEx::SupportsExtension(FileName))
    return TDropKind::Picture;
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
  switch (ClassifyDroppedFile(FileName, ProjectActive, Handlers)) {
    case TDropKind::Refused:
      return false;
    case TDropKind::Project:
      if (Handlers.LoadProject) Handlers.LoadProject(FileName);
      return true;
    case TDropKind::Picture:
      if (Handlers.AddPicture) Handlers.AddPicture(FileName);
      return true;
    case TDropKind::Motion:
      // Motion data without a project still counts as handled: the warning takes the place of
      // opening it, and the result is true.
      if (ProjectActive) {
        if (Handlers.OpenMotion) Handlers.OpenMotion(FileName);
      } else if (Handlers.WarnNoProject) {
        Handlers.WarnNoProject(FileName);
      }
      return true;
  }
  return false;
}
