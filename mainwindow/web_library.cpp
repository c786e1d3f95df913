/*
 * Turns searches, downloads and approvals into signed addresses, sends them through one HTTP
 * component and parses the text that comes back. Searches go through Start, which stores the
 * callback and its target; DoneString or Error later hands over the outcome. Downloads and
 * approvals go through Waited and then read fLastReply directly. An empty address means that no
 * usable server is set, and both paths check for it before sending. The free functions clean
 * server text and file names before they are shown or used on disk.
 */
#include "mainwindow/web_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "appframe/message_dialogs.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "foundation/web_text.h"

namespace {

const QString kSection = QStringLiteral("WebLibrary");
const QString kAddressKey = QStringLiteral("BaseAddress");
constexpr int kRequestTimeOut = 20000;
// Search and download replies are text; a project text is far below this.
constexpr qint64 kReplyLimit = 16 * kMiB;

// Names and Values are parallel lists, so a caller must append to both in the same order. The
// empty result without a server is what Start and Waited test for.
QString Signed(const QString& Path, const QStringList& Names, const QStringList& Values) {
  const QString base = LibraryServerAddress();
  if (base.isEmpty()) return QString();
  return MakeSignedQueryList(base + Path + QLatin1Char('?'), Names, Values, RequestSigningSecret(), 3);
}

// The order matches username, email and product_id, with which each request's name list begins.
QStringList Identity(bool EmptyIfUnset) {
  return {GetUserNameStr(EmptyIfUnset, false), GetUserEMailStr(), QStringLiteral("3")};
}

// The next blank-separated token; blanks before it are skipped.
QString NextToken(QString& s) {
  s = s.trimmed();
  return CutTokenTrim(s, u" ", true);
}

// The token is consumed even when it is not a number or does not fit an int; it then counts as 0
// and the fields after it stay aligned.
int CutNumber(QString& s) {
  bool ok = false;
  const int v = NextToken(s).toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

QString LibraryServerAddress() {
  QString a = SettingsIni().ReadString(kSection, kAddressKey, QString()).trimmed();
  if (a.isEmpty()) return QString();
  // A bare host name without a scheme parses as a path, so its host is empty and it is rejected
  // here.
  const QUrl url(a);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return QString();
  // The request paths are appended directly, so the base has to end with a slash.
  if (!a.endsWith(QLatin1Char('/'))) a += QLatin1Char('/');
  return a;
}

// The text is stored unchecked; LibraryServerAddress judges it at each read.
void SetLibraryServerAddress(const QString& Address) {
  SettingsIni().WriteString(kSection, kAddressKey, Address);
}

QString SearchRequest(const TLibrarySearch& s) {
  QStringList names{QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("product_id"),
                    QStringLiteral("fileversion"), QStringLiteral("filetype")};
  QStringList values = Identity(false) + QStringList{QStringLiteral("14"), QStringLiteral("0")};
  // With AlwaysTravel off, a bound of 0 is left out: TMin 0 and TMax 150 send tmax alone.
  if (s.AlwaysTravel || s.TMin > 0) {
    names << QStringLiteral("tmin");
    values << QString::number(s.TMin);
  }
  if (s.AlwaysTravel || s.TMax > 0) {
    names << QStringLiteral("tmax");
    values << QString::number(s.TMax);
  }
  if (s.Year != 0) {
    names << QStringLiteral("year");
    values << QString::number(s.Year);
  }
  if (s.MinPrecision != 0) {
    names << QStringLiteral("precision");
    values << QString::number(s.MinPrecision);
  }
  if (s.MyFiles) {
    names << QStringLiteral("myfiles");
    values << QStringLiteral("1");
  }
  return Signed(QStringLiteral("bikelibrary/search.php"), names, values);
}

QString SearchAllRequest() {
  return Signed(QStringLiteral("bikelibrary/searchall.php"),
                {QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("product_id")},
                Identity(true));
}

QString DownloadRequest(const QString& FileID) {
  return Signed(QStringLiteral("bikelibrary/download.php"),
                {QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("product_id"),
                 QStringLiteral("file_id")},
                Identity(true) << FileID);
}

QString ApproveRequest(bool Approved, const QString& FileID) {
  return Signed(QStringLiteral("bikelibrary/approve.php"),
                {QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("product_id"),
                 QStringLiteral("file_id"), QStringLiteral("approved")},
                Identity(false) << FileID << (Approved ? QStringLiteral("1") : QStringLiteral("0")));
}

// Each cut removes its part from the front of s, so the statements must stay in the order of the
// fields in the line: id, quoted file name, quoted name, year, date, time, quoted author, five
// numbers, image file.
TWebLibraryFile ParseSearchLine(const QString& Line) {
  TWebLibraryFile f;
  QString s = Line.trimmed();
  // Going through a number leaves digits with at most a minus sign in the ID; other text gives
  // "0".
  f.ID = QString::number(CutNumber(s));
  f.FileName = CutTokenBetween(s, u"\"", u"\"");
  f.Name = CutTokenBetween(s, u"\"", u"\"");
  f.Year = CutNumber(s);
  const QStringList d = NextToken(s).split(QLatin1Char('-'));
  const QStringList t = NextToken(s).split(QLatin1Char(':'));
  // Both tokens are already consumed here, so a bad date such as 2024-02-30 leaves Date invalid
  // without shifting the author and the numbers after it.
  if (d.size() == 3 && t.size() == 3) {
    const QDate date(d[0].toInt(), d[1].toInt(), d[2].toInt());
    const QTime time(t[0].toInt(), t[1].toInt(), t[2].toInt());
    if (date.isValid() && time.isValid()) f.Date = QDateTime(date, time);
  }
  f.Author = CutTokenBetween(s, u"\"", u"\"");
  f.RTravel = CutNumber(s);
  f.FTravel = CutNumber(s);
  f.Precision = CutNumber(s);
  f.Protection = CutNumber(s);
  f.LinkMode = CutNumber(s);
  f.ImageFile = NextToken(s);
  return f;
}

QStringList ReplyLines(const QString& Reply) {
  QStringList lines;
  for (const QString& l : UnifyLineBreaks(Reply).split(QLatin1Char('\r')))
    if (!l.trimmed().isEmpty()) lines << l.trimmed();
  return lines;
}

std::unique_ptr<QStringList> ParseDownloadReply(const QString& Reply) {
  QStringList lines = ReplyLines(Reply);
  // The marker must be the first line that is not blank, in exact case. A reply with the marker
  // alone gives an empty list, not nullptr.
  if (lines.isEmpty() || lines.first() != kDownloadMarker) return nullptr;
  lines.removeFirst();
  return std::make_unique<QStringList>(std::move(lines));
}

bool ConfirmsWithdrawal(const QString& Reply) {
  return Reply.trimmed().toLower() == QLatin1String("approved set to 0");
}

QString ItemCountText(qsizetype Count) {
  const QString items = MsgDlgLangStr(QStringLiteral("items"), QStringLiteral("items"));
  const QString n = QString::number(Count);
  // The number is put in by text replacement, so other percent signs in a translation do no harm.
  // For 12, "%d files" gives "12 files" and "items" gives "12 items".
  return items.contains(QLatin1String("%d")) ? QString(items).replace(QLatin1String("%d"), n)
                                             : n + QLatin1Char(' ') + items;
}

QString PlainServerText(const QString& s, int MaxLen) {
  QString r;
  r.reserve(std::min<qsizetype>(s.size(), MaxLen) + 16);
  for (const QChar c : s) {
    // The limit is tested on the output before each character, and the dots come on top: with
    // MaxLen 5, "abcdefg" gives "abcde...".
    if (r.size() >= MaxLen) {
      r += QStringLiteral("...");
      break;
    }
    // Line breaks and tabs are control characters too, so they must be handled before the category
    // test below, which would drop them.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      r += QLatin1Char('\r');
    } else if (c == QLatin1Char('\t')) {
      r += QLatin1Char(' ');
    } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
      continue;
    } else if (c == QLatin1Char('<')) {
      // A look-alike angle: the dialogs turn "<a href=...>" into links.
      r += QChar(0x2039);
    } else {
      r += c;
    }
  }
  return r;
}

