/*
 * Splits a day count into whole days and time of day and joins them again; the zone conversions
 * pass through QDateTime both ways.
 */
#include "foundation/univ_time.h"

#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 86400000;
const QDate kDayZero(1899, 12, 30);
}  // namespace

QDateTime DateTimeToQDateTime(TDateTime t, Qt::TimeSpec spec) {
  // NaN and infinity give an invalid QDateTime, which QDateTimeToDateTime turns into 0.
  if (!std::isfinite(t)) return QDateTime();
  double days = std::trunc(t);
  qint64 ms = std::llround(std::fabs(t - days) * kMsPerDay);
  // Rounding can fill the day: a fraction of 0.9999999999 gives 86400000 ms, which is no valid
  // time of day.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += 1;  // the next calendar day, also below day 0
  }
  const QDate date = kDayZero.addDays(static_cast<qint64>(days));
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), spec);
}

TDateTime QDateTimeToDateTime(const QDateTime& d) {
  if (!d.isValid()) return 0;
  const qint64 days = kDayZero.daysTo(d.date());
  const double fraction = static_cast<double>(d.time().msecsSinceStartOfDay()) / kMsPerDay;
  // Below day 0 the fraction is subtracted: day -1 at 06:00 is -1 - 0.25 = -1.25.
  return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

TDateTime LocalTimeToUTC(TDateTime t) {
  return QDateTimeToDateTime(DateTimeToQDateTime(t, Qt::LocalTime).toUTC());
}

TDateTime UTCToLocalTime(TDateTime t) {
  return QDateTimeToDateTime(DateTimeToQDateTime(t, Qt::UTC).toLocalTime());
}

TDateTime NowUTC() {
  return QDateTimeToDateTime(QDateTime::currentDateTimeUtc());
}
