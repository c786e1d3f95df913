/*
 * Formats log lines, appends them to a file that is rotated by size, and moves a progress display
 * along with them. The overloads for numbers, vectors and exceptions turn their values into text
 * and end in the Log with three text values, which hands the finished line to WriteLine. That one
 * takes the lock fCS and opens, writes and rotates the file; OpenFile, WriteBytes and RotateFile
 * take no lock themselves and count on the caller's. An empty fFN means that no file is attached.
 * GetLogger creates the one process-wide logger on first use.
 */
#include "foundation/logger.h"

#include "foundation/critical_section_with_time_out.h"
#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/int_collection.h"
#include "foundation/measure_time.h"
#include "foundation/message_box.h"
#include "foundation/misc_util.h"
#include "foundation/str_util.h"
#include "foundation/win7_taskbar.h"
#include "foundation/win_version.h"
#include "platform/user_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// Log writes a value equal to this text as "*".
const QString kMarkerText = QStringLiteral("12345678");

QString IntText(int v, bool hexa) {
  // Hex values are padded with blanks to 8 places, and negative ones show their 32-bit pattern: -1
  // becomes FFFFFFFF.
  return hexa ? QString::asprintf("%8X", static_cast<unsigned>(v)) : QString::number(v);
}

QString FloatText(double v) {
  // LogNoValue marks an unused slot; its empty text leaves only blanks behind. The tolerance
  // avoids an exact comparison of doubles.
  if (std::fabs(v - LogNoValue) < 0.00001) return QString();
  return QString::asprintf("%f", v);
}

// "name(+offset) [address]" lines of backtrace_symbols with the C++ names made readable.
QString CurrentStackText() {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  char** symbols = ::backtrace_symbols(frames, count);
  if (symbols == nullptr) return QString();
  QStringList lines;
  for (int i = 1; i < count; ++i) {  // frame 0 is this function
    QString line = QString::fromLocal8Bit(symbols[i]);
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
    // A frame without a symbol name, as in "prog(+0x1a)", has nothing between "(" and "+" and
    // stays as it is.
    if (open >= 0 && plus > open + 1) {
      const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
      int status = 0;
      char* plain = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
      // Demangling fails for plain C names, which are already readable and are kept.
      if (status == 0 && plain != nullptr)
        line.replace(open + 1, plus - open - 1, QString::fromLatin1(plain));
      std::free(plain);
    }
    lines << line;
  }
  // backtrace_symbols returns one allocated block that holds the strings too, so only the array is
  // freed, and only after the last use of symbols.
  std::free(symbols);
  return lines.join(QLatin1Char('\n'));
}

QString ProcessorName() {
  QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
  if (cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
    while (!cpuinfo.atEnd()) {
      const QString line = QString::fromLocal8Bit(cpuinfo.readLine());
      if (line.startsWith(QLatin1String("model name"))) return line.section(QLatin1Char(':'), 1).trimmed();
    }
  }
  return QSysInfo::currentCpuArchitecture();
}

QString DisplayText() {
  // Wayland is asked first, because a Wayland session often sets DISPLAY as well, for its X11
  // programs.
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return QStringLiteral("Display wayland ") + qEnvironmentVariable("WAYLAND_DISPLAY");
  if (qEnvironmentVariableIsSet("DISPLAY"))
    return QStringLiteral("Display x11 ") + qEnvironmentVariable("DISPLAY");
  return QStringLiteral("Display none");
}

std::atomic<TLogger*> gLogger{nullptr};
std::mutex gCreateMutex;
std::atomic<bool> gSecondaryLog{false};

QString FreshName(const QString& fn) {
  return fn + QStringLiteral(".fresh");
}

QString OldName(const QString& fn) {
  return fn + QStringLiteral(".old");
}

// The "# " tells the logger's own remarks about the file from the logged lines.
QByteArray NoteLine(const QString& text) {
  return (QStringLiteral("# ") + text + QLatin1Char('\n')).toUtf8();
}

}  // namespace

QChar LogLevelLetter(TLogLevel level) {
  // The level is the index, so the letters must stay in the order of the TLogLevel values.
  static constexpr char16_t letters[] = u"DIBWEN";
  return QChar(letters[level]);
}

