#include "mainwindow/http_get.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "foundation/code_text.h"
#include "foundation/logger.h"
#include "mainwindow/one_shot_timer.h"
#include "testsupport/loopback_http_server.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;
using testsupport::TScriptedReply;

namespace {

// What the events of one component delivered.
struct TEvents {
  int Done = 0;
  int Errors = 0;
  int TimeOuts = 0;
  QString Text;
  QString Error;
  void Attach(THTTPGet& h) {
    h.OnDoneString = [this](THTTPGet*, const QString& s) {
      ++Done;
      Text = s;
    };
    h.OnError = [this](THTTPGet* g) {
      ++Errors;
      Error = g->ErrorMsg();
    };
    h.OnTimeOut = [this](THTTPGet*) { ++TimeOuts; };
  }
  int Ended() const { return Done + Errors + TimeOuts; }
};

TEST(HTTPGetTest, CacheBusterJoinsWithQuestionMarkOrAmpersand) {
  EXPECT_EQ(AddCacheBuster("http://h/p", 7, 1234), "http://h/p?ts7=1234");
  EXPECT_EQ(AddCacheBuster("http://h/p?a=1", 999, 5), "http://h/p?a=1&ts999=5");
}

TEST(HTTPGetTest, SafeAddressLeavesOutQueryAndCredentials) {
  EXPECT_EQ(SafeAddress(QUrl("https://me:pw@lib.example:8443/a/b.php?email=x@y&md5=abc#f")),
            "lib.example:8443/a/b.php");
}

TEST(HTTPGetTest, GetStringDeliversBodyWithHeadersAndCacheBuster) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/q", {200, "hello\nworld"});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.Agent = "Quivert Web Search";
  h.Referer = "http://ref/";
  h.URL = server.BaseAddress() + "q?a=1";
  h.GetString();
  EXPECT_TRUE(h.Busy());
  QTRY_COMPARE_WITH_TIMEOUT(ev.Done, 1, 10000);
  EXPECT_EQ(ev.Text, "hello\nworld");
  EXPECT_EQ(h.StringResult(), "hello\nworld");
  EXPECT_TRUE(h.Finished());
  EXPECT_FALSE(h.Busy());

  h.UseCache = true;
  h.WaitThread = true;
  h.GetString();
  EXPECT_EQ(ev.Done, 2) << "a waited request has completed when GetString returns";

  const auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].Headers.value("user-agent"), "Quivert Web Search");
  EXPECT_EQ(reqs[0].Headers.value("accept"), "*/*");
  EXPECT_EQ(reqs[0].Headers.value("referer"), "http://ref/");
  EXPECT_EQ(reqs[0].Params.value("a"), "1");
  int busters = 0;
  for (const QString& k : reqs[0].Params.keys())
    if (k.startsWith("ts")) ++busters;
  EXPECT_EQ(busters, 1);
  EXPECT_EQ(reqs[1].Params.keys(), QStringList{"a"}) << "UseCache sends the address unchanged";
}

TEST(HTTPGetTest, SecondRequestWhileOneRunsIsRefusedQuietly) {
  TLoopbackHttpServer server(1, 20s);
  server.Script("/slow", {200, "first", "text/plain", 300ms});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.URL = server.BaseAddress() + "slow";
  h.GetString();
  h.GetString();
  EXPECT_EQ(h.ErrorMsg(), "Request already running.");
  EXPECT_EQ(ev.Ended(), 0);
  QTRY_COMPARE_WITH_TIMEOUT(ev.Done, 1, 10000);
  EXPECT_EQ(ev.Text, "first");
  EXPECT_EQ(ev.Errors, 0);
}

// Failures: the error text names host, path and status or kind, never a query value.
TEST(HTTPGetTest, FailuresEndInOnErrorWithoutQueryValues) {
  struct Case {
    const char* name;
    TScriptedReply reply;
    qint64 maxBody;
    const char* expected;
  };
  const Case cases[] = {
      {"404", {404, "missing"}, kMiB, "HTTP error 404"},
      {"500", {500, "<b>oops</b>"}, kMiB, "HTTP error 500"},
      {"empty body", {200, ""}, kMiB, "Empty reply"},
      {"too large", {200, QByteArray(5000, 'x')}, 1000, "too large"},
  };
  TLoopbackHttpServer server(static_cast<int>(std::size(cases)), 20s);
  QTemporaryDir dir;
  const QString log = dir.filePath("http.log");
  GetLogger()->AttachToFile(log, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QStringLiteral("/case%1").arg(&c - cases);
    server.Script(path, c.reply);
    THTTPGet h;
    TEvents ev;
    ev.Attach(h);
    h.MaxBodySize = c.maxBody;
    h.WaitThread = true;
    h.URL = server.BaseAddress() + path.mid(1) + "?username=SecretName&email=secret%40mail.example";
    h.GetString();
    EXPECT_EQ(ev.Done, 0);
    EXPECT_EQ(ev.Errors, 1);
    EXPECT_TRUE(ev.Error.contains(c.expected)) << ev.Error.toStdString();
    EXPECT_TRUE(ev.Error.contains("127.0.0.1")) << ev.Error.toStdString();
    EXPECT_FALSE(ev.Error.contains("Secret", Qt::CaseInsensitive));
  }
  GetLogger()->DetachFile();
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("http error for"));
  EXPECT_FALSE(text.toLower().contains("secret")) << "a query value reached the log";
}

