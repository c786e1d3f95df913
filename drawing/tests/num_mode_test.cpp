// Reading and writing numbers in every number mode, in the "C" locale and in one with a decimal
// comma, and the feet-and-inch reader.

#include "drawing/num_mode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/exceptions.h"
#include "foundation/length_text.h"
#include "testsupport/test_environment.h"

namespace {

// Checks ReadNumber and NumModeText against tables of texts, values, modes and units, and
// StrToInch against feet-and-inch texts. The parameter picks the locale, so a TEST_P body runs
// once under the C locale and once under a comma locale, with the same expected results. Locale
// and metric type are shared state outside the fixture: SetUp switches the former, the bodies set
// the latter, and TearDown puts both back. The StrToInch tests use no fixture and run once.
class NumModeTest : public ::testing::TestWithParam<bool> {
 protected:
  // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without a
  // comma locale reports a skip rather than a failure.
  void SetUp() override {
    if (GetParam() && !testsupport::UseCommaLocale()) GTEST_SKIP() << "no comma locale installed";
  }
  // Runs after a skipped SetUp too. The table loops leave the unit of their last case set, so
  // without the reset it would leak into tests that set none.
  void TearDown() override {
    testsupport::RestoreCLocale();
    SetMetricType(mtMM);
  }
};

// The lambda's result becomes the suffix of the test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Locales, NumModeTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "CommaLocale" : "CLocale"; });

const QString kDeg = QStringLiteral("\u00b0");

struct ReadCase {
  TNumMode mode;
  // Applies to a bare number only: "3.5" under mtCM gives 35, but "1250 mm" under mtInch stays
  // 1250.
  TMetricType unit;
  QString text;
  bool readable;
  // Lengths are in millimetres whatever the unit, percentages are fractions ("12.5 %" is 0.125),
  // and a refused text expects 0.
  double value;
};

TEST_P(NumModeTest, EveryModeReadsItsTextsAndRejectsWhatItCannotRead) {
  const ReadCase cases[] = {
      {nmDefault, mtMM, "12.5", true, 12.5},
      {nmDefault, mtMM, "12,5 mm", true, 12.5},
      {nmDefault, mtCM, "3.5", true, 35},
      {nmDefault, mtInch, "2\"", true, 50.8},
      {nmDefault, mtInch, "1.5 in", true, 38.1},
      {nmDefault, mtMM, "abc", false, 0},
      {nmDefault, mtMM, "mm", false, 0},
      {nmDefault, mtMM, "48 in", true, 1219.2},
      {nmDefault, mtMM, "48 furlongs", false, 0},
      {nmDefault, mtInch, "1250 mm", true, 1250},
      {nmDefault, mtInch, "48 ft", false, 0},
      {nmFloat, mtMM, "1,5", true, 1.5},
      {nmFloat, mtMM, "1.5", true, 1.5},
      {nmFloat, mtMM, " -0.25 ", true, -0.25},
      {nmFloat, mtMM, "50%", true, 0.5},
      {nmFloat, mtMM, "0", true, 0},
      {nmFloat, mtMM, "x1", false, 0},
      {nmFloat, mtMM, "-", false, 0},
      {nmFloat, mtMM, "1.2.3", false, 0},
      {nmWord, mtMM, "42", true, 42},
      {nmWord, mtMM, " 7 ", true, 7},
      {nmWord, mtMM, "-3", false, 0},
      {nmWord, mtMM, "abc", false, 0},
      {nmWord, mtMM, "2.5", false, 0},
      {nmInteger, mtMM, "-3", true, -3},
      {nmInteger, mtMM, "1,5", false, 0},
      {nmInteger, mtMM, "99999999999", false, 0},
      {nmDeg, mtMM, "12.34" + kDeg, true, 12.34},
      {nmDeg, mtMM, "12,5 " + kDeg, true, 12.5},
      {nmDeg, mtMM, "-7", true, -7},
      {nmDeg, mtMM, kDeg, false, 0},
      {nmOrder, mtMM, "3.", true, 3},
      {nmOrder, mtMM, " 21st", true, 21},
      {nmOrder, mtMM, "first", false, 0},
      {nmPercent, mtMM, "12.5 %", true, 0.125},
      {nmPercent, mtMM, "12,5", true, 0.125},
      {nmPercent, mtMM, "-50%", true, -0.5},
      {nmPercent, mtMM, "%", false, 0},
      // A unit of another kind is no unit of the field, and letters are no unit at all.
      {nmDeg, mtMM, "75 in", false, 0},
      {nmDeg, mtInch, "65 in", false, 0},
      {nmDeg, mtMM, "75abc", false, 0},
      {nmDeg, mtMM, "75 deg", true, 75},
      {nmDeg, mtMM, "1e1", true, 10},
      {nmPercent, mtMM, "25 mm", false, 0},
      {nmPercent, mtMM, "25 \"", false, 0},
      {nmFloat, mtMM, "80 mm", false, 0},
      {nmFloat, mtMM, "12 %", true, 0.12},
      {nmFloat, mtMM, "12 deg", false, 0},
      {nmFloat, mtMM, "80 kg", false, 0},
      {nmFloat, mtMM, "80xyz", false, 0},
      {nmWord, mtMM, "12 mm", false, 0},
      {nmWord, mtMM, "1e3", true, 1000},
      {nmInteger, mtMM, "12.0", true, 12},
      {nmInteger, mtMM, "-1E2", true, -100},
      {nmDefaultSpec1, mtMM, "17", true, 0},
      {nmDefaultSpec1, mtMM, "abc", true, 0},
  };
  for (const ReadCase& c : cases) {
    // ReadNumber takes no unit argument, so the unit has to be set before the call.
    SetMetricType(c.unit);
    const TNumReading r = ReadNumber(c.text, c.mode);
    EXPECT_EQ(r.Readable, c.readable) << "mode " << c.mode << " text " << c.text.toStdString();
    EXPECT_NEAR(r.Value, c.value, 1e-9) << "mode " << c.mode << " text " << c.text.toStdString();
  }
}

// The refusal of a unit of another kind says which kind the unit is and what the field takes.
TEST_P(NumModeTest, AUnitOfAnotherKindIsNamedInTheReason) {
  const struct {
    TNumMode Mode;
    const char* Text;
    // Unit and Kind are looked up as parts of the reason, which leaves the rest of its wording
    // free.
    const char* Unit;
    const char* Kind;
  } cases[] = {
      {nmDeg, "75 in", "in", "length"},      {nmPercent, "25 mm", "mm", "length"},
      {nmDeg, "5 %", "%", "percentage"},     {nmFloat, "80 cm", "cm", "length"},
      {nmDeg, "75 xyz", "xyz", "no unit"},   {nmFloat, "80 kg", "kg", "weight"},
      {nmFloat, "80 xyz", "xyz", "no unit"},
  };
  for (const auto& c : cases) {
    const TNumReading r = ReadNumber(QString::fromLatin1(c.Text), c.Mode);
    EXPECT_FALSE(r.Readable) << c.Text;
    EXPECT_TRUE(r.Reason.contains(QString::fromLatin1(c.Unit))) << r.Reason.toStdString();
    EXPECT_TRUE(r.Reason.contains(QString::fromLatin1(c.Kind))) << r.Reason.toStdString();
  }
}

TEST_P(NumModeTest, EmptyTextIsReadableZeroInEveryMode) {
  // Counting through the modes relies on their enum values being consecutive; nmDefaultSpec1 is
  // included here.
  for (int m = nmDefault; m <= nmDefaultSpec1; ++m) {
    for (const char* text : {"", "   "}) {
      const TNumReading r = ReadNumber(QString::fromLatin1(text), TNumMode(m));
      EXPECT_TRUE(r.Readable) << m;
      EXPECT_EQ(r.Value, 0) << m;
    }
  }
}

struct TextCase {
  TNumMode mode;
  TMetricType unit;
  double value;
  QString text;
};

// Texts must match exactly, with a decimal point in both locales. Halves go to the even neighbour
// in nmWord (2.5 gives "2", 3.5 gives "4"), and -0.0004 rounds to "0%" without a minus sign.
TEST_P(NumModeTest, EveryModeWritesItsText) {
  const TextCase cases[] = {
      {nmDefault, mtMM, 12.345, "12.3"},
      {nmDefault, mtInch, 25.4, "1.000\""},
      {nmDefault, mtCM, 123, "12.30"},
      {nmFloat, mtMM, 1.23456, "1.23"},
      {nmFloat, mtMM, -2.5, "-2.50"},
      {nmFloat, mtMM, 9999999999.994, "9999999999.99"},
      {nmFloat, mtMM, 1.5e10, "1.5E+10"},
      {nmWord, mtMM, 2.5, "2"},
      {nmWord, mtMM, 3.5, "4"},
      {nmInteger, mtMM, -7.6, "-8"},
      {nmDeg, mtMM, 12.34, "12.3" + kDeg},
      {nmOrder, mtMM, 1, "1."},
      {nmOrder, mtMM, 2, "2."},
      {nmOrder, mtMM, 11, "11."},
      {nmOrder, mtMM, 22, "22."},
      {nmPercent, mtMM, 0.125, "12.5%"},
      {nmPercent, mtMM, 0.5, "50%"},
      {nmPercent, mtMM, -0.0004, "0%"},
      {nmDefaultSpec1, mtMM, 3, ""},
  };
  for (const TextCase& c : cases) {
    SetMetricType(c.unit);
    EXPECT_EQ(NumModeText(c.value, c.mode), c.text) << "mode " << c.mode << " value " << c.value;
  }
}

TEST_P(NumModeTest, WrittenTextsAreReadBack) {
  for (TMetricType unit : {mtMM, mtInch, mtCM, mtM}) {
    SetMetricType(unit);
    // Stops before nmDefaultSpec1, which writes an empty text and reads back 0, so 1.0 could not
    // return.
    for (int m = nmDefault; m < nmDefaultSpec1; ++m) {
      // Whole numbers, because the word, integer and order modes would lose a fraction.
      for (double v : {0.0, 1.0, 12.0, 250.0}) {
        const TNumReading r = ReadNumber(NumModeText(v, TNumMode(m)), TNumMode(m));
        EXPECT_TRUE(r.Readable) << m << " " << v;
        // Writing rounds, and the loss depends on the unit: 250 mm becomes 9.843", which reads
        // back as 250.0122.
        EXPECT_NEAR(r.Value, v, 0.05 * GetMetricFactor()) << m << " " << v;
      }
    }
  }
}

// By default an inch counts 2.54. A bare "12" means feet, so 12 * 12 * 2.54 = 365.76, while a lone
// "1/2" is half an inch. A leading minus covers feet and inches together: -5'6" is -66 inches.
TEST(StrToInch, FeetInchesAndFractions) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"6'2\"1/2", (6 * 12 + 2.5) * 2.54},
      {"6' 2\"", (6 * 12 + 2) * 2.54},
      {"6'2", (6 * 12 + 2) * 2.54},
      {"12", 12 * 12 * 2.54},
      {"11\"", 11 * 2.54},
      {"1/2", 0.5 * 2.54},
      {"-5'6\"", -(5 * 12 + 6) * 2.54},
      {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StrToInch(QString::fromLatin1(c.text)), c.value, 1e-9) << c.text;
  }
  // The optional arguments are the sizes of an inch and a foot: 2 * 304.8 + 3 * 25.4 = 685.8,
  // which is 27 * 25.4.
  EXPECT_NEAR(StrToInch(QStringLiteral("2'3\""), 25.4, 304.8), 27 * 25.4, 1e-9);
}

// Inches must stay below 12 (11" is read, 12" is not), fractions must be proper with both parts
// present, feet must be whole and come first, and a minus may stand only at the front.
TEST(StrToInch, MalformedTextsRaise) {
  for (const char* text :
       {"12\"", "3/2", "1/0", "1/", "/2", "6'2\"5", "6''", "5.5'", "6 '", "2\"3'", "x", "1/2/3", "6'-2\""}) {
    EXPECT_THROW(StrToInch(QString::fromLatin1(text)), EConvertError) << text;
  }
}

}  // namespace
