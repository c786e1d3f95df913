/*
 * Checks the text helpers: cutting and splitting tokens, reading numbers and truth values,
 * searching, and editing. Most tests loop over a table of texts and expected results, and print
 * the text when a row fails. Helpers that should agree, such as the several integer readers, are
 * run over the same table. The degree sign, the decimal separator, the C locale and the language
 * are settings that outlive a call, so tests that change them collect their results, put the
 * setting back, and mostly check only afterwards.
 */
#include "foundation/str_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <thread>

#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"
#include "testsupport/test_environment.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kDegree = u"\u00B0"_s;
}

// --- Tokens and fields.

TEST(StrUtilTokensTest, CutTokenTrimWithAndWithoutSkipping) {
  // With true, the whole run of delimiters after a token is dropped, so "a, b,,c" gives a, b and
  // c. With false only one delimiter goes: after "a" the rest is " b,,c", whose leading space ends
  // an empty token.
  QString s = u"a, b,,c"_s;
  EXPECT_EQ(CutTokenTrim(s, u", ", true), "a");
  EXPECT_EQ(CutTokenTrim(s, u", ", true), "b");
  EXPECT_EQ(CutTokenTrim(s, u", ", true), "c");
  EXPECT_TRUE(s.isEmpty());

  s = u"a, b,,c"_s;
  EXPECT_EQ(CutTokenTrim(s, u", ", false), "a");
  EXPECT_EQ(CutTokenTrim(s, u", ", false), "");
  EXPECT_EQ(s, "b,,c");
}

// The second argument is a set of single characters, not a separator text, and its order does not
// matter: in "x;y,z" the semicolon comes first in the text and wins over the comma listed before
// it.
TEST(StrUtilTokensTest, CutTokenTakesTheEarliestDelimiterOfTheSet) {
  QString s = u"x;y,z"_s;
  EXPECT_EQ(CutToken(s, u",;", false), "x");
  EXPECT_EQ(s, "y,z");

  s = u" whole text "_s;
  EXPECT_EQ(CutToken(s, u";", true), " whole text ");
  EXPECT_TRUE(s.isEmpty());

  // Without any delimiter the whole text is the token, and the source is left empty just as after
  // a last token.
  s = u"abc"_s;
  EXPECT_EQ(CutToken(s, u"", true), "abc");
  EXPECT_TRUE(s.isEmpty());

  s = u""_s;
  EXPECT_EQ(CutToken(s, u",", true), "");
}

TEST(StrUtilTokensTest, CutTokenKeepDelimAndBetween) {
  // The token comes back trimmed, but the delimiter stays at the front of the rest so that the
  // caller can see which one ended it.
  QString s = u" key = value"_s;
  EXPECT_EQ(CutTokenKeepDelim(s, u"=:"), "key");
  EXPECT_EQ(s, "= value");

  // Text before the opening delimiter is thrown away together with both delimiters.
  s = u"name (12) rest"_s;
  EXPECT_EQ(CutTokenBetween(s, u"(", u")"), "12");
  EXPECT_EQ(s, " rest");

  // An empty closing set means the opening delimiter also closes, which suits quotes. The content
  // is trimmed.
  s = u"say \" hi \" now"_s;
  EXPECT_EQ(CutTokenBetween(s, u"\"", u""), "hi");
  EXPECT_EQ(s, " now");
}

TEST(StrUtilTokensTest, CutIntAndCutFloat) {
  QString s = u" 5"_s;
  EXPECT_EQ(CutInt(s, u" "), 0);  // a leading delimiter ends an empty first token
  EXPECT_EQ(CutInt(s, u" "), 5);

  // After each number the whole run of delimiters is skipped, so " x " between 12 and -3 yields no
  // extra token. The $ prefix marks hexadecimal, 1F being 31. Both "7q" and the exhausted text
  // give 0, so a 0 does not tell a caller that the end was reached.
  s = u"12 x -3 $1F 7q"_s;
  EXPECT_EQ(CutInt(s, u" x"), 12);
  EXPECT_EQ(CutInt(s, u" x"), -3);
  EXPECT_EQ(CutInt(s, u" x"), 31);
  EXPECT_EQ(CutInt(s, u" x"), 0);
  EXPECT_EQ(CutInt(s, u" x"), 0);

  s = u"+2.5 x"_s;
  EXPECT_DOUBLE_EQ(CutFloat(s, u" x"), 2.5);
  s = QString();
  EXPECT_EQ(CutFloat(s, u" x"), 0);
  s = u"+"_s;
  EXPECT_EQ(CutFloat(s, u" x"), 0);
  // The comma is a decimal separator here because only the semicolon is in the delimiter set.
  s = u"1,5;-0.25;"_s;
  EXPECT_DOUBLE_EQ(CutFloat(s, u";"), 1.5);
  EXPECT_DOUBLE_EQ(CutFloat(s, u";"), -0.25);
  EXPECT_TRUE(s.isEmpty());
}

