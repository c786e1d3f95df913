#pragma once
// Files dropped on the main window: which ones are taken and what becomes of them. Only regular
// local files are taken (links resolved first): a folder, a device or a FIFO is refused, since
// reading a FIFO would block the user interface.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

enum class TDropKind { Refused, Project, Picture, Motion };

// ProjectActive: a project window is active (pictures need one; motion data is taken without one
// and then answered with a warning). Pictures and motion data are taken only where Handlers can
// place them.
struct TDropHandlers;
TDropKind ClassifyDroppedFile(const QString& FileName, bool ProjectActive, const TDropHandlers& Handlers);
// The local files of a drop's addresses, in order; other addresses are left out.
QStringList LocalDroppedFiles(const QList<QUrl>& Urls);

// Where the accepted files go; the main window fills these in.
struct TDropHandlers {
  std::function<void(const QString&)> LoadProject;    // queued loading of a project file
  std::function<void(const QString&)> AddPicture;     // background picture of the active project
  std::function<void(const QString&)> OpenMotion;     // motion data into the active project
  std::function<void(const QString&)> WarnNoProject;  // motion data without a project
};
class QWidget;
// The files of a drop that are taken, in order.
QStringList AcceptedDroppedFiles(const QList<QUrl>& Urls, bool ProjectActive, const TDropHandlers& Handlers);
// One idle task "dnd" + k per file, each running HandleDropFile.
void QueueDroppedFiles(const QStringList& Files, std::function<bool()> ProjectActive, TDropHandlers Handlers);
// Makes Window take file drops: each accepted file gets its own idle task "dnd" + k that runs
// HandleDropFile; ProjectActive is asked at drop time.
void InstallDropTarget(QWidget* Window, std::function<bool()> ProjectActive, TDropHandlers Handlers);
// Handles one file as the "dnd" idle task does; false when it is refused.
bool HandleDropFile(const QString& FileName, bool ProjectActive, const TDropHandlers& Handlers);
