/*
 * Checks how typed text becomes a number within a range: taken, refused with a message, or limited
 * to the nearest bound. ReadTypedNumber and LimitTypedNumber are run over one table with the unit
 * set to millimetres, and one reading is then repeated in inches. The unit is shared by the whole
 * program, so it has to be restored when the test ends.
 */
#include "appframe/typed_number.h"

#include <gtest/gtest.h>

#include "foundation/length_text.h"

namespace {

// Remembers the unit when built and restores it on leaving the scope, so it must be created before
// the first SetMetricType.
struct TUnitBack {
  TMetricType Unit = GetMetricType();
  ~TUnitBack() { SetMetricType(Unit); }
};

TEST(TypedNumberTest, ATypedNumberIsTakenRefusedOrLimitedWithItsRange) {
  TUnitBack back;
  SetMetricType(mtMM);
  const struct {
    const char* text;
    TNumMode mode;
    bool limit;
    bool ok;
    bool limited;
    double value;
    const char* message;
  } cases[] = {
      {" 20,5 ", nmDefault, false, true, false, 20.5, ""},
      {"2 cm", nmDefault, false, true, false, 20, ""},
      {"1e6", nmDefault, false, false, false, 0,
       "Stroke: 1000000.0 mm is not taken; the value must lie between 10.0 mm and 500.0 mm."},
      {"20%", nmDefault, false, false, false, 0, "between 10.0 mm and 500.0 mm"},
      {"", nmDefault, false, false, false, 0, "Stroke: a value between 10.0 mm and 500.0 mm is needed."},
      {"abc", nmFloat, false, false, false, 0,
       "Stroke: \"abc\" is not taken; the value must be a number between 10.00 and 500.00."},
      {"25 %", nmPercent, false, true, false, 0.25, ""},
      {"-3", nmInteger, true, true, true, 10, "Stroke: -3 lies outside 10 .. 500; 10 is taken instead."},
      {"abc", nmInteger, true, false, false, 0, "between 10 and 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Percent bounds are fractions: "25 %" is read as 0.25 and lies between 0.1 and 0.9.
    const double lo = c.mode == nmPercent ? 0.1 : 10;
    const double hi = c.mode == nmPercent ? 0.9 : 500;
    const TTypedNumber r =
        c.limit ? LimitTypedNumber(QStringLiteral("Stroke"), QString::fromLatin1(c.text), c.mode, lo, hi)
                : ReadTypedNumber(QStringLiteral("Stroke"), QString::fromLatin1(c.text), c.mode, lo, hi);
    EXPECT_EQ(r.OK, c.ok);
    EXPECT_EQ(r.Limited, c.limited);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(r.Value, c.value);
    }
    EXPECT_TRUE(r.Message.contains(QString::fromLatin1(c.message))) << r.Message.toStdString();
    // Any message contains an empty text, so emptiness is compared separately.
    EXPECT_EQ(r.Message.isEmpty(), !*c.message);
  }
  // In inches the range is written in inches, with the inch mark.
  SetMetricType(mtInch);
  // The 100 now means inches, 2540 mm, and is refused, though 100 mm would fit. The bounds are
  // still passed in millimetres: 500 / 25.4 is about 19.69.
  const TTypedNumber r = ReadTypedNumber(QStringLiteral("Stroke"), QStringLiteral("100"), nmDefault, 10, 500);
  EXPECT_FALSE(r.OK);
  EXPECT_TRUE(r.Message.contains(QStringLiteral("\" and 19.6"))) << r.Message.toStdString();
  EXPECT_FALSE(r.Message.contains(QStringLiteral("mm"))) << r.Message.toStdString();
}

}  // namespace
