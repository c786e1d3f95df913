/*
 * Log has WriteCounts report and forget expired entries first, then writes or counts the line. The
 * callbacks run while fLock is held, so they must not call back into the same log.
 */
#include "platform/channel/repeated_line_log.h"

#include <QElapsedTimer>

TRepeatedLineLog::TRepeatedLineLog(TWrite write, TClock clock)
    : fWrite(std::move(write)), fClock(std::move(clock)) {
  if (!fClock) {
    fClock = [] {
      static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
      }();
      return start.elapsed();
    };
  }
}

void TRepeatedLineLog::SetWrite(TWrite write) {
  // Flush takes the non-recursive fLock itself, so it must come before the lock below; held counts
  // go to the old writer.
  Flush();
  std::lock_guard<std::mutex> lock(fLock);
  fWrite = std::move(write);
  fSeen.clear();
}

bool TRepeatedLineLog::HasWrite() const {
  std::lock_guard<std::mutex> lock(fLock);
  return static_cast<bool>(fWrite);
}

void TRepeatedLineLog::WriteCounts(qint64 now, bool everything) {
  for (auto it = fSeen.begin(); it != fSeen.end();) {
    // Since is never renewed, so steady repeats cannot prolong a window.
    if (!everything && now - it->Since < kWindowMs) {
      ++it;
      continue;
    }
    if (it->Held > 0 && fWrite) fWrite(QStringLiteral("%1 (%2 more times)").arg(it.key()).arg(it->Held));
    it = fSeen.erase(it);
  }
}

void TRepeatedLineLog::Log(const QString& line) {
  std::lock_guard<std::mutex> lock(fLock);
  if (!fWrite) return;
  const qint64 now = fClock();
  WriteCounts(now, false);
  if (auto it = fSeen.find(line); it != fSeen.end()) {
    // Of 1000 quick repeats, 3 are written and Held reaches 997.
    if (it->Written == kWrittenPerWindow) {
      ++it->Held;
      return;
    }
    ++it->Written;
  } else if (fSeen.size() < kMaxTracked) {
    fSeen.insert(line, {now, 1, 0});
  }
  fWrite(line);
}

void TRepeatedLineLog::Flush() {
  std::lock_guard<std::mutex> lock(fLock);
  WriteCounts(0, true);
}
