/*
 * Checks how lengths, held in millimetres, are turned into text and read back, along with angle
 * texts and the names, factors and decimals of the units. The unit, the decimals and the degree
 * sign are global settings that the converters read, so a test sets what it needs before calling
 * them. TearDown puts the usual values back, which keeps one test's settings out of the next.
 */
#include "foundation/length_text.h"

#include <gtest/gtest.h>

#include "testsupport/test_environment.h"

namespace {

// Runs every case in the "C" locale and in one that writes "," as decimal separator.
class LengthTextTest : public ::testing::TestWithParam<bool> {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    if (GetParam() && !testsupport::UseCommaLocale()) GTEST_SKIP() << "no comma locale installed";
  }
  void TearDown() override {
    testsupport::RestoreCLocale();
    SetMetricType(mtMM);
    SetLengthDecimals(1);
    SetDegreeSign(QStringLiteral("\u00b0"));
  }
};

INSTANTIATE_TEST_SUITE_P(Locales, LengthTextTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "CommaLocale" : "CLocale"; });

struct ToTextCase {
  TMetricType unit;
  int decimals;
  bool rough;
  bool withUnit;
  double mm;
  QString expected;
};

TEST_P(LengthTextTest, LengthsAreWrittenInTheUsersUnit) {
  // At a setting of n, millimetres get n decimals, centimetres n + 1, metres and inches n + 2:
  // 12.34 mm at n = 1 gives 12.3, 1.23 and 0.012. Rough text has one decimal less in millimetres
  // and centimetres, the same in metres and a single one in inches. The inch sign is written even
  // when withUnit is false.
  const ToTextCase cases[] = {
      {mtMM, 1, false, false, 12.34, "12.3"},      {mtMM, 1, true, false, 12.34, "12"},
      {mtMM, 1, false, true, 25.4, "25.4mm"},      {mtMM, 1, false, false, -12.34, "-12.3"},
      {mtMM, 2, false, false, 12.345678, "12.35"}, {mtMM, 0, false, true, 1234567.0, "1234567mm"},
      {mtCM, 1, false, false, 12.34, "1.23"},      {mtCM, 1, true, false, 12.34, "1.2"},
      {mtCM, 1, false, false, 25.4, "2.54"},       {mtCM, 1, false, true, 25.4, "2.54cm"},
      {mtM, 1, false, false, 12.34, "0.012"},      {mtM, 1, true, true, 12.34, "0.012m"},
      {mtM, 2, false, false, 12.34, "0.0123"},     {mtInch, 1, false, false, 254, "10.000\""},
      {mtInch, 1, false, true, 254, "10.000\""},   {mtInch, 1, true, true, 25.4, "1.0\""},
      {mtInch, 0, false, false, 12.34, "0.49\""},  {mtInch, 3, true, false, 12.34, "0.5\""},
      {mtInch, 1, false, false, 1.0, "0.039\""},
  };
  for (const auto& c : cases) {
    SetMetricType(c.unit);
    SetLengthDecimals(c.decimals);
    EXPECT_EQ(LengthToStr(c.rough, c.withUnit, c.mm), c.expected)
        << "unit " << int(c.unit) << " decimals " << c.decimals << " rough " << c.rough << " x " << c.mm;
  }
}

TEST_P(LengthTextTest, SingleUnitTextsIgnoreTheUsersUnit) {
  SetMetricType(mtCM);
  // The first argument is the number of decimals and replaces the global setting. 12.5 must give
  // 13: halves round away from zero, where printf's "%.0f" would give 12.
  EXPECT_EQ(LengthToInchStr(2, 50.8), "2.00\"");
  EXPECT_EQ(LengthToMMStr(0, 12.5), "13");
  EXPECT_EQ(LengthToCMStr(3, 12.5), "1.250");
  EXPECT_EQ(LengthToMStr(1, 1550), "1.6");
}

struct ParseCase {
  TMetricType unit;
  const char* text;
  double mm;
};

