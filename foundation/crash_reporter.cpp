#include "foundation/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/whole_file_writer.h"
#include "platform/user_file.h"

namespace {

struct TReporterState {
  std::mutex lock;
  TCrashReportSettings settings;
  std::vector<TCrashReportHandler> handlers;
  TCrashReportUI* ui = nullptr;
};

TReporterState& State() {
  static TReporterState state;
  return state;
}

// What the fatal-signal handler writes, made beforehand. Never freed: a signal may be reading an
// older one while a new one is made.
struct TPreparedReport {
  std::string path;   // the report's name
  std::string fresh;  // where it goes when something else than a regular file sits at path
  std::string temp;   // written first, then renamed: the report is always a new file
  std::string head;   // title line and the start of the exception line
  std::string tail;   // fields and attachments, then the call stack's heading
  std::string notice;
  std::string freshNotice;
  bool handled = false;
};

std::atomic<const TPreparedReport*> gPrepared{nullptr};
std::atomic<bool> gCrashing{false};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* SignalText(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "signal SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "signal SIGBUS (bus error)";
    case SIGFPE:
      return "signal SIGFPE (arithmetic fault)";
    case SIGILL:
      return "signal SIGILL (illegal instruction)";
    case SIGABRT:
      return "signal SIGABRT (aborted)";
    default:
      return "fatal signal";
  }
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= size_t(n);
  }
}

void WriteAll(int fd, const char* text) {
  WriteAll(fd, text, std::strlen(text));
}

void WriteAll(int fd, const std::string& text) {
  WriteAll(fd, text.data(), text.size());
}

// Ends the process the way the signal would have without us.
[[noreturn]] void DieOf(int sig) {
  signal(sig, SIG_DFL);
  sigset_t pending;  // a signal is blocked while its own handler runs
  sigemptyset(&pending);
  sigaddset(&pending, sig);
  pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
  raise(sig);
  _exit(128 + sig);
}

// Absent or a regular file; a link is not followed. Safe inside a signal handler.
bool UsableReportName(const char* path) {
  struct stat st {};
  if (lstat(path, &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

void OnFatalSignal(int sig, siginfo_t* /*info*/, void* /*context*/) {
  if (gCrashing.exchange(true)) DieOf(sig);  // a crash while reporting one
  const TPreparedReport* prepared = gPrepared.load();
  if (prepared && !prepared->handled) {
    const bool atPath = UsableReportName(prepared->path.c_str());
    if (atPath || UsableReportName(prepared->fresh.c_str())) {
      unlink(prepared->temp.c_str());  // left by an earlier crash; a link there is removed, not followed
      // A new file only: never through a link, never blocking on a pipe.
      const int fd = open(prepared->temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
      if (fd >= 0) {
        WriteAll(fd, prepared->head);
        WriteAll(fd, SignalText(sig));
        WriteAll(fd, prepared->tail);
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        close(fd);
        const std::string& target = atPath ? prepared->path : prepared->fresh;
        if (rename(prepared->temp.c_str(), target.c_str()) == 0)
          WriteAll(STDERR_FILENO, atPath ? prepared->notice : prepared->freshNotice);
        else
          unlink(prepared->temp.c_str());
      }
    }
  }
  DieOf(sig);
}

[[noreturn]] void OnTerminate() {
  if (!gCrashing.exchange(true)) {
    try {
      TCrashReport report = CreateCrashReport(std::current_exception());
      if (!RunCrashReportHandlers(report)) SendCrashReport(report.Text());
    } catch (...) {
      // nothing more to be done on the way out
    }
  }
  DieOf(SIGABRT);
}

QString CallStackNow() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, n);
  if (!symbols) return {};
  QStringList lines;
  for (int i = 0; i < n; ++i) lines << QString::fromLocal8Bit(symbols[i]);
  std::free(symbols);
  return lines.join(QLatin1Char('\n'));
}

void InstallAlternateStack() {
  // A stack overflow leaves no stack to run the handler on.
  static std::vector<char> stack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
  stack_t alt{};
  alt.ss_sp = stack.data();
  alt.ss_size = stack.size();
  sigaltstack(&alt, nullptr);
}

}  // namespace

void TCrashReport::SetField(const QString& name, const QString& value) {
  for (auto& field : fFields) {
    if (field.first == name) {
      field.second = value;
      return;
    }
  }
  fFields.append({name, value});
}

QString TCrashReport::Field(const QString& name) const {
  for (const auto& field : fFields) {
    if (field.first == name) return field.second;
  }
  return {};
}

QString TCrashReport::TitleText() const {
  const QString title = CrashReportSettings().MailSender;
  return title.isEmpty() ? QString() : title + QLatin1Char('\n');
}

QString TCrashReport::ExceptionText() const {
  QString text = QStringLiteral("date/time          : %1\n")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  text += QStringLiteral("exception class    : %1\n").arg(ExceptionClass);
  text += QStringLiteral("exception message  : %1\n").arg(ExceptionMessage);
  return text;
}

QString TCrashReport::DetailsText() const {
  QString text;
  for (const auto& [name, value] : fFields) text += QStringLiteral("%1 : %2\n").arg(name, -18).arg(value);
  text += QStringLiteral("attachments        :");
  for (const QString& file : AdditionalAttachments) text += QStringLiteral("\n  ") + file;
  return text + QLatin1Char('\n');
}

QString TCrashReport::CallStackText() const {
  return QStringLiteral("call stack:\n") + CallStack + QLatin1Char('\n');
}

QString TCrashReport::Text() const {
  return TitleText() + ExceptionText() + DetailsText() + CallStackText();
}

void SetCrashReportSettings(const TCrashReportSettings& settings) {
  std::lock_guard guard(State().lock);
  State().settings = settings;
}

TCrashReportSettings CrashReportSettings() {
  std::lock_guard guard(State().lock);
  return State().settings;
}

void RegisterCrashReportHandler(TCrashReportHandler handler) {
  std::lock_guard guard(State().lock);
  State().handlers.push_back(std::move(handler));
}

void SetCrashReportUI(TCrashReportUI* ui) {
  std::lock_guard guard(State().lock);
  State().ui = ui;
}

TCrashReportUI* GetCrashReportUI() {
  std::lock_guard guard(State().lock);
  return State().ui;
}

void InstallCrashReporter() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads what backtrace needs now, not inside a signal handler
    InstallAlternateStack();
    std::set_terminate(OnTerminate);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
  });
}

