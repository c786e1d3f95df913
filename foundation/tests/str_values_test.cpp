#include "foundation/str_values.h"

#include <gtest/gtest.h>

#include "testsupport/test_environment.h"

using namespace Qt::Literals::StringLiterals;

TEST(StrValuesTest, PrefixSign) {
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
  const Case cases[] = {
      {u"3:1"_s, 3}, {u"1:2.5"_s, 0.4},         {u"2"_s, 2},   {u"0:5"_s, 1}, {u""_s, 1},
      {u"3:0"_s, 3}, {u"1,5:1 (1.500)"_s, 1.5}, {u"x:y"_s, 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToRatio(c.text), c.value) << c.text.toStdString();
}

TEST(StrValuesTest, RatioToStrReadsBack) {
  EXPECT_EQ(RatioToStr(2.5), "2.50:1 (2.500)");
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
  EXPECT_EQ(IntToStrPad(-5, 4, u'0'), "00-5");
  EXPECT_EQ(IntToStrPad(5, 3, u' '), "  5");
}