TWebReference ParseWebReference(const QString& Ref) {
  TWebReference r;
  // The cutting functions shorten their argument, so they work on a copy.
  QString s = Ref;
  r.WebID = NextToken(s);
  if (s.contains(QLatin1Char('"'))) r.DisplayName = CutTokenBetween(s, u"\"", u"\"");
  r.FileName = NextToken(s);
  return r;
}

QString BareFileName(const QString& Name) {
  QString last = Name;
  // With both separators made equal, "..\..\a.qvk" and "../../a.qvk" both end up as "a.qvk".
  last.replace(QLatin1Char('\\'), QLatin1Char('/'));
  last = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
  QString r;
  for (const QChar c : last)
    if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
        c == QLatin1Char(' '))
      r += c;
  // Removing a dot can expose a blank and then another dot, as in ". .x", so the loop trims after
  // each step.
  r = r.trimmed();
  while (r.startsWith(QLatin1Char('.'))) r = r.mid(1).trimmed();
  // The cut at 120 characters can leave a blank at the end, hence the second trim.
  return r.left(120).trimmed();
}

QString CleanBikeFileName(const QString& Name) {
  QString r = BareFileName(Name);
  // The ending is taken off and put back, so its case is normalized and dots before it vanish:
  // "a..QVK" becomes "a.qvk". A name of 120 characters without the ending grows to 124.
  if (r.endsWith(QLatin1String(".qvk"), Qt::CaseInsensitive)) r.chop(4);
  while (r.endsWith(QLatin1Char('.'))) r.chop(1);
  r = r.trimmed();
  if (r.isEmpty()) r = QStringLiteral("bike");
  return r + QStringLiteral(".qvk");
}

