/*
 * Turns the address and options set by the caller into a GET or a form POST, collects the reply in
 * memory or in a file and reports the outcome through callbacks. GetString and GetFile pass
 * through Disabled and Launch; after that the signals of the reply drive ReadBody and Completed. A
 * non-null fReply marks a request in progress: Detach clears it, and late steps return early once
 * it is null. Fail keeps the first failure text and aborts, which leads to Completed and so to
 * OnError. The proxy and the disabled flag are shared by the whole process.
 */
#include "mainwindow/http_get.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <exception>

#include "foundation/code_text.h"
#include "foundation/logger.h"
#include "foundation/misc_util.h"
#include "foundation/str_util.h"

namespace {

std::atomic<bool> gDisabled{false};

THTTPProxy& Proxy() {
  static THTTPProxy p;
  return p;
}

void LogLine(const QString& s) {
  GetLogger()->Log(s);
}

// A short word for the failure, instead of Qt's text, which holds the whole address.
QString ErrorKind(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("Connection refused");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("Connection closed by the server");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("Server not found");
    case QNetworkReply::TimeoutError:
      return QStringLiteral("Connection timed out");
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("Request aborted");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("Secure connection failed (certificate or TLS error)");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      return QStringLiteral("Redirect refused");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
      return QStringLiteral("Proxy error");
    case QNetworkReply::ProtocolUnknownError:
      return QStringLiteral("Unsupported address");
    default:
      return QStringLiteral("Network error");
  }
}

// Splits each line at its first equals sign, so "a=b=c" is sent as a=b%3Dc. A line without one is
// sent as a name with an empty value.
QByteArray FormEncode(const QStringList& lines) {
  QByteArray body;
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? line : line.left(eq);
    const QString value = eq < 0 ? QString() : line.mid(eq + 1);
    if (!body.isEmpty()) body += '&';
    body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

}  // namespace

QString SafeAddress(const QUrl& url) {
  QString s = url.host();
  // port() is -1 when the address names no port, so only an explicit one is shown.
  if (url.port() > 0) s += QLatin1Char(':') + QString::number(url.port());
  return s + url.path();
}

// Makes the address differ from call to call, so that no cache answers with an older reply:
// "page?x=1" with random 7 and ticks 1200 becomes "page?x=1&ts7=1200".
QString AddCacheBuster(const QString& url, int random, qint64 ticks) {
  const QChar join = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  return url + join + QStringLiteral("ts%1=%2").arg(random).arg(ticks);
}

bool HTTPDisabled() {
  return gDisabled.load();
}

// Only ever sets the flag; a later list without the switch does not clear it.
void CheckNoHTTPSwitch(const QStringList& args) {
  for (const QString& a : args)
    if (a.compare(QStringLiteral("/NOHTTP"), Qt::CaseInsensitive) == 0 ||
        a.compare(QStringLiteral("//NOHTTP"), Qt::CaseInsensitive) == 0)
      gDisabled = true;
}

void ResetHTTPDisabled() {
  gDisabled = false;
}

THTTPGet::THTTPGet(QObject* owner)
    : QObject(owner), fManager(new QNetworkAccessManager(this)), fBound(new QTimer(this)) {
  fBound->setSingleShot(true);
  connect(fBound, &QTimer::timeout, this, &THTTPGet::Expired);
}

THTTPGet::~THTTPGet() {
  // The completion of an aborted request must not reach a component that is gone.
  if (fReply) {
    // abort() emits finished at once, so the disconnect has to come first.
    fReply->disconnect(this);
    fReply->abort();
    fReply->deleteLater();
  }
}

void THTTPGet::GetString() {
  LogLine(QStringLiteral("httpget s ") + ShortenStrMiddle(SafeAddress(QUrl(URL)), 50));
  if (!Disabled()) Launch(false);
}

void THTTPGet::GetFile() {
  if (!Disabled()) Launch(true);
}

