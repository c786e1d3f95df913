/*
 * Covers the library client from the bottom up: request URLs, reply parsing, cleaning of server
 * text and file names, then TWebLibrary against a loopback server. Requests are built from the
 * server address and the identity in the settings, which the fixture fixes so that the signature
 * can be computed here. Searches hand their reply, or a text starting with "ERROR:", to a
 * callback. Downloads and approvals wait for the answer, return a result and report trouble
 * through ShowInfo, which the fixture collects in shown.
 */
#include "mainwindow/web_library.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "appframe/task_dialog_decs.h"
#include "foundation/settings_store.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/qt_wait.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;
using testsupport::TScriptedReply;

namespace {

// Lower-case hex digest, computed apart from the library code so that the expected signatures do
// not depend on it.
QString Md5(const QByteArray& s) {
  return QString::fromLatin1(QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex());
}

class WebLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsIni().WriteString("Authorize", "name", "Ann Rider");
    SettingsIni().WriteString("Authorize", "email", "ann@example.org");
    // The secret is part of the signed text; a fixed value makes the md5 parameter predictable.
    SettingsIni().WriteString("WebLibrary", "RequestSecret", "K3y");
    lib.ShowInfo = [this](const QString& m) { shown << m; };
  }
  void TearDown() override {
    SettingsIni().EraseSection("WebLibrary");
    SettingsIni().EraseSection("Authorize");
  }
  void UseServer(const TLoopbackHttpServer& s) { SetLibraryServerAddress(s.BaseAddress()); }

  TWebLibrary lib;
  QStringList shown;
};

TEST_F(WebLibraryTest, NoServerSetMeansOnlineIsOff) {
  struct Case {
    const char* address;
    bool on;
  };
  // An address takes effect only with http or https. Other schemes leave it empty, the same state
  // as no server at all.
  for (const Case& c : {Case{"", false}, Case{"ftp://lib.example/", false}, Case{"file:///tmp/", false},
                        Case{"https://lib.example", true}, Case{"http://127.0.0.1:8/x/", true}}) {
    SetLibraryServerAddress(c.address);
    EXPECT_EQ(!LibraryServerAddress().isEmpty(), c.on) << c.address;
  }
  EXPECT_EQ(LibraryServerAddress(), "http://127.0.0.1:8/x/");
  SetLibraryServerAddress("");
  EXPECT_TRUE(SearchRequest({}).isEmpty());
  QString reply;
  QObject target;
  // The callback has run by the time the call returns, as reply is checked without letting the
  // event loop turn.
  lib.SearchAllFiles(&target, [&](const QString& r) { reply = r; });
  EXPECT_EQ(reply, "ERROR:" + kNoLibraryServer);
  EXPECT_EQ(lib.DownloadBike("5"), nullptr);
  EXPECT_FALSE(lib.ApproveLibraryFile(false, "5"));
  // One message each from the download and the approval; the search told its callback instead and
  // showed nothing.
  EXPECT_EQ(shown, QStringList({kNoLibraryServer, kNoLibraryServer}));
}

TEST_F(WebLibraryTest, QueriesCarryTheirParametersInOrderAndTheSignature) {
  SetLibraryServerAddress("https://lib.example/");
  // Signed are the name, the mail address, a 3 and the secret, joined without separators. The name
  // goes in unencoded, although the URL carries it as Ann%20Rider. Search bounds and file ids are
  // not part of it, so the same value ends each request below.
  const QString sig = Md5("Ann Riderann@example.org3K3y");
  EXPECT_EQ(SearchRequest({}),
            "https://lib.example/bikelibrary/search.php?username=Ann%20Rider&email=ann@example.org"
            "&product_id=3&fileversion=14&filetype=0&md5=" +
                sig);
  // Fields that are zero or false leave their parameter out, as the bare search above shows; here
  // each set one appears, in this fixed order.
  TLibrarySearch s{100, 160, 2019, 3, true, false};
  EXPECT_EQ(SearchRequest(s),
            "https://lib.example/bikelibrary/search.php?username=Ann%20Rider&email=ann@example.org"
            "&product_id=3&fileversion=14&filetype=0&tmin=100&tmax=160&year=2019&precision=3"
            "&myfiles=1&md5=" +
                sig);
  TLibrarySearch dialog;
  // Forces both travel bounds into the query, so the lower one is sent even as 0, while year and
  // precision stay out.
  dialog.AlwaysTravel = true;
  dialog.TMax = 100000;
  EXPECT_TRUE(SearchRequest(dialog).contains("&tmin=0&tmax=100000&md5="));
  EXPECT_TRUE(DownloadRequest("77").endsWith("&file_id=77&md5=" + sig));
  EXPECT_TRUE(ApproveRequest(false, "77").endsWith("&file_id=77&approved=0&md5=" + sig));
  EXPECT_TRUE(ApproveRequest(true, "78").endsWith("&file_id=78&approved=1&md5=" + sig));

  SettingsIni().WriteString("Authorize", "email", "bob@example.org");
  EXPECT_FALSE(SearchRequest({}).endsWith(sig)) << "the signature follows the identity";
  SettingsIni().EraseSection("Authorize");
  // Without an identity the two searches differ: searchall.php gets an empty user name, search.php
  // gets "Unknown".
  EXPECT_TRUE(
      SearchAllRequest().startsWith("https://lib.example/bikelibrary/searchall.php?username=&email=&"));
  EXPECT_TRUE(SearchRequest({}).startsWith("https://lib.example/bikelibrary/search.php?username=Unknown&"));
}

