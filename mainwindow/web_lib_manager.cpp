/*
 * Turns web library search replies into a sortable HTML table and acts on the messages that the
 * page logs to the browser console. A search started by Refresh or CustomSearch ends in
 * SearchDone, which stores the reply, has it parsed into Data and then calls the callback kept in
 * fOnEnd. BuildPage gets its rows from TableRows, which first lets ResQuery sort. ResIdx holds
 * positions in Data, so the two are emptied together. OnConsoleMessage changes order, scope or
 * files and has the page shown again.
 */
#include "mainwindow/web_lib_manager.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/link_modes.h"
#include "foundation/length_text.h"
#include "mainwindow/web_lib_page.h"
#include "mainwindow/web_library.h"

namespace {

constexpr int kLinkModeCount = 18;

QString Tr(const QString& key, const QString& def = QString()) {
  return MsgDlgLangStr(key, def.isEmpty() ? key : def);
}

// Makes a date sortable as text: the days since 30 December 1899, padded with blanks to 7 places,
// then the part of the day in 7 digits. Noon on 1 January 2000 gives "  36526" and "5000000".
QString DateKeyOf(const QDateTime& d) {
  static const QDate epoch(1899, 12, 30);
  const qint64 days = epoch.daysTo(d.date());
  const qint64 frac = qRound64(d.time().msecsSinceStartOfDay() / 86400000.0 * 1e7);
  return QStringLiteral("%1%2").arg(days, 7, 10, QLatin1Char(' ')).arg(frac, 7, 10, QLatin1Char('0'));
}

QString Padded(const QString& s) {
  // Short texts are filled up to 40 characters so that a second key joined behind them starts at
  // the same column; longer ones are not cut.
  return s.leftJustified(40, QLatin1Char(' '), false);
}

bool ParseID(const QString& s, qint64& id) {
  bool ok = false;
  id = s.toLongLong(&ok);
  // The number is written out again and compared, which refuses forms such as "007" or "+7". The
  // ID later goes back into links and requests in exactly this form.
  return ok && id >= 0 && s == QString::number(id);
}

}  // namespace

// The keys are compared as text, so numbers need a fixed width: a travel of 85 becomes "0085" and
// sorts before "0120". lfNone gives an empty key and so has no influence on the order.
QString WebLibSortKey(const TWebLibRec& r, TWebLibField f) {
  switch (f) {
    case lfDate:
      return r.DateKey;
    case lfFileName:
      return r.FileNameKey;
    case lfRTravel:
      return QStringLiteral("%1").arg(r.RTravel, 4, 10, QLatin1Char('0'));
    case lfFrontTravel:
      return QStringLiteral("%1").arg(r.FTravel, 4, 10, QLatin1Char('0'));
    case lfPrecision:
      return QStringLiteral("A%1").arg(r.Precision);
    case lfProtection:
      return QStringLiteral("A%1").arg(r.Protection);
    case lfLinkMode:
      return QStringLiteral("A%1").arg(r.LinkMode);
    case lfAuthor:
      return r.AuthorKey;
    case lfNone:
      break;
  }
  return QString();
}

