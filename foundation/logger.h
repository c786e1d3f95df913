#pragma once
// The process-wide log: one plain-text file per run in the per-user data folder, one line per
// accepted call, each handed to the system at once so that it survives a crash. The file is only
// ever a regular file: a name that is a link, a pipe, a device or a folder is left alone and the
// log goes to a fresh file beside it ("<name>.fresh"). A file that reaches its size limit is moved
// to "<name>.old" (replacing an older one) and the log goes on in a new file.
// Reached through GetLogger(); safe to call from any thread.

#include "foundation/base_object.h"
#include "geometry/vectors.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QObject;
class TCardinalCollection;
class TCriticalSectionWithTimeOut;

enum TLogLevel { llDebug, llInfo, llDebugError, llWarning, llError, llNothing };

// Level letters "D", "I", "B", "W", "E", "N".
QChar LogLevelLetter(TLogLevel level);

// No-value marker of the value slots: an integer slot holding it prints "*", a floating-point slot
// near it prints nothing.
inline constexpr int LogNoValue = 12345678;

// A progress bar the application frame attaches to the logger (the engine has no widgets).
class TLogProgressBar {
 public:
  virtual ~TLogProgressBar() = default;
  virtual void SetMax(int max) = 0;
  virtual void SetPosition(int position) = 0;
};

class TLogger : public TBaseObject {
 public:
  using TNotifyEvent = std::function<void(TLogger* sender)>;

  TLogger();
  ~TLogger() override;
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  // The five forms of a log call; every form ends in the third one.
  void Log(const QString& msg);
  void Log(const std::exception& e, const QString& info);
  void Log(TLogLevel aLevel, const QString& msg, const QString& val1 = QString(),
           const QString& val2 = QString(), const QString& val3 = QString());
  void Log(TLogLevel aLevel, const QString& msg, int val1, int val2 = LogNoValue, int val3 = LogNoValue,
           bool hexa = false);
  void Log(TLogLevel aLevel, const std::exception& e, const QString& msg);

  // Values as "%8x" (upper-case hexadecimal, eight wide).
  void LogHex(TLogLevel aLevel, const QString& msg, int val1, int val2 = LogNoValue, int val3 = LogNoValue);
  // Values with six decimals; a value within 0.00001 of the marker prints nothing.
  void LogF(TLogLevel aLevel, const QString& msg, double val1, double val2 = LogNoValue,
            double val3 = LogNoValue);
  // LogF of the three coordinates of V.
  void LogV(TLogLevel aLevel, const QString& msg, const Vect3& V);

  bool Allowed(TLogLevel level) const { return level >= fLogLevel.load(std::memory_order_relaxed); }
  void SetLevel(TLogLevel l) { fLogLevel.store(l, std::memory_order_relaxed); }
  TLogLevel Level() const { return fLogLevel.load(std::memory_order_relaxed); }
  bool Empty() const { return LineCount() == 0; }
  int LineCount() const { return cnt.load(std::memory_order_relaxed); }

  // Starts writing to fn (made absolute); with clear the file is created empty first, else lines
  // are added at its end. A file that cannot be created is reported once; logging then goes on,
  // each write failing quietly.
  void AttachToFile(const QString& fn, bool clear);
  void DetachFile();
  QString AttachedFileName() const;

  void AttachToProgressBar(TLogProgressBar* p);
  void DetachProgressBar();
  // Taskbar progress (win7_taskbar.h): on while the taskbar interface exists, which it never does here.
  void AttachToWin7Taskbar();
  void DetachWin7Taskbar();
  void UpdateProgress();
  void ZeroProgress();
  int ProgressCount() const { return fProgressCnt.load(std::memory_order_relaxed); }

