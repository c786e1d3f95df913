/*
 * Checks lists of names, with or without a value, that are held in one string such as A|B=1|C.
 * Setting, removing and looking up items all work on that text. Values with separators are encoded
 * when set and decoded when read, so that part of a value can't pass for another item.
 */
#include "foundation/flag_list.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(FlagListTest, BuildReplaceAndRemove) {
  QString l = FlagListSet(QString(), u"A"_s, QString());
  l = FlagListSet(l, u"B"_s, u"1"_s);
  l = FlagListSet(l, u"C"_s, QString());
  EXPECT_EQ(l, "A|B=1|C");
  EXPECT_EQ(FlagListRemove(l, u"B"_s), "A|C");
  EXPECT_EQ(FlagListRemove(l, u"A"_s), "B=1|C");
  EXPECT_EQ(FlagListRemove(l, u"C"_s), "A|B=1");
  EXPECT_EQ(FlagListRemove(l, u"X"_s), l);
  EXPECT_EQ(FlagListRemove(u"|A||B|"_s, u""_s), "A|B");

  // A new value takes the item out and appends it, so B moves behind C; the bar inside the value
  // is stored encoded.
  const QString replaced = FlagListSet(l, u"B"_s, u"x|y"_s);
  EXPECT_EQ(replaced, "A|C|B=x[#-SEP-#]y");
  EXPECT_EQ(FlagListValue(replaced, u"B"_s), "x|y");
  // Without a value a present name keeps its value and place.
  EXPECT_EQ(FlagListSet(l, u"B"_s, QString()), l);
  EXPECT_EQ(FlagListSet(l, u"  "_s, u"v"_s), l);
}

TEST(FlagListTest, NamesMatchWholeItemsOnly) {
  const QString l = u"AB|A=1|ABC=x"_s;
  EXPECT_TRUE(FlagListHas(l, u"A"_s));
  EXPECT_TRUE(FlagListHas(l, u" |AB| "_s));
  EXPECT_FALSE(FlagListHas(l, u"B"_s));
  EXPECT_FALSE(FlagListHas(l, u""_s));
  // 1 is the value of A and not a name.
  EXPECT_FALSE(FlagListHas(l, u"1"_s));
  EXPECT_EQ(FlagListValue(l, u"A"_s), "1");
  EXPECT_EQ(FlagListValue(l, u"ABC"_s), "x");
  EXPECT_EQ(FlagListRemove(l, u"A"_s), "AB|ABC=x");
  EXPECT_TRUE(FlagListHas(u"A|C"_s, u"C"_s));
}

TEST(FlagListTest, GetValueLeavesValueAloneWhenMissing) {
  QString value = u"keep"_s;
  EXPECT_FALSE(FlagListGetValue(u"A|B=2"_s, u"C"_s, value));
  EXPECT_EQ(value, "keep");
  EXPECT_FALSE(FlagListGetValue(u"A|B=2"_s, u""_s, value));
  EXPECT_EQ(value, "keep");
  // A is present without a value, so the call succeeds and empties the variable, unlike the
  // missing C.
  EXPECT_TRUE(FlagListGetValue(u"A|B=2"_s, u"A"_s, value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(FlagListGetValue(u"A|B=2"_s, u"B"_s, value));
  EXPECT_EQ(value, "2");
  EXPECT_EQ(FlagListValue(u"A"_s, u"Z"_s), "");
}

TEST(FlagListTest, ValuesWithSeparatorsRoundTrip) {
  const QString raw = u"a=b|c==|"_s;
  EXPECT_EQ(DecodeFlagValue(EncodeFlagValue(raw)), raw);
  EXPECT_EQ(EncodeFlagValue(u"p=q"_s), "p[#-VAL-#]q");
  const QString l = FlagListSet(u"X"_s, u"K"_s, raw);
  EXPECT_EQ(FlagListValue(l, u"K"_s), raw);
  EXPECT_TRUE(FlagListHas(l, u"X"_s));
  EXPECT_EQ(FlagListRemove(l, u"K"_s), "X");
}

TEST(FlagListTest, CleanAndBuildFromLists) {
  EXPECT_EQ(CleanFlagList(u"|A||B|"_s), "A|B");
  EXPECT_EQ(CleanFlagList(u" | A|B | "_s), "A|B");
  EXPECT_EQ(TrimFlagItem(u" |x| "_s), "x");
  EXPECT_EQ(FlagListFromArray({u"cbIC"_s, u"cbCPs"_s, u"cbIC"_s}), "cbIC|cbCPs");
  EXPECT_EQ(FlagListFromArray({}), "");
  // Names and values alternate. B has an empty value and is stored bare; C has no partner and is
  // left out.
  EXPECT_EQ(FlagListFromPairs({u"A"_s, u"1"_s, u"B"_s, u""_s, u"C"_s}), "A=1|B");
  // For a repeated name the later value wins.
  EXPECT_EQ(FlagListFromPairs({u"A"_s, u"1"_s, u"A"_s, u"2"_s}), "A=2");
}
