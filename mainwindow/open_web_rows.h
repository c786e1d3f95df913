#pragma once
// Web library results in the open dialog's grid: the rows of a search reply, with the library ID
// kept in a bracket at the end of the date cell (it stays with its row through every sort), and
// the IDs of chosen rows read back from there.

#include <QString>
#include <QStringList>
#include <vector>

#include "mainwindow/open_file_list.h"

struct TWebSearchResult {
  bool Ok = false;
  QStringList Lines;  // one reply line per library file, after the marker
  QString Error;      // for the error dialog, plain text: the reply when it is not a result list
};
TWebSearchResult ReadSearchReply(const QString& Reply);

TOpenFileRow WebRowOf(const QString& Line);
std::vector<TOpenFileRow> WebRows(const QStringList& Lines);
// The text between "(" and ")" at the end of the row's date cell.
QString WebIDOfRow(const TOpenFileRow& Row);
// The date cell as drawn: without its sort key and without the bracketed ID.
QString WebDateCellText(const QString& Cell);
