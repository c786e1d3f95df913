#pragma once
// The version check of the main window: one request per start (when switched on and a library
// server is set), the reply kept until the question is due, and the question with what follows.

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "mainwindow/version_check.h"

class THTTPGet;

class TVersionUpdate : public QObject {
  Q_OBJECT

 public:
  explicit TVersionUpdate(QObject* parent = nullptr);

  // The "checkforupdate" task: nothing when the check is off or no server is set.
  void StartCheckSoftwareUpdate();
  // A newer version was reported and the question is still to be scheduled.
  bool NeedsNewVersionAsk = false;
  const TVersionReply& NewVersion() const { return fReply; }
  // The "versionupdate" task.
  void AskNewVersion();

  QDate BuildDateValue;
  // The question: message, command buttons (comma list); the answer (6 Yes, 100.. the commands).
  std::function<int(const QString& Msg, const QString& Commands)> Ask;
  std::function<void(const QString&)> ShowInfo;
  std::function<void(const QString&)> ShowError;
  // The failure message, scheduled and suppressible.
  std::function<void(const QString&)> ScheduleFailure;
  // Downloads the installer (the download window); true when it is stored.
  std::function<bool(const QString& URL)> DownloadInstaller;
  // Hands a web address to the desktop.
  std::function<void(const QString& URL)> OpenURL;
  // Closes the main window through its close query.
  std::function<void()> CloseMainWindow;
  // Makes the settings permanent at once ("Never"); the main window saves them with its files.
  std::function<void()> SaveSettings;
  THTTPGet& HTTP() { return *HTTPGetUpdate; }

 private:
  void DoneString(const QString& Result);
  void Failed();

  THTTPGet* HTTPGetUpdate;
  TVersionReply fReply;
};