TLogger::TLogger() : fT0(GetTicks()), fCS(std::make_unique<TCriticalSectionWithTimeOut>()) {}

TLogger::~TLogger() {
  CloseFile();
}

void TLogger::Log(const QString& msg) {
  Log(llInfo, msg);
}

// Writes two entries, the message and then a stack trace. The trace is that of this call: when a
// catch block logs, the frames between the throw and that block are already gone.
void TLogger::Log(const std::exception& e, const QString& info) {
  Log(llError, QStringLiteral("EXCEPTION: ") + info + QLatin1Char(' ') + ExceptionClassName(e) +
                   QLatin1Char('\n') + ExceptionMessage(e));
  // Saves the costly stack walk when the entry would be dropped anyway.
  if (!Allowed(llError)) return;
  Log(llError, QStringLiteral("STACK TRACE: \n") + CurrentStackText());
}

void TLogger::Log(TLogLevel aLevel, const QString& msg, const QString& val1, const QString& val2,
                  const QString& val3) {
  if (!Allowed(aLevel)) return;
  cnt.fetch_add(1, std::memory_order_relaxed);
  const QString v1 = val1 == kMarkerText ? QStringLiteral("*") : val1;
  const QString v2 = val2 == kMarkerText ? QStringLiteral("*") : val2;
  const QString v3 = val3 == kMarkerText ? QStringLiteral("*") : val3;
  const std::uint32_t t = GetTicks();

  QString text = msg;
  // A leading character 8 marks the line as a continuation of the one before; it is removed here,
  // and WriteLine puts "> " in front instead.
  const bool continuation = text.startsWith(QChar(8));
  if (continuation) text.remove(0, 1);

  QString line;
  if (fOnlyMessage) {
    // This form leaves out the time and the three values and shows the level letter whatever
    // fShowLogLevel says.
    line = LogLevelLetter(aLevel) + QLatin1Char(' ') + text;
  } else {
    if (fShowLogLevel) line += LogLevelLetter(aLevel);
    // Seconds since the logger was made. The 32-bit unsigned difference stays right when the tick
    // counter wraps: from 0xFFFFFF00 to 0x100 it is 512, shown as 0.512.
    if (fShowTimes) line += QString::asprintf(" %7.3f -", static_cast<std::uint32_t>(t - fT0) / 1000.0);
    line += QLatin1Char(' ') + text + QLatin1Char(' ') + v1 + QLatin1Char(' ') + v2 + QLatin1Char(' ') + v3;
  }
  line = TrimStr(line);
  if (line.isEmpty()) return;

  const double writeStart = AnalTimeMeasurement().CurrentTime();
  // True means that a file is attached, not that the line reached it.
  const bool toFile = WriteLine(line, continuation);

  const bool refresh =
      static_cast<std::uint32_t>(t - fLastRefreshTime.load(std::memory_order_relaxed)) > fRefreshTime ||
      toFile;
  if (refresh && aLevel >= llInfo) {
    // Runs from 0 to 19 and starts over, in step with the maximum of 20 given to the progress bar
    // and the taskbar.
    fProgressCnt.store((fProgressCnt.load(std::memory_order_relaxed) + 1) % 20, std::memory_order_relaxed);
    UpdateProgress();
  }
  fLastLogTime.store(t, std::memory_order_relaxed);
  // Called after WriteLine has given the lock back, so a callback may log or ask for the file name
  // without waiting on its own thread.
  if (refresh && fOnLog) fOnLog(this);
  AnalTimeMeasurement().AddSection(tLog, tUndefined, AnalTimeMeasurement().CurrentTime() - writeStart);
}

bool TLogger::WriteLine(const QString& line, bool continuation) {
  // A line that cannot have the lock within a second is dropped rather than stall its thread.
  if (!fCS->Acquire(1000)) return false;
  const bool toFile = !fFN.isEmpty();
  if (toFile) {
    const QByteArray bytes =
        ((continuation ? QStringLiteral("> ") : QString()) + line + QLatin1Char('\n')).toUtf8();
    // A failed attempt closes the file, so the second one opens it afresh, which helps when the
    // descriptor has gone bad. After two failures this line is given up, and the next line tries
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if ((fFd >= 0 || OpenFile(false)) && WriteBytes(bytes)) break;
      CloseFile();
      if (attempt == 0) QThread::msleep(10);
    }
    // Checked after writing, so a file may exceed the limit by its last line.
    if (fFd >= 0 && fFileSize > fMaxFileSize) RotateFile();
  }
  fCS->Release();
  return toFile;
}

