/*
 * Runs THTTPGet against small servers on the loopback address and checks what arrives at its event
 * handlers, on the wire and in the log. A typical test scripts a reply, attaches a TEvents to
 * count the outcomes, sets the address and options and calls GetString. With WaitThread the
 * outcome is there when the call returns; without it the test waits for a counter with WAIT_EQ.
 * The proxy settings and the no-HTTP switch are shared by all components, so the tests that change
 * them restore or clear them. The last test covers SetTimeOut, which runs a function once unless
 * its target has gone.
 */
#include "mainwindow/http_get.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

#include "foundation/code_text.h"
#include "foundation/logger.h"
#include "mainwindow/one_shot_timer.h"
#include "testsupport/log_capture.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/qt_wait.h"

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
  // The handlers keep the address of this object, so it must not be moved and must outlive the
  // last event of h.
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
  // Counts every outcome, so a test can wait for whichever comes and then print Error, instead of
  // waiting in vain for Done after a failure.
  int Ended() const { return Done + Errors + TimeOuts; }
};

TEST(HTTPGetTest, CacheBusterJoinsWithQuestionMarkOrAmpersand) {
  // The first number becomes part of the parameter's name and the second its value. The joining
  // sign depends on whether the address already has a query.
  EXPECT_EQ(AddCacheBuster("http://h/p", 7, 1234), "http://h/p?ts7=1234");
  EXPECT_EQ(AddCacheBuster("http://h/p?a=1", 999, 5), "http://h/p?a=1&ts999=5");
}

TEST(HTTPGetTest, SafeAddressLeavesOutQueryAndCredentials) {
  // Host, port and path remain; the scheme, user, password, query and fragment are dropped.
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
  // No event has been processed since GetString returned, so the request still counts as running
  // here.
  EXPECT_TRUE(h.Busy());
  WAIT_EQ(ev.Done, 1, 10000);
  EXPECT_EQ(ev.Text, "hello\nworld");
  EXPECT_EQ(h.StringResult(), "hello\nworld");
  EXPECT_TRUE(h.Finished());
  EXPECT_FALSE(h.Busy());

  // The second run changes two things at once: UseCache affects the address that is sent,
  // WaitThread the moment GetString returns.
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
  // The test does not know the digits after "ts", so it finds the parameter by its prefix.
  int busters = 0;
  for (const QString& k : reqs[0].Params.keys())
    if (k.startsWith("ts")) ++busters;
  EXPECT_EQ(busters, 1);
  EXPECT_EQ(reqs[1].Params.keys(), QStringList{"a"}) << "UseCache sends the address unchanged";
}

TEST(HTTPGetTest, SecondRequestWhileOneRunsIsRefusedQuietly) {
  TLoopbackHttpServer server(1, 20s);
  // The delay of 300 ms keeps the first request running while the second call follows directly
  // behind it.
  server.Script("/slow", {200, "first", "text/plain", 300ms});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.URL = server.BaseAddress() + "slow";
  h.GetString();
  h.GetString();
  // The refusal only sets the error text and raises no event. The running request goes on and
  // still delivers its body.
  EXPECT_EQ(h.ErrorMsg(), "Request already running.");
  EXPECT_EQ(ev.Ended(), 0);
  WAIT_EQ(ev.Done, 1, 10000);
  EXPECT_EQ(ev.Text, "first");
  EXPECT_EQ(ev.Errors, 0);
}

