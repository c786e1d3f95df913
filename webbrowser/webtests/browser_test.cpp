/*
 * Tests the browser, the HTML form, the sandbox rule and the library page with a real web engine,
 * using loopback servers in place of the network. Page content is read by running scripts in the
 * page, and the waits keep the event loop turning so that queued loads and callbacks can arrive.
 * In the library tests a click in the page writes a console message, the fixture hands it to the
 * manager, and the manager answers through the adapter. Icon library, settings and DPI are shared
 * by the whole process, so the tests open, clear or reset them.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QToolButton>

#include "appframe/dpi_aware_form.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "mainwindow/tests/web_lib_fixture.h"
#include "mainwindow/web_lib_manager.h"
#include "mainwindow/web_library.h"
#include "testsupport/log_capture.h"
#include "testsupport/loopback_http_server.h"
#include "webbrowser/html_form.h"
#include "webbrowser/web_browser2.h"
#include "webbrowser/webengine_setup.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;

namespace {

// Upper limit of one ordinary wait in milliseconds; a wait ends as soon as its condition holds.
constexpr int kPageWaitMs = 30000;

// Runs a script in the page and waits for its result.
QVariant Evaluate(TWebBrowser2& b, const QString& script) {
  QVariant result;
  bool done = false;
  // runJavaScript returns at once and delivers the value later through the event loop, which
  // qWaitFor keeps running. After a time-out the test is marked as failed but goes on with an
  // invalid QVariant, which converts to an empty string or 0.
  b.page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, kPageWaitMs)) ADD_FAILURE() << "no script result";
  return result;
}

// A document that has no body yet gives an empty string instead of a script error, so this can be
// polled while a page loads.
QString BodyText(TWebBrowser2& b) {
  return Evaluate(b, "document.body ? document.body.innerText : ''").toString();
}

// A visible browser that records its console messages. A test that assigns its own OnConsoleMsg
// has to append to console itself.
struct TBrowserWindow {
  TWebBrowser2 browser;
  QStringList console;
  int loads = 0;
  TBrowserWindow() {
    browser.resize(1000, 700);
    browser.OnConsoleMsg = [this](TWebBrowser2*, const QString& m, const QString&, int, bool&) {
      console << m;
    };
    browser.OnEndLoad = [this](TWebBrowser2*, const QString&, int) { ++loads; };
    browser.show();
  }
  bool WaitForText(const QString& text) {
    return QTest::qWaitFor([&] { return BodyText(browser).contains(text); }, kPageWaitMs);
  }
};

TEST(WebBrowser2, TextLoadedRightAfterCreationShowsAndScriptsRun) {
  TBrowserWindow w;
  EXPECT_EQ(w.browser.url().toString(), TWebBrowser2::kBlankPage);
  // There is no wait after creation: the load of the blank page must not replace this text.
  w.browser.LoadHTMLString("<html><body><p id=\"p\">Hello bike</p></body></html>");
  ASSERT_TRUE(w.WaitForText("Hello bike"));
  // ExecuteJavascript returns nothing, so the console line and the changed paragraph are the
  // evidence that the script ran.
  w.browser.ExecuteJavascript(
      "console.log('from script'); document.getElementById('p').textContent = 'Changed';");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.console.contains("from script"); }, kPageWaitMs));
  EXPECT_TRUE(w.WaitForText("Changed"));
}

TEST(WebBrowser2, TwoQuickLoadsBothRun) {
  TLoopbackHttpServer server(2, 60s);
  server.Script("/one", {200, "<html><body>one</body></html>", "text/html"});
  server.Script("/two", {200, "<html><body>two</body></html>", "text/html"});
  TBrowserWindow w;
  w.browser.LoadURL(server.BaseAddress() + "one");
  w.browser.LoadURL(server.BaseAddress() + "two");
  // If the second call dropped the first before it started, the count would stay at 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 2; }, kPageWaitMs));
}

TEST(HTMLForm, SizeButtonsAndCaption) {
  // The first number is a percentage of the second or a size in pixels: 80 of 1920 gives 1536,
  // while 800 stays 800. 10 percent would be 192, so the minimum of 640 wins.
  EXPECT_EQ(HTMLFormExtent(80, 1920, 0), 1536);
  EXPECT_EQ(HTMLFormExtent(800, 1920, 0), 800);
  EXPECT_EQ(HTMLFormExtent(10, 1920, 640), 640);
  THTMLFormOptions o;
  // The starred item becomes the title, so two buttons remain and Close, the third item, has Tag
  // 1. Neither the bracketed icon name nor the blank after a comma ends up in the texts.
  o.ButtonCaptions = "*Library window, Refresh[refresh], Close";
  std::vector<int> clicked;
  o.OnButtonClick = [&](QDialog*, int tag) { clicked.push_back(tag); };
  std::unique_ptr<QDialog> form(CreateHTMLForm(QString(), o));
  EXPECT_EQ(form->windowTitle(), "Library window");
  const auto buttons = form->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0]->text(), "Refresh");
  EXPECT_EQ(buttons[1]->property("Tag").toInt(), 1);
  buttons[1]->click();
  EXPECT_EQ(clicked, std::vector<int>{1});
  // The delete runs only if the call returns, so a form built in spite of caClient would be freed
  // while the expectation fails.
  o.ControlsAlign = caClient;
  EXPECT_THROW(delete CreateHTMLForm(QString(), o), std::invalid_argument);
}

// The buttons take the icon named in their item, run from the right edge to the left and are sized
// for the DPI of the monitor.
TEST(HTMLForm, ButtonsTakeTheirIconsRunRightToLeftAndFollowTheDPI) {
  // The icon library stays open for the process, so another test may have opened it already.
  if (!BitmapLibOpen())
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), BitmapLibPassword());
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Set before the form is created, so that it is built for this DPI: a button measures 88 by 22
    // at 96 and 132 by 33 at 144, with gaps of 8 and 12.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    THTMLFormOptions o;
    o.ButtonCaptions = "Open[open], Close";
    std::unique_ptr<QDialog> form(CreateHTMLForm(QString(), o));
    // Shown first, so that the layout has placed the buttons before their positions are read.
    form->show();
    auto* open = form->findChild<QToolButton*>("bHTMLForm0");
    auto* close = form->findChild<QToolButton*>("bHTMLForm1");
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open->text(), "Open");
    EXPECT_FALSE(open->icon().isNull());
    EXPECT_TRUE(close->icon().isNull());
    EXPECT_EQ(open->size(), QSize(88 * dpi / 96, 22 * dpi / 96));
    const QPoint openRight = open->mapTo(form.get(), QPoint(open->width(), 0));
    const QPoint closeRight = close->mapTo(form.get(), QPoint(close->width(), 0));
    EXPECT_EQ(form->width() - openRight.x(), 8 * dpi / 96) << "the first item at the right edge";
    // The right edge of Open less its width is its left edge; the distance from there to the right
    // edge of Close is the gap between them, which puts Close on the left.
    EXPECT_EQ(openRight.x() - open->width() - closeRight.x(), 8 * dpi / 96);
    form->close();
  }
  // Called without /setdpi, so that the 144 of the last pass does not stay in force for later
  // tests.
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
}

TEST(WebBrowser2, LoadEventsReachTheOwnerAndAFailedLoadSaysWhere) {
  auto server = std::make_unique<TLoopbackHttpServer>(2, 60s);
  server->Script("/page", {200, "<html><body>page</body></html>", "text/html"});
  TBrowserWindow w;
  QStringList started, addresses;
  int status = 0;
  w.browser.OnStartLoad = [&](TWebBrowser2* sender, const QString& url) {
    EXPECT_EQ(sender, &w.browser);
    started << url;
  };
  // Replaces the counting handler of TBrowserWindow. A status of 0 means that no load has ended
  // with a code yet.
  w.browser.OnEndLoad = [&](TWebBrowser2*, const QString&, int code) { status = code; };
  w.browser.OnChangeAddress = [&](TWebBrowser2*, const QString& url) { addresses << url; };
  const QString page = server->BaseAddress() + "page";
  w.browser.LoadURL(page);
  ASSERT_TRUE(QTest::qWaitFor([&] { return status != 0; }, kPageWaitMs));
  EXPECT_TRUE(started.contains(page)) << started.join(' ').toStdString();
  EXPECT_TRUE(addresses.contains(page)) << addresses.join(' ').toStdString();
  EXPECT_EQ(status, 200);

  // Nothing listens on the server's port once it is gone.
  QString failedUrl;
  w.browser.OnErrorLoad = [&](TWebBrowser2*, int, const QString&, const QString& url) { failedUrl = url; };
  // Taken before reset(), as BaseAddress() needs the server object.
  const QString gone = server->BaseAddress() + "gone";
  server.reset();
  w.browser.LoadURL(gone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !failedUrl.isEmpty(); }, kPageWaitMs));
  EXPECT_EQ(failedUrl, gone);
}

TEST(HTMLForm, AFormThatCannotBeBuiltIsLoggedAndNotShown) {
  testsupport::TLogCapture log;
  THTMLFormOptions o;
  o.ButtonCaptions = "Close";
  o.ControlsAlign = caClient;
  // CreateHTMLForm throws for caClient; here the same error must end up in the log and the call
  // must return, without a modal window that would hold up the test.
  ShowHTMLForm(QStringLiteral("<p>x</p>"), o);
  EXPECT_TRUE(log.Text().contains("ShowHTMLForm Chromium")) << log.Text().toStdString();
  EXPECT_TRUE(log.Text().contains("ShowHTMLForm ControlsAlign invalid."));
}

TEST(WebEngineSetup, TheSandboxIsTurnedOffOnlyForRootAndOnlyWhenUnset) {
  // User id and variable state are passed in, so the root case is tested without being root or
  // touching the environment.
  EXPECT_TRUE(MustDisableSandbox(0, false));
  EXPECT_FALSE(MustDisableSandbox(0, true));
  EXPECT_FALSE(MustDisableSandbox(1000, false));
}

// Joins a library and its manager to a real browser page. The manager's questions are answered
// with yes and collected in asked, its notices are collected in told, and a notice from the
// library itself fails the test.
class WebLibraryPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    if (!BitmapLibOpen())
      OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), BitmapLibPassword());
  }
  void SetUp() override {
    SettingsIni().WriteString("Authorize", "name", "Ann");
    SettingsIni().WriteString("Authorize", "email", "ann@example.org");
    lib.ShowInfo = [](const QString& text) { ADD_FAILURE() << "told: " << text.toStdString(); };
    m.Inform = [this](const QString& t) { told << t; };
    m.Confirm = [this](const QString& q) {
      asked << q;
      return true;
    };
    // Takes the place of TBrowserWindow's handler, so it records the message itself before the
    // manager gets it.
    w.browser.OnConsoleMsg = [this](TWebBrowser2*, const QString& msg, const QString&, int, bool& r) {
      w.console << msg;
      r = m.OnConsoleMessage(msg);
    };
  }
  void TearDown() override {
    // The adapter and the browser are destroyed before the manager, so the manager must let go of
    // the adapter here.
    m.ShowInBrowser(nullptr);
    SettingsIni().EraseSection("WebLibrary");
    SettingsIni().EraseSection("Authorize");
  }
  struct TAdapter : TWebLibBrowser {
    TWebBrowser2* b;
    explicit TAdapter(TWebBrowser2* browser) : b(browser) {}
    void LoadHTMLString(const QString& h) override { b->LoadHTMLString(h); }
    void ExecuteJavascript(const QString& s) override { b->ExecuteJavascript(s); }
  };
  // The names travel as one string joined by '|' and are split again, so a name must not contain
  // that character. A table without rows gives a list with one empty string, not an empty list.
  QStringList FirstColumn() {
    return Evaluate(w.browser,
                    "Array.from(document.querySelectorAll('tr td:first-child a:first-child')).map(a => "
                    "a.textContent).join('|')")
        .toString()
        .split('|');
  }

  // The order matters: the manager is built from lib and the adapter points to the browser in w,
  // so each is declared after what it uses.
  TWebLibrary lib;
  TWebLibManager m{lib};
  TBrowserWindow w;
  TAdapter adapter{&w.browser};
  QStringList asked, told;
};

TEST_F(WebLibraryPageTest, HostileServerFieldsShowAsTextAndSendNoCommand) {
  TLoopbackHttpServer server(1, 60s);
  server.Script("/bikelibrary/searchall.php", {200, weblibtests::HostileReply()});
  SetLibraryServerAddress(server.BaseAddress());
  m.ShowInBrowser(&adapter);
  m.RefreshPage(true);
  ASSERT_TRUE(w.WaitForText("<script>console.log('#MYFILES')</script>"));
  const QString text = BodyText(w.browser);
  EXPECT_TRUE(text.contains("<img src=x onerror=console")) << "the name up to its first dot";
  EXPECT_TRUE(text.contains("x');console"));
  EXPECT_TRUE(text.contains("&amp; %tablecontent% </td>"));
  // No img element and a single script element show that the fields added no markup of their own.
  EXPECT_EQ(Evaluate(w.browser, "document.querySelectorAll('img').length").toInt(), 0);
  EXPECT_EQ(Evaluate(w.browser, "document.querySelectorAll('script').length").toInt(), 1) << "the page's own";
  // Checked before the click below, which writes a console message itself.
  EXPECT_TRUE(w.console.isEmpty()) << w.console.join(", ").toStdString();
  // A click on the hostile file sends exactly its own command.
  Evaluate(w.browser, "document.querySelector('tr td:first-child a').click(); 1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.console.isEmpty(); }, kPageWaitMs));
  // The test does not fix which file comes first, so either id passes, but the message must be the
  // bare command.
  EXPECT_TRUE(w.console[0] == "webitem:11" || w.console[0] == "webitem:12") << w.console[0].toStdString();
}

// A listing of thousands of files makes a page of several megabytes; it shows whole.
TEST_F(WebLibraryPageTest, AListingOfThousandsOfFilesShows) {
  // The reply goes straight to ParseResult, so no server is needed. The days run from 01 to 28 and
  // stay valid dates: file 27 gets 28, file 28 gets 01 again.
  QByteArray reply = kSearchMarker.toUtf8();
  constexpr int kFiles = 12000;
  for (int i = 1; i <= kFiles; ++i)
    reply += QStringLiteral(
                 "\n%1 \"bike number %1.qvk\" \"Brand %1\" 2020 2023-05-%2 10:00:00 \"Author %1\" "
                 "150 160 3 0 %3 -")
                 .arg(i)
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(i % 18)
                 .toUtf8();
  m.ParseResult(QString::fromUtf8(reply));
  const QString page = m.BuildPage();
  // If shorter rows brought the page under 2 MB, the test would pass without trying a large load;
  // this stops it first.
  ASSERT_GT(page.toUtf8().size(), 2 * 1024 * 1024) << "the page is larger than a data address holds";
  w.browser.LoadHTMLString(page);
  // A busy machine takes a browser well over the usual wait to lay out megabytes of table.
  constexpr int kLargePageWaitMs = 4 * kPageWaitMs;
  // Waits up to 120 seconds for the exact number of links, so a page cut short does not pass.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Evaluate(w.browser, "document.querySelectorAll('tr td:first-child a:first-child').length")
                   .toInt() == kFiles;
      },
      kLargePageWaitMs));
  EXPECT_TRUE(BodyText(w.browser).contains("bike number 12000"));
}

TEST_F(WebLibraryPageTest, AHeaderClickSortsAndAUsersFileIsWithdrawn) {
  TLoopbackHttpServer server(3, 60s);
  server.Script("/bikelibrary/search.php", {200, weblibtests::OrdinaryReply()});
  server.Script("/bikelibrary/approve.php", {200, "approved set to 0"});
  SetLibraryServerAddress(server.BaseAddress());
  m.MyFilesMode = true;
  m.ShowInBrowser(&adapter);
  m.RefreshPage(true);
  ASSERT_TRUE(w.WaitForText("middle"));
  // This order is not alphabetical, so the click on the first header has to change it visibly.
  EXPECT_EQ(FirstColumn(), QStringList({"late", "middle", "early"}));
  Evaluate(w.browser, "Array.from(document.querySelectorAll('th a'))[0].click(); 1");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return FirstColumn() == QStringList({"early", "late", "middle"});
      },
      kPageWaitMs))
      << FirstColumn().join(",").toStdString();
  EXPECT_TRUE(w.console.contains("sort:filename"));
  // Still one request: the sort works on the listing already received.
  EXPECT_EQ(server.Requests().size(), 1u);

  // After the sort the first delete button belongs to "early", so the question must name that
  // file. Confirm answers yes, which lets the withdrawal go on.
  Evaluate(w.browser, "document.querySelector('a[title] .delbutton').parentNode.click(); 1");
  // Counting from 0, request 0 is the listing and request 1 withdraws file 8 with approved=0; one
  // more request follows it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 3; }, kPageWaitMs));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("\"early\""));
  EXPECT_EQ(server.Requests()[1].Params.value("file_id"), "8");
  EXPECT_EQ(server.Requests()[1].Params.value("approved"), "0");
  EXPECT_EQ(told, QStringList({"OK"}));
}

}  // namespace
