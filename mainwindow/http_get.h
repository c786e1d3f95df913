#pragma once
// THTTPGet: one HTTP request at a time over QNetworkAccessManager. Qt runs the transfer off the
// user-interface thread and delivers results, errors and progress on it. A request can be waited
// for (WaitThread): the caller then runs a local event loop bounded by TimeOut. A request that is
// not waited for is bounded by TimeOut as a whole too (a server that never answers, or drips a byte
// now and then, would keep the component busy for good): it then ends in OnError. Reply bodies are
// bounded (MaxBodySize). Error texts and log lines name only the host, the path, the HTTP status
// and the kind of failure, never the query, which carries the user's name and e-mail.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

inline constexpr qint64 kMiB = 1024 * 1024;

// The process-wide HTTP proxy of every request.
struct THTTPProxy {
  bool Enabled = false;
  QString Server;
  int Port = 0;
  QString User;
  QString Password;
};

class THTTPGet : public QObject {
  Q_OBJECT

 public:
  using TOnProgressEvent = std::function<void(THTTPGet* Sender, qint64 TotalSize, qint64 Readed)>;
  using TOnDoneFileEvent = std::function<void(THTTPGet* Sender, const QString& FileName, qint64 FileSize)>;
  using TOnDoneStringEvent = std::function<void(THTTPGet* Sender, const QString& Result)>;
  using TNotifyEvent = std::function<void(THTTPGet* Sender)>;

  explicit THTTPGet(QObject* owner = nullptr);
  ~THTTPGet() override;

  QString AcceptTypes = QStringLiteral("*/*");
  QString Agent = QStringLiteral("HTTPRequest");
  bool BinaryData = false;
  QString URL;
  bool UseCache = false;
  // Destination of GetFile: created new (an existing file is never replaced), without the
  // executable bit.
  QString FileName;
  QString UserName;
  QString Password;
  // When set, the request is a form-encoded POST of these name=value lines; it serves one request.
  std::unique_ptr<QStringList> PostQuery;
  QString Referer;
  bool WaitThread = false;
  // Milliseconds: the limit of a waited request, and of a request not waited for from start to end.
  int TimeOut = 10000;
  // A longer body ends the request with an error.
  qint64 MaxBodySize = kMiB;

  TOnProgressEvent OnProgress;
  TOnDoneFileEvent OnDoneFile;
  TOnDoneStringEvent OnDoneString;
  TNotifyEvent OnError;
  TNotifyEvent OnTimeOut;

  bool TimedOut() const { return fTimedOut; }
  bool Finished() const { return fFinished; }
  bool Busy() const { return fReply != nullptr; }
  QString ErrorMsg() const { return fErrorMsg; }
  QString StringResult() const { return fStringResult; }

  void GetString();
  void GetFile();
  void Abort();

  // The process-wide proxy settings as one text, "P:%d;PS:%s;PP:%d;PU:%s;PPSW:". The password
  // item stays empty: the password is kept in the keyring. SetSettings still reads one from an
  // older text.
  static QString SettingsToStr();
  static void SetSettings(const QString& s);
  static THTTPProxy ProxySettings();
  static void SetProxySettings(const THTTPProxy& p);

 private:
  // Clears the last result; with "/NOHTTP" reports the refusal and returns true.
  bool Disabled();
  void Launch(bool ToFile);
  void Wait();
  void ReadBody();
  void Completed();
  void Detach();
  void Fail(const QString& msg);
  // The whole of a request that is not waited for ran out of time.
  void Expired();

  QNetworkAccessManager* fManager = nullptr;
  QNetworkReply* fReply = nullptr;  // owned by fManager; released with deleteLater
  QTimer* fBound = nullptr;         // the limit of a request not waited for
  std::unique_ptr<QFile> fFile;
  QByteArray fBody;
  qint64 fReceived = 0;
  QUrl fRequestUrl;
  QString fFailure;
  bool fToFile = false;
  bool fTimedOut = false;
  bool fFinished = false;
  QString fErrorMsg;
  QString fStringResult;
};

// Host and path of an address, for logs and error texts (no user, password, query or fragment).
QString SafeAddress(const QUrl& url);
// Address + "?" or "&" + "ts<random 0..999>=<milliseconds>".
QString AddCacheBuster(const QString& url, int random, qint64 ticks);

// Process-wide: set once "/NOHTTP" (any case, also "//NOHTTP") is among args; stops every request.
bool HTTPDisabled();
void CheckNoHTTPSwitch(const QStringList& args);
// Tests only: clears the flag again.
void ResetHTTPDisabled();