// Fields count from 1, and 0 is taken as 1. A number past the last field gives an empty text,
// which looks the same as an empty field. Fields are not trimmed.
TEST(StrUtilTokensTest, GetSeparatedField) {
  const QString s = u"a;b;c"_s;
  EXPECT_EQ(GetSeparatedField(s, u';', 2), "b");
  EXPECT_EQ(GetSeparatedField(s, u';', 3), "c");
  EXPECT_EQ(GetSeparatedField(s, u';', 4), "");
  EXPECT_EQ(GetSeparatedField(s, u';', 0), "a");
  EXPECT_EQ(GetSeparatedField(u";x; y ;"_s, u';', 3), " y ");
  EXPECT_EQ(GetSeparatedField(u";x; y ;"_s, u';', 1), "");

  // The first field is longer than 255 characters, so its length must not be limited on the way to
  // the second.
  const QString longText = QString(300, u'a') + u";far"_s;
  EXPECT_EQ(GetSeparatedField(longText, u';', 2), "far");
}

// Positions count from 1. A start before the text is moved to the first character without
// shortening the count, so -1 with 2 gives "ab" and not an empty text.
TEST(StrUtilTokensTest, CopyCharsClipsToTheText) {
  EXPECT_EQ(CopyChars(u"abcdef"_s, 2, 3), "bcd");
  EXPECT_EQ(CopyChars(u"abcdef"_s, 5, 10), "ef");
  EXPECT_EQ(CopyChars(u"abcdef"_s, 2, 0), "");
  EXPECT_EQ(CopyChars(u"abcdef"_s, 9, 2), "");
  EXPECT_EQ(CopyChars(u"abcdef"_s, -1, 2), "ab");
}

// Both functions trim tokens and merge directly adjacent delimiters, though a leading delimiter
// still gives an empty token. They part when only blanks remain: after the comma in "a, "
// SplitTokens stops, while SplitToList adds an empty entry.
TEST(StrUtilTokensTest, SplitTokensAndSplitToListDifferOnlyAtTheEnd) {
  struct Case {
    QString text;
    QStringList tokens;
    QStringList list;
  };
  const Case cases[] = {
      {u",a,,b ,"_s, {u""_s, u"a"_s, u"b"_s}, {u""_s, u"a"_s, u"b"_s}},
      {u"a, "_s, {u"a"_s}, {u"a"_s, u""_s}},
      {u"a, ,b"_s, {u"a"_s, u""_s, u"b"_s}, {u"a"_s, u""_s, u"b"_s}},
      {u""_s, {}, {}},
      {u"   "_s, {}, {u""_s}},
      {u" x y "_s, {u"x y"_s}, {u"x y"_s}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitTokens(c.text, u","), c.tokens) << c.text.toStdString();
    EXPECT_EQ(SplitToList(c.text, u","), c.list) << c.text.toStdString();
  }
  EXPECT_EQ(SplitTokens(u" x  y "_s, u" "), QStringList({u""_s, u"x"_s, u"y"_s}));
}

TEST(StrUtilTokensTest, JoinStrings) {
  const QStringList l = {u"a"_s, u"b"_s, u"c"_s, u"d"_s};
  EXPECT_EQ(JoinStrings(l, u", "), "a, b, c, d");
  EXPECT_EQ(JoinStrings({}, u", "), "");
  // The range counts from 0 and includes both ends. A last index of -1 or one past the end means
  // up to the last string, and a last index before the first gives an empty text.
  EXPECT_EQ(JoinStringsRange(l, u"|", 1, 2), "b|c");
  EXPECT_EQ(JoinStringsRange(l, u"|", 2, -1), "c|d");
  EXPECT_EQ(JoinStringsRange(l, u"|", 3, 2), "");
  EXPECT_EQ(JoinStringsRange(l, u"|", 2, 99), "c|d");
}

