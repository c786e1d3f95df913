/*
 * Tests the reversible coding of project texts and author names. A text is cut into groups of four
 * bytes, each scrambled by bit permutations into eight characters, and one more group holds a
 * checksum that decides whether decoding gives the text or nothing. The list functions put a
 * header and a version line in front of such code; author fields have a marker and a format of
 * their own, besides an older one without a marker. The tables come from the settings, which the
 * tests share, so the fixture erases their section before and after each test.
 */
#include "bikemodel/project_encoding.h"

#include <gtest/gtest.h>

#include "foundation/settings_store.h"

namespace {

// Every test starts and ends with the default tables.
class ScramblerTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsIni().EraseSection(kScramblerSection); }
  void TearDown() override { SettingsIni().EraseSection(kScramblerSection); }
};

TEST_F(ScramblerTest, PermutationIsUndoneForEveryTable) {
  const TScramblerTables t = DefaultScramblerTables();
  // Bit perm[i] of the input becomes bit i of the result: if perm[0] were 5, the word 32 would
  // turn into 1. The round trip would also hold with the direction reversed, so the single-bit
  // check below is what fixes it.
  for (const TBitPermutation& perm : t.Perm) {
    for (const std::uint32_t w : {0u, 1u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu, 0x12345678u}) {
      EXPECT_EQ(UnpermuteBits(PermuteBits(w, perm), perm), w);
    }
    // Each single bit moves to the place the table names.
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(PermuteBits(1u << perm[i], perm), 1u << i);
  }
}

TEST_F(ScramblerTest, TextsComeBackInBothModes) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("abcd"),
      QByteArray("a;b;c\r\nline\rnext\n"),
      QByteArray("\xE9\xFC\x00\xFF\x80 end", 10),
      QByteArray(1000, 'x'),
  };
  for (const int mode : {0, 1}) {
    for (const QByteArray& s : cases) {
      const QString code = ScrambleText(s, mode);
      // One group of 8 characters per started four bytes, plus the checksum group. No text gives
      // 8, "abcd" gives 16, and 17 bytes give 8 * (5 + 1) = 48.
      EXPECT_EQ(code.size(), 8 * ((s.size() + 3) / 4 + 1));
      QByteArray expected = s;
      while (expected.size() % 4) expected += ' ';
      // The separator is skipped in the code only, so a carriage return inside the text comes
      // back. An empty text decodes to an empty array, which looks the same as a failure.
      EXPECT_EQ(DescrambleText(code, mode, u"\r"), expected) << mode << " " << s.toStdString();
    }
  }
}

TEST_F(ScramblerTest, FillsUpWithBlanks) {
  EXPECT_EQ(ScrambleText("abc", 0).size(), 16);
  EXPECT_EQ(DescrambleText(ScrambleText("abc", 0), 0, u"\r"), QByteArray("abc "));
}

TEST_F(ScramblerTest, ModesDoNotReadEachOther) {
  const QString code = ScrambleText("author", 1);
  EXPECT_NE(code, ScrambleText("author", 0));
  // Code read in the wrong mode is refused like damaged code, not returned as garbage.
  EXPECT_EQ(DescrambleText(code, 0, u"\r"), QByteArray());
}

TEST_F(ScramblerTest, SeparatorsBetweenGroupsAreSkipped) {
  const QString code = ScrambleText("separated text!", 0);
  QString split;
  // Two separators stand before each group, the first included, so runs of them and a leading one
  // must be skipped.
  for (qsizetype p = 0; p < code.size(); p += 8) split += QStringLiteral("\r\r") + code.mid(p, 8);
  EXPECT_EQ(DescrambleText(split, 0, u"\r"), QByteArray("separated text! "));
  // An empty separator must not stall the reader.
  EXPECT_EQ(DescrambleText(split, 0, u""), QByteArray());
}

TEST_F(ScramblerTest, DamagedTextsFailTheChecksum) {
  const QString code = ScrambleText("some project text", 0);
  QString changed = code;
  // The new character is taken from the code itself, so it is a valid one and only the checksum
  // can give the change away.
  changed[3] = changed[3] == code[0] ? code[1] : code[0];
  QString foreign = code;
  foreign[5] = QLatin1Char('~');
  // Apart from changed characters this covers incomplete groups, too few characters for even one
  // group, and a separator left over at the end, which is refused as well.
  const QString cases[] = {
      changed,
      foreign,
      code.left(code.size() - 1),
      code.left(7),
      QString(),
      code + QStringLiteral("\r"),
      QStringLiteral("garbage garbage garbage garbage!"),
  };
  for (const int mode : {0, 1}) {
    for (const QString& s : cases) {
      // Set beforehand to make clearing visible: mode 0 resets the flag even when decoding fails,
      // mode 1 does not touch it.
      SetUnicodeLoadProblem(true);
      EXPECT_EQ(DescrambleText(s, mode, u"\r"), QByteArray()) << s.toStdString();
      EXPECT_EQ(UnicodeLoadProblem(), mode == 1);
    }
  }
}

