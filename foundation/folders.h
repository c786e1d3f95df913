#pragma once
// The program's folders and data files, and file and folder operations. Folders are returned with
// a trailing "/". Data live in "Quivert" folders: in the per-user data folder (logs, user copies of
// data files), in the documents folder (bikes, results) and in the per-user temporary folder.

#include <QDateTime>
#include <QString>
#include <cstdint>

// Full path of the running executable; empty when it cannot be determined.
QString GetExecutablePath();
// Folder of the running executable; "./" when it cannot be determined.
QString GetProgramFolder();
// "Quivert" in the per-user data folder (Common false) or the all-users data folder (Common true),
// created when missing; the program folder when it cannot be had. Raises EInOutError when creating fails.
QString GetAppDataFolder(bool Common = false);
// "Quivert" in the user's documents folder, created when missing; cached after the first success.
// Raises EInOutError "Unable to create directory" with the folder and the reason in words when it
// cannot be made (a file or a link to nothing at its name, no permission); nothing is cached then.
// When the system names no documents folder, the user is told and the program folder is used.
QString GetDocumentsFolder();
// "Quivert" in the user's own temporary folder, private to the user (mode 0700), created when missing.
// Raises EInOutError "Unable to create directory" when it cannot be created or is not safe to use.
QString GetTempFolder();
// A new, empty work folder "TEMP<n>" below GetTempFolder() (mode 0700). Raises EInOutError when a
// folder cannot be created.
QString CreateUniqueTempDir();
// A new file of eight random lower-case letters and the extension Ext, in GetTempFolder() or in the
// current folder. The file is created empty and exclusively (mode 0600), so no other process can
// take the name between this call and the caller's write. Raises EInOutError when that fails.
QString MakeRandomFileName(const QString& Ext, bool InTempFolder);

// Where the data file Name is to be read from: the user's copy in GetAppDataFolder(Common), first
// refreshed from the program folder when that copy is newer, or made from it when CopyToUser; with
// no copy anywhere Name itself (NameIfMissing) or the user path. True when Path names an existing file.
bool ResolveDataFile(const QString& Name, bool CopyToUser, bool Common, QString& Path, bool NameIfMissing);

// The trimmed file name of Path without folder and without its last extension.
QString ExtractFileBaseName(const QString& Path);
// Last-write time in local time; invalid when the file cannot be read.
QDateTime GetFileDateTime(const QString& FileName);
// Size in bytes; -1 when the file cannot be read.
std::int64_t GetFileSize64(const QString& FileName);

// Deletes a folder tree without following links; KeepRoot leaves the emptied top folder. Refuses
// the file-system root, the home folder and a top folder that is a link. True on success; what was
// deleted before a failure stays deleted.
bool DeleteDirTree(const QString& Dir, bool KeepRoot);
// Moves a file or folder to the user's trash; a blank path is ignored; the outcome is not reported.
void DeleteToRecycleBin(const QString& Path);
// Opens a document, folder or address with the desktop's default handler.
void ShellOpen(const QString& FileOrURL);
// Starts the own executable again with the same arguments, then ends the application.
void RelaunchSelf();
// The system's message text for an error number (0: the calling thread's last error), at most 500
// characters; empty for 0 when no error is pending.
QString SystemErrorText(int Code);
