/*
 * Checks that enum values turn into the names they were declared with, for plain, scoped and
 * signed enums, and that the time measurement hook takes its calls without recording anything.
 */
#include "foundation/enum_helper.h"

#include <gtest/gtest.h>

#include "foundation/measure_time.h"

namespace {
enum TTestOption { cbFirst, cbSecond, cbThird };
namespace inner {
enum class TScoped : unsigned char { Alpha, Beta };
}
enum TSigned : int { snMinus = -1, snZero, snOne };
}  // namespace

TEST(EnumHelperTest, NamesAsDeclared) {
  EXPECT_EQ(TEnum::NameOf(cbFirst), "cbFirst");
  EXPECT_EQ(TEnum::NameOf(cbThird), "cbThird");
  EXPECT_EQ(TEnum::NameOf(inner::TScoped::Beta), "Beta");
  EXPECT_EQ(TEnum::NameOf(tUndefined), "tUndefined");
  EXPECT_EQ(TEnum::NameOf(tIdleScheduling), "tIdleScheduling");
  EXPECT_EQ(TEnum::NameOf(snOne), "snOne");
}

TEST(EnumHelperTest, ValuesWithoutANameRaiseOrGiveEmptyText) {
  // The enum needs two bits for 0 to 2, so 3 is a valid value without a name; the default call
  // raises, while false asks for empty text.
  EXPECT_THROW(TEnum::NameOf(static_cast<TTestOption>(3)), ERangeError);
  EXPECT_EQ(TEnum::NameOf(static_cast<TTestOption>(3), false), "");
  EXPECT_EQ(TEnum::NameOf(static_cast<inner::TScoped>(200), false), "");
  // snMinus is declared, yet its value of -1 gives empty text, unlike snOne.
  EXPECT_EQ(TEnum::NameOf(snMinus, false), "");
}

TEST(MeasureTimeTest, TheHookMeasuresNothing) {
  const TAnalTimeMeasurement& timer = AnalTimeMeasurement();
  const double start = timer.CurrentTime();
  timer.StartSection(tCalculate);
  timer.AddSection(tLog, tApplication, 12.5);
  timer.EndSection(tCalculate);
  EXPECT_EQ(timer.CurrentTime() - start, 0);
  EXPECT_EQ(timer.GetDuration(tCalculate), 0);
  EXPECT_EQ(timer.Statistics(), "");
}
