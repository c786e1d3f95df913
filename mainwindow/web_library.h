#pragma once
// Requests to the web bike library: the server address (a setting, off when empty), the signed
// queries, the reply formats, and the shared request component with its searches, downloads and
// withdrawals. Everything the server sends is shown as plain text and cut to a readable length.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "mainwindow/http_get.h"

inline const QString kSearchMarker = QStringLiteral("QUIVERT BIKE LIBRARY SEARCH RESULTS");
inline const QString kDownloadMarker = QStringLiteral("QUIVERT DOWNLOAD BEGINS");
inline const QString kNoLibraryServer =
    QStringLiteral("No web library server is set (settings \"WebLibrary\", \"BaseAddress\").");

// "WebLibrary"/"BaseAddress" of the settings store, ending with "/"; empty (online off) when unset
// (no shipped address: nothing goes online until the user names a server)
// or not an http or https address.
QString LibraryServerAddress();
void SetLibraryServerAddress(const QString& Address);

struct TLibrarySearch {
  int TMin = 0;
  int TMax = 0;
  int Year = 0;          // 0: not sent
  int MinPrecision = 0;  // 0: not sent
  bool MyFiles = false;
  bool AlwaysTravel = false;  // the open dialog sends the travel range even when 0
};

// Full request addresses, signed with the user's name, e-mail and product id; empty without a
// server. EmptyIfUnset: an unset user name is sent empty instead of "Unknown".
QString SearchRequest(const TLibrarySearch& s);
QString SearchAllRequest();
QString DownloadRequest(const QString& FileID);
QString ApproveRequest(bool Approved, const QString& FileID);

// One line of a search reply.
struct TWebLibraryFile {
  QString ID;
  QString FileName;
  QString Name;
  int Year = 0;
  QDateTime Date;  // invalid when the reply's date and time do not form one
  QString Author;
  int RTravel = 0;
  int FTravel = 0;
  int Precision = 0;
  int Protection = 0;
  int LinkMode = 0;
  QString ImageFile;
};
TWebLibraryFile ParseSearchLine(const QString& Line);

// Line-break unification, trimmed lines, empty ones dropped.
QStringList ReplyLines(const QString& Reply);
// The project lines after the marker; nullptr without the marker.
std::unique_ptr<QStringList> ParseDownloadReply(const QString& Reply);
// "approved set to 0" in any case and with blanks around.
bool ConfirmsWithdrawal(const QString& Reply);

// The translated "items" used as a format with Count ("%d" stands for the number; a text without it
// follows the number), as the open dialog and the library page show how many files they list.
QString ItemCountText(qsizetype Count);

// Server text made safe for the message dialogs: control characters dropped, cut to MaxLen, and
// no "<" can start a link or any other markup.
QString PlainServerText(const QString& s, int MaxLen = 2000);

// A library reference: web id, optionally a blank, the display name in double quotes and the
// file name up to the next blank.
struct TWebReference {
  QString WebID;
  QString DisplayName;
  QString FileName;
};
TWebReference ParseWebReference(const QString& Ref);

// The last path component with letters, digits, ".", "-", "_" and blanks only, no leading dot.
QString BareFileName(const QString& Name);
// A downloaded name as a bare file name: last path component, letters, digits, ".", "-", "_" and
// blanks only, no leading dot, ".qvk" at the end; "bike.qvk" when nothing is left.
QString CleanBikeFileName(const QString& Name);
// "Web library" under BikeFolder, made when missing.
QString WebLibraryFolder(const QString& BikeFolder);
// A path in Folder for Name that no file takes yet ("name (2).qvk", ...).
QString UniqueFileIn(const QString& Folder, const QString& Name);

// The shared request component of the library, and the requests that go through it.
class TWebLibrary : public QObject {
  Q_OBJECT

 public:
  using TReplyCallback = std::function<void(const QString& Reply)>;

  explicit TWebLibrary(QObject* parent = nullptr);

  // Asynchronous: the callback gets the reply, or "ERROR:" and the error text; a gone target gets
  // nothing.
  void SearchLibrary(int TravelMin, int TravelMax, int MinPrecision, bool MyFiles, QObject* Target,
                     TReplyCallback Callback);
  void SearchAllFiles(QObject* Target, TReplyCallback Callback);
  // Synchronous; nullptr when nothing usable came.
  std::unique_ptr<QStringList> DownloadBike(const QString& FileID);
  bool ApproveLibraryFile(bool Approved, const QString& FileID);
  QString GetWebLibError() const;
  QString LastReply() const { return fLastReply; }
  int SearchCount() const { return fSearchCount; }
  THTTPGet& HTTP() { return *fHTTP; }

  // How the library tells the user; the message service by default.
  std::function<void(const QString&)> ShowInfo;

 private:
  void Start(const QString& Address, QObject* Target, TReplyCallback Callback);
  // A waited request; false (and the user told) without a server.
  bool Waited(const QString& Address);
  void DoneString(const QString& Result);
  void Error();

  THTTPGet* fHTTP;
  QString fLastReply;
  QPointer<QObject> fTarget;
  TReplyCallback fPending;
  int fSearchCount = 0;
};

// The program's one library: made by the start-up step "WebFuncs" (or on first use outside the
// program's start-up) and owned by the application object; the step's release frees it.
TWebLibrary& WebLibrary();
void ReleaseWebLibrary();