// Failures: the error text names host, path and status or kind, never a query value.
TEST(HTTPGetTest, FailuresEndInOnErrorWithoutQueryValues) {
  struct Case {
    const char* name;
    TScriptedReply reply;
    // Goes to MaxBodySize. Only the last case exceeds it, with 5000 bytes against 1000.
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
    // c must stay a reference into the array: its address minus the start of the array is the
    // index, which gives /case0 to /case3. A copy would have an unrelated address.
    const QString path = QStringLiteral("/case%1").arg(&c - cases);
    server.Script(path, c.reply);
    THTTPGet h;
    TEvents ev;
    ev.Attach(h);
    h.MaxBodySize = c.maxBody;
    h.WaitThread = true;
    // BaseAddress ends in a slash, so mid(1) drops the one that starts path. Both query values
    // contain "secret", so one search without regard to case finds a leak of either.
    h.URL = server.BaseAddress() + path.mid(1) + "?username=SecretName&email=secret%40mail.example";
    h.GetString();
    EXPECT_EQ(ev.Done, 0);
    EXPECT_EQ(ev.Errors, 1);
    EXPECT_TRUE(ev.Error.contains(c.expected)) << ev.Error.toStdString();
    EXPECT_TRUE(ev.Error.contains("127.0.0.1")) << ev.Error.toStdString();
    EXPECT_FALSE(ev.Error.contains("Secret", Qt::CaseInsensitive));
  }
  // Detached before the file is read back below.
  GetLogger()->DetachFile();
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  // Shows that the failures were logged at all; without this, an empty log would pass the check
  // for "secret".
  EXPECT_TRUE(text.contains("http error for"));
  EXPECT_FALSE(text.toLower().contains("secret")) << "a query value reached the log";
}

TEST(HTTPGetTest, RefusedConnectionReportsTheKind) {
  int port = 0;
  {
    // This server exists only to obtain a port number. It is gone at the end of the block, so the
    // request meets a port where it no longer listens.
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
  // The reply comes after 1500 ms, ten times the limit of 150 ms set below.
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
  // A waited request reports its time-out through OnTimeOut; one that nobody waits for reports it
  // through OnError, as the next test shows.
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

  // The address is still that of the fast reply, so it is the limit of 0 that ends this request
  // and not a slow server.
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
  // The drip sends its 100 bytes with pauses of 100 ms, each shorter than the limit of 400 ms. A
  // limit that started anew with each byte would therefore not end it; one on the whole request
  // does.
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
    WAIT_EQ(ev.Errors, 1, 10000);
    EXPECT_TRUE(h.TimedOut());
    // The message gives the limit in seconds: 400 ms reads as 0.4 s.
    EXPECT_TRUE(ev.Error.startsWith("No answer within 0.4 s")) << ev.Error.toStdString();
    EXPECT_EQ(ev.Done, 0);
    EXPECT_EQ(ev.TimeOuts, 0) << "the time-out takes the error path, once";
    EXPECT_FALSE(h.Busy());

    h.URL = server.BaseAddress() + "fast";
    h.GetString();
    // Starting a request clears the error text of the one before, even before the reply is there.
    EXPECT_EQ(h.ErrorMsg(), QString());
    WAIT_EQ(ev.Done, 1, 10000);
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
  // The entries are plain name=value texts. The "&" inside the first value must arrive as part of
  // it and not split it into two fields, so the component has to encode the values.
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
    // The flag holds for the whole process, not for one component.
    CheckNoHTTPSwitch({"quivert", spelling});
    EXPECT_TRUE(HTTPDisabled());
    THTTPGet h;
    TEvents ev;
    ev.Attach(h);
    h.URL = "http://127.0.0.1:9/never";
    h.GetString();
    // The error is raised inside GetString: the count is 1 without any wait, though WaitThread is
    // not set.
    EXPECT_EQ(ev.Errors, 1);
    EXPECT_EQ(ev.Error, "HTTP connection is internally disabled.");
    EXPECT_FALSE(h.Busy());
    // Cleared in each round so that every spelling has to set the flag itself, and so that later
    // tests can send requests.
    ResetHTTPDisabled();
  }
  // Near misses: a longer word after the slash, and the right word without a slash.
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
  // Starts at -1 so that a progress of 0 bytes can be told from no call at all.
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
  // A downloaded file must not be executable for owner, group or others.
  EXPECT_FALSE(fi.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));

  // An existing file is never replaced.
  h.GetFile();
  EXPECT_EQ(done, 1);
  // The wait allows for an error that is delivered after GetFile has returned, although WaitThread
  // is set.
  WAIT_EQ(errors, 1, 5000);
  EXPECT_EQ(QFileInfo(h.FileName).size(), 3000);
}

