#pragma once
// Sends the program's log to a file of the test for its life, at every level, so that a test can
// read what was logged; the log goes back where it was afterwards.

#include <QFile>
#include <QTemporaryDir>

#include "foundation/logger.h"

namespace testsupport {

class TLogCapture {
 public:
  TLogCapture() : fPrevious(GetLogger()->AttachedFileName()), fLevel(GetLogger()->Level()) {
    GetLogger()->AttachToFile(fDir.filePath("log.txt"), true);
    GetLogger()->SetLevel(llDebug);
  }
  ~TLogCapture() {
    GetLogger()->DetachFile();
    GetLogger()->SetLevel(fLevel);
    if (!fPrevious.isEmpty()) GetLogger()->AttachToFile(fPrevious, false);
  }
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  // Everything logged so far.
  QString Text() const {
    QFile f(fDir.filePath("log.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

 private:
  QTemporaryDir fDir;
  QString fPrevious;
  TLogLevel fLevel;
};

}  // namespace testsupport