TWebLibManager::TWebLibManager(TWebLibrary& Library, QObject* parent) : QObject(parent), fLibrary(Library) {
  Confirm = [](const QString& q) {
    return MessageDlg2(q, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes;
  };
  Inform = [](const QString& t) { ShowInfoDlg(t, 1000, true); };
}

int TWebLibManager::Refresh(std::function<void()> OnEnd, bool MyFiles) {
  // Only one callback is kept: a second search started before the first has ended replaces it.
  fOnEnd = std::move(OnEnd);
  const auto done = [this](const QString& r) { SearchDone(r); };
  if (MyFiles)
    fLibrary.SearchLibrary(0, 0, 0, true, this, done);
  else
    fLibrary.SearchAllFiles(this, done);
  return fLibrary.SearchCount();
}

void TWebLibManager::CustomSearch(std::function<void()> OnEnd, int TravelMin, int TravelMax, int MinPrecision,
                                  bool MyFiles) {
  // Unlike Refresh, this stores the scope, so a later RefreshPage stays with the same files. The
  // travel and precision limits are not stored and do not apply to that reload.
  MyFilesMode = MyFiles;
  fOnEnd = std::move(OnEnd);
  fLibrary.SearchLibrary(TravelMin, TravelMax, MinPrecision, MyFiles, this,
                         [this](const QString& r) { SearchDone(r); });
  // Remembers the search this page belongs to; RefreshPage compares it to see whether another
  // search was started since.
  fShownSearch = fLibrary.SearchCount();
}

void TWebLibManager::SearchDone(const QString& Reply) {
  WebLibResult = Reply;
  ParseResult(Reply);
  // The callback is taken out and the member cleared before the call, because the callback may
  // start a new search that sets fOnEnd again.
  std::function<void()> end = std::move(fOnEnd);
  fOnEnd = nullptr;
  if (end) end();
}

void TWebLibManager::ClearResults() {
  WebLibResult.clear();
  Data.clear();
  ResIdx.clear();
}

void TWebLibManager::ParseResult(const QString& Reply) {
  Data.clear();
  ResIdx.clear();
  if (!Reply.startsWith(kSearchMarker)) {
    // Replaces the reply that SearchDone stored just before; storing it after the parse would lose
    // this mark.
    WebLibResult = QStringLiteral("ERROR");
    return;
  }
  QStringList lines = ReplyLines(Reply);
  // The first line carries the marker and is no file.
  if (!lines.isEmpty()) lines.removeFirst();
  Data.reserve(lines.size());
  for (const QString& l : lines) {
    const TWebLibraryFile f = ParseSearchLine(l);
    TWebLibRec r;
    // A line without a plain ID is left out, since the file could be neither opened nor deleted by
    // it.
    if (!ParseID(f.ID, r.ID)) continue;
    // A file without a valid date counts as dated now and so sorts among the newest.
    r.Date = f.Date.isValid() ? f.Date : QDateTime::currentDateTime();
    r.RTravel = f.RTravel;
    r.FTravel = f.FTravel;
    r.Year = f.Year;
    r.Precision = f.Precision;
    r.Protection = f.Protection;
    r.LinkMode = f.LinkMode;
    r.FileName = f.FileName;
    r.Name = f.Name;
    r.Author = f.Author;
    r.ImageFile = f.ImageFile;
    // The sort keys are made once per record, so sorting again need not format them. They must
    // follow the fields they are built from, the replaced date included.
    r.DateKey = DateKeyOf(r.Date);
    r.FileNameKey = Padded(r.FileName);
    r.AuthorKey = Padded(r.Author);
    Data.push_back(std::move(r));
  }
}

// Sorts positions, not records: Data keeps the reply's order and ResIdx receives the wanted part
// of the sorted positions.
void TWebLibManager::ResQuery(TWebLibField aOrder1, TWebLibField aOrder2, bool Ascending, int Count,
                              int Start) {
  const int n = static_cast<int>(Data.size());
  std::vector<QString> keys(n);
  // Both keys are joined into one text, so the second field decides only where the first is equal.
  for (int i = 0; i < n; ++i) keys[i] = WebLibSortKey(Data[i], aOrder1) + WebLibSortKey(Data[i], aOrder2);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // The stable sort leaves files with equal keys in the reply's order; the reversal below turns
  // those around as well.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0; });
  if (!Ascending) std::reverse(order.begin(), order.end());
  ResIdx.clear();
  // Start is held within 0 and n, and a Count of 0 or less means all the rest. With 10 files,
  // Start 8 and Count 5 give the last 2; Start 20 gives none.
  const int first = std::clamp(Start, 0, n);
  const int take = Count <= 0 ? n - first : std::min(Count, n - first);
  ResIdx.assign(order.begin() + first, order.begin() + first + take);
}

QString TWebLibManager::Header(const QString& Key, TWebLibField Field) {
  const QString t = HtmlEscape(Tr(Key));
  // Only the column of the first order is marked, with a triangle pointing down for descending and
  // up for ascending.
  if (Field != Order1) return t;
  return QStringLiteral("<strong>%1</strong> ").arg(t) +
         (OrderDesc ? QStringLiteral("&#9660;") : QStringLiteral("&#9650;"));
}

QString TWebLibManager::TableRows() {
  // Sorts on each build, so a changed order shows without a new search.
  ResQuery(Order1, Order2, !OrderDesc, 0, 0);
  if (Error()) {
    QString e = LoadWebPageTemplate(QStringLiteral("error.html"));
    // Besides the target "#" the value brings an onclick that logs "#REFRESH", which
    // OnConsoleMessage answers with a new search.
    e.replace(QStringLiteral("%url%"),
              QStringLiteral("#\" onclick=\"console.log('#REFRESH');return false;\""));
    e.replace(QStringLiteral("%action%"), HtmlEscape(Tr(QStringLiteral("retry"))));
    return QStringLiteral("<tr><td colspan=\"6\">") + e + QStringLiteral("</td></tr>");
  }
  if (ResIdx.empty())
    return QStringLiteral("<tr><td colspan=\"6\">") + HtmlEscape(Tr(QStringLiteral("NoFiles"))) +
           QStringLiteral("</td></tr>");
  const QString del = Tr(QStringLiteral("Delete"));
  const QLocale locale;
  QString rows;
  // Room for about 600 characters a row saves repeated growing; longer rows still fit.
  rows.reserve(static_cast<qsizetype>(ResIdx.size()) * 600);
  for (const int i : ResIdx) {
    const TWebLibRec& r = Data[i];
    const QString id = QString::number(r.ID);
    // The shown name ends at the first dot: "trail.v2.bike" becomes "trail".
    const QString name = r.FileName.section(QLatin1Char('.'), 0, 0);
    rows += QStringLiteral("<tr><td>");
    rows += MakeConsoleLink(QStringLiteral("webitem:") + id, HtmlEscape(name), QString());
    // The delete link exists only in the list of the user's own files. Its message carries ID and
    // name, and the name serves just for the question.
    if (MyFilesMode)
      rows += MakeConsoleLink(QStringLiteral("delwebitem:") + id + QLatin1Char(':') + name,
                              QStringLiteral("<div class=\"delbutton\">X</div>"), del);
    rows += QStringLiteral("</td><td>");
    rows += HtmlEscape(QStringLiteral("%1 / %2").arg(LengthToStr(true, false, r.RTravel),
                                                     LengthToStr(true, true, r.FTravel)));
    rows += QStringLiteral("</td><td>");
    rows += HtmlEscape(locale.toString(r.Date.date(), QLocale::ShortFormat));
    rows += QStringLiteral("</td><td>");
    rows += HtmlEscape(r.Author);
    rows += QStringLiteral("</td><td>");
    rows += GetPrecisionHTML(r.Precision);
    rows += QStringLiteral("</td><td>");
    rows += HtmlEscape(GetLinkModeName(r.LinkMode));
    rows += QStringLiteral("</td></tr>\r");
  }
  return rows;
}

QString TWebLibManager::BuildPage() {
  QString page = LoadWebPageTemplate(QStringLiteral("weblib.html"));
  // Must come before the item count, because TableRows fills the ResIdx that is counted there.
  const QString rows = TableRows();
  const QString itemText = ItemCountText(Error() ? 0 : qsizetype(ResIdx.size()));
  const QString myFiles = HtmlEscape(Tr(QStringLiteral("MyFiles"), QStringLiteral("My Files")));
  const QString allFiles =
      HtmlEscape(Tr(QStringLiteral("All")) + QLatin1Char(' ') + Tr(QStringLiteral("Files")));
  QString options;
  for (int m = 0; m < kLinkModeCount; ++m)
    options += QStringLiteral("<option value=\"%1\">%2</option>").arg(m).arg(HtmlEscape(GetLinkModeName(m)));
  const std::pair<QString, QString> fields[] = {
      {QStringLiteral("%weblibrary%"),
       HtmlEscape(Tr(QStringLiteral("weblibrary"), QStringLiteral("Web library")))},
      {QStringLiteral("%itemcount%"), HtmlEscape(itemText)},
      {QStringLiteral("%myfiles%"),
       MyFilesMode ? QStringLiteral("<strong>") + myFiles + QStringLiteral("</strong>") : myFiles},
      {QStringLiteral("%allfiles%"),
       MyFilesMode ? allFiles : QStringLiteral("<strong>") + allFiles + QStringLiteral("</strong>")},
      {QStringLiteral("%filename%"), Header(QStringLiteral("File"), lfFileName)},
      {QStringLiteral("%travel%"), Header(QStringLiteral("Travel"), lfRTravel)},
      {QStringLiteral("%author%"), Header(QStringLiteral("Author"), lfAuthor)},
      {QStringLiteral("%date%"), Header(QStringLiteral("Date"), lfDate)},
      {QStringLiteral("%precision%"), Header(QStringLiteral("Precision"), lfPrecision)},
      {QStringLiteral("%type%"), Header(QStringLiteral("FrameType"), lfLinkMode)},
      {QStringLiteral("%all%"), HtmlEscape(Tr(QStringLiteral("All")))},
      {QStringLiteral("%prec0%"), HtmlEscape(Tr(QStringLiteral("PREC_0")))},
      {QStringLiteral("%prec1%"), HtmlEscape(Tr(QStringLiteral("PREC_1")))},
      {QStringLiteral("%prec2%"), HtmlEscape(Tr(QStringLiteral("PREC_2")))},
      {QStringLiteral("%prec3%"), HtmlEscape(Tr(QStringLiteral("PREC_3")))},
      {QStringLiteral("%prec4%"), HtmlEscape(Tr(QStringLiteral("PREC_4")))},
      {QStringLiteral("%prec5%"), HtmlEscape(Tr(QStringLiteral("PREC_5")))},
      {QStringLiteral("%linkmodeoptions%"), options},
  };
  for (const auto& [key, value] : fields) page.replace(key, value);
  // The rows go in last: no placeholder inside a server's text is ever replaced.
  page.replace(QStringLiteral("%tablecontent%"), rows);
  return page;
}

void TWebLibManager::ShowPage() {
  // Without a browser nothing is built; the results stay in Data until ShowInBrowser sets one.
  if (fBrowser) fBrowser->LoadHTMLString(BuildPage());
}

void TWebLibManager::ShowInBrowser(TWebLibBrowser* F) {
  fBrowser = F;
  ShowPage();
}

void TWebLibManager::RefreshPage(bool FullReload) {
  if (!fBrowser) return;
  // As long as no other search was started since, the page is built from the records at hand; this
  // is how a new sort order gets by without the server.
  if (!FullReload && fShownSearch == fLibrary.SearchCount()) {
    ShowPage();
    return;
  }
  Refresh([this] { ShowPage(); }, MyFilesMode);
  // Read after Refresh, so that the search just started counts as the shown one.
  fShownSearch = fLibrary.SearchCount();
}

void TWebLibManager::Overlay(bool Show) {
  if (fBrowser)
    fBrowser->ExecuteJavascript(
        QStringLiteral("document.getElementById( \"overlay\" ).style.display = \"%1\";")
            .arg(Show ? QStringLiteral("block") : QStringLiteral("none")));
}

// Returns true when the message was dealt with, also when the user declines a deletion. Unknown
// messages and malformed IDs give false.
bool TWebLibManager::OnConsoleMessage(const QString& Message) {
  if (Message == QLatin1String("#REFRESH")) {
    Overlay(true);
    RefreshPage(true);
  } else if (Message == QLatin1String("#MYFILES")) {
    Overlay(true);
    CustomSearch([this] { ShowPage(); }, 0, 0, 0, true);
  } else if (Message == QLatin1String("#ALLFILES")) {
    Overlay(true);
    // Cleared before the refresh, which takes its scope from this member.
    MyFilesMode = false;
    RefreshPage(true);
  } else if (Message.startsWith(QLatin1String("sort:"))) {
    static const QHash<QString, TWebLibField> fields = {
        {QStringLiteral("filename"), lfFileName},   {QStringLiteral("travel"), lfRTravel},
        {QStringLiteral("date"), lfDate},           {QStringLiteral("author"), lfAuthor},
        {QStringLiteral("precision"), lfPrecision}, {QStringLiteral("linkmode"), lfLinkMode}};
    // The old first order becomes the second: sorting by author after date lists each author's
    // files by date. Choosing the same column again flips the direction and drops the second
    // order, and so does an unknown field name, because it falls back to the current one.
    Order2 = Order1;
    Order1 = fields.value(Message.mid(5), Order1);
    if (Order2 == Order1) {
      OrderDesc = !OrderDesc;
      Order2 = lfNone;
    } else {
      // Date and precision start descending, with the newest or highest first; the other columns
      // start ascending.
      OrderDesc = Order1 == lfDate || Order1 == lfPrecision;
    }
    RefreshPage(false);
  } else if (Message.startsWith(QLatin1String("filter:")) || Message.startsWith(QLatin1String("search:"))) {
    RefreshPage(false);
  } else if (Message.startsWith(QLatin1String("webitem:"))) {
    qint64 id = 0;
    if (!ParseID(Message.mid(8), id)) return false;
    Overlay(true);
    // The file is opened in a later idle task, not inside the browser's message call. The manager
    // may be gone by then, so the task holds a guarded pointer and checks it first.
    GetIdleManager()->AddSingleTask(
        [guard = QPointer<TWebLibManager>(this), id] {
          if (!guard) return;
          if (guard->OpenFile) guard->OpenFile(QString::number(id));
          // Opening loads no new page here, so the overlay has to be taken away by hand.
          guard->Overlay(false);
        },
        false, QStringLiteral("HomePageOnConsoleMessage"), 250, true);
  } else if (Message.startsWith(QLatin1String("delwebitem:"))) {
    const QString rest = Message.mid(11);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    qint64 id = 0;
    // Splits at the first colon only, so a name may contain colons: "17:a:b" gives ID 17 and the
    // name "a:b".
    if (colon < 0 || !ParseID(rest.left(colon), id)) return false;
    const QString name = rest.mid(colon + 1);
    if (!Confirm(Tr(QStringLiteral("Delete")) + QStringLiteral(" \"") + PlainServerText(name, 200) +
                 QLatin1Char('"') + Tr(QStringLiteral("QuestionSign"))))
      return true;
    Overlay(true);
    // Called with false, this is the deletion; only the ID decides which file goes.
    if (fLibrary.ApproveLibraryFile(false, QString::number(id))) {
      Inform(Tr(QStringLiteral("ok")));
      // The list is fetched anew instead of removing the record from Data, so it shows what the
      // server now holds.
      RefreshPage(true);
    } else {
      // After a failure no page is loaded, so the old one must be made usable again.
      Overlay(false);
    }
  } else {
    return false;
  }
  return true;
}
