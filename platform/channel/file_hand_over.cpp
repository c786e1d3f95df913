#include "platform/channel/file_hand_over.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>

#include "platform/channel/launcher_comm.h"
#include "platform/channel/wm_handler.h"
#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

namespace {

const QString kRun = QStringLiteral("Run");
const QString kLoadNow = QStringLiteral("LoadNow");
// Far more than any list of file names a user hands over.
constexpr qint64 kMaxRequestBytes = 256 * 1024;
// A settings write of another process takes milliseconds; one stopped in its turn is not waited for.
constexpr int kSettingsTurnMs = 2000;

QString RequestPath(const QString& ChannelFolder, qint64 Asker) {
  const QString dir = ChannelFolder.isEmpty() ? TWMHandler::ChannelFolder() : ChannelFolder;
  if (dir.isEmpty() || Asker <= 0) return {};
  return QDir(dir).filePath(QStringLiteral("%1-%2.files")
                                .arg(TWMHandler::ProcessOfHandle(Asker))
                                .arg(Asker & ((qint64(1) << 20) - 1)));
}

bool ProcessRuns(qint64 pid) {
  return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The writers' turn at "LoadNow": a lock the system holds for its process and lets go when that
// ends, so neither an empty lock file nor one left by a killed writer keeps anyone waiting.
class TLoadNowTurn {
 public:
  TLoadNowTurn() {
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty()) {
      fTaken = true;  // nobody else can take turns either
      return;
    }
    fFd = open(QFile::encodeName(folder + QStringLiteral("handover.lock")).constData(),
               O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    fTaken = fFd >= 0 && flock(fFd, LOCK_EX | LOCK_NB) == 0;
  }
  ~TLoadNowTurn() {
    if (fFd >= 0) close(fFd);
  }
  TLoadNowTurn(const TLoadNowTurn&) = delete;
  TLoadNowTurn& operator=(const TLoadNowTurn&) = delete;
  bool Taken() const { return fTaken; }

 private:
  int fFd = -1;
  bool fTaken = false;
};

}  // namespace

bool WriteHandOverRequest(const QString& ChannelFolder, qint64 Asker, const QStringList& Files) {
  const QString path = RequestPath(ChannelFolder, Asker);
  if (path.isEmpty()) return false;
  const QByteArray content = QJsonDocument(QJsonArray::fromStringList(Files)).toJson(QJsonDocument::Compact);
  if (content.size() > kMaxRequestBytes) return false;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(content) != content.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

bool WithdrawHandOverRequest(const QString& ChannelFolder, qint64 Asker) {
  const QString path = RequestPath(ChannelFolder, Asker);
  return !path.isEmpty() && unlink(QFile::encodeName(path).constData()) == 0;
}

std::optional<QStringList> TakeHandOverRequest(const QString& ChannelFolder, qint64 Asker) {
  const QString path = RequestPath(ChannelFolder, Asker);
  if (path.isEmpty()) return std::nullopt;
  // Moved out of the asker's reach first: from here on it cannot withdraw it.
  const QString taking = path + QStringLiteral(".taking-%1").arg(QCoreApplication::applicationPid());
  if (rename(QFile::encodeName(path).constData(), QFile::encodeName(taking).constData()) != 0)
    return std::nullopt;
  QByteArray content;
  struct stat st {};
  if (lstat(QFile::encodeName(taking).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    QFile in(taking);
    if (in.open(QIODevice::ReadOnly)) content = in.read(kMaxRequestBytes + 1);
  }
  QFile::remove(taking);
  const QJsonDocument doc = QJsonDocument::fromJson(content);
  if (content.size() > kMaxRequestBytes || !doc.isArray()) return std::nullopt;
  QStringList files;
  for (const QJsonValue& v : doc.array())
    if (v.isString()) files << v.toString();
  return files;
}

THandOverAnswer HandFilesOver(TLauncherComm& Comm, qint64 ProcessId, const QStringList& Files, int WaitMs,
                              const std::function<bool(int)>& Pause) {
  if (!Comm.SendFiles(ProcessId, Files)) return THandOverAnswer::NoAnswer;
  constexpr int kLookMs = 20;
  QElapsedTimer waited;
  waited.start();
  while (Comm.FilesAnswer() == THandOverAnswer::NoAnswer && waited.elapsed() < WaitMs &&
         ProcessRuns(ProcessId))
    if (!Pause(kLookMs)) break;
  const THandOverAnswer answer = Comm.FilesAnswer();
  if (answer != THandOverAnswer::NoAnswer) {
    // Refused: the program left the request where it was.
    Comm.WithdrawFiles();
    return answer;
  }
  // Taken while its answer was on the way: the program has the files.
  return Comm.WithdrawFiles() ? THandOverAnswer::NoAnswer : THandOverAnswer::Taken;
}

void WriteLoadNow(TRegistryIniFile& ini, const QString& FileName) {
  ini.WriteString(kRun, kLoadNow, FileName);
  ini.Sync(kSettingsTurnMs);
}

bool WriteLoadNowWhenFree(TRegistryIniFile& ini, const QString& FileName) {
  const TLoadNowTurn turn;
  if (!turn.Taken()) return false;
  ini.Sync(kSettingsTurnMs);
  const QString waiting = ini.ReadString(kRun, kLoadNow, QStringLiteral("-")).trimmed();
  if (waiting == FileName.trimmed() && ini.Registry().WritePending()) {
    // Ours, written before while another process had the settings file's turn.
    ini.Sync(kSettingsTurnMs);
    return !ini.Registry().WritePending() && ini.Registry().WriteError().isEmpty();
  }
  if (!waiting.isEmpty() && waiting != QStringLiteral("-")) return false;
  WriteLoadNow(ini, FileName);
  return !ini.Registry().WritePending() && ini.Registry().WriteError().isEmpty();
}

bool HandOverInTurn(TRegistryIniFile& ini, const QString& FileName, int WaitMs,
                    const std::function<bool(int)>& Pause) {
  constexpr int kRetryMs = 50;
  QElapsedTimer waited;
  waited.start();
  while (!WriteLoadNowWhenFree(ini, FileName))
    if (waited.elapsed() >= WaitMs || !Pause(kRetryMs)) return false;
  return true;
}

QString TakeLoadNow(TRegistryIniFile& ini) {
  ini.Sync();
  const QString v = ini.ReadString(kRun, kLoadNow, QStringLiteral("-")).trimmed();
  if (v.isEmpty() || v == QStringLiteral("-")) return {};
  ini.DeleteValue(kRun, kLoadNow);
  ini.Sync();
  return v;
}

bool IsProgramOption(const QString& Argument) {
  return Argument.startsWith(QLatin1Char('/')) && Argument.indexOf(QLatin1Char('/'), 1) < 0 &&
         !QFileInfo::exists(Argument);
}
