/*
 * Builds and works on the rows of a project folder's listing, with no widget involved.
 * ListProjectFolder loads each file and turns it into a row of display texts plus a few numbers; a
 * file that fails to load gets a marked row that tells the reason. The filters test the numbers,
 * while search and sort work on the texts, so the format of a text also decides how its column
 * sorts. ReauthorFile stands apart: it rewrites the author in a file and touches no rows.
 */
#include "mainwindow/open_file_list.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "mainwindow/project_file_check.h"

namespace {

// Stands between the joined fields so that a search does not match across two of them: file ab and
// name cd are not found by bc.
const QChar kSep(0x00FF);

// The date as the original's date-time number: days since 30 December 1899.
double DateTimeNumber(const QDateTime& t) {
  // 25569 is the number of days from 30 December 1899 to 1 January 1970, so noon UTC on 2 January
  // 1970 gives 25570.5.
  return static_cast<double>(t.toMSecsSinceEpoch()) / 86400000.0 + 25569.0;
}

TOpenFileRow RowOf(const QFileInfo& fi, const TFrameCalculator& fc) {
  TOpenFileRow r;
  r.FullPath = fi.absoluteFilePath();
  r.MaxRTravel = fc.MaxRTravel;
  r.Year = fc.Year;
  r.Precision = static_cast<int>(fc.Precision);
  const QDateTime m = fi.lastModified();
  r.Fields[0] = fi.fileName();
  r.Fields[1] = fc.GetName();
  r.Fields[2] = fc.Year ? QString::number(fc.Year) : QStringLiteral("-");
  // The day number leads because the column sorts as text; with five digits before the point, as
  // for present-day dates, text order is time order.
  r.Fields[3] =
      QString::number(DateTimeNumber(m), 'f', 5) + ' ' + m.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  r.Fields[4] = fc.Author;
  r.Fields[5] = TravelText(fc.MaxRTravel, fc.MaxFTravel);
  r.Fields[6] = QString::number(r.Precision) + ' ' + TFrameCalculator::GetPrecisionString(fc.Precision, true);
  r.Fields[7] = TFrameCalculator::GetProtectionString(fc.Protection);
  return r;
}

TOpenFileRow DamagedRowOf(const QFileInfo& fi) {
  TOpenFileRow r;
  r.Damaged = true;
  r.FullPath = fi.absoluteFilePath();
  const QDateTime m = fi.lastModified();
  r.Fields[0] = fi.fileName();
  // What the file itself shows (a device, an empty file) is told as such.
  r.Fields[1] = ProjectFileProblem(r.FullPath);
  if (r.Fields[1].isEmpty())
    r.Fields[1] = GetLanguageHandler()->GetString(QStringLiteral("OpenFileDamaged"),
                                                  QStringLiteral("Damaged file: it cannot be read"));
  r.Fields[2] = QStringLiteral("-");
  r.Fields[3] =
      QString::number(DateTimeNumber(m), 'f', 5) + ' ' + m.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  return r;
}

}  // namespace

QString TOpenFileRow::SearchText() const {
  return QStringList{Fields[0], Fields[1], Fields[2], Fields[4], Fields[5]}.join(kSep).toLower();
}

std::vector<TOpenFileRow> ListProjectFolder(const QString& Folder, int* WrongItems) {
  std::vector<TOpenFileRow> rows;
  int wrong = 0;
  const QFileInfoList files = QDir(Folder).entryInfoList({QStringLiteral("*.qvk")}, QDir::Files, QDir::Name);
  for (const QFileInfo& fi : files) {
    TFrameCalculator fc;
    bool ok = false;
    // A false result and a thrown std::exception are treated alike, so one bad file does not end
    // the listing.
    try {
      ok = fc.LoadFromFile(fi.absoluteFilePath(), false, false);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      ++wrong;
      rows.push_back(DamagedRowOf(fi));
      continue;
    }
    rows.push_back(RowOf(fi, fc));
  }
  if (WrongItems) *WrongItems = wrong;
  return rows;
}

bool RowPassesFilters(const TOpenFileRow& Row, const TOpenFilters& F) {
  // A damaged row has no figures to test, so it shows while every filter is at its widest setting
  // and disappears once one is narrowed.
  if (Row.Damaged) return F.TMin <= 0 && F.TMax >= TOpenFilters().TMax && F.Year == 0 && F.MinPrecision < 0;
  if (Row.MaxRTravel < F.TMin || Row.MaxRTravel > F.TMax) return false;
  if (F.Year != 0 && Row.Year != F.Year) return false;
  return F.MinPrecision < 0 || Row.Precision >= F.MinPrecision;
}