bool THTTPGet::Disabled() {
  fTimedOut = false;
  fErrorMsg.clear();
  // The arguments are looked at again for each request, so the switch works without a call at
  // program start.
  CheckNoHTTPSwitch(QCoreApplication::arguments());
  if (!HTTPDisabled()) return false;
  // A refused request uses up its form lines too; otherwise the next request would go out as a
  // POST with them.
  PostQuery.reset();
  if (OnError) {
    fErrorMsg = QStringLiteral("HTTP connection is internally disabled.");
    OnError(this);
  }
  return true;
}

void THTTPGet::Launch(bool ToFile) {
  // Checked before any transfer state is reset: a second call leaves the address, body and file of
  // the running request alone, keeps PostQuery and runs no callback.
  if (fReply) {
    fErrorMsg = QStringLiteral("Request already running.");
    return;
  }
  // The move empties PostQuery, so the next request is a GET unless the caller fills it again,
  // even if this one fails below.
  std::unique_ptr<QStringList> post = std::move(PostQuery);
  QString address = URL;
  if (!UseCache) address = AddCacheBuster(address, QRandomGenerator::global()->bounded(1000), GetTicks());
  fRequestUrl = QUrl(address);
  fToFile = ToFile;
  fBody.clear();
  fReceived = 0;
  fFailure.clear();
  fStringResult.clear();

  const QString scheme = fRequestUrl.scheme().toLower();
  if (!fRequestUrl.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    // No request at all for an address that is not http or https; reported as a failure.
    fErrorMsg = QStringLiteral("Unsupported address: ") + SafeAddress(fRequestUrl);
    LogLine(QStringLiteral("http error for %1 %2")
                .arg(ShortenStrMiddle(SafeAddress(fRequestUrl), 50), fErrorMsg));
    // The zero timer delivers OnError from the event loop, after Launch has returned, also with
    // WaitThread set. With this as context, the call is dropped if the component is deleted first.
    QTimer::singleShot(0, this, [this] {
      if (OnError) OnError(this);
    });
    return;
  }

  if (ToFile) {
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      fErrorMsg = QStringLiteral("Cannot create the file: ") + FileName;
      QTimer::singleShot(0, this, [this] {
        if (OnError) OnError(this);
      });
      return;
    }
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    // Becomes fFile only once it has been created here. Completed and Detach may delete the file
    // behind fFile, and one that existed before must not get that far.
    fFile = std::move(file);
  }

  // Read at each launch, so changed settings count from the next request on.
  const THTTPProxy& p = Proxy();
  if (p.Enabled)
    fManager->setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, p.Server, static_cast<quint16>(p.Port), p.User, p.Password));
  else
    fManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

  QNetworkRequest req(fRequestUrl);
  req.setRawHeader("Accept", AcceptTypes.toUtf8());
  req.setHeader(QNetworkRequest::UserAgentHeader, Agent);
  if (!Referer.isEmpty()) req.setRawHeader("Referer", Referer.toUtf8());
  // Qt's default redirect policy never goes from https down to http; certificate checks stay on.
  LogLine(QStringLiteral("start http ") + ShortenStrMiddle(SafeAddress(fRequestUrl), 50));
  if (post) {
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    fReply = fManager->post(req, FormEncode(*post));
  } else {
    fReply = fManager->get(req);
  }
  // Zero puts no limit on Qt's own buffer; the limit is MaxBodySize, applied in ReadBody.
  fReply->setReadBufferSize(0);
  connect(fReply, &QNetworkReply::readyRead, this, &THTTPGet::ReadBody);
  connect(fReply, &QNetworkReply::finished, this, &THTTPGet::Completed);
  // OnProgress takes the total first, the reverse of the signal's order. The total is -1 while the
  // size is unknown.
  connect(fReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
    if (OnProgress) OnProgress(this, total, received);
  });
  // The reply is the context object, so the handler goes away with it and does not pile up on the
  // manager, which serves many requests.
  connect(fManager, &QNetworkAccessManager::authenticationRequired, fReply,
          [this](QNetworkReply*, QAuthenticator* a) {
            if (UserName.isEmpty() || !a->user().isEmpty()) return;  // ask once, never loop
            a->setUser(UserName);
            a->setPassword(Password);
          });
  // With WaitThread, Launch returns only after the request has ended or timed out. Otherwise
  // fBound limits it; a negative TimeOut counts as 0.
  if (WaitThread)
    Wait();
  else
    fBound->start(std::max(TimeOut, 0));
}

