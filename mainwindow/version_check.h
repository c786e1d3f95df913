#pragma once
// The newest-version check: the request address, the server's reply, the release history shown
// with the question, and the installer download's file name, progress and digest. The installer is
// never started: the user gets the folder and the SHA-256 to compare with the published one.

#include <QDate>
#include <QString>
#include <QStringList>

enum class TVersionReplyResult { Invalid, NotNewer, Newer };

struct TVersionReply {
  TVersionReplyResult Result = TVersionReplyResult::Invalid;
  QDate Date;
  QString Action;  // "DOWNLOAD", "URL", "MSG", "NOTHING" or anything else
  QString Data;
  QString Info;
};

// Library address + "bikelibrary/latestversion.php?product_id=3"; empty without a server.
QString VersionCheckRequest(const QString& LibraryAddress);
// Invalid: empty, or a first line that is no date within 2006..2032 / 1..12 / 1..31 or no real day.
// Newer only when the date lies after BuildDate and the action is not "NOTHING".
TVersionReply ParseVersionReply(const QString& Reply, const QDate& BuildDate);
// The lines between "RELEASEHISTORY BEGIN" (at the start of Info) and "RELEASEHISTORY END", at most
// 24 and then "..."; empty without a history.
QStringList ReleaseHistoryLines(const QString& Info);
// The progress bar's percentage; a total below 2 counts as 1.
int DownloadPercent(qint64 Readed, qint64 TotalSize);
// "%d of %d KBytes"
QString DownloadProgressText(qint64 Readed, qint64 TotalSize);
// The installer's bare file name from the last segment of the address's path, cleaned as
// downloaded names are; empty when nothing usable is left.
QString InstallerFileName(const QString& URL);
// Lower-case hexadecimal SHA-256 of the file; empty when it cannot be read.
QString FileSha256(const QString& FileName);
// Only http and https addresses go to the desktop.
bool IsWebAddress(const QString& URL);
