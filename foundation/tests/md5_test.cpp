/*
 * Checks the MD5 digests of byte strings and of files against one table of known values, so both
 * ways must agree. A file that cannot be read gives an empty text, and the numbered log lines show
 * how far the calculation came.
 */
#include "foundation/md5.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/tests/log_capture.h"

namespace {

// The text is a QByteArray so that it can hold a zero byte; such a case must pass its length, or
// the text would end at the zero.
struct DigestCase {
  QByteArray text;
  const char* digest;
};

// RFC 1321, appendix A.5, and bytes beyond ASCII.
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {QByteArray("\xe4\x00\xff", 3), "56daa19354aea6df60f4909836551aa5"},
};

TEST(Md5Test, StringDigestsAreStandardAndLowerCase) {
  for (const DigestCase& c : kDigests)
    EXPECT_EQ(MD5HexOfString(c.text), QByteArray(c.digest)) << c.text.toHex().constData();
}

TEST(Md5Test, FileDigestEqualsDigestOfItsBytes) {
  QTemporaryDir dir;
  for (const DigestCase& c : kDigests) {
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.text);
    // Closing writes out the buffered bytes before MD5HexOfFile opens the same path.
    f.close();
    EXPECT_EQ(MD5HexOfFile(path), QString::fromLatin1(c.digest));
  }
}

TEST(Md5Test, FileThatCannotBeReadGivesEmptyText) {
  QTemporaryDir dir;
  EXPECT_EQ(MD5HexOfFile(dir.filePath(QStringLiteral("missing.bin"))), QString());
  // A folder exists but has no bytes to read, so it fails like a missing file.
  EXPECT_EQ(MD5HexOfFile(dir.path()), QString());
  EXPECT_EQ(MD5HexOfFile(QString()), QString());
}

TEST(Md5Test, FileDigestLogsHowFarItCame) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.bin"));
  // A failed read jumps from step 2 to step 8, with the exception logged in between.
  EXPECT_EQ(LoggedWhile([&] { MD5HexOfFile(missing); }),
            QStringList({"md5f 0", "md5f 1", "md5f 2", "Except MD5 EReadError \"" + missing + "\"", "md5f 8",
                         "md5f 9", "md5f 10"}));
  const QString empty = dir.filePath(QStringLiteral("empty.bin"));
  QFile(empty).open(QIODevice::WriteOnly);
  QStringList all;
  for (int i = 0; i <= 10; ++i) all << QStringLiteral("md5f %1").arg(i);
  EXPECT_EQ(LoggedWhile([&] { EXPECT_EQ(MD5HexOfFile(empty), QString::fromLatin1(MD5HexOfString({}))); }),
            all);
}

}  // namespace
