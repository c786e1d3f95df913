/*
 * Checks the conversion of dates to and from a count of days held in a double, and the conversion
 * of such numbers between local time and UTC. The numbers carry no zone, so the local conversions
 * depend on the zone of the process, which the fixture sets through the environment. Expected
 * values come from At, and comparisons allow half a millisecond, so an error of a whole one fails.
 */
#include "foundation/univ_time.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <ctime>

namespace {

constexpr double kMs = 1.0 / 86400000;

// Uses UTC only to keep zone rules out of the number; the result serves as a local time as well as
// a UTC one in the tests below.
TDateTime At(int y, int m, int d, int h, int min, int s = 0, int ms = 0) {
  return QDateTimeToDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC));
}

}  // namespace

// Runs each test in a known zone and puts the machine's zone back afterwards.
class UnivTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset variable and an empty one both read as an empty array, so whether it was set has to
    // be remembered separately.
    hadTZ = qEnvironmentVariableIsSet("TZ");
    oldTZ = qgetenv("TZ");
    UseZone("Europe/Berlin");
  }
  void TearDown() override {
    if (hadTZ) {
      qputenv("TZ", oldTZ);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  static void UseZone(const char* zone) {
    qputenv("TZ", zone);
    // Makes the C library read the changed variable; without it the previous zone could stay in
    // force.
    tzset();
  }
  bool hadTZ = false;
  QByteArray oldTZ;
};

TEST_F(UnivTimeTest, DateTimeNumbersCountDaysFrom1899) {
  EXPECT_DOUBLE_EQ(At(1899, 12, 30, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(At(1900, 1, 1, 18, 0), 2.75);
  // The whole part is the day and the fraction counts forward from midnight whatever the sign:
  // 6:00 on the day before day 0 is -1 and a quarter, written -1.25, not -0.75.
  EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6, 0), -1.25);
  EXPECT_EQ(DateTimeToQDateTime(-1.25, Qt::UTC), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
  EXPECT_EQ(DateTimeToQDateTime(45000.5, Qt::UTC), QDateTime(QDate(2023, 3, 15), QTime(12, 0), Qt::UTC));
  // Milliseconds survive the round trip, also next to midnight.
  const QDateTime late(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);
  EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(late), Qt::UTC), late);
  // A negative day number one millisecond after midnight, where a rounding error could tip the
  // result into another day.
  const QDateTime early(QDate(1700, 1, 1), QTime(0, 0, 0, 1), Qt::UTC);
  EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(early), Qt::UTC), early);
}

TEST_F(UnivTimeTest, ConversionsFollowTheZoneRulesOfTheDate) {
  struct Case {
    TDateTime local;
    TDateTime utc;
  };
  // On 26 March 2023 the clocks went from 2:00 to 3:00. So 1:59 at +1 is 0:59 UTC and 3:00 at +2
  // is 1:00 UTC, one minute apart.
  const Case cases[] = {
      {At(2023, 1, 15, 12, 0), At(2023, 1, 15, 11, 0)},                    // winter, +1
      {At(2023, 7, 1, 12, 0), At(2023, 7, 1, 10, 0)},                      // summer, +2
      {At(2023, 7, 1, 1, 30, 15, 250), At(2023, 6, 30, 23, 30, 15, 250)},  // across midnight
      {At(2023, 3, 26, 1, 59), At(2023, 3, 26, 0, 59)},                    // before the change
      {At(2023, 3, 26, 3, 0), At(2023, 3, 26, 1, 0)},                      // after the change
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LocalTimeToUTC(c.local), c.utc, kMs / 2) << c.local;
    EXPECT_NEAR(UTCToLocalTime(c.utc), c.local, kMs / 2) << c.local;
  }
  // Changes the zone in mid-test, so a zone remembered from the first conversions would fail. The
  // offsets are now -4 hours in July and -5 in January.
  UseZone("America/New_York");
  EXPECT_NEAR(LocalTimeToUTC(At(2023, 7, 1, 12, 0)), At(2023, 7, 1, 16, 0), kMs / 2);
  EXPECT_NEAR(UTCToLocalTime(At(2023, 1, 15, 12, 0)), At(2023, 1, 15, 7, 0), kMs / 2);
}

TEST_F(UnivTimeTest, RoundTripOutsideTheChangeHours) {
  for (int month = 1; month <= 12; ++month) {
    // The tenth of a month is clear of the changes in this zone; an hour that is skipped or
    // repeated could not be relied on to come back.
    const TDateTime t = At(2024, month, 10, 14, 25, 36, 789);
    EXPECT_NEAR(UTCToLocalTime(LocalTimeToUTC(t)), t, kMs / 2) << month;
  }
}

TEST_F(UnivTimeTest, NowUTCDiffersFromTheLocalClockByTheCurrentOffset) {
  const QDateTime local = QDateTime::currentDateTime();
  const TDateTime utc = NowUTC();
  const double offsetDays = local.offsetFromUtc() / 86400.0;
  // The clock is read twice, so five seconds are allowed between the readings.
  EXPECT_NEAR(QDateTimeToDateTime(local) - utc, offsetDays, 5.0 / 86400);
}
