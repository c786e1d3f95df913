/*
 * Checks the conversions between values and their display text: signs, ratios, padded integers,
 * vectors and lengths with units. Ratios and vectors are also written and read back, because both
 * directions have to agree on the format. Some texts must keep the decimal point under a comma
 * locale; those tests restore the locale before checking.
 */
#include "foundation/str_values.h"

#include <gtest/gtest.h>

#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"
#include "testsupport/test_environment.h"

using namespace Qt::Literals::StringLiterals;

TEST(StrValuesTest, PrefixSign) {
  // A value this close to zero counts as zero and gets the plus-minus sign. A sign already there
  // is not doubled.
  EXPECT_EQ(PrefixSign(u"5"_s, 0.000001), u"\u00B15"_s);
  EXPECT_EQ(PrefixSign(u"5"_s, 3), "+5");
  EXPECT_EQ(PrefixSign(u"+5"_s, 3), "+5");
  EXPECT_EQ(PrefixSign(u"5"_s, -2), "-5");
  EXPECT_EQ(PrefixSign(u"-5"_s, -2), "-5");
  EXPECT_EQ(PrefixSign(u""_s, 4), "");
}

TEST(StrValuesTest, StrToRatio) {
  struct Case {
    QString text;
    double value;
  };
  // A zero divisor counts as 1, so "3:0" is 3. A result of 0 becomes 1, which covers "0:5",
  // unreadable parts and the empty text. The bracketed value is ignored.
  const Case cases[] = {
      {u"3:1"_s, 3}, {u"1:2.5"_s, 0.4},         {u"2"_s, 2},   {u"0:5"_s, 1}, {u""_s, 1},
      {u"3:0"_s, 3}, {u"1,5:1 (1.500)"_s, 1.5}, {u"x:y"_s, 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToRatio(c.text), c.value) << c.text.toStdString();
}

TEST(StrValuesTest, RatioToStrReadsBack) {
  EXPECT_EQ(RatioToStr(2.5), "2.50:1 (2.500)");
  // Ratios below 1 are turned round, 1 / 0.4 being 2.5. Zero is written as it is, since it has no
  // inverse.
  EXPECT_EQ(RatioToStr(0.4), "1:2.50 (0.400)");
  EXPECT_EQ(RatioToStr(1), "1.00:1 (1.000)");
  EXPECT_EQ(RatioToStr(0), "0.00:1 (0.000)");
  EXPECT_DOUBLE_EQ(StrToRatio(RatioToStr(0.4)), 0.4);
  EXPECT_DOUBLE_EQ(StrToRatio(RatioToStr(2.5)), 2.5);
}

TEST(StrValuesTest, RatioToStrUnderACommaLocale) {
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const QString text = RatioToStr(2.5);
  testsupport::RestoreCLocale();
  EXPECT_EQ(text, "2.50:1 (2.500)");
}

TEST(StrValuesTest, IntToStrPad) {
  EXPECT_EQ(IntToStrPad(7, 3, u'0'), "007");
  EXPECT_EQ(IntToStrPad(1234, 3, u'0'), "1234");
  // The minus sign is padded like a digit, so the zeros come before it.
  EXPECT_EQ(IntToStrPad(-5, 4, u'0'), "00-5");
  EXPECT_EQ(IntToStrPad(5, 3, u' '), "  5");
}

TEST(StrValuesTest, Vect3ToStrUsesPointsWhateverTheLocale) {
  EXPECT_EQ(Vect3ToStr({1, 2.5, 0}), "(1.000 2.500 0.000)");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(Vect3ToStr({-0.0004, 1e6, -12.3456}), "(0.000 1000000.000 -12.346)");
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const QString text = Vect3ToStr({1, 2.5, 0});
  testsupport::RestoreCLocale();
  EXPECT_EQ(text, "(1.000 2.500 0.000)");
}

TEST(StrValuesTest, StrToVect3) {
  struct Case {
    QString text;
    TVect v;
  };
  const Case cases[] = {
      {u"(1.5 2 -3)"_s, {1.5, 2, -3, 0}},
      {u"4 5 6"_s, {4, 5, 6, 0}},
      {u"  (1,5  2 +3) rest"_s, {1.5, 2, 3, 0}},
      {u"(7 8)"_s, {7, 8, 0, 0}},
      {u"(1 2 3 4)"_s, {1, 2, 3, 0}},
      {u""_s, {0, 0, 0, 0}},
      {u"(a b c)"_s, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Filled with nines so that missing parts and the fourth component must be set to 0, not left
    // alone.
    TVect v{9, 9, 9, 9};
    StrToVect3(c.text, v);
    EXPECT_EQ(v, c.v) << c.text.toStdString();
  }
  TVect back;
  StrToVect3(Vect3ToStr({-1.25, 0.5, 1000}), back);
  EXPECT_EQ(back, (TVect{-1.25, 0.5, 1000, 0}));
}

TEST(StrValuesTest, CutVect4ReadsOneVectorAndLeavesTheRest) {
  QString s = u" (1;2;3;4) (5;6;7;8)"_s;
  TVect v;
  CutVect4(s, true, u";", v);
  EXPECT_EQ(v, (TVect{1, 2, 3, 4}));
  // With false the fourth number is dropped and set to 0, but its text is still consumed.
  CutVect4(s, false, u";", v);
  EXPECT_EQ(v, (TVect{5, 6, 7, 0}));
  EXPECT_TRUE(s.isEmpty());
}

class LengthToTextTest : public ::testing::Test {
 protected:
  // Unit and decimals are shared settings, so they are saved here and restored in TearDown.
  void SetUp() override {
    savedType = GetMetricType();
    savedDecimals = LengthDecimals();
    SetMetricType(mtMM);
    SetLengthDecimals(1);
  }
  void TearDown() override {
    SetMetricType(savedType);
    SetLengthDecimals(savedDecimals);
  }
  TMetricType savedType = mtMM;
  int savedDecimals = 1;
};

TEST_F(LengthToTextTest, SignAndUnitName) {
  EXPECT_EQ(LengthToText(false, false, false, 12.34), "12.3");
  EXPECT_EQ(LengthToText(true, false, true, 12.34), "+12.3 mm");
  EXPECT_EQ(LengthToText(false, true, true, -0.000001), "+0");
  EXPECT_EQ(LengthToText(false, false, true, -2.5), "-2.5");
  SetMetricType(mtCM);
  // The one decimal set for millimetres becomes two in centimetres and three in inches.
  EXPECT_EQ(LengthToText(true, false, false, 12.34), "1.23 cm");
  SetMetricType(mtInch);
  EXPECT_EQ(LengthToText(false, false, true, 254), "+10.000\"");
  // The inch mark is the unit: written once, with nothing after it.
  EXPECT_EQ(LengthToText(true, true, false, 254), "10.0\"");
}