// --- Numbers.

TEST(StrUtilNumbersTest, ParseFloatTolerant) {
  struct Case {
    QString text;
    double value;
    bool read = true;  // a number was found, not the fallback 0
  };
  // One decimal separator is allowed, comma or point, and unit text may follow the number. A
  // percent sign directly behind the number divides by 100, so "50%" is 0.5; after a space it is
  // mere trailing text, so "50 %" is 50. A second separator, a second sign or a digit after the
  // percent sign spoils the whole number instead of cutting it short.
  const Case cases[] = {
      {u" 12,5 mm"_s, 12.5},
      {u"12.5"_s, 12.5},
      {u"45"_s + kDegree, 45},
      {u" -7.5 "_s + kDegree + u" "_s, -7.5},
      {u"50%"_s, 0.5},
      {u"50 %"_s, 50},
      {u"1.234,5"_s, 0, false},
      {u"word"_s, 0, false},
      {u"1e3"_s, 1000},  // exponent form, never a silent 1
      {u"2,5E-2mm"_s, 0.025},
      {u"4e"_s, 4},
      {u"1e400"_s, 0, false},
      {u"-3.25"_s, -3.25},
      {u"+3.25"_s, 3.25},
      {u""_s, 0, false},
      {u"  \t"_s, 0, false},
      {u"-"_s, 0, false},
      {u"%"_s, 0, false},
      {u"5-3"_s, 0, false},
      {u"+-5"_s, 0, false},
      {u".5"_s, 0.5},
      {u"7."_s, 7},
      {u"5%3"_s, 0, false},
      {u"12,5mm"_s, 12.5},
      {u"\t0,001\r\n"_s, 0.001},
      {u"-0,0"_s, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ParseFloatTolerant(c.text), c.value) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(StrToFloatSafe(c.text), c.value) << c.text.toStdString();
    // Starts at a value no row expects, so a failed read has to store the 0 itself.
    double read = -1;
    EXPECT_EQ(TryParseFloatTolerant(c.text, read), c.read) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(read, c.value) << c.text.toStdString();
  }
  EXPECT_DOUBLE_EQ(ParseFloat(u"2,25"), 2.25);
}