TEST(HTTPGetTest, AbortEndsInOnErrorAndIsLogged) {
  testsupport::TLogCapture log;
  TLoopbackHttpServer server(1, 20s);
  server.Script("/slow", {200, "late", "text/plain", 1000ms});
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.URL = server.BaseAddress() + "slow?email=ann@example.org";
  h.GetString();
  // Abort must meet a request under way, so the test waits until the server has it; the delay of
  // 1000 ms then leaves time before the reply.
  WAIT_EQ(server.Requests().size(), size_t{1}, 5000);
  h.Abort();
  WAIT_EQ(ev.Errors, 1, 5000);
  EXPECT_TRUE(ev.Error.startsWith("Request aborted"));
  EXPECT_EQ(ev.Done, 0);
  const QString text = log.Text();
  EXPECT_TRUE(text.contains("http abort " + SafeAddress(QUrl(server.BaseAddress() + "slow"))))
      << text.toStdString();
  EXPECT_FALSE(text.contains("ann@example.org")) << "the query stays out of the log";
}

// A completion handler that raises is logged and the request ends in OnError; the component is
// free for the next request.
TEST(HTTPGetTest, AHandlerThatRaisesIsLoggedAndEndsInOnError) {
  testsupport::TLogCapture log;
  TLoopbackHttpServer server(1, 20s);
  server.Script("/q", {200, "body"});
  THTTPGet h;
  int errors = 0;
  h.OnDoneString = [](THTTPGet*, const QString&) { throw std::runtime_error("the handler broke"); };
  h.OnError = [&errors](THTTPGet*) { ++errors; };
  h.URL = server.BaseAddress() + "q";
  h.GetString();
  WAIT_EQ(errors, 1, 10000);
  EXPECT_FALSE(h.Busy());
  EXPECT_TRUE(h.Finished());
  const QString text = log.Text();
  // The log names both the place where the exception was caught and its own text.
  EXPECT_TRUE(text.contains("http threaddone")) << text.toStdString();
  EXPECT_TRUE(text.contains("the handler broke")) << text.toStdString();
}