TEST_F(ScramblerTest, XMLWithDamagedChecksumIsStillReadInProjectMode) {
  const QByteArray xml = "<?XML VERSION=\"1.0\"?><R/>";
  for (const int mode : {0, 1}) {
    const QString code = ScrambleText(xml, mode);
    // The code of an empty text is nothing but its checksum group, so it replaces the last eight
    // characters with a well-formed checksum that belongs to another text.
    QString damaged = code.left(code.size() - 8) + ScrambleText("", mode);
    SetUnicodeLoadProblem(false);
    const QByteArray r = DescrambleText(damaged, mode, u"\r");
    // Mode 0 prefers a doubtful project to none: the XML is returned and the flag warns of the
    // problem. Mode 1 returns nothing and leaves the flag alone.
    if (mode == 0) {
      // Only the start is compared, because the 25 bytes of XML are filled up with blanks to 28.
      EXPECT_TRUE(r.startsWith(xml));
      EXPECT_TRUE(UnicodeLoadProblem());
    } else {
      EXPECT_TRUE(r.isEmpty());
      EXPECT_FALSE(UnicodeLoadProblem());
    }
  }
}

TEST_F(ScramblerTest, EncodedListRoundTrip) {
  const QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                             QStringLiteral("<Container>"), QStringLiteral("  <Text>a;b;c</Text>"),
                             QString::fromUtf8("  <Name>Jos\u00e9 \u0141\u00f3d\u017a \U0001F6B2</Name>"),
                             QStringLiteral("</Container>")};
  const QStringList encoded = EncodeListToList(lines, 14, kProjectFileHeader, 0, QStringLiteral("\r"));
  ASSERT_GE(encoded.size(), 4);
  EXPECT_EQ(encoded[0], kProjectFileHeader);
  EXPECT_EQ(encoded[1], QStringLiteral("Version 14"));
  // The lines between the version and the last one are full: 80 characters are ten groups, or 40
  // bytes of text. The last may be shorter.
  for (qsizetype i = 2; i + 1 < encoded.size(); ++i) EXPECT_EQ(encoded[i].size(), 80);

  QString header;
  int version = 1;
  ASSERT_TRUE(ReadProjectHeader(encoded, header, version));
  EXPECT_EQ(header, kProjectFileHeader);
  EXPECT_EQ(version, 14);

  // Raised first, so the check at the end proves that a good decode clears it.
  SetUnicodeLoadProblem(true);
  const std::optional<QStringList> decoded = DecodeListToList(encoded, 0, QStringLiteral("\r"));
  ASSERT_TRUE(decoded);
  QStringList trimmed;
  // Indentation does not survive: decoding gives the lines without blanks at either end.
  for (const QString& l : lines) trimmed << l.trimmed();
  EXPECT_EQ(*decoded, trimmed);
  EXPECT_FALSE(UnicodeLoadProblem());
}

TEST_F(ScramblerTest, DamagedEncodedListsAreRefused) {
  const QStringList good =
      EncodeTextToList(QStringLiteral("<R>some text that is long enough</R>"), 14, kProjectFileHeader, 0);
  QStringList truncated = good;
  // Three characters less leave the last group incomplete.
  truncated.last().chop(3);
  QStringList wrongMarker = good;
  wrongMarker[1] = QStringLiteral("Versio 14");
  QStringList garbage = good;
  garbage[2] = QStringLiteral("this is not code text at all, just garbage of some length..");
  const QStringList cases[] = {
      {}, {kProjectFileHeader, QStringLiteral("Version 14")}, truncated, wrongMarker, garbage,
  };
  for (const QStringList& l : cases)
    EXPECT_FALSE(DecodeListToList(l, 0, QStringLiteral("\r"))) << l.join('|').toStdString();

  // Any letter case of the marker is enough for decoding, but the header reader wants it exact.
  QStringList capitals = good;
  // The two readers differ here: decoding accepts the line, while ReadProjectHeader still returns
  // true but leaves the version at the 1 it was given.
  capitals[1] = QStringLiteral("VERSION 14");
  EXPECT_TRUE(DecodeListToList(capitals, 0, QStringLiteral("\r")));
  QString header;
  int version = 1;
  EXPECT_TRUE(ReadProjectHeader(capitals, header, version));
  EXPECT_EQ(version, 1);
  // A header without a version line behind it is refused.
  EXPECT_FALSE(ReadProjectHeader({kProjectFileHeader}, header, version));
}

