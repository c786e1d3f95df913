#pragma once
// Bikes from the web library: the download of one library reference into a project text with
// the file name it will be saved under (a bare name inside the "Web library" folder of the user's
// bike folder), and the queue the open dialog fills, worked off one entry per idle pass.

#include <QString>
#include <QStringList>
#include <memory>

class TWebLibrary;

struct TWebDownload {
  std::unique_ptr<QStringList> Text;  // nil when the download failed
  QString FileName;                   // where a later Save writes
  QString Error;                      // the message for the user when it failed, plain text
};

// Ref: library ID, optionally a blank, the display name in quotes and the file name.
TWebDownload DownloadLibraryBike(TWebLibrary& Library, const QString& Ref, const QString& BikeFolder);

class TWebDownloadQueue {
 public:
  void Add(const QStringList& Refs);
  bool PerformWebDownload() const { return fPerform; }
  // One idle pass: the next reference to open, or empty. With two project windows open the queue
  // is dropped; an empty queue ends the work.
  QString Step(int OpenWindows);
  int Count() const { return static_cast<int>(fQueue.size()); }

 private:
  QStringList fQueue;
  bool fPerform = false;
};