bool RowMatchesSearch(const TOpenFileRow& Row, const QString& Text) {
  const QString t = Text.trimmed().toLower();
  return t.isEmpty() || Row.SearchText().contains(t);
}

void SortOpenRows(std::vector<TOpenFileRow>& Rows, int Column, bool Ascending) {
  if (Column < 0 || Column >= kOpenColumns) return;
  std::stable_sort(Rows.begin(), Rows.end(), [Column](const TOpenFileRow& a, const TOpenFileRow& b) {
    return a.Fields[Column].toUpper().compare(b.Fields[Column].toUpper(), Qt::CaseInsensitive) < 0;
  });
  // Reversing also turns round rows with equal text, which the stable sort had left in their
  // earlier order.
  if (!Ascending) std::reverse(Rows.begin(), Rows.end());
}

int RowForTypedLetter(const std::vector<TOpenFileRow>& Rows, int Current, QChar C) {
  const QString letter(C);
  auto startsWith = [&](int Row) {
    return Row >= 0 && Row < static_cast<int>(Rows.size()) &&
           Rows[static_cast<size_t>(Row)].Fields[0].startsWith(letter, Qt::CaseInsensitive);
  };
  // With files a1, a2, b1 and a typed a, row 0 leads to row 1, and row 1 leads back to row 0,
  // since row 2 starts differently.
  if (startsWith(Current) && startsWith(Current + 1)) return Current + 1;
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
    if (startsWith(r)) return r;
  return -1;
}

QStringList TravelFilterItems() {
  return {QStringLiteral("0-75mm (<3\")"), QStringLiteral("75-124mm (3-5\")"),
          QStringLiteral("125-174mm (5-7\")"), QStringLiteral(">175mm (>7\")")};
}

void TravelRangeOfItem(int Index, const QString& ItemText, int* TMin, int* TMax) {
  *TMin = 0;
  *TMax = 100000;
  if (Index <= 0) return;
  QString t = ItemText;
  t.remove('<').remove('>');
  // Anchored at the start so that the inch figures in brackets are not read: 75-124mm gives 75 and
  // 124, while >175mm gives 175 with the upper bound left at 100000.
  static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)(?:-(\\d+))?"));
  const auto m = number.match(t);
  if (!m.hasMatch()) return;
  *TMin = m.captured(1).toInt();
  if (!m.captured(2).isEmpty()) *TMax = m.captured(2).toInt();
}

QString TravelText(double RearMM, double FrontMM) {
  // The blanks padded on the left make 75 sort before 125 when the column is compared as text.
  return QStringLiteral("%1/%2")
      .arg(LengthToStr(true, false, RearMM), 3)
      .arg(LengthToStr(true, true, FrontMM), 3);
}

QColor PrecisionColor(int Level) {
  static const QColor colors[] = {
      QColor(0x80, 0x80, 0x80), QColor(0x60, 0x60, 0x60), QColor(0x00, 0x00, 0x80), QColor(0x00, 0x80, 0x80),
      QColor(0x00, 0x80, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0x00, 0xFF, 0x00)};
  return colors[std::clamp(Level, 0, int(std::size(colors)) - 1)];
}

int OpenColumnWidth(int Column, int Reference) {
  static const double fractions[kOpenColumns] = {7.0 / 24, 3.0 / 12, 1.0 / 12, 4.0 / 24,
                                                 4.0 / 24, 4.0 / 36, 4.0 / 36, 4.0 / 36};
  if (Column < 0 || Column >= kOpenColumns) return 0;
  return int(Reference * fractions[Column]);
}

bool ReauthorFile(const QString& FileName, const QString& UserName, const QString& UserEMail) {
  TFrameCalculator fc;
  if (!fc.LoadFromFile(FileName, false, false)) return false;
  if (fc.AuthorEMail != UserEMail || fc.Author == UserName) return false;
  // Read before SaveToFile changes it, to be set again below.
  const QDateTime modified = QFileInfo(FileName).lastModified();
  fc.Author = UserName;
  fc.SaveToFile(FileName, true);
  // The listing's date shows when the design changed, not when its author was set.
  QFile f(FileName);
  if (f.open(QIODevice::ReadWrite)) f.setFileTime(modified, QFileDevice::FileModificationTime);
  return true;
}