TEST(HTTPGetTest, RefusedConnectionReportsTheKind) {
  int port = 0;
  {
    TLoopbackHttpServer gone(0, 1s);
    port = gone.Port();
  }
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.WaitThread = true;
  h.URL = QStringLiteral("http://127.0.0.1:%1/x?email=hidden").arg(port);
  h.GetString();
  EXPECT_EQ(ev.Errors, 1);
  EXPECT_TRUE(ev.Error.startsWith("Connection refused")) << ev.Error.toStdString();
  EXPECT_FALSE(ev.Error.contains("hidden"));
}

TEST(HTTPGetTest, SlowReplyTimesOutOnceAndIsDropped) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/slow", {200, "late", "text/plain", 1500ms});
  server.Script("/fast", {200, "fast"});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.WaitThread = true;
  h.TimeOut = 150;
  h.URL = server.BaseAddress() + "slow";
  h.GetString();
  EXPECT_TRUE(h.TimedOut());
  EXPECT_EQ(ev.TimeOuts, 1);
  EXPECT_FALSE(h.Busy());

  // The component is free again; the late reply of the first request never arrives.
  h.TimeOut = 10000;
  h.URL = server.BaseAddress() + "fast";
  h.GetString();
  EXPECT_FALSE(h.TimedOut());
  EXPECT_EQ(ev.Done, 1);
  EXPECT_EQ(ev.Text, "fast");
  EXPECT_EQ(ev.Errors, 0);
  EXPECT_EQ(ev.TimeOuts, 1);

  h.TimeOut = 0;
  h.GetString();
  EXPECT_TRUE(h.TimedOut()) << "a time-out of 0 ends the wait at once";
}

// A request nobody waits for is bounded as a whole: a silent server and one that drips a byte now
// and then both end in OnError with the time-out, and the component takes the next request.
TEST(HTTPGetTest, UnwaitedRequestEndsAtItsTimeOutAndFreesTheComponent) {
  struct Case {
    const char* name;
    TScriptedReply reply;
  };
  const Case cases[] = {
      {"silent", {200, "never", "text/plain", 3000ms}},
      {"drip", {200, QByteArray(100, 'x'), "text/plain", 0ms, 100ms}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLoopbackHttpServer server(3, 20s);
    server.Script("/hang", c.reply);
    server.Script("/fast", {200, "fast"});
    THTTPGet h;
    TEvents ev;
    ev.Attach(h);
    h.TimeOut = 400;
    h.URL = server.BaseAddress() + "hang";
    h.GetString();
    ASSERT_TRUE(h.Busy());
    QTRY_COMPARE_WITH_TIMEOUT(ev.Errors, 1, 10000);
    EXPECT_TRUE(h.TimedOut());
    EXPECT_TRUE(ev.Error.startsWith("No answer within 0.4 s")) << ev.Error.toStdString();
    EXPECT_EQ(ev.Done, 0);
    EXPECT_EQ(ev.TimeOuts, 0) << "the time-out takes the error path, once";
    EXPECT_FALSE(h.Busy());

    h.URL = server.BaseAddress() + "fast";
    h.GetString();
    EXPECT_EQ(h.ErrorMsg(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(ev.Done, 1, 10000);
    EXPECT_EQ(ev.Text, "fast");
    EXPECT_FALSE(h.TimedOut());
    EXPECT_EQ(ev.Errors, 1);
  }
}

TEST(HTTPGetTest, PostSendsFormFields) {
  TLoopbackHttpServer server(1, 20s);
  server.Script("/post", {200, "ok"});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.WaitThread = true;
  h.UseCache = true;
  h.URL = server.BaseAddress() + "post";
  h.PostQuery = std::make_unique<QStringList>(QStringList{"name=A & B", "mail=a@b.c"});
  h.GetString();
  EXPECT_EQ(ev.Done, 1);
  EXPECT_EQ(h.PostQuery, nullptr) << "the list serves one request";
  const auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Method, "POST");
  EXPECT_EQ(reqs[0].Params.value("name"), "A & B");
  EXPECT_EQ(reqs[0].Params.value("mail"), "a@b.c");
}

TEST(HTTPGetTest, NoHTTPSwitchStopsEveryRequest) {
  for (const char* spelling : {"/NOHTTP", "/nohttp", "//NoHttp"}) {
    SCOPED_TRACE(spelling);
    CheckNoHTTPSwitch({"quivert", spelling});
    EXPECT_TRUE(HTTPDisabled());
    THTTPGet h;
    TEvents ev;
    ev.Attach(h);
    h.URL = "http://127.0.0.1:9/never";
    h.GetString();
    EXPECT_EQ(ev.Errors, 1);
    EXPECT_EQ(ev.Error, "HTTP connection is internally disabled.");
    EXPECT_FALSE(h.Busy());
    ResetHTTPDisabled();
  }
  CheckNoHTTPSwitch({"quivert", "/NOHTTPX", "NOHTTP"});
  EXPECT_FALSE(HTTPDisabled());
}

TEST(HTTPGetTest, GetFileCreatesANewFileOnly) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/setup.bin", {200, QByteArray(3000, 'b'), "application/octet-stream"});
  QTemporaryDir dir;
  THTTPGet h;
  int done = 0, errors = 0;
  qint64 size = 0;
  qint64 lastProgress = -1;
  h.OnDoneFile = [&](THTTPGet*, const QString&, qint64 s) {
    ++done;
    size = s;
  };
  h.OnError = [&](THTTPGet*) { ++errors; };
  h.OnProgress = [&](THTTPGet*, qint64, qint64 read) { lastProgress = read; };
  h.WaitThread = true;
  h.BinaryData = true;
  h.URL = server.BaseAddress() + "setup.bin";
  h.FileName = dir.filePath("setup.bin");
  h.GetFile();
  ASSERT_EQ(done, 1);
  EXPECT_EQ(size, 3000);
  EXPECT_EQ(lastProgress, 3000);
  const QFileInfo fi(h.FileName);
  EXPECT_EQ(fi.size(), 3000);
  EXPECT_FALSE(fi.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));

  // An existing file is never replaced.
  h.GetFile();
  EXPECT_EQ(done, 1);
  QTRY_COMPARE_WITH_TIMEOUT(errors, 1, 5000);
  EXPECT_EQ(QFileInfo(h.FileName).size(), 3000);
}