  // The attached controls are only kept: the logger writes no text into them.
  void AttachToLabel(QObject* l, bool onlyLastLine);
  void DetachLabel();
  QObject* AttachedLabel() const { return fLabel; }
  void AttachToListBox(QObject* l);
  void DetachListBox();
  QObject* AttachedListbox() const { return fListBox; }
  void AttachToStrings(QStringList* l);
  void DetachStrings();
  void DisableScreenOutput() { fScreenEnabled = false; }
  void EnableScreenOutput() { fScreenEnabled = true; }
  void SetMaxLines(int n);
  int MaxLines() const { return fMaxShowLines; }
  void Clear();
  void UpdateOutput(bool onlyfile);
  QString GetAsStr(bool OnlyTextContent) const;

  void SetOnLog(TNotifyEvent e) { fOnLog = std::move(e); }
  void SetOnlyMessage(bool b) { fOnlyMessage = b; }
  bool OnlyMessage() const { return fOnlyMessage; }
  void SetShowLogLevel(bool b) { fShowLogLevel = b; }
  void SetShowTimes(bool b) { fShowTimes = b; }
  bool ShowTimes() const { return fShowTimes; }
  void SetRefreshTime(std::uint32_t ms) { fRefreshTime = ms; }
  std::uint32_t RefreshTime() const { return fRefreshTime; }
  std::uint32_t LastLogTime() const { return fLastLogTime.load(std::memory_order_relaxed); }

  // The size at which the file is moved aside and a new one begun.
  void SetMaxFileSize(qint64 bytes) { fMaxFileSize = bytes; }
  static constexpr qint64 kDefaultMaxFileSize = 8 * 1024 * 1024;

  // The lock guarding the file output; exposed so that a test can hold it.
  TCriticalSectionWithTimeOut& FileLock() { return *fCS; }

  // Lower-case file name of the executable without extension + ".log.txt" in the per-user data folder.
  static QString MakeLogFileName(const QString& moduleFileName);

 private:
  // Writes the line to the file when one is attached; true when one is.
  bool WriteLine(const QString& line, bool continuation);
  // With the file lock held: opens fFN (or its fresh stand-in); false when neither opens.
  bool OpenFile(bool clear);
  void CloseFile();
  bool WriteBytes(const QByteArray& bytes);
  void RotateFile();

  std::atomic<int> cnt{0};
  int fMaxShowLines = 20;
  QObject* fLabel = nullptr;
  bool fLabelOnlyLastLine = false;
  QObject* fListBox = nullptr;
  QStringList* fStrings = nullptr;
  TLogProgressBar* fPB = nullptr;
  std::atomic<bool> fWin7Taskbar{false};
  std::atomic<int> fProgressCnt{0};
  std::unique_ptr<TCardinalCollection> fWin7Handles;
  QString fFN;
  QString fOpenFN;  // the file written: fFN or its fresh stand-in
  int fFd = -1;
  qint64 fFileSize = 0;
  qint64 fMaxFileSize = kDefaultMaxFileSize;
  bool fFileError = false;
  std::atomic<TLogLevel> fLogLevel{llDebug};
  TNotifyEvent fOnLog;
  bool fOnlyMessage = false;
  bool fShowLogLevel = true;
  std::atomic<std::uint32_t> fLastRefreshTime{0};
  std::uint32_t fRefreshTime = 0;
  std::atomic<std::uint32_t> fLastLogTime{0};
  std::uint32_t fT0 = 0;
  bool fShowTimes = true;
  bool fScreenEnabled = true;
  std::unique_ptr<TCriticalSectionWithTimeOut> fCS;
};

// Process-wide file name of the log; "log.txt" until the global logger replaces it by the real name.
// Set it empty before the first GetLogger() for a logger without file.
QString& LogFileName();

// For a process that does not hold the program's single-instance lock (a second start that hands
// its file over): the global logger appends to "<exe>.second.log.txt" instead of starting the
// running program's log afresh. Call before the first GetLogger().
void UseSecondaryLogFile();

// The singleton, created on first use.
TLogger* GetLogger();
// Creates the singleton with its file and header; nothing when it exists. Also the "Log" start-up step.
void CreateGlobalLogger();
