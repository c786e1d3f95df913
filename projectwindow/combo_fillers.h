#pragma once
// The year, country and precision lists shared by the new-bike wizard, the open dialog and the
// edit grid. Each keeps the list's selected index, refills the list after an optional first item
// and selects that index again.

#include <QDate>
#include <QString>

class QComboBox;

// FirstItem (when not empty, as it is) and the years 1997 up to Today's year + 2 (none when that
// year is 1994 or earlier); each year item carries its number as item data, the first item 0.
void FillYearCombo(QComboBox* Combo, const QString& FirstItem, const QDate& Today = QDate::currentDate());
// The translation of FirstItem (when not empty) and of "COUNTRY_0" .. "COUNTRY_9".
void FillCountryCombo(QComboBox* Combo, const QString& FirstItem);
// The translation of FirstItem (when not empty) and of "PREC_0" .. "PREC_6".
void FillPrecisionCombo(QComboBox* Combo, const QString& FirstItem);