TEST_F(WebLibraryTest, SearchLineFields) {
  // Fields are split at blanks except inside quotes, and the date and time together make one
  // value. The display name loses its outer blanks.
  const TWebLibraryFile f = ParseSearchLine(
      R"(42 "Trail One.qvk" " Brand Trail " 2021 2023-05-06 07:08:09 "Ann" 150 160 3 1 7 img42.jpg)");
  EXPECT_EQ(f.ID, "42");
  EXPECT_EQ(f.FileName, "Trail One.qvk");
  EXPECT_EQ(f.Name, "Brand Trail");
  EXPECT_EQ(f.Year, 2021);
  EXPECT_EQ(f.Date, QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
  EXPECT_EQ(f.Author, "Ann");
  EXPECT_EQ(f.RTravel, 150);
  EXPECT_EQ(f.FTravel, 160);
  EXPECT_EQ(f.Precision, 3);
  EXPECT_EQ(f.Protection, 1);
  EXPECT_EQ(f.LinkMode, 7);
  EXPECT_EQ(f.ImageFile, "img42.jpg");

  // Bad values do not reject the line. Month 13 with hour 25 gives an invalid date, "x" gives 0,
  // and the fields behind them keep their places, so FTravel is still 5.
  const TWebLibraryFile odd = ParseSearchLine(R"(9 "a" "b" 0 2023-13-01 25:00:00 "c" x 5 1 0 0 -)");
  EXPECT_EQ(odd.ID, "9");
  EXPECT_EQ(odd.Year, 0);
  EXPECT_FALSE(odd.Date.isValid());
  EXPECT_EQ(odd.RTravel, 0);
  EXPECT_EQ(odd.FTravel, 5);
}

TEST_F(WebLibraryTest, DownloadAndWithdrawReplies) {
  EXPECT_EQ(ParseDownloadReply("no marker\nline"), nullptr);
  EXPECT_EQ(ParseDownloadReply(""), nullptr);
  // Null and empty differ: null means the marker was missing, an empty list means it came with no
  // text after it.
  const auto onlyMarker = ParseDownloadReply(kDownloadMarker + "\r\n");
  ASSERT_NE(onlyMarker, nullptr);
  EXPECT_TRUE(onlyMarker->isEmpty());
  // Lines are trimmed and blank ones dropped, whichever mix of \r and \n separates them, so two
  // lines are left of this text.
  const auto text = ParseDownloadReply(kDownloadMarker + "\n  <a>  \r\n\r\n\n<b/>\r");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, QStringList({"<a>", "<b/>"}));
  // Case and surrounding white space do not matter, but the value must be 0: a reply with 1 does
  // not confirm a withdrawal.
  for (const char* yes : {"approved set to 0", "  Approved SET to 0 \r\n"})
    EXPECT_TRUE(ConfirmsWithdrawal(yes));
  for (const char* no : {"approved set to 1", "", "error"}) EXPECT_FALSE(ConfirmsWithdrawal(no));
}

