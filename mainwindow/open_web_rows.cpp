/*
 * Turns a library search reply into rows for the open dialog's grid and reads back what the rows
 * carry. ReadSearchReply checks and removes the marker line, and WebRows passes the other lines to
 * WebRowOf, which packs sort key, readable date and ID into the date cell. WebIDOfRow and
 * WebDateCellText take that cell apart again, so all of them must agree on its layout.
 */
#include "mainwindow/open_web_rows.h"

#include "bikemodel/frame_calculator.h"
#include "foundation/str_util.h"
#include "mainwindow/web_library.h"

namespace {

// The date as the local rows key it: days since 30 December 1899, then the readable date.
QString DateKey(const QDateTime& t) {
  if (!t.isValid()) return QString();
  // 25569 days lie between 30 December 1899 and 1 January 1970: noon UTC on 2 January 1970 gives
  // 1.5 + 25569, written as 25570.50000.
  const double days = static_cast<double>(t.toMSecsSinceEpoch()) / 86400000.0 + 25569.0;
  return QString::number(days, 'f', 5) + QLatin1Char(' ') + t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

TWebSearchResult ReadSearchReply(const QString& Reply) {
  TWebSearchResult r;
  QStringList lines = ReplyLines(Reply);
  // An empty reply leaves Ok false and Error empty, so the caller has no server text to show.
  if (lines.isEmpty()) return r;
  if (lines.first() != kSearchMarker) {
    r.Error = PlainServerText(Reply);
    return r;
  }
  lines.removeFirst();
  r.Ok = true;
  r.Lines = lines;
  return r;
}

TOpenFileRow WebRowOf(const QString& Line) {
  const TWebLibraryFile f = ParseSearchLine(Line);
  TOpenFileRow r;
  r.MaxRTravel = f.RTravel;
  r.Year = f.Year;
  r.Precision = f.Precision;
  r.Fields[0] = PlainServerText(f.FileName, 200);
  r.Fields[1] = PlainServerText(f.Name, 200);
  r.Fields[2] = f.Year ? QString::number(f.Year) : QStringLiteral("-");
  r.Fields[3] = DateKey(f.Date) + QLatin1Char('(') + f.ID + QLatin1Char(')');
  r.Fields[4] = PlainServerText(f.Author, 200);
  r.Fields[5] = TravelText(f.RTravel, f.FTravel);
  r.Fields[6] = QString::number(f.Precision) + QLatin1Char(' ') +
                TFrameCalculator::GetPrecisionString(static_cast<TProjectPrecision>(f.Precision), true);
  r.Fields[7] = YesNoStr(f.Protection > 0 ? 1 : 0);
  // The reference the main window downloads by: ID, name in quotes, file name up to a blank.
  r.FullPath = f.ID + QStringLiteral(" \"") + QString(r.Fields[1]).remove(QLatin1Char('"')) +
               QLatin1Char('"') + QString(r.Fields[0]).replace(QLatin1Char(' '), QLatin1Char('_'));
  return r;
}

std::vector<TOpenFileRow> WebRows(const QStringList& Lines) {
  std::vector<TOpenFileRow> rows;
  rows.reserve(static_cast<size_t>(Lines.size()));
  for (const QString& l : Lines) rows.push_back(WebRowOf(l));
  return rows;
}

QString WebIDOfRow(const TOpenFileRow& Row) {
  const QString& cell = Row.Fields[3];
  const qsizetype open = cell.lastIndexOf(QLatin1Char('('));
  if (open < 0 || !cell.endsWith(QLatin1Char(')'))) return QString();
  return cell.mid(open + 1, cell.size() - open - 2);
}

QString WebDateCellText(const QString& Cell) {
  const qsizetype open = Cell.lastIndexOf(QLatin1Char('('));
  const QString withoutId = open < 0 ? Cell : Cell.left(open);
  // The first blank ends the sort key: 25570.50000 1970-01-02 12:00(77) is drawn as 1970-01-02
  // 12:00. Without a valid date the cell is just (77) and nothing is drawn.
  const qsizetype blank = withoutId.indexOf(QLatin1Char(' '));
  return blank < 0 ? QString() : withoutId.mid(blank + 1).trimmed();
}