TEST_P(LengthTextTest, TextsAreReadInTheUsersUnit) {
  // Both "," and "." are read as decimal separator in either locale. A number without a unit
  // counts in the user's unit, so "10" in inch mode is 10 * 25.4 = 254.
  const ParseCase cases[] = {
      {mtMM, "12.5mm", 12.5},  {mtMM, "12,5 mm", 12.5},  {mtMM, "12.5", 12.5},
      {mtMM, " 7 ", 7},        {mtMM, "12.5 MM", 12.5},  {mtMM, "abc", 0},
      {mtMM, "", 0},           {mtCM, "3 cm", 30},       {mtCM, "3,5cm", 35},
      {mtCM, "2", 20},         {mtM, "0.5m", 500},       {mtM, "1,25 m", 1250},
      {mtInch, "2.5\"", 63.5}, {mtInch, "2,5 \"", 63.5}, {mtInch, "1 inch", 25.4},
      {mtInch, "10", 254},     {mtInch, "x", 0},         {mtInch, "-1.5\"", -38.1},
  };
  for (const auto& c : cases) {
    SetMetricType(c.unit);
    EXPECT_NEAR(StrToLength(c.text), c.mm, 1e-9) << "unit " << int(c.unit) << " text " << c.text;
    // Starting from -1 shows that a failed read sets mm to 0 instead of leaving it alone.
    double mm = -1;
    // Success is derived from the expected length, so a valid text for zero, such as "0", cannot
    // go into this table.
    EXPECT_EQ(TryStrToLength(c.text, mm), c.mm != 0) << "unit " << int(c.unit) << " text " << c.text;
    EXPECT_NEAR(mm, c.mm, 1e-9);
  }
}

struct UnitTextCase {
  const char* text;
  double mmInMM;            // read in millimetre mode
  double mmInInch;          // read in inch mode
  const char* refusedUnit;  // non-empty: refused in both modes, the error names this unit
};

TEST_P(LengthTextTest, ATypedUnitIsConvertedAndAnUnknownOneIsRefused) {
  // A typed unit wins over the user's unit: "48 in" is 48 * 25.4 = 1219.2 in both modes. In
  // "12.5.3" the number ends before the second point, and the rest is taken for a unit.
  const UnitTextCase cases[] = {
      {"1250", 1250, 31750, ""},         {"1250 mm", 1250, 1250, ""},
      {"1250mm", 1250, 1250, ""},        {"125 cm", 1250, 1250, ""},
      {"1.25 m", 1250, 1250, ""},        {"1,25M", 1250, 1250, ""},
      {"48 in", 1219.2, 1219.2, ""},     {"48 IN", 1219.2, 1219.2, ""},
      {"48\"", 1219.2, 1219.2, ""},      {"48 \"", 1219.2, 1219.2, ""},
      {"1 inch", 25.4, 25.4, ""},        {"-1.5\"", -38.1, -38.1, ""},
      {"48 furlongs", 0, 0, "furlongs"}, {"48 ft", 0, 0, "ft"},
      {"1200 mm mm", 0, 0, "mm mm"},     {"12.5.3", 0, 0, ".3"},
  };
  for (const auto& c : cases) {
    for (TMetricType unit : {mtMM, mtInch}) {
      SetMetricType(unit);
      const TLengthReading r = ReadLength(QString::fromUtf8(c.text));
      const bool refused = *c.refusedUnit != 0;
      EXPECT_EQ(r.OK, !refused) << c.text << " unit " << int(unit);
      EXPECT_NEAR(r.MM, refused ? 0 : (unit == mtMM ? c.mmInMM : c.mmInInch), 1e-9) << c.text;
      if (refused) {
        EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.refusedUnit))) << r.Error.toStdString();
        EXPECT_TRUE(r.Error.contains(QStringLiteral("mm, cm, m, in"))) << r.Error.toStdString();
      } else {
        EXPECT_TRUE(r.Error.isEmpty());
      }
    }
  }
}

TEST_P(LengthTextTest, TextWithoutANumberIsRefusedWithItsReason) {
  // "long" and "mm" must be refused for the missing number, not as unknown units.
  for (const char* text : {"long", "", "mm", "-", "."}) {
    const TLengthReading r = ReadLength(QString::fromUtf8(text));
    EXPECT_FALSE(r.OK) << text;
    EXPECT_TRUE(r.Error.contains(QStringLiteral("number"))) << text << " " << r.Error.toStdString();
  }
}