TCrashReport CreateCrashReport(std::exception_ptr exception) {
  TCrashReport report;
  if (exception) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      report.ExceptionClass = ExceptionClassName(e);
      report.ExceptionMessage = ExceptionMessage(e);
    } catch (...) {
      report.ExceptionClass = QStringLiteral("unknown exception");
    }
  }
  report.CallStack = CallStackNow();
  return report;
}

bool RunCrashReportHandlers(TCrashReport& report) {
  std::vector<TCrashReportHandler> handlers;
  {
    std::lock_guard guard(State().lock);
    handlers = State().handlers;
  }
  bool handled = false;
  for (const TCrashReportHandler& handler : handlers) {
    try {
      bool h = handled;
      handler(report, h);
      handled = h;
    } catch (...) {
      // a broken handler must not hide the crash
    }
  }
  return handled;
}

QString CrashReportFileName() {
  return GetAppDataFolder() + CrashReportSettings().ReportFile;
}

QString SaveCrashReport(const QString& text) {
  QString path = CrashReportFileName();
  // A link, a pipe or a folder at the report's name is left alone, as the log does.
  if (ClassifyUserFileNoLink(path) == TUserFileKind::Refused) path += QStringLiteral(".fresh");
  QString error;
  if (!WriteWholeFile(path, text.toUtf8(), &error))
    throw EWriteError(QStringLiteral("Cannot write the crash report. %1").arg(error));
  return path;
}

bool SendCrashReport(const QString& text) {
  QString path;
  try {
    path = SaveCrashReport(text);
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, e, QStringLiteral("Crash report"));
    return false;
  }
  if (TCrashReportUI* ui = GetCrashReportUI()) {
    ui->OfferReport(path);
  } else {
    const QByteArray notice = "Quivert: crash report saved to " + QFile::encodeName(path) + "\n";
    WriteAll(STDERR_FILENO, notice.constData(), size_t(notice.size()));
    GetLogger()->Log(llInfo, QStringLiteral("Crash report saved to ") + path);
  }
  return true;
}

void PrepareFatalSignalReport() {
  TCrashReport report;
  report.Prepared = true;
  const bool handled = RunCrashReportHandlers(report);
  auto prepared = std::make_unique<TPreparedReport>();
  prepared->handled = handled;
  try {
    prepared->path = QFile::encodeName(CrashReportFileName()).toStdString();
  } catch (const std::exception&) {
    prepared->path = QFile::encodeName(CrashReportSettings().ReportFile).toStdString();
  }
  prepared->head = (report.TitleText() + QStringLiteral("exception class    : ")).toStdString();
  prepared->tail =
      (QStringLiteral("\n") + report.DetailsText() + QStringLiteral("call stack:\n")).toStdString();
  prepared->fresh = prepared->path + ".fresh";
  prepared->temp = prepared->path + "." + std::to_string(getpid()) + ".new";
  prepared->notice = "Quivert: crash report saved to " + prepared->path + "\n";
  prepared->freshNotice = "Quivert: crash report saved to " + prepared->fresh + "\n";
  static std::mutex keptLock;
  static std::vector<std::unique_ptr<TPreparedReport>>
      kept;  // the ones before stay: a signal may be reading one
  std::lock_guard guard(keptLock);
  gPrepared.store(prepared.get());
  kept.push_back(std::move(prepared));
}
