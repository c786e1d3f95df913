#pragma once
// Date-time values in local time and UTC, converted with the rules of the machine's time zone for
// the date being converted (daylight saving included). The project file container stamps saved
// files with their UTC time and compares the stamp with the local clock when reading.

#include <QDateTime>

// Days since 1899-12-30 00:00; the fraction is the time of day (also for dates before 1899-12-30,
// where -1.25 is 1899-12-29 06:00). Conversions keep milliseconds.
using TDateTime = double;

// The calendar time of T in the given zone spec (Qt::LocalTime or Qt::UTC).
QDateTime DateTimeToQDateTime(TDateTime t, Qt::TimeSpec spec);
// The calendar time of D in its own zone, as a TDateTime.
TDateTime QDateTimeToDateTime(const QDateTime& d);

TDateTime LocalTimeToUTC(TDateTime t);
TDateTime UTCToLocalTime(TDateTime t);
TDateTime NowUTC();
