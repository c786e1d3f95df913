#pragma once
// The listing of the open dialog without its widgets: one row per project file of a folder with
// the data read from the file itself, the filters (travel range, model year, minimum precision),
// the search box and the column sort.

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Columns: File, Name, ModelYear, Date (sort key, blank, date and time), Author, Travel,
// ProjectPrecision (digit, blank, short name), Protection.
inline constexpr int kOpenColumns = 8;
inline constexpr const char* kOpenColumnKeys[kOpenColumns] = {
    "File", "Name", "ModelYear", "Date", "Author", "Travel", "ProjectPrecision", "Protection"};

struct TOpenFileRow {
  std::array<QString, kOpenColumns> Fields;
  QString FullPath;
  int MaxRTravel = 0;
  int Year = 0;
  int Precision = 0;
  // Lower-case join of file, name, year, author and travel (not the date).
  QString SearchText() const;
};

struct TOpenFilters {
  int TMin = 0;
  int TMax = 100000;
  int Year = 0;           // 0: any
  int MinPrecision = -1;  // below 0: any
};

// Every "*.qvk" file of folder that reads as a project; WrongItems counts those that do not.
std::vector<TOpenFileRow> ListProjectFolder(const QString& Folder, int* WrongItems = nullptr);
bool RowPassesFilters(const TOpenFileRow& Row, const TOpenFilters& F);
// The trimmed, lower-case text occurs in the row's search text; an empty text matches every row.
bool RowMatchesSearch(const TOpenFileRow& Row, const QString& Text);
// By the upper-case text of the column, case-insensitive; descending reverses the ascending order.
void SortOpenRows(std::vector<TOpenFileRow>& Rows, int Column, bool Ascending);
// The row a typed character selects: the row after Current when Current and that row both have
// file names starting with C (case aside), else the first such row; -1 when no file name does.
int RowForTypedLetter(const std::vector<TOpenFileRow>& Rows, int Current, QChar C);
// The travel range of a travel filter item: the numbers before and after "-" ("<", ">" dropped),
// 100000 as the upper bound of an item without one; the "All" item (index 0) 0..100000.
void TravelRangeOfItem(int Index, const QString& ItemText, int* TMin, int* TMax);
// The travel filter's items after "All".
QStringList TravelFilterItems();
// The travel column: rear and front travel, rough, in the user's length unit (the unit once, at
// the end), each at least 3 characters wide.
QString TravelText(double RearMM, double FrontMM);
// The colour of a precision level's square (levels beyond the known ones take the last colour).
QColor PrecisionColor(int Level);
// A column's width for the reference width (the larger of half the desktop's width and 1000).
int OpenColumnWidth(int Column, int Reference);
// Gives a project file whose author e-mail is UserEMail and whose author is someone else the author
// UserName, saved encoded with its modification time kept; false when the file was left alone.
bool ReauthorFile(const QString& FileName, const QString& UserName, const QString& UserEMail);
