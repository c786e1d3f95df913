#pragma once
// A log that writes a line repeated in quick succession only a few times: within kWindowMs of its
// first appearance a line is written kWrittenPerWindow times, and further ones are counted; the
// count follows as "<line> (<n> more times)" once the window is over (with the next line logged
// after it, or at Flush). A sender that floods the channel thus costs the log a few lines, not two
// for every message.

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

class TRepeatedLineLog {
 public:
  using TWrite = std::function<void(const QString&)>;
  // Milliseconds on a steady clock; the default is the system's.
  using TClock = std::function<qint64()>;

  static constexpr qint64 kWindowMs = 10000;
  static constexpr int kWrittenPerWindow = 3;
  // Lines tracked at once; a further line is written as it comes.
  static constexpr int kMaxTracked = 64;

  explicit TRepeatedLineLog(TWrite write = {}, TClock clock = {});

  void SetWrite(TWrite write);
  bool HasWrite() const;
  void Log(const QString& line);
  // Writes the counts held back so far.
  void Flush();

 private:
  struct TSeen {
    qint64 Since = 0;
    int Written = 0;
    int Held = 0;
  };
  // Writes the counts of lines whose window is over (all with everything) and forgets them.
  void WriteCounts(qint64 now, bool everything);

  mutable std::mutex fLock;
  TWrite fWrite;
  TClock fClock;
  QHash<QString, TSeen> fSeen;
};