// A server of raw HTTP on the loopback address that answers each request head by Answer and keeps
// every head: what a proxy or a server that asks for a password sees of a request.
class TRawHttpServer : public QObject {
 public:
  explicit TRawHttpServer(std::function<QByteArray(const QByteArray& Head)> Answer)
      : fAnswer(std::move(Answer)) {
    // Without a port argument the system chooses a free one, which Port reports.
    fServer.listen(QHostAddress::LocalHost);
    connect(&fServer, &QTcpServer::newConnection, this, [this] {
      // Takes every waiting connection, as several may be pending by the time this runs.
      while (QTcpSocket* s = fServer.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  quint16 Port() const { return fServer.serverPort(); }
  // The heads in order of arrival, each without the blank line that ends it. A request repeated
  // with a password adds a second head.
  QList<QByteArray> Heads;

  // Header is either empty or whole lines that each end in "\r\n", because Content-Type follows it
  // directly. Content-Length tells the client where the body ends, since the connection stays open
  // after the reply.
  static QByteArray Reply(const QByteArray& Status, const QByteArray& Header, const QByteArray& Body) {
    return "HTTP/1.1 " + Status + "\r\n" + Header +
           "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(Body.size()) + "\r\n\r\n" +
           Body;
  }

 private:
  // The requests here are GETs: a head and no body.
  void Read(QTcpSocket* s) {
    // The buffer is kept per connection because a head may arrive in pieces. The loop below
    // answers each complete head, and an incomplete rest stays for the next call.
    QByteArray& in = fInput[s];
    in += s->readAll();
    for (qsizetype end; (end = in.indexOf("\r\n\r\n")) >= 0;) {
      Heads << in.left(end);
      // Removes the head and the four characters of its end mark: a head of 80 bytes takes 84 from
      // the buffer.
      in.remove(0, end + 4);
      s->write(fAnswer(Heads.last()));
    }
  }

  QTcpServer fServer;
  std::function<QByteArray(const QByteArray&)> fAnswer;
  QHash<QTcpSocket*, QByteArray> fInput;
};

// With the proxy enabled, the request goes to the proxy, which is given its user and password when
// it asks for them.
TEST(HTTPGetTest, AnEnabledProxyCarriesTheRequestWithItsUserAndPassword) {
  const QByteArray credentials = "Proxy-Authorization: Basic " + QByteArray("proxy user:proxy pw").toBase64();
  // The first head without credentials gets a 407 with a Basic challenge; the client is expected
  // to repeat the request with them, and that head gets the body.
  TRawHttpServer proxy([&](const QByteArray& head) {
    return head.contains(credentials)
               ? TRawHttpServer::Reply("200 OK", {}, "via the proxy")
               : TRawHttpServer::Reply("407 Proxy Authentication Required",
                                       "Proxy-Authenticate: Basic realm=\"lan\"\r\n", {});
  });
  const THTTPProxy before = THTTPGet::ProxySettings();
  THTTPProxy p;
  p.Enabled = true;
  p.Server = "127.0.0.1";
  p.Port = proxy.Port();
  p.User = "proxy user";
  p.Password = "proxy pw";
  THTTPGet::SetProxySettings(p);
  // Restores the shared settings even when a failed ASSERT leaves the test early.
  const auto restore = qScopeGuard([&] { THTTPGet::SetProxySettings(before); });
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  // Keeps the cache-buster out of the address, so that the request line can be compared as a whole
  // below.
  h.UseCache = true;
  // The host name need not resolve: the client hands the complete address to the proxy, which
  // answers by itself.
  h.URL = "http://library.example/bikelibrary/search.php?a=1";
  h.GetString();
  WAIT_EQ(ev.Ended(), 1, 10000);
  EXPECT_EQ(ev.Text, "via the proxy") << ev.Error.toStdString();
  ASSERT_FALSE(proxy.Heads.isEmpty());
  EXPECT_TRUE(proxy.Heads[0].startsWith("GET http://library.example/bikelibrary/search.php?a=1 HTTP/1.1"))
      << proxy.Heads[0].toStdString();
  EXPECT_TRUE(proxy.Heads.last().contains(credentials));

  // Disabled again: the request goes to the server itself, never to the proxy.
  THTTPGet::SetProxySettings(before);
  // Taken before the direct request; an unchanged count afterwards shows that the proxy heard
  // nothing of it.
  const qsizetype heard = proxy.Heads.size();
  TLoopbackHttpServer server(1, 20s);
  server.Script("/direct", {200, "direct"});
  h.URL = server.BaseAddress() + "direct";
  h.GetString();
  // The counters run on from the proxied request, so the second outcome makes 2.
  WAIT_EQ(ev.Ended(), 2, 10000);
  EXPECT_EQ(ev.Text, "direct");
  EXPECT_EQ(proxy.Heads.size(), heard);
}

// A server that asks for a password is given the request's user name and password.
TEST(HTTPGetTest, AServerThatAsksForAPasswordIsGivenTheUserNameAndPassword) {
  const QByteArray credentials = "Authorization: Basic " + QByteArray("ann:s3cret").toBase64();
  // Works like the proxy above, but with 401 and the header for the server itself.
  TRawHttpServer server([&](const QByteArray& head) {
    return head.contains(credentials)
               ? TRawHttpServer::Reply("200 OK", {}, "welcome")
               : TRawHttpServer::Reply("401 Unauthorized", "WWW-Authenticate: Basic realm=\"library\"\r\n",
                                       {});
  });
  THTTPGet h;
  TEvents ev;
  ev.Attach(h);
  h.UseCache = true;
  h.UserName = "ann";
  h.Password = "s3cret";
  h.URL = QStringLiteral("http://127.0.0.1:%1/private").arg(server.Port());
  h.GetString();
  WAIT_EQ(ev.Ended(), 1, 10000);
  EXPECT_EQ(ev.Text, "welcome") << ev.Error.toStdString();
  ASSERT_FALSE(server.Heads.isEmpty());
  // The last head is checked because the first may come without credentials, before the server has
  // asked.
  EXPECT_TRUE(server.Heads.last().contains(credentials));
}

TEST(HTTPGetTest, DestroyedComponentGetsNoCompletion) {
  TLoopbackHttpServer server(1, 20s);
  server.Script("/slow", {200, "late", "text/plain", 300ms});
  // Declared outside the block so that it outlives the component and can still be read afterwards.
  TEvents ev;
  {
    THTTPGet h;
    ev.Attach(h);
    h.URL = server.BaseAddress() + "slow";
    h.GetString();
    // Makes sure that the component is destroyed while its request is with the server, not before
    // it was sent.
    WAIT_EQ(server.Requests().size(), size_t{1}, 5000);
  }
  // Lets events that are already queued run, so that a completion left in the queue would be
  // counted.
  QTest::qWait(0);
  EXPECT_EQ(ev.Ended(), 0);
}

TEST(HTTPGetTest, ProxySettingsString) {
  THTTPGet::SetSettings("P:0;PS:;PP:0;PU:;PPSW:");
  EXPECT_EQ(THTTPGet::SettingsToStr(), "P:0;PS:;PP:0;PU:;PPSW:") << "empty values keep key and colon";
  // Server, user and password are written through StrToHexW, while P and PP are plain numbers. The
  // blanks at both ends must not matter.
  THTTPGet::SetSettings(" P:1;PS:" + StrToHexW(u"proxy.lan") + ";PP:3128;PU:" + StrToHexW(u"u") +
                        ";PPSW:" + StrToHexW(u"pw") + " ");
  const QString full = THTTPGet::SettingsToStr();
  EXPECT_TRUE(full.startsWith("P:1;PS:"));
  // Only P and PP: the server, user and password stay.
  THTTPGet::SetSettings("P:1;PP:8080;XX:ignored");
  const QString partial = THTTPGet::SettingsToStr();
  // Only the port differs from the full string; the unknown key XX is dropped and does not come
  // back.
  EXPECT_EQ(partial, QString(full).replace(";PP:3128;", ";PP:8080;"));
  // Leaves the shared settings empty for the tests that follow.
  THTTPGet::SetSettings("P:0;PS:;PP:0;PU:;PPSW:");
}

TEST(OneShotTimerTest, FiresOnceAndNeverForAGoneTarget) {
  QObject target;
  int calls = 0;
  SetTimeOut(10, &target, [&] { ++calls; });
  WAIT_EQ(calls, 1, 5000);
  int late = 0;
  auto gone = std::make_unique<QObject>();
  SetTimeOut(10, gone.get(), [&] { ++late; });
  gone.reset();
  // Serves as a clock: it is set after the timer of the gone target and is due later, 30 ms
  // against 10, so once it has fired the other had its chance.
  SetTimeOut(30, &target, [&] { ++calls; });
  WAIT_EQ(calls, 2, 5000);
  EXPECT_EQ(late, 0);
  // The exception must not get out of the timer; the next one, due at 5 ms, still has to fire.
  SetTimeOut(0, &target, [&] { throw std::runtime_error("in a timer"); });
  SetTimeOut(5, &target, [&] { ++calls; });
  WAIT_EQ(calls, 3, 5000);
}

}  // namespace