TEST_F(WebLibraryTest, ServerTextCannotBecomeMarkup) {
  const QString evil = "<a href=\"file:///etc\">click</a><img src=x>\x01ok";
  const QString plain = PlainServerText(evil);
  EXPECT_FALSE(plain.contains('<'));
  EXPECT_FALSE(plain.contains(QChar(1)));
  EXPECT_TRUE(plain.endsWith("ok"));
  // The cleaned text also goes through the dialog's own HTML conversion, since that is where a
  // surviving link would turn into markup.
  const QString html = TaskDialogTextToHtml(plain, true, Qt::blue, nullptr);
  EXPECT_FALSE(html.contains("<a ")) << html.toStdString();
  EXPECT_FALSE(html.contains("<img"));
  // The limit counts the kept characters; a cut text is three longer, here 100 + 3.
  EXPECT_EQ(PlainServerText(QString(5000, 'x'), 100).size(), 103);
}

TEST_F(WebLibraryTest, DownloadedNamesStayBareAndInsideTheLibraryFolder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Folders go with either kind of slash, as do leading dots and characters such as < > | : * ?.
  // The ending is put in lower case, or added behind a foreign one, so "name.exe" becomes
  // "name.exe.qvk". When nothing is left the name is "bike.qvk".
  const Case cases[] = {
      {"Trail One.qvk", "Trail One.qvk"},
      {"../../etc/passwd", "passwd.qvk"},
      {"C:\\Users\\x\\evil.QVK", "evil.qvk"},
      {".hidden.qvk", "hidden.qvk"},
      {"a<b>|c:d*e?.qvk", "abcde.qvk"},
      {"", "bike.qvk"},
      {"../..", "bike.qvk"},
      {"name.exe", "name.exe.qvk"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanBikeFileName(c.in), c.out) << c.in;

  QTemporaryDir bikes;
  const QString folder = WebLibraryFolder(bikes.path());
  EXPECT_EQ(QDir(folder).dirName(), "Web library");
  EXPECT_TRUE(QDir(folder).exists());
  const QString first = UniqueFileIn(folder, "bike.qvk");
  EXPECT_EQ(first, QDir(folder).filePath("bike.qvk"));
  // The temporary QFile creates an empty file and closes it at the end of the statement; that is
  // enough for the next call to move on to "(2)".
  QFile(first).open(QIODevice::WriteOnly);
  EXPECT_EQ(UniqueFileIn(folder, "bike.qvk"), QDir(folder).filePath("bike (2).qvk"));
}

TEST_F(WebLibraryTest, WebReference) {
  // The unquoted file name ends at the first blank, so "rest" is ignored. A bare id is valid too
  // and leaves both names empty.
  const TWebReference r = ParseWebReference(R"(123 "Brand Trail" trail.qvk rest)");
  EXPECT_EQ(r.WebID, "123");
  EXPECT_EQ(r.DisplayName, "Brand Trail");
  EXPECT_EQ(r.FileName, "trail.qvk");
  const TWebReference bare = ParseWebReference("55");
  EXPECT_EQ(bare.WebID, "55");
  EXPECT_TRUE(bare.DisplayName.isEmpty());
  EXPECT_TRUE(bare.FileName.isEmpty());
}

TEST_F(WebLibraryTest, RequestsAgainstTheLoopbackServer) {
  TLoopbackHttpServer server(6, 30s);
  UseServer(server);
  server.Script("/bikelibrary/search.php",
                {200, (kSearchMarker + "\n1 \"a.qvk\" \"A\" 0 2020-01-01 00:00:00 \"x\" "
                                       "100 120 1 0 0 -\n")
                          .toUtf8()});
  server.Script("/bikelibrary/searchall.php", {500, "<b>down</b>"});
  server.Script("/bikelibrary/download.php", {200, (kDownloadMarker + "\r\nline 1\r\nline 2\r\n").toUtf8()});
  server.Script("/bikelibrary/approve.php", {200, "approved set to 0\n"});

  QObject target;
  QString reply;
  lib.SearchLibrary(0, 0, 0, true, &target, [&](const QString& r) { reply = r; });
  WAIT_TRUE(!reply.isEmpty(), 10000);
  EXPECT_TRUE(reply.startsWith(kSearchMarker));
  EXPECT_EQ(lib.SearchCount(), 1);

  // The wait below ends as soon as reply holds text, so the old reply must go first or it would
  // pass at once.
  reply.clear();
  lib.SearchAllFiles(&target, [&](const QString& r) { reply = r; });
  WAIT_TRUE(!reply.isEmpty(), 10000);
  EXPECT_TRUE(reply.startsWith("ERROR:HTTP error 500")) << reply.toStdString();
  // The request URL carries the mail address, which begins with "ann"; an error text that quoted
  // the URL would show it.
  EXPECT_FALSE(reply.contains("ann")) << "no identity in error texts";

  const auto text = lib.DownloadBike("31");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, QStringList({"line 1", "line 2"}));
  EXPECT_TRUE(lib.ApproveLibraryFile(false, "31"));
  EXPECT_TRUE(shown.isEmpty());

  // An HTTP error on a synchronous request tells the user once.
  server.Script("/bikelibrary/download.php", {404, "gone"});
  EXPECT_EQ(lib.DownloadBike("404"), nullptr);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Internet connection failed...\r\rDetails:\rHTTP error"))
      << shown[0].toStdString();

  // Requests are listed in the order sent: 0 the search, 1 the search of all files, 2 the
  // download, 3 the withdrawal.
  const auto reqs = server.Requests();
  ASSERT_GE(reqs.size(), 4u);
  EXPECT_EQ(reqs[0].Params.value("myfiles"), "1");
  // The three zero arguments of the search add no bounds to its query.
  EXPECT_FALSE(reqs[0].Params.contains("tmin"));
  EXPECT_EQ(reqs[0].Params.value("username"), "Ann Rider");
  EXPECT_EQ(reqs[0].Params.value("md5"), Md5("Ann Riderann@example.org3K3y"));
  EXPECT_EQ(reqs[2].Params.value("file_id"), "31");
  EXPECT_EQ(reqs[3].Params.value("approved"), "0");
}