TEST(HTTPGetTest, AbortEndsInOnError) {
  TLoopbackHttpServer server(1, 20s);
  server.Script("/slow", {200, "late", "text/plain", 1000ms});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.URL = server.BaseAddress() + "slow";
  h.GetString();
  QTRY_COMPARE_WITH_TIMEOUT(server.Requests().size(), size_t{1}, 5000);
  h.Abort();
  QTRY_COMPARE_WITH_TIMEOUT(ev.Errors, 1, 5000);
  EXPECT_TRUE(ev.Error.startsWith("Request aborted"));
  EXPECT_EQ(ev.Done, 0);
}

TEST(HTTPGetTest, DestroyedComponentGetsNoCompletion) {
  TLoopbackHttpServer server(1, 20s);
  server.Script("/slow", {200, "late", "text/plain", 300ms});
  TEvents ev;
  {
    THTTPGet h;
    ev.Attach(h);
    h.URL = server.BaseAddress() + "slow";
    h.GetString();
    QTRY_COMPARE_WITH_TIMEOUT(server.Requests().size(), size_t{1}, 5000);
  }
  QTest::qWait(0);
  EXPECT_EQ(ev.Ended(), 0);
}

TEST(HTTPGetTest, ProxySettingsString) {
  THTTPGet::SetSettings("P:0;PS:;PP:0;PU:;PPSW:");
  EXPECT_EQ(THTTPGet::SettingsToStr(), "P:0;PS:;PP:0;PU:;PPSW:") << "empty values keep key and colon";
  THTTPGet::SetSettings(" P:1;PS:" + StrToHexW(u"proxy.lan") + ";PP:3128;PU:" + StrToHexW(u"u") +
                        ";PPSW:" + StrToHexW(u"pw") + " ");
  const QString full = THTTPGet::SettingsToStr();
  EXPECT_TRUE(full.startsWith("P:1;PS:"));
  // Only P and PP: the server, user and password stay.
  THTTPGet::SetSettings("P:1;PP:8080;XX:ignored");
  const QString partial = THTTPGet::SettingsToStr();
  EXPECT_EQ(partial, QString(full).replace(";PP:3128;", ";PP:8080;"));
  THTTPGet::SetSettings("P:0;PS:;PP:0;PU:;PPSW:");
}

TEST(OneShotTimerTest, FiresOnceAndNeverForAGoneTarget) {
  QObject target;
  int calls = 0;
  SetTimeOut(10, &target, [&] { ++calls; });
  QTRY_COMPARE(calls, 1);
  int late = 0;
  auto gone = std::make_unique<QObject>();
  SetTimeOut(10, gone.get(), [&] { ++late; });
  gone.reset();
  SetTimeOut(30, &target, [&] { ++calls; });
  QTRY_COMPARE(calls, 2);
  EXPECT_EQ(late, 0);
  SetTimeOut(0, &target, [&] { throw std::runtime_error("in a timer"); });
  SetTimeOut(5, &target, [&] { ++calls; });
  QTRY_COMPARE(calls, 3);
}

}  // namespace