QString WebLibraryFolder(const QString& BikeFolder) {
  const QString f = QDir(BikeFolder).filePath(QStringLiteral("Web library"));
  // mkpath also makes missing parent folders and accepts a folder that already exists.
  QDir().mkpath(f);
  return f;
}

QString UniqueFileIn(const QString& Folder, const QString& Name) {
  const QDir dir(Folder);
  QString path = dir.filePath(Name);
  const QFileInfo fi(Name);
  // The dot belongs to the suffix, so a name without one gets no trailing dot. The complete base
  // name keeps inner dots: "a.b.qvk" becomes "a.b (2).qvk".
  const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(fi.completeBaseName()).arg(n).arg(suffix));
  return path;
}

TWebLibrary::TWebLibrary(QObject* parent) : QObject(parent), fHTTP(new THTTPGet(this)) {
  fHTTP->TimeOut = kRequestTimeOut;
  fHTTP->MaxBodySize = kReplyLimit;
  fHTTP->OnDoneString = [this](THTTPGet*, const QString& r) { DoneString(r); };
  fHTTP->OnError = [this](THTTPGet*) { Error(); };
  ShowInfo = [](const QString& msg) { ShowInfoDlg(msg); };
}

void TWebLibrary::Start(const QString& Address, QObject* Target, TReplyCallback Callback) {
  if (fHTTP->Busy()) {
    // The running request keeps its caller; this one hears of its refusal like of any failure.
    if (Callback && Target)
      QTimer::singleShot(
          0, Target, [cb = std::move(Callback)] { cb(QStringLiteral("ERROR:Request already running.")); });
    return;
  }
  // The component is shared with the waited requests and reachable through HTTP(), so its settings
  // are made anew for each request.
  fHTTP->WaitThread = false;
  fHTTP->TimeOut = kRequestTimeOut;
  fHTTP->PostQuery.reset();
  fLastReply.clear();
  fTarget = Target;
  fPending = std::move(Callback);
  if (Address.isEmpty()) {
    // The callback is moved out and fPending cleared before the call, so a callback that starts
    // another request does not have its new entry wiped. Without a server it runs before Start
    // returns.
    const TReplyCallback cb = std::move(fPending);
    fPending = nullptr;
    if (cb && fTarget) cb(QStringLiteral("ERROR:") + kNoLibraryServer);
    return;
  }
  fHTTP->URL = Address;
  fHTTP->GetString();
}