// Ends in OnError, not OnTimeOut: Fail aborts the reply and Completed reports the text. TimedOut()
// tells this case from other errors. A TimeOut of 2500 reads as 2.5 s.
void THTTPGet::Expired() {
  if (!fReply) return;
  fTimedOut = true;
  LogLine(QStringLiteral("http timeout for ") + ShortenStrMiddle(SafeAddress(fRequestUrl), 50));
  Fail(QStringLiteral("No answer within %1 s from ").arg(std::max(TimeOut, 0) / 1000.0) +
       SafeAddress(fRequestUrl));
}

// Runs a local event loop until Completed has cleared fReply or the timer has run out. With a
// TimeOut of 0 or less there is no loop and the request times out at once.
void THTTPGet::Wait() {
  if (TimeOut > 0) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(fReply, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Queued, so that the loop is told to quit after Completed has handled the same signal.
    connect(fReply, &QNetworkReply::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    timer.start(TimeOut);
    while (fReply && timer.isActive()) loop.exec();
  }
  // Null means that Completed has already reported the result.
  if (!fReply) return;
  fErrorMsg = fFailure;
  fTimedOut = true;
  LogLine(QStringLiteral("http timeout for ") + ShortenStrMiddle(SafeAddress(fRequestUrl), 50));
  // Detach disconnects before it aborts, so Completed does not run and the caller gets OnTimeOut
  // alone. A partial file is deleted.
  Detach();
  if (OnTimeOut) OnTimeOut(this);
}

void THTTPGet::ReadBody() {
  if (!fReply) return;
  const QByteArray chunk = fReply->readAll();
  fReceived += chunk.size();
  // Counted before it is stored: with the default limit 1048576 bytes pass, and one more ends the
  // request.
  if (fReceived > MaxBodySize) {
    Fail(QStringLiteral("Reply too large from ") + SafeAddress(fRequestUrl));
    // Completed may already have run inside Fail and released fFile, so nothing below may be
    // touched.
    return;
  }
  if (fFile) {
    if (fFile->write(chunk) != chunk.size()) Fail(QStringLiteral("Cannot write the file: ") + FileName);
  } else {
    fBody += chunk;
  }
}

// The first message wins, so the cancel error that abort() causes does not hide the real reason.
// On a finished reply abort() does nothing; Completed then picks up fFailure itself after its call
// to ReadBody.
void THTTPGet::Fail(const QString& msg) {
  if (fFailure.isEmpty()) fFailure = msg;
  if (fReply) fReply->abort();
}

void THTTPGet::Completed() {
  QNetworkReply* reply = fReply;
  if (!reply) return;
  // Fetches bytes that arrived after the last readyRead. This can itself set fFailure, which is
  // why the copy is taken afterwards.
  if (fFailure.isEmpty()) ReadBody();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QString failure = fFailure;
  // A failure noted here goes before the HTTP status, and the status before the kind of network
  // error. Status is 0 when no HTTP answer came.
  if (failure.isEmpty() && reply->error() != QNetworkReply::NoError) {
    failure = status > 0 ? QStringLiteral("HTTP error %1 from %2").arg(status).arg(SafeAddress(fRequestUrl))
                         : ErrorKind(reply->error()) + QStringLiteral(": ") + SafeAddress(fRequestUrl);
  }
  // A reply without a body counts as a failure even if its status is a success, such as 204.
  if (failure.isEmpty() && fReceived == 0)
    failure = QStringLiteral("Empty reply from ") + SafeAddress(fRequestUrl);
  LogLine(QStringLiteral("http response for %1 , length %2")
              .arg(ShortenStrMiddle(SafeAddress(fRequestUrl), 50))
              .arg(fReceived));
  if (!failure.isEmpty())
    LogLine(
        QStringLiteral("http error for %1 %2").arg(ShortenStrMiddle(SafeAddress(fRequestUrl), 50), failure));
  LogLine(QStringLiteral("http threaddone...") + ShortenStrMiddle(SafeAddress(fRequestUrl), 50));
  fFinished = true;
  // Copies for the callbacks, which may start another request on this component and so reset fBody
  // and fReceived.
  const QString fileName = FileName;
  const qint64 size = fReceived;
  const QString text = fToFile ? QString() : QString::fromUtf8(fBody);
  if (fFile) {
    fFile->close();
    // A broken download leaves no half file behind.
    if (!failure.isEmpty()) fFile->remove();
    // Must be empty before Detach, which would delete a finished download as a partial one.
    fFile.reset();
  }
  // Comes before the callbacks, so that a request started in one of them is not refused as already
  // running.
  Detach();
  fBody.clear();
  try {
    if (failure.isEmpty()) {
      if (!fToFile) {
        fStringResult = text;
        if (OnDoneString) OnDoneString(this, text);
      } else if (OnDoneFile) {
        OnDoneFile(this, fileName, size);
      }
    } else {
      fErrorMsg = failure;
      if (OnError) OnError(this);
    }
    LogLine(QStringLiteral("http threaddone OK"));
  } catch (const std::exception& e) {
    // Exceptions must not travel through Qt's event delivery. One thrown by a done callback ends
    // in OnError, although the transfer itself succeeded.
    GetLogger()->Log(e, QStringLiteral("http threaddone"));
    if (OnError) OnError(this);
  }
}

// Lets go of the reply without reporting anything. fReply is cleared and the signals are cut
// before abort(), which would otherwise run Completed. deleteLater is needed because this can run
// inside a signal of that same reply.
void THTTPGet::Detach() {
  fBound->stop();
  if (!fReply) return;
  QNetworkReply* reply = fReply;
  fReply = nullptr;
  reply->disconnect(this);
  if (!reply->isFinished()) reply->abort();
  reply->deleteLater();
  if (fFile) {
    fFile->close();
    fFile->remove();
    fFile.reset();
  }
}

void THTTPGet::Abort() {
  if (!fReply) return;
  LogLine(QStringLiteral("http abort ") + ShortenStrMiddle(SafeAddress(fRequestUrl), 50));
  Fail(QStringLiteral("Request aborted: ") + SafeAddress(fRequestUrl));
}

QString THTTPGet::SettingsToStr() {
  const THTTPProxy& p = Proxy();
  return QStringLiteral("P:%1;PS:%2;PP:%3;PU:%4;PPSW:")
      .arg(p.Enabled ? 1 : 0)
      .arg(StrToHexW(p.Server))
      .arg(p.Port)
      .arg(StrToHexW(p.User));
}

// Items may come in any order; unknown keys are ignored, and a key that is absent leaves its field
// as it was. "P:1;PP:8080" turns the proxy on and sets the port, keeping server and user. Text
// that is not a number reads as 0.
void THTTPGet::SetSettings(const QString& s) {
  THTTPProxy& p = Proxy();
  QString rest = s.trimmed();
  while (!rest.isEmpty()) {
    QString item = CutTokenTrim(rest, u";", false);
    const QString key = CutTokenTrim(item, u":", false);
    if (key == QLatin1String("P"))
      p.Enabled = item.toInt() != 0;
    else if (key == QLatin1String("PS"))
      p.Server = HexToStrW(item);
    else if (key == QLatin1String("PP"))
      p.Port = item.toInt();
    else if (key == QLatin1String("PU"))
      p.User = HexToStrW(item);
    else if (key == QLatin1String("PPSW"))
      p.Password = HexToStrW(item);
  }
}

// Returns a copy; changes take effect only through SetProxySettings or SetSettings.
THTTPProxy THTTPGet::ProxySettings() {
  return Proxy();
}

void THTTPGet::SetProxySettings(const THTTPProxy& p) {
  Proxy() = p;
}
