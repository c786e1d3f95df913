/*
 * Pins down the text cipher from the bottom up: the bare block functions, how a key text becomes
 * four key words, then whole texts. Round trips are followed by a stored form made elsewhere,
 * because a round trip alone would also pass if both directions shared a mistake. The last test
 * demands nullopt for data that cannot be deciphered with the given key.
 */
#include "foundation/xtea_enc.h"

#include <gtest/gtest.h>

#include "testsupport/qt_printers.h"

namespace {

using namespace Qt::StringLiterals;

struct BlockCase {
  TXTEAKey key;
  TXTEABlock plain;
  TXTEABlock cipher;
};

// The published XTEA test vectors (key and blocks as big-endian words).
const BlockCase kBlocks[] = {
    {{0, 0, 0, 0}, {0, 0}, {0xdee9d4d8, 0xf7131ed9}},
    {{0, 0, 0, 0}, {0x01020304, 0x05060708}, {0x065c1b89, 0x75c6a816}},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, {0, 0}, {0x1ff9a026, 0x1ac64264}},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, {0x01020304, 0x05060708}, {0x8c67155b, 0x2ef91ead}},
};

TEST(XTEAEncTest, BlocksMatchThePublishedVectors) {
  for (const BlockCase& c : kBlocks) {
    // Both functions change the block in place, so v holds the cipher for the second call and must
    // come back as the plain block.
    TXTEABlock v = c.plain;
    XTEAEncipherBlock(v, c.key);
    EXPECT_EQ(v, c.cipher) << std::hex << c.cipher[0];
    XTEADecipherBlock(v, c.key);
    EXPECT_EQ(v, c.plain) << std::hex << c.cipher[0];
  }
}

// The UTF-16 is taken low byte first and the bytes are then read as big-endian words: A and B are
// 41 00 42 00, hence 0x41004200. Eight characters fill the sixteen bytes; shorter texts are padded
// with zeros.
TEST(XTEAEncTest, TheKeyIsTheFirstSixteenBytesOfTheKeyTextsUtf16) {
  EXPECT_EQ(XTEAKeyOfText(u"ABCDEFGH"_s), (TXTEAKey{0x41004200, 0x43004400, 0x45004600, 0x47004800}));
  EXPECT_EQ(XTEAKeyOfText(u"ABCDEFGHIJ"_s), XTEAKeyOfText(u"ABCDEFGH"_s));
  EXPECT_EQ(XTEAKeyOfText(u"A\u00e9"_s), (TXTEAKey{0x4100e900, 0, 0, 0}));
  EXPECT_EQ(XTEAKeyOfText(QString()), (TXTEAKey{0, 0, 0, 0}));
}

TEST(XTEAEncTest, AnEncipheredTextDeciphersWithItsKey) {
  // Lengths around the block size, letters beyond Latin-1 and a surrogate pair.
  const QString texts[] = {u""_s,
                           u"a"_s,
                           u"abc"_s,
                           u"abcd"_s,
                           u"abcde"_s,
                           u"https://library.example/"_s,
                           u"Gr\u00fc\u00dfe \U0001F6B2 \u4e2d"_s};
  for (const QString& text : texts) {
    const QString data = XTEAEncrypt(text, u"key text"_s);
    // The empty text has to come back as a held empty string and not as nullopt, which means
    // failure.
    EXPECT_EQ(XTEADecrypt(data, u"key text"_s), text) << text.toStdString();
    // A fresh starting block each time.
    EXPECT_NE(XTEAEncrypt(text, u"key text"_s), data) << text.toStdString();
  }
  // Only the first eight characters of a key text count.
  EXPECT_EQ(XTEADecrypt(XTEAEncrypt(u"x"_s, u"key text"_s), u"key text and more"_s), u"x"_s);
}

TEST(XTEAEncTest, AStoredFormDecipheredByAnotherProgramSide) {
  // Made by an independent implementation of the same form.
  const QString stored = u"AQIDBAUGBwjYzbadBydcccUiDJZQlu+7iQ4qtbZTTzELSI86N9VY3/I8lKzmLpl16FyFpZigR4Y="_s;
  EXPECT_EQ(XTEADecrypt(stored, u"Test key"_s), u"Gr\u00fc\u00dfe \U0001F6B2 aus Quivert"_s);
}

TEST(XTEAEncTest, WhatIsNotAnEncipheredTextOfThisKeyGivesNothing) {
  struct Case {
    const char* why;
    QString data;
    QString key;
  };
  // The wrong key differs from the right one only in its eighth character, the last that counts.
  const Case cases[] = {
      {"wrong key", u"AQIDBAUGBwjYzbadBydcccUiDJZQlu+7iQ4qtbZTTzELSI86N9VY3/I8lKzmLpl16FyFpZigR4Y="_s,
       u"Test kez"_s},
      {"changed last byte", u"AQIDBAUGBwjYzbadBydcccUiDJZQlu+7iQ4qtbZTTzELSI86N9VY3/I8lKzmLpl16FyFpZigR4c="_s,
       u"Test key"_s},
      {"odd byte count", u"AAAAAAAAAABZEaQBwFXukg=="_s, u"Test key"_s},
      {"empty", QString(), u"Test key"_s},
      {"not Base64", u"not base64!"_s, u"Test key"_s},
      {"starting block only", u"AQIDBAUGBwg="_s, u"Test key"_s},
      {"no whole blocks", u"AQIDBAUGBwgJCgsM"_s, u"Test key"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(XTEADecrypt(c.data, c.key), std::nullopt) << c.why;
}

}  // namespace
