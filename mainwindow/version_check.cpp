/*
 * Holds the parts of the version check that need no window: it builds the request, takes the
 * server's reply apart and serves the installer download with names, progress and a digest.
 * ParseVersionReply cuts the reply from the front, first the date, then the action line and the
 * data line, and keeps what remains as Info. ReleaseHistoryLines later reads the history out of
 * that Info. The functions share no state.
 */
#include "mainwindow/version_check.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "foundation/str_util.h"
#include "mainwindow/web_library.h"

namespace {

const QString kHistoryBegin = QStringLiteral("RELEASEHISTORY BEGIN");
const QString kHistoryEnd = QStringLiteral("RELEASEHISTORY END");
constexpr int kMaxHistoryLines = 24;

// The next line (up to CR or LF), trimmed; the line breaks after it are deleted from S.
QString CutLine(QString& s) {
  while (s.startsWith(QLatin1Char('\r')) || s.startsWith(QLatin1Char('\n'))) s.remove(0, 1);
  return CutTokenTrim(s, u"\r\n", true);
}

}  // namespace

QString VersionCheckRequest(const QString& LibraryAddress) {
  if (LibraryAddress.isEmpty()) return QString();
  return LibraryAddress + QStringLiteral("bikelibrary/latestversion.php?product_id=3");
}

TVersionReply ParseVersionReply(const QString& Reply, const QDate& BuildDate) {
  TVersionReply r;
  QString s = Reply;
  if (s.trimmed().isEmpty()) return r;
  // The calls take their parts off the front of s, so their order is the order in the reply:
  // "2024-3-15" gives 2024, 3 and 15, and s then goes on with the action line.
  const int year = CutInt(s, u"-");
  const int month = CutInt(s, u"-");
  const int day = CutInt(s, u"\r\n");
  if (year < 2006 || year > 2032 || month < 1 || month > 12 || day < 1 || day > 31) return r;
  // A day the month does not have (30 February) is a failed check, as any other bad date.
  const QDate date(year, month, day);
  if (!date.isValid()) return r;
  r.Date = date;
  r.Action = CutLine(s);
  r.Data = CutLine(s);
  while (s.startsWith(QLatin1Char('\r')) || s.startsWith(QLatin1Char('\n'))) s.remove(0, 1);
  r.Info = s;
  // The comparison is strict: a reply dated on the build day itself is not newer.
  r.Result = date > BuildDate && r.Action != QLatin1String("NOTHING") ? TVersionReplyResult::Newer
                                                                      : TVersionReplyResult::NotNewer;
  return r;
}

QStringList ReleaseHistoryLines(const QString& Info) {
  if (!Info.startsWith(kHistoryBegin)) return {};
  const qsizetype end = Info.indexOf(kHistoryEnd);
  if (end < 0) return {};
  QString h = TrimWhiteChars(Info.mid(kHistoryBegin.size(), end - kHistoryBegin.size()));
  // CR LF turns into two CRs and then into one. Blank lines that are still left are dropped in the
  // loop below.
  h.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  h.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
  QStringList lines;
  for (const QString& l : h.split(QLatin1Char('\r')))
    if (!l.trimmed().isEmpty()) lines << l.trimmed();
  // A history of 30 lines comes out as 25: the first 24 and the dots.
  if (lines.size() > kMaxHistoryLines) {
    lines = lines.mid(0, kMaxHistoryLines);
    lines << QStringLiteral("...");
  }
  return lines;
}

int DownloadPercent(qint64 Readed, qint64 TotalSize) {
  const double total = TotalSize < 2 ? 1.0 : static_cast<double>(TotalSize);
  return static_cast<int>(std::lround(static_cast<double>(Readed) * 100.0 / total));
}

QString DownloadProgressText(qint64 Readed, qint64 TotalSize) {
  return QStringLiteral("%1 of %2 KBytes").arg(Readed / 1024).arg(TotalSize / 1024);
}

QString InstallerFileName(const QString& URL) {
  // The path leaves out the query, so "/files/setup.exe?id=3" gives "setup.exe". Without a slash
  // lastIndexOf is -1 and the whole path is taken.
  const QString path = QUrl(URL).path();
  return BareFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString FileSha256(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash h(QCryptographicHash::Sha256);
  // The hash reads from the open file itself, so a large installer need not be loaded as a whole.
  if (!h.addData(&f)) return QString();
  return QString::fromLatin1(h.result().toHex());
}

bool IsWebAddress(const QString& URL) {
  const QUrl u(URL);
  const QString scheme = u.scheme().toLower();
  return u.isValid() && !u.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
