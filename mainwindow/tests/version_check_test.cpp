/*
 * Checks the free functions behind the update check and the installer download with literal input
 * and no network. They cover the path of an update: the request address, the parsing of the reply
 * against a build date, the release history lines, the progress figures, and the name and digest
 * of the stored file. The tests share only the fixed build date, and the digest test alone touches
 * the disk, in a temporary folder.
 */
#include "mainwindow/version_check.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Newer means strictly later than this day: a reply dated 2026-06-01 is NotNewer.
const QDate kBuild(2026, 6, 1);

TEST(VersionCheckTest, RequestNeedsAServer) {
  EXPECT_TRUE(VersionCheckRequest("").isEmpty());
  EXPECT_EQ(VersionCheckRequest("https://lib.example/"),
            "https://lib.example/bikelibrary/latestversion.php?product_id=3");
}

TEST(VersionCheckTest, Replies) {
  struct Case {
    const char* reply;
    TVersionReplyResult result;
    const char* action;
    const char* data;
  };
  using R = TVersionReplyResult;
  // Either line ending works, blank lines between fields are skipped, and a one-digit month or day
  // is accepted. NOTHING gives NotNewer even with a 2030 date. The years 2005 and 2033 are refused
  // although the dates exist, and 2030-02-30 passes plain month and day ranges but is not a
  // calendar date.
  const Case cases[] = {
      {"2030-1-5\r\nURL\r\nhttps://get.example/\r\n", R::Newer, "URL", "https://get.example/"},
      {"2030-01-05\n\n\nDOWNLOAD\n\nhttps://get.example/setup.bin\nmore", R::Newer, "DOWNLOAD",
       "https://get.example/setup.bin"},
      {"2030-01-05\nNOTHING\n\n", R::NotNewer, "NOTHING", ""},
      {"2026-06-01\nURL\nx\n", R::NotNewer, "URL", "x"},
      {"2020-01-01\nMSG\nhello\n", R::NotNewer, "MSG", "hello"},
      {"", R::Invalid, "", ""},
      {"2005-01-01\nURL\nx", R::Invalid, "", ""},
      {"2033-01-01\nURL\nx", R::Invalid, "", ""},
      {"2030-0-01\nURL\nx", R::Invalid, "", ""},
      {"2030-13-01\nURL\nx", R::Invalid, "", ""},
      {"2030-01-00\nURL\nx", R::Invalid, "", ""},
      {"2030-01-32\nURL\nx", R::Invalid, "", ""},
      {"2030-02-30\nURL\nx", R::Invalid, "", ""},
      {"<html>error</html>", R::Invalid, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const TVersionReply r = ParseVersionReply(c.reply, kBuild);
    EXPECT_EQ(r.Result, c.result);
    if (c.result == R::Invalid) continue;
    EXPECT_EQ(r.Action, c.action);
    EXPECT_EQ(r.Data, c.data);
  }
  // Info keeps both marker lines, which ReleaseHistoryLines needs to find the list.
  EXPECT_EQ(
      ParseVersionReply("2030-01-05\nMSG\nhi\nRELEASEHISTORY BEGIN\na\nRELEASEHISTORY END", kBuild).Info,
      "RELEASEHISTORY BEGIN\na\nRELEASEHISTORY END");
}

TEST(VersionCheckTest, ReleaseHistory) {
  QString thirty = "RELEASEHISTORY BEGIN\r\n";
  for (int i = 1; i <= 30; ++i) thirty += QStringLiteral(" line %1 \n\n").arg(i);
  thirty += "RELEASEHISTORY END\nrest";
  const QStringList lines = ReleaseHistoryLines(thirty);
  // Thirty entries become 24 plus a closing "...", 25 in all; blank lines and the text after the
  // end marker do not count.
  ASSERT_EQ(lines.size(), 25);
  EXPECT_EQ(lines.first(), "line 1");
  EXPECT_EQ(lines[23], "line 24");
  EXPECT_EQ(lines.last(), "...");
  EXPECT_TRUE(ReleaseHistoryLines("RELEASEHISTORY BEGIN\na\nb").isEmpty()) << "no end marker";
  // The begin marker must open the text.
  EXPECT_TRUE(ReleaseHistoryLines("notes\nRELEASEHISTORY BEGIN\na\nRELEASEHISTORY END").isEmpty());
  EXPECT_EQ(ReleaseHistoryLines("RELEASEHISTORY BEGIN\ta\r\n\r\nb\nRELEASEHISTORY END"),
            QStringList({"a", "b"}));
}

TEST(VersionCheckTest, Progress) {
  EXPECT_EQ(DownloadPercent(15000000, 30000000), 50);
  // Kilobytes are cut, not rounded: 30000000 / 1024 is 29296.9 and shows as 29296.
  EXPECT_EQ(DownloadProgressText(15000000, 30000000), "14648 of 29296 KBytes");
  // A total of zero counts as complete, so there is no division by zero.
  EXPECT_EQ(DownloadPercent(1, 0), 100);
  EXPECT_EQ(DownloadPercent(1, 1), 100);
  EXPECT_EQ(DownloadPercent(3000000000LL, 6000000000LL), 50) << "files beyond 2 GB";
}

TEST(VersionCheckTest, InstallerNameAndDigest) {
  EXPECT_EQ(InstallerFileName("https://get.example/dl/Quivert-Setup_2.1.exe?x=1"), "Quivert-Setup_2.1.exe");
  // The encoded slashes count as separators and the leading dot is dropped, so the name can
  // neither leave the folder nor be hidden.
  EXPECT_EQ(InstallerFileName("https://get.example/a/..%2F..%2F.bashrc"), "bashrc");
  EXPECT_EQ(InstallerFileName("https://get.example/"), "");
  QTemporaryDir dir;
  const QString f = dir.filePath("x.bin");
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("abc");
  // Closing writes out the buffered bytes before the digest reads the file by name.
  file.close();
  EXPECT_EQ(FileSha256(f), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(FileSha256(dir.filePath("missing")), "");
}

TEST(VersionCheckTest, OnlyWebAddressesGoToTheDesktop) {
  for (const char* yes : {"https://get.example/", "HTTP://get.example/page"})
    EXPECT_TRUE(IsWebAddress(yes)) << yes;
  // A web scheme without a host is refused too.
  for (const char* no :
       {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "smb://h/s", "", "https://"})
    EXPECT_FALSE(IsWebAddress(no)) << no;
}

}  // namespace