// A search asked for while another runs is told so; the running one still gets its own reply.
TEST_F(WebLibraryTest, SecondSearchWhileOneRunsHearsOfItsRefusal) {
  TLoopbackHttpServer server(1, 30s);
  UseServer(server);
  // The 300 ms delay keeps the first search running while the second is asked for.
  server.Script("/bikelibrary/search.php", {200, kSearchMarker.toUtf8(), "text/plain", 300ms});
  QObject target;
  QString first, second;
  lib.SearchLibrary(0, 0, 0, false, &target, [&](const QString& r) { first = r; });
  lib.SearchLibrary(0, 0, 0, true, &target, [&](const QString& r) { second = r; });
  WAIT_EQ(second, QString("ERROR:Request already running."), 10000);
  WAIT_EQ(first, kSearchMarker, 10000);
  // The refused search never reached the server.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebLibraryTest, ApprovalRepliesAreShownAsPlainText) {
  TLoopbackHttpServer server(2, 30s);
  UseServer(server);
  server.Script("/bikelibrary/approve.php", {200, "approved set to 1 <a href=\"x\">x</a>"});
  // This reply does not confirm a withdrawal, so the result is false and the text is shown, with
  // its markup made harmless to display.
  EXPECT_FALSE(lib.ApproveLibraryFile(true, "8"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("approved set to 1"));
  EXPECT_FALSE(shown[0].contains('<'));
}

TEST_F(WebLibraryTest, DownloadWithoutMarkerOrTooSlowGivesNothing) {
  TLoopbackHttpServer server(2, 30s);
  UseServer(server);
  server.Script("/bikelibrary/download.php", {200, "some other text"});
  EXPECT_EQ(lib.DownloadBike("1"), nullptr);
  // The raw reply stays available after a failed download, so a caller can still tell the user
  // what the server said.
  EXPECT_EQ(lib.LastReply(), "some other text");
  // The reply takes 1500 ms against the 100 ms limit set next, so the time-out comes first by a
  // wide margin.
  server.Script("/bikelibrary/download.php", {200, kDownloadMarker.toUtf8(), "text/plain", 1500ms});
  lib.HTTP().TimeOut = 100;
  // DownloadBike sets its own 20 s limit; a short one here goes through the component directly.
  lib.HTTP().URL = DownloadRequest("2");
  // Makes GetString wait for its end, which lets TimedOut be read straight after it; the flag is
  // put back afterwards.
  lib.HTTP().WaitThread = true;
  lib.HTTP().GetString();
  lib.HTTP().WaitThread = false;
  EXPECT_TRUE(lib.HTTP().TimedOut());
  EXPECT_TRUE(shown.isEmpty()) << "a time-out shows nothing by itself";
}

}  // namespace
