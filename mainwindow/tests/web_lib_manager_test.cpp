/*
 * Checks the round trip between search replies and the library page. TWebLibManager parses a reply
 * into Data, ResQuery sorts and cuts it into ResIdx, and BuildPage turns it into HTML for the
 * browser. Links in that page write to the console, and OnConsoleMessage turns such a message into
 * a sort, a search or a withdrawal. Searches answer through the event loop, so the tests wait for
 * the number of loaded pages before they look at results. The last suite covers when the menu
 * entry shows and opens its window.
 */
#include "mainwindow/web_lib_manager.h"

#include <gtest/gtest.h>

#include <QTest>

#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/main_form_tour.h"
#include "mainwindow/tests/web_lib_fixture.h"
#include "mainwindow/web_lib_page.h"
#include "mainwindow/web_library.h"
#include "testsupport/loopback_http_server.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;

namespace {

// Records what the manager sends, in order, and runs none of it. No link can be clicked here, so
// the tests pass console messages to OnConsoleMessage themselves.
struct TFakeBrowser : TWebLibBrowser {
  QStringList pages, scripts;
  void LoadHTMLString(const QString& Html) override { pages << Html; }
  void ExecuteJavascript(const QString& Script) override { scripts << Script; }
};

class WebLibManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    // The bitmap library outlives a suite, so it is opened only if no earlier suite in the process
    // did so.
    if (!BitmapLibOpen())
      OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), BitmapLibPassword());
  }
  void SetUp() override {
    SettingsIni().WriteString("Authorize", "name", "Ann");
    SettingsIni().WriteString("Authorize", "email", "ann@example.org");
    lib.ShowInfo = [this](const QString& text) { told << text; };
    // Answers yes to each question, so a withdrawal goes through; asked keeps the text for the
    // checks.
    m.Confirm = [this](const QString& q) {
      asked << q;
      return true;
    };
    // Shares told with lib.ShowInfo above, so an entry there does not tell which of the two spoke.
    m.Inform = [this](const QString& t) { told << t; };
  }
  void TearDown() override {
    SettingsIni().EraseSection("WebLibrary");
    SettingsIni().EraseSection("Authorize");
  }
  // File names in the order and selection the last query left: ResIdx holds indices into Data.
  QStringList Names() const {
    QStringList r;
    for (int i : m.ResIdx) r << m.Data[i].FileName;
    return r;
  }

  TWebLibrary lib;
  // Built from lib, which must therefore stay declared before it: members are constructed in order
  // and destroyed in reverse.
  TWebLibManager m{lib};
  TFakeBrowser browser;
  QStringList asked, told;
};

TEST(WebLibPage, ServerTextIsEscapedForHtmlAndForTheScriptString) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  EXPECT_EQ(JsStringEscape("ab9');\u00e9"), "ab9\\u0027\\u0029\\u003b\\u00e9");
  // Two layers of escaping: the message is escaped for the script string first, then the whole
  // onclick value for HTML. A browser undoes them the other way round, HTML first, so the message
  // is still plain string content when the script runs.
  const QString link = MakeConsoleLink("delwebitem:5:x');alert(1)//", "X", "Delete \"it\"");
  EXPECT_EQ(link,
            "<a href=\"#\" onclick=\"console.log(&#39;delwebitem\\u003a5\\u003ax\\u0027\\u0029\\u003balert"
            "\\u00281\\u0029\\u002f\\u002f&#39;);return false;\" title=\"Delete &quot;it&quot;\">X</a>");
  struct Case {
    int n;
    const char* html;
  };
  // The scale runs past five stars: 6 gives five full ones, 5 gives four and a smaller fifth, 2
  // gives two full and three hollow.
  for (const Case& c :
       {Case{6, "&#9733;&#9733;&#9733;&#9733;&#9733;"},
        Case{5, "&#9733;&#9733;&#9733;&#9733;<span style=\"font-size:67%;\">&#9733;</span>"},
        Case{2, "&#9733;&#9733;&#9734;&#9734;&#9734;"}, Case{0, "&#9734;&#9734;&#9734;&#9734;&#9734;"}})
    EXPECT_EQ(GetPrecisionHTML(c.n), c.html) << c.n;
}