TEST(StrUtilNumbersTest, IntegerConversion) {
  struct Case {
    QString text;
    int value;
    bool read = true;
  };
  // Leading blanks are accepted, trailing ones are not. Hexadecimal may fill all 32 bits and is
  // then taken as signed, so $FFFFFFFF is -1, whereas a decimal number beyond the int range is
  // refused. The smallest int is written as a subtraction because 2147483648 alone does not fit an
  // int.
  const Case cases[] = {
      {u"42"_s, 42},
      {u"  -17"_s, -17},
      {u"+8"_s, 8},
      {u"$1F"_s, 31},
      {u"$1f"_s, 31},
      {u"-$10"_s, -16},
      {u"$FFFFFFFF"_s, -1},
      {u"$100000000"_s, 0, false},
      {u"12a"_s, 0, false},
      {u"12 "_s, 0, false},
      {u"1.5"_s, 0, false},
      {u""_s, 0, false},
      {u"-"_s, 0, false},
      {u"$"_s, 0, false},
      {u"2147483647"_s, 2147483647},
      {u"-2147483648"_s, -2147483647 - 1},
      {u"2147483648"_s, 0, false},
      {u"99999999999999999999"_s, 0, false},
      {u" -0"_s, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToIntDefZero(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(StrToIntOrZero(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(ParseInt(c.text), c.value) << c.text.toStdString();
    int read = -1;
    EXPECT_EQ(TryStrToInt(c.text, read), c.read) << c.text.toStdString();
    EXPECT_EQ(read, c.value) << c.text.toStdString();
  }
}

TEST(StrUtilNumbersTest, NumberTextTests) {
  struct Case {
    QString text;
    bool isFloat;
    bool isInt;
  };
  // These tests are stricter than ParseFloatTolerant: no unit or trailing blank may follow. The
  // integer test goes by value only for the exponent form, so "1e3" passes, while "3,0" fails
  // although its value is whole.
  const Case cases[] = {
      {u"42"_s, true, true},      {u"3,0"_s, true, false}, {u"3,5"_s, true, false},
      {u"3.5a"_s, false, false},  {u"1e3"_s, true, true},  {u"-2.5E-3"_s, true, false},
      {u"  7"_s, true, true},     {u"7 "_s, false, false}, {u""_s, false, false},
      {u"1.2.3"_s, false, false}, {u"e5"_s, false, false}, {u"5e"_s, false, false},
      {u"+.5"_s, true, false},    {u"-"_s, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFloatStr(c.text), c.isFloat) << c.text.toStdString();
    EXPECT_EQ(IsIntStr(c.text), c.isInt) << c.text.toStdString();
  }
}

TEST(StrUtilNumbersTest, TheDegreeSignIsASetting) {
  const QString saved = DegreeSign();
  SetDegreeSign(u"\u00BA"_s);
  const double custom = ParseFloatTolerant(u"12,5\u00BA"_s);
  const bool oldSignIsNumberChar = IsNumberChar(u'\u00B0');
  SetDegreeSign(QString());
  const double none = ParseFloatTolerant(u"30\u00B0"_s);
  const bool noSignChar = IsNumberChar(u'\u00BA');
  SetDegreeSign(saved);
  EXPECT_DOUBLE_EQ(custom, 12.5);
  EXPECT_FALSE(oldSignIsNumberChar);
  EXPECT_DOUBLE_EQ(none, 30);
  EXPECT_FALSE(noSignChar);
}

// The letter e is not in the set although ParseFloatTolerant reads exponents, so a scan with this
// function stops before "e3" in "1e3".
TEST(StrUtilNumbersTest, IsNumberChar) {
  for (const QChar c : u"0123456789+,-.%"_s + kDegree) EXPECT_TRUE(IsNumberChar(c)) << int(c.unicode());
  for (const QChar c : u" aeE$;:/m"_s) EXPECT_FALSE(IsNumberChar(c)) << int(c.unicode());
}

// The reader must give the same numbers whatever the C locale says, and number reading must not
// leave any setting changed behind it.
TEST(StrUtilNumbersTest, ReadingUnderACommaLocale) {
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const double point = ParseFloatTolerant(u"12.5");
  const double comma = ParseFloatTolerant(u"12,5");
  const double percent = ParseFloatTolerant(u"2,5%");
  const bool isFloat = IsFloatStr(u"3.25");
  const QChar before = CurrentDecimalSeparator();
  ParseFloatTolerant(u"1,5");
  const QChar after = CurrentDecimalSeparator();
  // This pair opens a section and closes it again. Closing the outermost section takes the
  // separator from the C locale in force, here the comma.
  UsePointDecimalSeparator();
  UseLocaleDecimalSeparator();
  const QChar localeSeparator = CurrentDecimalSeparator();
  UsePointDecimalSeparator();
  const QChar inSection = CurrentDecimalSeparator();
  // The locale has to be restored before the section is closed, because the closing call picks up
  // the current locale's separator. The other way round, the comma would stay behind for later
  // tests.
  testsupport::RestoreCLocale();
  UseLocaleDecimalSeparator();

  EXPECT_DOUBLE_EQ(point, 12.5);
  EXPECT_DOUBLE_EQ(comma, 12.5);
  EXPECT_DOUBLE_EQ(percent, 0.025);
  EXPECT_TRUE(isFloat);
  EXPECT_EQ(before, after);
  // Reading left no section open, so the closing call of a pair installs the locale's separator.
  EXPECT_EQ(localeSeparator, u',');
  EXPECT_EQ(inSection, u'.');
  EXPECT_EQ(CurrentDecimalSeparator(), u'.');
}

TEST(StrUtilNumbersTest, SeparatorSectionsNestAndStayOnTheirThread) {
  UsePointDecimalSeparator();
  UsePointDecimalSeparator();
  // Two sections were opened, so this call closes only the inner one and the point stays in force.
  UseLocaleDecimalSeparator();
  EXPECT_EQ(CurrentDecimalSeparator(), u'.');
  UseLocaleDecimalSeparator();
  UseLocaleDecimalSeparator();  // an extra close does not drive the depth below 0
  UsePointDecimalSeparator();
  UseLocaleDecimalSeparator();
  EXPECT_EQ(CurrentDecimalSeparator(), u'.');  // the C locale's separator

  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  // An open and close pair makes this thread take over the comma of the locale just set; setting
  // the locale alone is not relied on.
  UsePointDecimalSeparator();
  UseLocaleDecimalSeparator();
  QChar otherThread;
  // The new thread has run no such pair, so it still sees the point. Joining at once makes it safe
  // to read otherThread afterwards.
  std::thread([&] { otherThread = CurrentDecimalSeparator(); }).join();
  const QChar here = CurrentDecimalSeparator();
  testsupport::RestoreCLocale();
  // Run once more under the restored locale, so that this thread goes back to the point.
  UsePointDecimalSeparator();
  UseLocaleDecimalSeparator();
  EXPECT_EQ(here, u',');
  EXPECT_EQ(otherThread, u'.');
}

// --- Truth values.

TEST(StrUtilTruthTest, StrToBoolTolerant) {
  struct Case {
    QString text;
    bool value;
  };
  // Blanks around the word and letter case are ignored. A text that is no known word is read as a
  // number and counts as true only above 0: "2" and "$A", which is 10, are true, "-1" and "maybe"
  // are not.
  const Case cases[] = {
      {u"  YES  "_s, true}, {u"T"_s, true},      {u"true"_s, true},      {u"No"_s, false},
      {u""_s, false},       {u"2"_s, true},      {u"1"_s, true},         {u"0"_s, false},
      {u"-1"_s, false},     {u"maybe"_s, false}, {u"\tno\r\n"_s, false}, {u"$A"_s, true},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToBoolTolerant(c.text), c.value) << c.text.toStdString();
  EXPECT_EQ(BoolToStr01(true), "1");
  EXPECT_EQ(BoolToStr01(false), "0");
  EXPECT_EQ(YesNoStr(1), "Yes");
  EXPECT_EQ(YesNoStr(0), "No");
  // Only 1 means yes; other numbers are not treated as true.
  EXPECT_EQ(YesNoStr(2), "No");
}

// Translated words for yes and no count like the English ones.
TEST(StrUtilTruthTest, TranslatedYesAndNo) {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quivert/lng/"_s;
  QDir().mkpath(folder);
  // The blank after NEIN is deliberate input: the word is expected back without it.
  const QString text = u"; Quivert translation file\r\n[General]\r\nYes=Ja\r\nNo=NEIN \r\n"_s;
  // The byte order mark goes first, with its length given explicitly. The text then follows as raw
  // 16-bit units.
  QByteArray bytes("\xff\xfe", 2);
  bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  {
    QFile f(folder + u"lang.tsu"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  ASSERT_TRUE(InitLanguage(u"tsu"_s));
  const QString yes = YesNoStr(1);
  const QString no = YesNoStr(0);
  const bool ja = StrToBoolTolerant(u" ja "_s);
  const bool nein = StrToBoolTolerant(u"Nein"_s);
  const bool english = StrToBoolTolerant(u"yes"_s);
  // Language and file are put back before the checks, which therefore work on saved results.
  InitLanguage(u"eng"_s);
  QFile::remove(folder + u"lang.tsu"_s);

  EXPECT_EQ(yes, "Ja");
  EXPECT_EQ(no, "NEIN");
  EXPECT_TRUE(ja);
  EXPECT_FALSE(nein);
  EXPECT_TRUE(english);
}

// --- Searching.

TEST(StrUtilSearchTest, SearchesFindNothingForAnEmptyText) {
  EXPECT_TRUE(StrContains(u"abc", u"bc"));
  EXPECT_FALSE(StrContains(u"abc", u""));
  EXPECT_TRUE(StrStartsWith(u"abc", u"ab"));
  EXPECT_FALSE(StrStartsWith(u"abc", u"bc"));
  EXPECT_FALSE(StrStartsWith(u"abc", u""));
  EXPECT_TRUE(StrEndsWith(u"abc", u"bc"));
  EXPECT_FALSE(StrEndsWith(u"abc", u"ab"));
  EXPECT_FALSE(StrEndsWith(u"", u""));
  EXPECT_FALSE(StrEndsWith(u"bc", u"abc"));
  EXPECT_FALSE(StrContains(u"ABC", u"b"));
}

// Positions count from 1, with 0 for not found. Matches may overlap: "aa" occurs in "aaa" at 1 and
// 2, so the last position is 2 and the count is 2.
TEST(StrUtilSearchTest, LastPositionsAndCounts) {
  struct Case {
    QString sub;
    QString text;
    int last;
    int count;
  };
  const Case cases[] = {
      {u"aa"_s, u"aaa"_s, 2, 2}, {u"b"_s, u"abcb"_s, 4, 2},   {u"x"_s, u"abc"_s, 0, 0},
      {u""_s, u"abc"_s, 0, 0},   {u"abcd"_s, u"abc"_s, 0, 0}, {u"abc"_s, u"abc"_s, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastPos(c.sub, c.text), c.last) << c.sub.toStdString() << " in " << c.text.toStdString();
    EXPECT_EQ(BackPos(c.sub, c.text), c.last) << c.sub.toStdString() << " in " << c.text.toStdString();
    EXPECT_EQ(CountSubStr(c.text, c.sub), c.count) << c.sub.toStdString() << " in " << c.text.toStdString();
  }
}

// --- Edits.

TEST(StrUtilEditTest, ReplaceAndRemove) {
  // Replaced text is not searched again. Otherwise turning "a" into "aa" would never end, and
  // "x||||y" would shrink to a single bar instead of two.
  EXPECT_EQ(ReplaceAllStr(u"aaa"_s, u"a", u"aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAllStr(u"a-b-c"_s, u"-", u""), "abc");
  EXPECT_EQ(ReplaceAllStr(u"abc"_s, u"", u"x"), "abc");
  EXPECT_EQ(ReplaceAllStr(u"x||||y"_s, u"||", u"|"), "x||y");
  // Removing, in contrast, repeats until nothing is found: taking "ab" out of "aabb" leaves a new
  // "ab", which goes too.
  EXPECT_EQ(RemoveStr(u"aabb"_s, u"ab"), "");
  EXPECT_EQ(RemoveStr(u"xaabbx"_s, u"ab"), "xx");
  EXPECT_EQ(RemoveStr(u"abc"_s, u""), "abc");
  EXPECT_EQ(RemoveChar(u"a,b,,c"_s, u','), "abc");
  EXPECT_EQ(ReplaceChar(u"a,b"_s, u',', u'.'), "a.b");
  EXPECT_EQ(RemoveCharSet(u"a1b2\r\nc"_s, u"12\r\n"), "abc");
  // Characters beyond the 8-bit range are never taken for their low byte.
  EXPECT_EQ(RemoveCharSet(u"\u0141A"_s, u"A"), u"\u0141"_s);
}

TEST(StrUtilEditTest, Trimming) {
  // Control characters are trimmed like blanks, but the no-break space is kept.
  EXPECT_EQ(TrimStr(u"\t a b \r\n\x01"), "a b");
  EXPECT_EQ(TrimStr(u"\u00A0x\u00A0"), u"\u00A0x\u00A0"_s);
  EXPECT_EQ(TrimCharSet(u" |a|b| "_s, u" |"), "a|b");
  EXPECT_EQ(TrimCharSet(u"||"_s, u" |"), "");
  // An empty set falls back to trimming blanks.
  EXPECT_EQ(TrimCharSet(u"  x  "_s, u""), "x");
  EXPECT_EQ(TrimCharSet(u"--x-y--"_s, u"-"), "x-y");
  EXPECT_EQ(TrimWhiteChars(u"\r\n x \t"_s), "x");
}

TEST(StrUtilEditTest, UnifyLineBreaks) {
  struct Case {
    QString text;
    QString result;
  };
  // The results match turning every line feed into a carriage return and then replacing each pair
  // by one, in a single pass. Four in a row therefore become two and three also become two, while
  // "\n\n" loses its blank line.
  const Case cases[] = {
      {u"a\nb"_s, u"a\rb"_s},       {u"a\r\nb"_s, u"a\rb"_s},       {u"a\r\n\r\nb"_s, u"a\r\rb"_s},
      {u"a\r\r\rb"_s, u"a\r\rb"_s}, {u"a\r\r\r\rb"_s, u"a\r\rb"_s}, {u"a\n\nb"_s, u"a\rb"_s},
      {u"ab"_s, u"ab"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(UnifyLineBreaks(c.text), c.result) << c.text.toStdString();
}

// Padding never cuts: a text already longer than the width comes back whole. The last argument of
// AppendCharIfMissing decides whether an empty text gets the character.
TEST(StrUtilEditTest, PaddingRepeatingAppending) {
  EXPECT_EQ(PadLeftStr(u"7"_s, 3, u'0'), "007");
  EXPECT_EQ(PadLeftStr(u"1234"_s, 3, u'0'), "1234");
  EXPECT_EQ(PadRightStr(u"ab"_s, 4, u'.'), "ab..");
  EXPECT_EQ(RepeatStr(u"ab"_s, 3), "ababab");
  EXPECT_EQ(RepeatStr(u"ab"_s, 0), "");
  EXPECT_EQ(RepeatStr(u"ab"_s, -2), "");
  EXPECT_EQ(AppendCharIfMissing(u"dir"_s, u'\\', false), "dir\\");
  EXPECT_EQ(AppendCharIfMissing(u"dir\\"_s, u'\\', false), "dir\\");
  EXPECT_EQ(AppendCharIfMissing(u""_s, u'\\', false), "");
  EXPECT_EQ(AppendCharIfMissing(u""_s, u'\\', true), "\\");
}

TEST(StrUtilEditTest, Shortening) {
  QString hundred;
  for (int i = 0; i < 100; ++i) hundred += QChar(u'A' + i % 26);
  const QString s = ShortenStr(hundred, 40, u"..."_s);
  // The limit is an upper bound: 9 characters, the dots and 13 more make 25 of the 40 allowed.
  EXPECT_EQ(s, hundred.left(9) + u"..."_s + hundred.right(13));
  EXPECT_EQ(ShortenStr(u"short"_s, 40, u"..."_s), "short");

  const QString thirty = hundred.left(30);
  // Here 8 + 3 + 9 fills the limit of 20 exactly, but a limit of 21 also gives 20.
  EXPECT_EQ(ShortenStrMiddle(thirty, 20), thirty.left(8) + u"..."_s + thirty.right(9));
  EXPECT_EQ(ShortenStrMiddle(thirty, 21).size(), 20);
  EXPECT_EQ(ShortenStrMiddle(thirty, 30), thirty);
  // The dots are never cut, so with a limit below 3 the result is longer than asked for.
  EXPECT_EQ(ShortenStrMiddle(thirty, 2), "...");
  EXPECT_EQ(ShortenStrEnd(thirty, 10), thirty.left(7) + u"..."_s);
  EXPECT_EQ(ShortenStrEnd(thirty, 30), thirty);
  EXPECT_EQ(ShortenStrEnd(thirty, 1), "...");
}

TEST(StrUtilEditTest, CapitalizeAndChoices) {
  EXPECT_EQ(CapitalizeFirst(u"hELLO wORLD"_s), "Hello world");
  EXPECT_EQ(CapitalizeFirst(u"\u00FCBER"_s), u"\u00DCber"_s);
  EXPECT_EQ(CapitalizeFirst(u""_s), "");
  EXPECT_EQ(IfThenStr(true, u"a"_s, u"b"_s), "a");
  EXPECT_EQ(IfThenStr(false, u"a"_s, u"b"_s), "b");
  const TStrFuncRef fa = [] { return u"A"_s; };
  // A null function is accepted, both when it is not chosen and, giving an empty text, when it is.
  EXPECT_EQ(IfThenStrFunc(true, fa, nullptr), "A");
  EXPECT_EQ(IfThenStrFunc(false, fa, nullptr), "");
}

TEST(StrUtilEditTest, RandomLettersAreLettersOfBothCases) {
  EXPECT_EQ(RandomLetterStr(0), "");
  // The letters are random, so many are drawn to make it all but certain that both cases turn up.
  const QString s = RandomLetterStr(400);
  EXPECT_EQ(s.size(), 400);
  EXPECT_TRUE(QRegularExpression(u"^[A-Za-z]+$"_s).match(s).hasMatch()) << s.toStdString();
  EXPECT_TRUE(s.contains(QRegularExpression(u"[A-Z]"_s)));
  EXPECT_TRUE(s.contains(QRegularExpression(u"[a-z]"_s)));
}
