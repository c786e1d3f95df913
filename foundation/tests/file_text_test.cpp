/*
 * Checks the text helpers: loading files with carriage returns between lines, taking off byte
 * order marks, splitting, editing paths, sorting and thinning out string lists, and judging the
 * shape of e-mail addresses. Only the load tests touch the disk, through a temporary folder owned
 * by their fixture; the others pass literals.
 */
#include "foundation/file_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/email_validation.h"
#include "foundation/exceptions.h"

using namespace Qt::Literals::StringLiterals;

class LoadTextFileTest : public ::testing::Test {
 protected:
  // The counter gives each call a new name (f1.txt, f2.txt), so cases don't overwrite each other.
  // The file is closed on return, before the caller loads it.
  QString Write(const QByteArray& bytes) {
    const QString path = dir.filePath(u"f%1.txt"_s.arg(++count));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
  int count = 0;
};

TEST_F(LoadTextFileTest, LinesAreJoinedWithCR) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  // One line end at the close of the text is dropped: the lines a, empty, b, empty come back as a
  // CR CR b CR. The UTF-16 rows state their length because a plain literal would stop at the first
  // zero byte. Bytes that aren't valid UTF-8 are read as Western text, so E9 becomes é.
  const Case cases[] = {
      {"a\r\nb\r\n", u"a\rb"_s},
      {"a\nb\rc", u"a\rb\rc"_s},
      {"a\r\n\r\nb\n\n", u"a\r\rb\r"_s},
      {"", u""_s},
      {"\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\r\n", u"gr\u00FC\u00DF"_s},
      {QByteArray("\xFF\xFEx\0\n\0y\0", 8), u"x\ry"_s},
      {QByteArray("\xFE\xFF\0x\0\r\0\n\0y", 10), u"x\ry"_s},
      {"gr\xC3\xBC\xC3\x9F", u"gr\u00FC\u00DF"_s},
      {"caf\xE9 \x80", u"caf\u00E9 \u20AC"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadTextFileCR(Write(c.bytes)), c.text) << c.bytes.toHex().toStdString();
}

TEST_F(LoadTextFileTest, MissingFileRaises) {
  EXPECT_THROW(LoadTextFileCR(dir.filePath(u"none.txt"_s)), EReadError);
  // A folder exists but can't be read as text, and raises the same error as a missing file.
  EXPECT_THROW(LoadTextFileCR(dir.path()), EReadError);
}

TEST(FileTextTest, StripUTF8BOM) {
  const QString xml = u"<?xml version=\"1.0\"?><a/>"_s;
  // These three characters are the UTF-8 mark EF BB BF read as Windows-1250.
  EXPECT_EQ(StripUTF8BOM(u"\u010F\u00BB\u017C"_s + xml, false), xml);
  EXPECT_EQ(StripUTF8BOM(u"\u00EF\u00BB\u00BF"_s + xml, false), xml);
  // The Western form is only taken off in front of a tag.
  EXPECT_EQ(StripUTF8BOM(u"\u00EF\u00BB\u00BFtext"_s, false), u"\u00EF\u00BB\u00BFtext"_s);
  EXPECT_EQ(StripUTF8BOM(u"\u010F\u00BB\u017C\r\n"_s + xml, true), xml);
  EXPECT_EQ(StripUTF8BOM(u"\r\n"_s + xml, false), u"\r\n"_s + xml);
  EXPECT_EQ(StripUTF8BOM(QString(18, u' ') + xml, true), xml);
  // 18 spaces before the tag are still taken off and 19 are left alone, so the two checks pin the
  // limit.
  EXPECT_EQ(StripUTF8BOM(QString(19, u' ') + xml, true), QString(19, u' ') + xml);
  EXPECT_EQ(StripUTF8BOM(xml, true), xml);
}

TEST(FileTextTest, SplitFixedLength) {
  EXPECT_EQ(SplitFixedLength(u"abcdefg"_s, 3), QStringList({u"abc"_s, u"def"_s, u"g"_s}));
  EXPECT_EQ(SplitFixedLength(u"abcdef"_s, 3), QStringList({u"abc"_s, u"def"_s}));
  EXPECT_EQ(SplitFixedLength(u""_s, 3), QStringList());
  // A length of 0 acts like 1.
  EXPECT_EQ(SplitFixedLength(u"ab"_s, 0), QStringList({u"a"_s, u"b"_s}));
}

TEST(FileTextTest, PathsAndFileNames) {
  EXPECT_EQ(AddPathDelim(u"/data/lng"_s), "/data/lng/");
  EXPECT_EQ(AddPathDelim(u"/data/lng/"_s), "/data/lng/");
  EXPECT_EQ(AddPathDelim(u""_s), "");
  EXPECT_EQ(RemovePathDelim(u"/data/"_s), "/data");
  EXPECT_EQ(RemovePathDelim(u"/data"_s), "/data");
  // The name ends at its first dot, not at its last.
  EXPECT_EQ(ExtractFileNameToDot(u"/home/u/bike.old.txt"_s), "bike");
  EXPECT_EQ(ExtractFileNameToDot(u"C:\\bikes\\my.bike"_s), "my");
  EXPECT_EQ(ExtractFileNameToDot(u"C:bike"_s), "bike");
  EXPECT_EQ(ExtractFileNameToDot(u"/dir.d/noext"_s), "noext");
  EXPECT_EQ(RemoveFileNameChars(u"a\"b:c/d\\e?f*g>h|i<j"_s), "abcdefghij");
}

TEST(FileTextTest, SortIntStringsRewritesOnlyMovedLines) {
  QStringList l = {u"10"_s, u"9"_s, u"0010"_s};
  SortIntStrings(l);
  EXPECT_EQ(l, QStringList({u"9"_s, u"10"_s, u"0010"_s}));

  l = {u"x"_s, u"3"_s, u"-1"_s, u"007"_s};
  SortIntStrings(l);
  // x counts as 0 and moves to second place, so it is rewritten as 0; 007 stays last and keeps its
  // zeros.
  EXPECT_EQ(l, QStringList({u"-1"_s, u"0"_s, u"3"_s, u"007"_s}));
}

TEST(FileTextTest, RemoveDuplicateStringsKeepsFirstOccurrences) {
  QStringList l = {u"b"_s, u"a"_s, u"b"_s, u"B"_s, u"a"_s, u""_s, u""_s};
  RemoveDuplicateStrings(l);
  EXPECT_EQ(l, QStringList({u"b"_s, u"a"_s, u"B"_s, u""_s}));
}

TEST(EMailValidationTest, RoughShape) {
  struct Case {
    QString address;
    bool valid;
  };
  const Case cases[] = {
      {u"joe@example.com"_s, true}, {u"joe@example"_s, false},  {u"@example.com"_s, false},
      {u"joe@.com"_s, false},       {u"joe@example."_s, false}, {u""_s, false},
      {u"a@b.c.d"_s, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EMailLooksValid(c.address), c.valid) << c.address.toStdString();
    EXPECT_EQ(IsValidEMail(c.address), c.valid) << c.address.toStdString();
  }
}