// A page template comes with the style sheet right after its "<head>"; one without a head stays as
// it is.
TEST_F(WebLibManagerTest, APageTemplateTakesTheStyleAfterItsHead) {
  const QString style = GetLibText("style.html");
  // With an empty style sheet the comparison below would hold even if nothing were inserted.
  ASSERT_FALSE(style.isEmpty());
  const QString raw = GetLibText("weblib.html");
  ASSERT_EQ(raw.count("<head>"), 1);
  const QString page = LoadWebPageTemplate("weblib.html");
  // 6 is the length of "<head>", so the style is expected directly behind the tag.
  const qsizetype head = raw.indexOf("<head>") + 6;
  EXPECT_EQ(page, raw.left(head) + style + raw.mid(head));
  const QString error = GetLibText("error.html");
  ASSERT_FALSE(error.isEmpty());
  ASSERT_FALSE(error.contains("<head>"));
  EXPECT_EQ(LoadWebPageTemplate("error.html"), error);
}

TEST_F(WebLibManagerTest, HostileServerFieldsStayText) {
  m.ParseResult(QString::fromUtf8(weblibtests::HostileReply()));
  // Withdraw links appear in this mode, and they carry the file name into a script string as well
  // as into HTML.
  m.MyFilesMode = true;
  const QString page = m.BuildPage();
  EXPECT_TRUE(page.contains("&lt;script&gt;console.log(&#39;#MYFILES&#39;)&lt;/script&gt;"));
  EXPECT_TRUE(page.contains("&lt;img src=x onerror=console"));
  EXPECT_FALSE(page.contains("<script>console.log('#MYFILES')"));
  EXPECT_FALSE(page.contains("<img"));
  EXPECT_FALSE(page.contains("');console.log('#REFRESH')"));
  // The server's own "&amp;" is escaped once more, not decoded, and "%tablecontent%" is not filled
  // in although the template mechanism uses such marks.
  EXPECT_TRUE(page.contains("&amp;amp; %tablecontent% &lt;/td&gt;")) << "a placeholder in server text stays";
  // The name ends at its first dot, which lies inside "console.log": "x');console" is what remains
  // to be escaped.
  EXPECT_TRUE(page.contains("delwebitem\\u003a11\\u003ax\\u0027\\u0029\\u003bconsole"));
}

TEST_F(WebLibManagerTest, SortingByDateThenAuthorAndFileNamesUpToTheirFirstDot) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/bikelibrary/searchall.php", {200, weblibtests::OrdinaryReply()});
  SetLibraryServerAddress(server.BaseAddress());
  m.ShowInBrowser(&browser);
  m.RefreshPage(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return browser.pages.size() == 2; }, 15000));
  ASSERT_EQ(m.Data.size(), 3u);
  // Zeros for the last two arguments mean no limit and no offset, so the three files all come
  // back.
  m.ResQuery(m.Order1, m.Order2, !m.OrderDesc, 0, 0);
  EXPECT_EQ(Names(), QStringList({"late.bike.qvk", "middle.qvk", "early.qvk"})) << "newest first";
  // Drops the page loaded before the results, so that index 0 is the result page from here on.
  browser.pages.removeFirst();
  EXPECT_TRUE(browser.pages[0].contains(">late</a>"));
  EXPECT_TRUE(browser.pages[0].contains("<strong>Date</strong> &#9660;"));
  EXPECT_FALSE(browser.pages[0].contains("delwebitem")) << "no withdraw links among all files";

  // Date is already the sort column, so choosing it again turns the direction round; the arrow
  // changes from down to up.
  EXPECT_TRUE(m.OnConsoleMessage("sort:date"));
  m.ResQuery(m.Order1, m.Order2, !m.OrderDesc, 0, 0);
  EXPECT_EQ(Names(), QStringList({"early.qvk", "middle.qvk", "late.bike.qvk"}));
  EXPECT_EQ(browser.pages.size(), 2) << "a sort rebuilds the page without a new search";
  EXPECT_TRUE(browser.pages[1].contains("<strong>Date</strong> &#9650;"));

  // A new column becomes the first key and the former one, date, moves to second place.
  EXPECT_TRUE(m.OnConsoleMessage("sort:author"));
  EXPECT_EQ(m.Order1, lfAuthor);
  EXPECT_EQ(m.Order2, lfDate);
  EXPECT_FALSE(m.OrderDesc);
  // Two files after skipping one: ann's late.bike.qvk is passed over, leaving Bob's and Cid's.
  m.ResQuery(m.Order1, m.Order2, !m.OrderDesc, 2, 1);
  EXPECT_EQ(Names(), QStringList({"early.qvk", "middle.qvk"})) << "ann, Bob, Cid without regard to case";
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(m.OnConsoleMessage("rm -rf"));
  // The id must be a number throughout; "5x" is refused like an unknown command.
  EXPECT_FALSE(m.OnConsoleMessage("webitem:5x"));
}