void TWebLibrary::SearchLibrary(int TravelMin, int TravelMax, int MinPrecision, bool MyFiles, QObject* Target,
                                TReplyCallback Callback) {
  // The count rises before Start, so a search that is refused or has no server counts as well.
  ++fSearchCount;
  TLibrarySearch s;
  s.TMin = TravelMin;
  s.TMax = TravelMax;
  s.MinPrecision = MinPrecision;
  s.MyFiles = MyFiles;
  Start(SearchRequest(s), Target, std::move(Callback));
}

void TWebLibrary::SearchAllFiles(QObject* Target, TReplyCallback Callback) {
  ++fSearchCount;
  Start(SearchAllRequest(), Target, std::move(Callback));
}

void TWebLibrary::DoneString(const QString& Result) {
  // Stored before the callback test because waited requests register no callback and pick up their
  // reply here.
  fLastReply = Result;
  if (!fPending) return;
  const TReplyCallback cb = std::move(fPending);
  fPending = nullptr;
  if (fTarget) cb(Result);
}

void TWebLibrary::Error() {
  // A waiting caller gets the error as a reply and no dialog appears, even when its target is
  // gone. The dialog is for requests without a callback.
  if (fPending) {
    const TReplyCallback cb = std::move(fPending);
    fPending = nullptr;
    if (fTarget) cb(QStringLiteral("ERROR:") + fHTTP->ErrorMsg());
    return;
  }
  ShowInfo(QStringLiteral("Internet connection failed...\r\rDetails:\r") +
           PlainServerText(fHTTP->ErrorMsg()));
}

bool TWebLibrary::Waited(const QString& Address) {
  // Clearing first keeps an earlier reply from being taken for this one when the request fails. A
  // true result means that the request was made, not that it succeeded.
  fLastReply.clear();
  if (Address.isEmpty()) {
    ShowInfo(kNoLibraryServer);
    return false;
  }
  fHTTP->URL = Address;
  fHTTP->WaitThread = true;
  fHTTP->TimeOut = kRequestTimeOut;
  fHTTP->PostQuery.reset();
  fHTTP->GetString();
  fHTTP->WaitThread = false;
  return true;
}

std::unique_ptr<QStringList> TWebLibrary::DownloadBike(const QString& FileID) {
  if (!Waited(DownloadRequest(FileID)) || fLastReply.isEmpty()) return nullptr;
  return ParseDownloadReply(fLastReply);
}

bool TWebLibrary::ApproveLibraryFile(bool Approved, const QString& FileID) {
  if (!Waited(ApproveRequest(Approved, FileID))) return false;
  if (ConfirmsWithdrawal(fLastReply)) return true;
  ShowInfo(PlainServerText(fLastReply));
  return false;
}

QString TWebLibrary::GetWebLibError() const {
  return fHTTP->ErrorMsg();
}

namespace {

QPointer<TWebLibrary>& Library() {
  // The QPointer turns null when the application object deletes the library, so a later release
  // deletes null, which does nothing, and a later WebLibrary() makes a new one.
  static QPointer<TWebLibrary> lib;
  return lib;
}

}  // namespace

TWebLibrary& WebLibrary() {
  QPointer<TWebLibrary>& lib = Library();
  if (!lib) lib = new TWebLibrary(QCoreApplication::instance());
  return *lib;
}

void ReleaseWebLibrary() {
  delete Library();
}
