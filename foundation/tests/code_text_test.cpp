/*
 * Checks the conversions between bytes, words and text: plain hexadecimal, and a code text that
 * writes a 32-bit word as eight characters in one of two alphabets chosen by mode. Neither form
 * reports bad input, so the tests fix what comes out instead.
 */
#include "foundation/code_text.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

TEST(CodeTextTest, HexTexts) {
  EXPECT_EQ(BytesToHexStr(QByteArray("\x0a\xff", 2)), "0AFF");
  EXPECT_EQ(BytesToHexStr(QByteArray()), "");
  // The second argument limits the number of bytes. Below, an odd last digit is dropped and the
  // pair "zz" reads as a zero byte.
  EXPECT_EQ(HexStrToBytes(u"0aFF10", 2), QByteArray("\x0a\xff", 2));
  EXPECT_EQ(HexStrToBytes(u"0aFF1", 5), QByteArray("\x0a\xff", 2));
  EXPECT_EQ(HexStrToBytes(u"zz41", 5), QByteArray("\x00\x41", 2));
  // Each UTF-16 unit is written low byte first, so U+0041 becomes 41 00.
  EXPECT_EQ(StrToHexW(u"A"), "4100");
  EXPECT_EQ(HexToStrW(u"4100"), "A");
  EXPECT_EQ(HexToStrW(u"410042"), "A");
  const QString text = u"Ä\u20AC\U0001F600x"_s;
  EXPECT_EQ(HexToStrW(StrToHexW(text)), text);
}

TEST(CodeTextTest, HexDigitChar) {
  EXPECT_EQ(HexDigitChar(0), u'0');
  EXPECT_EQ(HexDigitChar(9), u'9');
  EXPECT_EQ(HexDigitChar(10), u'A');
  EXPECT_EQ(HexDigitChar(15), u'F');
  EXPECT_EQ(HexDigitChar(16), u'0');
  EXPECT_EQ(HexDigitChar(-1), u'0');
}

TEST(CodeTextTest, AlphabetsAreSixteenDistinctPrintableCharacters) {
  for (int mode : {0, 1}) {
    QSet<QChar> chars;
    // Steps of 17 give 0x00, 0x11 up to 0xFF, so every half-byte value turns up in both places of
    // a pair.
    for (int n = 0; n < 256; n += 17) {
      const QString pair = ByteToCodeChars(static_cast<std::uint8_t>(n), mode);
      ASSERT_EQ(pair.size(), 2);
      for (const QChar c : pair) {
        EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << int(c.unicode());
        chars.insert(c);
      }
    }
    EXPECT_EQ(chars.size(), 16) << "mode " << mode;
  }
  EXPECT_NE(CardinalToCodeText(0x12345678u, 0), CardinalToCodeText(0x12345678u, 1));
}

TEST(CodeTextTest, CardinalRoundTrip) {
  const std::uint32_t words[] = {0u, 1u, 0xFFu, 0x12345678u, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu};
  for (int mode : {0, 1}) {
    for (std::uint32_t w : words) {
      const QString text = CardinalToCodeText(w, mode);
      EXPECT_EQ(text.size(), 8);
      EXPECT_EQ(CodeTextToCardinal(text, mode), w) << std::hex << w << " mode " << mode;
    }
  }
}

TEST(CodeTextTest, ForeignCharactersGiveAWrongWord) {
  const QString text = CardinalToCodeText(0x01020304u, 0);
  QString damaged = text;
  damaged[3] = u'~';
  // There is no error result: a foreign character, the other mode or a shortened text just yields
  // another word.
  EXPECT_NE(CodeTextToCardinal(damaged, 0), 0x01020304u);
  EXPECT_NE(CodeTextToCardinal(text, 1), 0x01020304u);
  EXPECT_NE(CodeTextToCardinal(text.left(6), 0), 0x01020304u);
}