TEST_F(WebLibManagerTest, WithdrawingAFileAsksWithdrawsAndShowsTheListAgain) {
  TLoopbackHttpServer server(3, 20s);
  server.Script("/bikelibrary/search.php", {200, weblibtests::OrdinaryReply()});
  server.Script("/bikelibrary/approve.php", {200, "approved set to 0"});
  SetLibraryServerAddress(server.BaseAddress());
  m.ShowInBrowser(&browser);
  EXPECT_TRUE(m.OnConsoleMessage("#MYFILES"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return browser.pages.size() == 2; }, 15000));
  EXPECT_TRUE(browser.pages[1].contains("delwebitem\\u003a8\\u003aearly"));
  // The message carries the id for the request and the name for the question. Once confirmed,
  // approve.php is called with approved=0 and the list is searched again, which brings the third
  // page.
  EXPECT_TRUE(m.OnConsoleMessage("delwebitem:8:early"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("\"early\""));
  EXPECT_TRUE(told.contains("OK"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return browser.pages.size() == 3; }, 15000));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].Path, "/bikelibrary/approve.php");
  EXPECT_EQ(requests[1].Params.value("file_id"), "8");
  EXPECT_EQ(requests[1].Params.value("approved"), "0");
  EXPECT_EQ(requests[2].Params.value("myfiles"), "1");
  EXPECT_TRUE(browser.scripts.contains("document.getElementById( \"overlay\" ).style.display = \"block\";"));
}

TEST_F(WebLibManagerTest, AFailedSearchShowsTheRetryRow) {
  // A reply that starts with "ERROR:" stands for a failed search, so this case needs neither
  // server nor browser.
  m.ParseResult("ERROR:No web library server is set");
  EXPECT_TRUE(m.Error());
  const QString page = m.BuildPage();
  EXPECT_TRUE(page.contains("console.log('#REFRESH');return false;"));
  EXPECT_TRUE(page.contains(">Retry</a>"));
}

}  // namespace

namespace {

TEST(WebLibraryEntry, ShowsOnlyWithAServerAndAWindowToShowItIn) {
  TMainSnapshot s;
  EXPECT_FALSE(MainCommandStates(s).Visible[mcWebLibrary]);
  EXPECT_FALSE(MainCommandStates(s).Enabled[mcWebLibrary]);
  // Another command stays visible, which shows that the empty snapshot does not simply hide
  // everything.
  EXPECT_TRUE(MainCommandStates(s).Visible[mcShowTips]);
  s.HasLibraryWindow = true;
  EXPECT_TRUE(MainCommandStates(s).Visible[mcWebLibrary]);
  EXPECT_TRUE(MainCommandStates(s).Enabled[mcWebLibrary]);

  int shown = 0;
  SetWebLibraryWindowFunc([&](QWidget*) { ++shown; });
  SetLibraryServerAddress("");
  EXPECT_FALSE(WebLibraryWindowAvailable());
  // Without a server address this call must do nothing; the count of 1 below comes from the second
  // call alone.
  MainFormWebLibrary(nullptr);
  SetLibraryServerAddress("https://lib.example/");
  EXPECT_TRUE(WebLibraryWindowAvailable());
  MainFormWebLibrary(nullptr);
  EXPECT_EQ(shown, 1);
  // The function holds a reference to the local counter, so it has to be removed before the test
  // returns.
  SetWebLibraryWindowFunc(nullptr);
  EXPECT_FALSE(WebLibraryWindowAvailable());
  SettingsIni().EraseSection("WebLibrary");
}

}  // namespace