TEST_F(ScramblerTest, AuthorFieldsRoundTrip) {
  const QString cases[] = {
      QString(),
      QStringLiteral("Jane Doe"),
      QStringLiteral("jane@example.com; second;third"),
      QString::fromUtf8("Ren\u00e9 M\u00fcller"),
      QString::fromUtf8("\u0141ukasz \u5f20\u4f1f \U0001F6B2"),
  };
  for (const QString& s : cases) {
    const QString field = EncodeAuthorField(s);
    EXPECT_TRUE(field.startsWith(kAuthorFieldMarker));
    // The field stays plain ASCII even for names outside Latin-1, so it passes through any text
    // encoding that includes ASCII.
    for (const QChar c : field) EXPECT_LT(c.unicode(), 128);
    EXPECT_EQ(DecodeAuthorField(field), s) << s.toStdString();
  }
}

TEST_F(ScramblerTest, DamagedAuthorFieldsDecodeEmpty) {
  const QString field = EncodeAuthorField(QStringLiteral("Jane Doe"));
  // The marker alone, a field cut by four characters, characters that are no code, and code that
  // EncodeAuthorField did not make. All give an empty name rather than a partial one.
  const QString cases[] = {
      kAuthorFieldMarker,
      field.left(field.size() - 4),
      kAuthorFieldMarker + QStringLiteral("!!!!"),
      kAuthorFieldMarker + QStringLiteral("QUJDREVGR0g="),
  };
  for (const QString& s : cases) EXPECT_EQ(DecodeAuthorField(s), QString()) << s.toStdString();
}

TEST_F(ScramblerTest, OldAuthorFieldsUseTheKeyTable) {
  const auto key = DefaultScramblerTables().OldAuthorKey;
  const QString name = QStringLiteral("Old Author");
  QString old;
  for (qsizetype i = 0; i < name.size(); ++i) {
    // Old fields have no marker and are a plain XOR, which undoes itself. The key index counts
    // characters from 1: the first uses key[1], the sixth key[0], the seventh key[1] again.
    old += QChar(static_cast<char16_t>(name[i].unicode() ^ key[static_cast<size_t>((i + 1) % 6)]));
  }
  EXPECT_EQ(DecodeAuthorField(old), name);
}

TEST_F(ScramblerTest, TablesComeFromTheSettings) {
  const QString plain = ScrambleText("same text", 0);
  TScramblerTables t = DefaultScramblerTables();
  // Swapping two entries keeps the table a permutation; a repeated entry would be rejected when
  // the settings are read.
  std::swap(t.Perm[0][0], t.Perm[0][1]);
  t.CheckConst ^= 0x1234u;
  t.OldAuthorKey[1] = 0;
  WriteScramblerTables(t);
  const TScramblerTables read = ScramblerTables();
  EXPECT_EQ(read.Perm, t.Perm);
  EXPECT_EQ(read.CheckConst, t.CheckConst);
  EXPECT_EQ(read.OldAuthorKey, t.OldAuthorKey);
  const QString other = ScrambleText("same text", 0);
  EXPECT_NE(other, plain);
  // Nine bytes are filled up to twelve, hence the three blanks.
  EXPECT_EQ(DescrambleText(other, 0, u"\r"), QByteArray("same text   "));
  // Code can only be read with the tables it was written with, so changing the settings shuts out
  // texts coded before.
  EXPECT_EQ(DescrambleText(plain, 0, u"\r"), QByteArray());
}

TEST_F(ScramblerTest, MalformedTableSettingsKeepTheDefaults) {
  const TScramblerTables def = DefaultScramblerTables();
  QStringList dup;
  // Thirty-two numbers, all in range, but 4 comes twice and 5 is absent. Checking count and range
  // alone would accept a table that cannot be undone.
  for (int i = 0; i < 32; ++i) dup << QString::number(i == 5 ? 4 : i);
  const QString permCases[] = {QStringLiteral("1,2,3"), dup.join(','), QStringLiteral("x"), QString()};
  for (const QString& perm : permCases) {
    SettingsIni().WriteString(kScramblerSection, QStringLiteral("Permutation0"), perm);
    SettingsIni().WriteString(kScramblerSection, QStringLiteral("ChecksumConstant"),
                              QStringLiteral("nothex"));
    // The count of six is right; the last value is what makes the key unusable, and then the whole
    // key falls back to the default.
    SettingsIni().WriteString(kScramblerSection, QStringLiteral("OldAuthorKey"),
                              QStringLiteral("1,2,3,4,5,999"));
    const TScramblerTables t = ScramblerTables();
    EXPECT_EQ(t.Perm, def.Perm) << perm.toStdString();
    EXPECT_EQ(t.CheckConst, def.CheckConst);
    EXPECT_EQ(t.OldAuthorKey, def.OldAuthorKey);
  }
}

}  // namespace
