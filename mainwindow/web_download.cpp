/*
 * Fetches bikes from the web library and keeps the queue of references still to be opened.
 * DownloadLibraryBike returns either a text with its future file name or an error message, and
 * does not write the bike itself.
 */
#include "mainwindow/web_download.h"

#include "foundation/language_handler.h"
#include "mainwindow/web_library.h"

namespace {

constexpr int kMaxProjectWindows = 2;

}  // namespace

TWebDownload DownloadLibraryBike(TWebLibrary& Library, const QString& Ref, const QString& BikeFolder) {
  TWebDownload d;
  const TWebReference r = ParseWebReference(Ref);
  d.Text = Library.DownloadBike(r.WebID);
  if (!d.Text) {
    const QString format = GetLanguageHandler()->GetString(QStringLiteral("DownloadError"),
                                                           QStringLiteral("Download of %s failed."));
    d.Error = QString(format).replace(QStringLiteral("%s"), PlainServerText(r.DisplayName, 200)) +
              QStringLiteral("\r\r") + PlainServerText(Library.GetWebLibError()) + QStringLiteral("\r\r") +
              PlainServerText(Library.LastReply(), 1000);
    return d;
  }
  const QString name = CleanBikeFileName(r.FileName.isEmpty() ? r.DisplayName : r.FileName);
  d.FileName = UniqueFileIn(WebLibraryFolder(BikeFolder), name);
  return d;
}

void TWebDownloadQueue::Add(const QStringList& Refs) {
  fQueue << Refs;
  // Adding an empty list to an empty queue starts no work.
  fPerform = !fQueue.isEmpty();
}

QString TWebDownloadQueue::Step(int OpenWindows) {
  if (!fPerform) return QString();
  // The rest of the queue is dropped, not kept for later: with three references and one window
  // open, the first is returned, and a next pass with two windows discards the other two.
  if (fQueue.isEmpty() || OpenWindows >= kMaxProjectWindows) {
    fQueue.clear();
    fPerform = false;
    return QString();
  }
  return fQueue.takeFirst();
}
