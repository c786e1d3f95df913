/*
 * Compares the results of Format, FloatToStrDefault and FileErrorText with exact strings, so
 * rounding, padding, letter case and locale independence are all fixed character by character.
 * Each call stands alone except in the locale test, which changes process-wide state and has to
 * put it back.
 */
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/exceptions.h"
#include "testsupport/test_environment.h"

using namespace Qt::Literals::StringLiterals;

TEST(FormatTest, DirectivesWriteTheOriginalsTexts) {
  EXPECT_EQ(Format(u"%f", 2.5), "2.50");
  EXPECT_EQ(Format(u"%.3f", -1.0), "-1.000");
  EXPECT_EQ(Format(u"(%.3f %.3f %.3f)", 1.0, 2.5, 0.0), "(1.000 2.500 0.000)");
  // Ties round away from zero: 2.5 gives 3, where half-to-even would give 2. 0.125 is exact in
  // binary, so it is a real tie as well and gives 0.13.
  EXPECT_EQ(Format(u"%.0f", 2.5), "3");
  EXPECT_EQ(Format(u"%.2f", 0.125), "0.13");
  EXPECT_EQ(Format(u"%.2f", 2.675), "2.67");  // the double lies just below 2.675
  EXPECT_EQ(Format(u"%.1f", 99.96), "100.0");
  EXPECT_EQ(Format(u"%.2f", 1e-9), "0.00");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(Format(u"%.2f", -0.001), "0.00");
  EXPECT_EQ(Format(u"%.1f%%", 12.34), "12.3%");
  EXPECT_EQ(Format(u"%f", 3), "3.00");
  EXPECT_EQ(Format(u" %7.3f -", 1.5), "   1.500 -");
  EXPECT_EQ(Format(u"%-6.1f|", 1.5), "1.5   |");
  EXPECT_EQ(Format(u"%x", 255), "FF");
  // For integers the precision is a minimum digit count filled with zeros, while the width fills
  // with blanks.
  EXPECT_EQ(Format(u"%.2x", 10), "0A");
  EXPECT_EQ(Format(u"%8x", 0xbeef), "    BEEF");
  // The argument's own size sets the digits of a negative value: 8 for a 32-bit int, 16 for a
  // 64-bit one.
  EXPECT_EQ(Format(u"%x", -1), "FFFFFFFF");
  EXPECT_EQ(Format(u"%x", std::int64_t{-1}), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(Format(u"%d", -42), "-42");
  EXPECT_EQ(Format(u"%.3d", -5), "-005");
  // The lowest 64-bit value has no positive counterpart, so its digits cannot be had by simply
  // negating it.
  EXPECT_EQ(Format(u"%d", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Format(u"%u", -1), "4294967295");
  EXPECT_EQ(Format(u"%5d|%-5d|", 12, 34), "   12|34   |");
  EXPECT_EQ(Format(u"%s [%s]", u"a"_s, "b"), "a [b]");
  EXPECT_EQ(Format(u"%.2s", u"abc"_s), "ab");
  EXPECT_EQ(Format(u"%S-%D", u"x"_s, 7), "x-7");
  EXPECT_EQ(Format(u"100%%"), "100%");
}

TEST(FormatTest, BadDirectivesRaiseConvertErrors) {
  EXPECT_THROW(Format(u"%d", 1.5), EConvertError);
  EXPECT_THROW(Format(u"%s", 1), EConvertError);
  EXPECT_THROW(Format(u"%f", u"x"_s), EConvertError);
  EXPECT_THROW(Format(u"%d %d", 1), EConvertError);
  EXPECT_THROW(Format(u"%q", 1), EConvertError);
  EXPECT_THROW(Format(u"50%"), EConvertError);
}

TEST(FormatTest, NonFiniteValues) {
  EXPECT_EQ(Format(u"%.3f", std::nan("")), "NAN");
  EXPECT_EQ(Format(u"%f", -INFINITY), "-INF");
  EXPECT_EQ(FloatToStrDefault(INFINITY), "INF");
}

// At most 15 significant digits are kept, which turns 0.1 + 0.2 into 0.3. The exponent form begins
// at 1e15 for large values; 0.00001 is still written out, but 0.0000015 is not.
TEST(FormatTest, GeneralNumberForm) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789.12, "123456789.12"},
      {0.00001, "0.00001"},
      {0.0000015, "1.5E-6"},
      {-1e-7, "-1E-7"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1.25e20, "1.25E+20"},
      {0.1 + 0.2, "0.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStrDefault(c.x), QString::fromLatin1(c.text)) << c.x;
}

TEST(FormatTest, PointIsTheSeparatorUnderACommaLocale) {
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const QString fixed = Format(u"%.3f;%f", 1234.5678, 0.5);
  const QString general = FloatToStrDefault(12.75);
  // Both texts are made under the comma locale, which is dropped before the checks so that it
  // cannot reach later tests.
  testsupport::RestoreCLocale();
  EXPECT_EQ(fixed, "1234.568;0.50");
  EXPECT_EQ(general, "12.75");
}

TEST(FormatTest, FileErrorTextsFillWhatTheTranslationHolds) {
  struct Case {
    const char* pattern;
    const char* name;
    const char* reason;
    const char* expected;
  };
  // Parts the pattern has no %s for are appended: the name after a blank, the reason after a colon
  // unless it is empty. Inserted text is not scanned again, so "100%s.png" survives, and a
  // directive left over stays as written.
  const Case cases[] = {
      {"The picture \"%s\" could not be loaded: %s.", "a.png", "picture too large: 3 x 3",
       "The picture \"a.png\" could not be loaded: picture too large: 3 x 3."},
      {"Cannot load %s", "a.png", "damaged", "Cannot load a.png: damaged"},
      {"Cannot load", "a.png", "damaged", "Cannot load a.png: damaged"},
      {"%s: %s", "100%s.png", "x%sy", "100%s.png: x%sy"},
      {"%s (%s) %d", "a", "b", "a (b) %d"},
      {"%s", "a", "", "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        FileErrorText(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name), QString::fromUtf8(c.reason)),
        QString::fromUtf8(c.expected))
        << c.pattern;
}