// fFN is the name asked for, fOpenFN the one really in use. When fFN is refused, the log goes to
// the ".fresh" name, and the non-empty description in refused doubles as the flag for that.
bool TLogger::OpenFile(bool clear) {
  CloseFile();
  fOpenFN = fFN;
  QString refused;
  if (ClassifyUserFileNoLink(fFN) == TUserFileKind::Refused) {
    refused = DescribeUserFile(fFN);
    fOpenFN = FreshName(fFN);
  }
  // The substitute file is emptied at each opening, even when clear is false.
  fFd = OpenUserFileForAppend(fOpenFN, clear || !refused.isEmpty());
  if (fFd < 0) return false;
  struct stat st {};
  // Appending to an existing file starts from its present size, so lines of earlier runs count
  // towards the limit. Set before the note below, whose bytes WriteBytes adds.
  fFileSize = ::fstat(fFd, &st) == 0 ? st.st_size : 0;
  if (!refused.isEmpty())
    WriteBytes(NoteLine(
        QStringLiteral("The log file \"%1\" is %2 and is left alone; logging here.").arg(fFN, refused)));
  return true;
}

void TLogger::CloseFile() {
  if (fFd >= 0) ::close(fFd);
  fFd = -1;
  fFileSize = 0;
}

bool TLogger::WriteBytes(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes or be interrupted by a signal; the loop goes on from
    // done until all are out. A result of 0 counts as failure, or the loop might never end.
    const ssize_t n = ::write(fFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  fFileSize += done;
  return true;
}

// Keeps one earlier generation: "log.txt" becomes "log.txt.old" and replaces the previous one. The
// old name is worked out first, because OpenFile may set fOpenFN anew.
void TLogger::RotateFile() {
  const QString old = OldName(fOpenFN);
  WriteBytes(
      NoteLine(QStringLiteral("Log size limit reached; the log goes on in a new \"%1\".").arg(fOpenFN)));
  // rename() replaces a link at the old name rather than writing through it.
  const bool moved =
      ::rename(QFile::encodeName(fOpenFN).constData(), QFile::encodeName(old).constData()) == 0;
  if (moved) {
    // After the rename the descriptor still points to the moved file, so it must be closed and the
    // name opened again.
    CloseFile();
    // On failure fFd stays -1, and the next WriteLine tries to open the file.
    if (!OpenFile(true)) return;
  } else if (::ftruncate(fFd, 0) == 0) {
    // Reset only when the file was really emptied; otherwise the size stays over the limit and the
    // next line tries to rotate again.
    fFileSize = 0;
  }
  WriteBytes(NoteLine(moved ? QStringLiteral("Earlier lines are in \"%1\".").arg(old)
                            : QStringLiteral("Earlier lines were dropped at the log size limit.")));
}

void TLogger::Log(TLogLevel aLevel, const QString& msg, int val1, int val2, int val3, bool hexa) {
  // Tested before the values are formatted, so a suppressed level costs no text building.
  if (!Allowed(aLevel)) return;
  Log(aLevel, msg, IntText(val1, hexa), IntText(val2, hexa), IntText(val3, hexa));
}

// Gives a single line without a stack trace, at the level the caller chooses.
void TLogger::Log(TLogLevel aLevel, const std::exception& e, const QString& msg) {
  if (!Allowed(aLevel)) return;
  Log(aLevel, ExceptionClassName(e) + QStringLiteral(" : ") + msg + QLatin1Char('(') + ExceptionMessage(e) +
                  QLatin1Char(')'));
}

void TLogger::LogHex(TLogLevel aLevel, const QString& msg, int val1, int val2, int val3) {
  Log(aLevel, msg, val1, val2, val3, true);
}

void TLogger::LogF(TLogLevel aLevel, const QString& msg, double val1, double val2, double val3) {
  if (!Allowed(aLevel)) return;
  Log(aLevel, msg, FloatText(val1), FloatText(val2), FloatText(val3));
}

void TLogger::LogV(TLogLevel aLevel, const QString& msg, const Vect3& V) {
  LogF(aLevel, msg, V[0], V[1], V[2]);
}

void TLogger::AttachToFile(const QString& fn, bool clear) {
  // Made absolute, so that a later change of the working directory does not move the log when the
  // file is reopened.
  const QString full = QFileInfo(fn).absoluteFilePath();
  bool opened = false;
  // The name is kept even after a failure: every later line tries again.
  if (fCS->Acquire(1000)) {
    fFN = full;
    for (int attempt = 1; attempt <= 5 && !opened; ++attempt) {
      opened = OpenFile(clear);
      // With clear the four waits add up to one second, all under the lock; lines from other
      // threads wait meanwhile and may be dropped.
      if (!opened && attempt < 5) QThread::msleep(clear ? 250 : 10);
    }
    fCS->Release();
  }
  // Also reached when the lock was not obtained. The message appears once per logger, and only
  // after the lock is released, so that the box can log.
  if (!opened && !fFileError) {
    fFileError = true;
    ShowMessageBox(QString(),
                   QStringLiteral("Could not create log file \"") + full +
                       QStringLiteral("\"\n\nApplication Data folder write protected?"),
                   mbWarning);
  }
  UpdateOutput(false);
  Log(llDebug, QStringLiteral("LOGFILE ") + full);
}

// Clearing the name is what stops the logging to file; closing alone would make the next line
// reopen it. Without the lock within a second, the file stays attached.
void TLogger::DetachFile() {
  if (fCS->Acquire(1000)) {
    CloseFile();
    fFN.clear();
    fCS->Release();
  }
}

QString TLogger::AttachedFileName() const {
  // An empty result can therefore mean a busy lock as well as no file.
  if (!fCS->Acquire(1000)) return QString();
  const QString name = fFN;
  fCS->Release();
  return name;
}

// UpdateProgress calls through the stored pointer, so p has to be detached before it is destroyed.
void TLogger::AttachToProgressBar(TLogProgressBar* p) {
  fPB = p;
  if (fPB != nullptr) {
    fPB->SetMax(20);
    fPB->SetPosition(0);
  }
}

void TLogger::DetachProgressBar() {
  fPB = nullptr;
}

void TLogger::AttachToWin7Taskbar() {
  if (fWin7Taskbar || !InitWin7Taskbar()) return;
  fProgressCnt.store(0, std::memory_order_relaxed);
  fWin7Handles = std::make_unique<TCardinalCollection>(10, true, false);
  fWin7Handles->Add(0);  // the application's window
  SetTaskbarProgress(0, 0, 20);
  // Set last, when the handles exist. A second attach returns at the top and leaves the running
  // progress alone.
  fWin7Taskbar = true;
}

void TLogger::DetachWin7Taskbar() {
  fWin7Taskbar = false;
  fWin7Handles.reset();
}

void TLogger::UpdateProgress() {
  if (fPB != nullptr) {
    fPB->SetMax(20);
    fPB->SetPosition(fProgressCnt.load(std::memory_order_relaxed));
  }
  if (fWin7Taskbar && fWin7Handles) {
    bool shown = false;
    for (const quint32 handle : fWin7Handles->Items())
      shown = SetTaskbarProgress(handle, fProgressCnt.load(std::memory_order_relaxed), 20);
    // The result for the last handle decides; once it is false, the taskbar is left alone until it
    // is attached again.
    fWin7Taskbar = shown;
  }
}

void TLogger::ZeroProgress() {
  fProgressCnt.store(0, std::memory_order_relaxed);
  UpdateProgress();
}

void TLogger::AttachToLabel(QObject* l, bool onlyLastLine) {
  fLabel = l;
  fLabelOnlyLastLine = onlyLastLine;
  if (l != nullptr) UpdateOutput(false);
}

void TLogger::DetachLabel() {
  fLabel = nullptr;
}

void TLogger::AttachToListBox(QObject* l) {
  fListBox = l;
}

void TLogger::DetachListBox() {
  fListBox = nullptr;
}

void TLogger::AttachToStrings(QStringList* l) {
  fStrings = l;
}

void TLogger::DetachStrings() {
  fStrings = nullptr;
}

void TLogger::SetMaxLines(int n) {
  fMaxShowLines = n;
  UpdateOutput(false);
}

void TLogger::Clear() {
  UpdateOutput(false);
}

void TLogger::UpdateOutput(bool /*onlyfile*/) {
  // Restarts the interval that Log measures against fRefreshTime; nothing is drawn here.
  fLastRefreshTime.store(GetTicks(), std::memory_order_relaxed);
}

QString TLogger::GetAsStr(bool /*OnlyTextContent*/) const {
  return QString();
}

QString TLogger::MakeLogFileName(const QString& moduleFileName) {
  // Only the last extension is dropped: "Tool.v2.exe" gives "tool.v2.log.txt".
  const QString name = QFileInfo(moduleFileName).completeBaseName().toLower() + QStringLiteral(".log.txt");
  QString path;
  ResolveDataFile(name, false, false, path, false);
  return path;
}

// Returns a reference that callers may write to. Emptied before the logger is created, it keeps
// the log from going to a file; any other text is replaced by the name made from the program's
// path.
QString& LogFileName() {
  static QString name = QStringLiteral("log.txt");
  return name;
}

// Works only before the logger is created, since CreateGlobalLogger reads the flag once.
void UseSecondaryLogFile() {
  gSecondaryLog.store(true);
}

TLogger* GetLogger() {
  if (TLogger* logger = gLogger.load(std::memory_order_acquire)) return logger;
  CreateGlobalLogger();
  return gLogger.load(std::memory_order_acquire);
}

void CreateGlobalLogger() {
  if (gLogger.load(std::memory_order_acquire) != nullptr) return;
  // Held during the whole set-up. Calls to GetLogger from inside it return the published logger
  // before they reach this mutex, which the same thread must not lock twice.
  std::lock_guard<std::mutex> lock(gCreateMutex);
  if (gLogger.load(std::memory_order_acquire) != nullptr) return;
  // Never freed: units log up to the very end of the process, after static objects are gone.
  auto* logger = new TLogger();
  logger->SetLevel(llDebug);
  logger->SetOnlyMessage(false);
  logger->SetShowLogLevel(false);
  // Published before the file is set up, so that a message box shown meanwhile can log.
  gLogger.store(logger, std::memory_order_release);

  const QString exe = GetExecutablePath();
  try {
    if (!LogFileName().isEmpty()) {
      const bool secondary = gSecondaryLog.load();
      LogFileName() = TLogger::MakeLogFileName(exe);
      if (secondary) LogFileName().replace(QStringLiteral(".log.txt"), QStringLiteral(".second.log.txt"));
      // The main log starts empty at each program start, while the secondary one, such as
      // "app.second.log.txt", is appended to.
      logger->AttachToFile(LogFileName(), !secondary);
    }
  } catch (const std::exception& e) {
    logger->Log(llError, QStringLiteral("Log start error ") + ExceptionMessage(e));
  }
  // A separate block, so that these opening lines are still logged when setting up the file has
  // thrown.
  try {
    const QLocale locale = QLocale::system();
    logger->Log(llInfo, QStringLiteral("Log started ") +
                            locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    logger->Log(llInfo, QStringLiteral("Module ") + exe);
    const QFileInfo exeInfo(exe);
    logger->Log(llInfo, locale.toString(exeInfo.lastModified().toLocalTime(), QLocale::ShortFormat),
                QString::number(exeInfo.size()), kMarkerText, kMarkerText);
    logger->Log(llInfo, QStringLiteral("OS"), GetWinVersionNumber(), LogNoValue, LogNoValue);
    logger->Log(llInfo, QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType() +
                            QLatin1Char(' ') + QSysInfo::kernelVersion());
    logger->Log(llInfo, DisplayText());
    logger->Log(llInfo, QStringLiteral("Admin"), ::geteuid() == 0 ? 1 : 0, LogNoValue, LogNoValue);
    logger->Log(llInfo, ProcessorName());
  } catch (const std::exception& e) {
    logger->Log(llError, QStringLiteral("Log start error ") + ExceptionMessage(e));
  }
}
