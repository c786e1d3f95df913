/*
 * Checks Base64 encoding, decoding and the size functions against known texts, and each against
 * the others, so a computed size has to match the real result. Malformed text is expected to give
 * an empty result or false, not an exception. The stream helpers are checked by the position they
 * leave behind.
 */
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/exceptions.h"

TEST(Base64Test, EncodeKnownTexts) {
  struct Case {
    QByteArray bytes;
    QByteArray text;
  };
  // The last bytes are given with their length because they contain a zero, at which a plain
  // literal would end.
  const Case cases[] = {
      {"", ""},        {"A", "QQ=="},        {"AB", "QUI="},
      {"abc", "YWJj"}, {"abcd", "YWJjZA=="}, {QByteArray("\xff\xfe\x00\x3e\x3f", 5), "//4APj8="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.bytes.toHex().toStdString();
    EXPECT_EQ(Base64EncodedSize(c.bytes.size()), c.text.size());
    if (!c.text.isEmpty()) {
      EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text.toStdString();
      EXPECT_EQ(Base64DecodedSize(c.text), c.bytes.size()) << c.text.toStdString();
    }
  }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  QByteArray all;
  // 7 is odd, so i * 7 runs through all 256 byte values in any 256 steps. The 769 bytes leave one
  // over after groups of three, so the padded ending is covered too.
  for (int i = 0; i < 256 * 3 + 1; ++i) all += static_cast<char>(i * 7);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64Test, DecodeIsStrictAboutCharactersAndLength) {
  struct Case {
    QByteArray text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"QR==", "A"},         // spare bits are ignored
      {"QQ=x", "A"},         // after the first "=" nothing is looked at
      {"QQ=", ""},           // length not a multiple of 4
      {"QQ==QQ==", ""},      // "=" before the last group
      {"YWJj\nYWJj", ""},    // line break
      {"YW Jj", ""},         //
      {"YW-j", ""},          // URL-safe alphabet is not read
      {"YW_j", ""},          //
      {"=QQQ", ""},          // "=" in the first two characters
      {"Q===", ""},          //
      {"QUI=", "AB"},        //
      {"YWJjZA==", "abcd"},  //
      {"", ""},              //
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text.toStdString();

  QByteArray out("kept");
  EXPECT_FALSE(Base64DecodeBuf("QQ=", out));
  EXPECT_TRUE(Base64DecodeBuf("YWJj", out));
  EXPECT_EQ(out, "abc");
}

TEST(Base64Test, DecodedSize) {
  // Three bytes for every four characters, less one for each "=": "QUI=" gives 3 - 1 = 2. A length
  // that is not a multiple of 4 gives 0.
  EXPECT_EQ(Base64DecodedSize("YWJj"), 3);
  EXPECT_EQ(Base64DecodedSize("QUI="), 2);
  EXPECT_EQ(Base64DecodedSize("QQ=="), 1);
  EXPECT_EQ(Base64DecodedSize(""), 0);
  EXPECT_EQ(Base64DecodedSize("QQ="), 0);
  EXPECT_EQ(Base64DecodedSize("YWJjYWJj"), 6);
}

TEST(Base64Test, StreamCopies) {
  QByteArray store("0123456789");
  QBuffer buffer(&store);
  ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
  buffer.seek(4);
  EXPECT_EQ(StreamToAnsiString(buffer), "456789");
  EXPECT_EQ(buffer.pos(), 10);
  EXPECT_EQ(StreamToAnsiString(buffer), "");

  buffer.seek(2);
  AnsiStringToStream("ab", buffer);
  EXPECT_EQ(buffer.pos(), 4);
  AnsiStringToStream("", buffer);
  // From position 8 the text overwrites two bytes and lengthens the store by one, from 10 to 11.
  buffer.seek(8);
  AnsiStringToStream("XYZ", buffer);
  EXPECT_EQ(store, "01ab4567XYZ");

  QBuffer readOnly(&store);
  ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
  EXPECT_THROW(AnsiStringToStream("x", readOnly), EWriteError);
}
