#pragma once
// The main window's online side: the version check after start-up and its question, the queue of
// web library bikes the open dialog hands over (one per idle pass), and the file drops. The main
// window owns one and calls it from its start-up phases and idle passes.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "mainwindow/dropped_files.h"
#include "mainwindow/web_download.h"

class TMainForm1;
class TVersionUpdate;

class TMainFormOnline : public QObject {
  Q_OBJECT

 public:
  explicit TMainFormOnline(TMainForm1* Form);

  // Start-up phase 2.
  void StartCheckSoftwareUpdate();
  // Queues the version question as the long idle task "versionupdate", 1.5 s at the earliest.
  void ScheduleNewVersionAsk();
  // Idle phase 4: schedules the version question once, and opens the next queued library bike.
  void IdlePass();
  // The library references the open dialog returned.
  void QueueWebRefs(const QStringList& Refs);
  // Downloads a library bike into the web library folder and opens it; false when it failed.
  bool OpenFromWeb(const QString& Ref);
  TVersionUpdate& Version() { return *fVersion; }
  // Library bikes are still queued.
  bool DownloadsPending() const { return fQueue.PerformWebDownload(); }
  // A file handed over by a second start goes the way of a dropped one; false when refused.
  bool HandOver(const QString& FileName);

 private:
  TMainForm1* fForm;
  TVersionUpdate* fVersion;
  TWebDownloadQueue fQueue;
  TDropHandlers fDrops;
};
