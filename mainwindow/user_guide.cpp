/*
 * Shows a local guide page by the first way that works and returns which one it was. ShowUserGuide
 * tries the opener set by SetGuideBrowserOpener, or the desktop when none is set, then
 * ShowInOwnViewer, and last an error message. A file that does not exist skips both and goes
 * straight to the message.
 */
#include "mainwindow/user_guide.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QWidget>

#include "appframe/html_viewer_form.h"
#include "appframe/message_dialogs.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"

namespace {

// The opener lives in a function-local static, created at the first call; an empty one means the
// desktop's browser.
std::function<bool(const QUrl&)>& BrowserOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// A guide page larger than this is no guide of ours.
constexpr qint64 kMaxGuideBytes = 8 << 20;

QString Tr(const QString& Key, const QString& Default) {
  return GetLanguageHandler()->GetString(Key, Default);
}

bool ShowInOwnViewer(const QString& FileName, QWidget* Parent) {
  QFile f(FileName);
  // The size is tested before the file is read, so an oversized page never gets into memory. An
  // unreadable or empty file fails here too.
  if (f.size() > kMaxGuideBytes || !f.open(QIODevice::ReadOnly)) return false;
  const QString html = QString::fromUtf8(f.readAll());
  if (html.isEmpty()) return false;
  const QScreen* screen = Parent && Parent->screen() ? Parent->screen() : QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
  // The window is at most 980 by 760 and stays 40 pixels below the work area's size. With the
  // fallback area of 1280 by 900 it is 980 by 760 with its corner at 149, 69.
  const QSize size(std::min(980, work.width() - 40), std::min(760, work.height() - 40));
  const QPoint at = work.center() - QPoint(size.width() / 2, size.height() / 2);
  THTMLViewerForm::ShowHTML(html, Tr(QStringLiteral("Help"), QStringLiteral("Help")), at, size.width(),
                            size.height(), bsSizeable, false);
  THTMLViewerForm* viewer = THTMLViewerForm::Current();
  if (!viewer) return false;
  viewer->setObjectName(QStringLiteral("UserGuideViewer"));
  // Pictures and pages the guide names are found beside it.
  viewer->Viewer()->setSearchPaths({QFileInfo(FileName).absolutePath()});
  // The source gives relative links their base, and the search paths have to be in place before it
  // loads.
  viewer->Viewer()->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
  return true;
}

}  // namespace

void SetGuideBrowserOpener(std::function<bool(const QUrl&)> Opener) {
  BrowserOpener() = std::move(Opener);
}

TGuideShown ShowUserGuide(const QString& FileName, QWidget* Parent) {
  const QUrl url = QUrl::fromLocalFile(FileName);
  const bool exists = QFileInfo(FileName).isFile();
  if (exists) {
    const bool opened = BrowserOpener() ? BrowserOpener()(url) : QDesktopServices::openUrl(url);
    if (opened) return gsBrowser;
    GetLogger()->Log(llWarning, QStringLiteral("No browser opened the guide; shown in the program"),
                     FileName);
    if (ShowInOwnViewer(FileName, Parent)) return gsOwnViewer;
  }
  ShowErrorDlg(Tr(QStringLiteral("GuideNotShown"), QStringLiteral("The user guide could not be shown: %1"))
                   .arg(QDir::toNativeSeparators(FileName)));
  return gsNotShown;
}