TEST_P(LengthTextTest, AUnitIsWrittenOnceAfterALength) {
  SetMetricType(mtInch);
  // The inch text already ends in its sign, so no second one may be added; the bare "1.5" below
  // does get one.
  EXPECT_EQ(WithLengthUnit(LengthToStr(false, false, 38.1)), "1.500\"");
  EXPECT_EQ(WithLengthUnit(QStringLiteral("1.5")), "1.5\"");
  SetMetricType(mtMM);
  EXPECT_EQ(WithLengthUnit(LengthToStr(false, false, 38.1)), "38.1 mm");
  SetMetricType(mtCM);
  EXPECT_EQ(WithLengthUnit(LengthToStr(true, false, 38.1)), "3.8 cm");
}

TEST_P(LengthTextTest, TextsWrittenAreReadBack) {
  for (TMetricType unit : {mtInch, mtMM, mtCM, mtM}) {
    SetMetricType(unit);
    for (double mm : {0.0, 12.7, -254.0, 1234.5}) {
      // The tolerance is a twentieth of the unit, 0.05 mm for millimetres and 50 mm for metres,
      // which leaves room for the digits that rounding drops.
      EXPECT_NEAR(StrToLength(LengthToStr(false, true, mm)), mm, GetMetricFactor() * 0.05)
          << int(unit) << " " << mm;
    }
  }
}

TEST_P(LengthTextTest, MetricReadersCutAtTheUsersUnitName) {
  SetMetricType(mtMM);
  // The text is cut at the name of the user's unit, and the number then counts in the function's
  // own unit: "4mm" is read as 4 cm, which is 40 mm.
  EXPECT_DOUBLE_EQ(CMStrToLength("4mm"), 40);
  EXPECT_DOUBLE_EQ(MMStrToLength("12,5 MM"), 12.5);
  EXPECT_DOUBLE_EQ(UnitStrToLength("2.5 MM", 4), 10);
  SetMetricType(mtInch);
  EXPECT_DOUBLE_EQ(MStrToLength("1.5"), 1500);
  EXPECT_NEAR(InchStrToLength("3\" "), 76.2, 1e-9);
}

TEST_P(LengthTextTest, AnglesHaveOneOrTwoDecimals) {
  // The first flag adds the degree sign, the second asks for two decimals instead of one.
  EXPECT_EQ(AngleToStr(true, false, 65.26), "65.3\u00b0");
  EXPECT_EQ(AngleToStr(false, true, 65.26), "65.26");
  EXPECT_EQ(AngleToStr(true, true, -10), "-10.00\u00b0");
  SetDegreeSign(" deg");
  EXPECT_EQ(AngleToStr(true, false, 0), "0.0 deg");
}

struct UnitCase {
  TMetricType unit;
  int decimals;  // not rough, LengthDecimals 1
  int roughDecimals;
  double factor;
  double step;
  QString shortName;
  QString longName;
};

TEST_P(LengthTextTest, UnitNamesFactorsStepsAndDecimals) {
  // The decimals hold for a setting of 1, which this test does not make itself; TearDown leaves it
  // behind.
  const UnitCase cases[] = {
      {mtInch, 3, 1, 25.4, 0.254, "\"", "Inch"},
      {mtMM, 1, 0, 1, 0.1, "mm", "mm"},
      {mtCM, 2, 1, 10, 0.1, "cm", "cm"},
      {mtM, 3, 3, 1000, 0.1, "m", "m"},
  };
  for (const auto& c : cases) {
    SetMetricType(c.unit);
    EXPECT_EQ(GetLengthDecimals(false), c.decimals) << int(c.unit);
    EXPECT_EQ(GetLengthDecimals(true), c.roughDecimals) << int(c.unit);
    EXPECT_EQ(GetMetricFactor(), c.factor) << int(c.unit);
    EXPECT_EQ(GetLengthStep(), c.step) << int(c.unit);
    EXPECT_EQ(GetLengthUnitStr(true), c.shortName) << int(c.unit);
    EXPECT_EQ(GetLengthUnitStr(false), c.longName) << int(c.unit);
  }
}

}  // namespace
