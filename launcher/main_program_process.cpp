/*
 * Finds, starts and ends processes of the main program and prepares the arguments they get.
 * Finding and ending both take the process ids with a receiver in the channel folder and keep
 * those that IsOwnProcessOf confirms for the executable. The argument helpers build on each other:
 * paths are made absolute first, then blanks and options drop out, then the first file is picked.
 */
#include "launcher/main_program_process.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/channel/file_hand_over.h"
#include "platform/channel/wm_handler.h"
#include "platform/process_list.h"

qint64 GetHWndByFileName(const QString& FileName, const QString& ChannelFolder) {
  // Launchers have receivers in this folder too, so an id listed here does not yet prove that the
  // process runs FileName.
  for (const qint64 pid : TWMHandler::ReceiverProcessIds(ChannelFolder))
    if (IsOwnProcessOf(pid, FileName)) return pid;
  return 0;
}

bool StartProgramWithParams(const QString& ExeName, const QStringList& Params, qint64* ProcessId) {
  QProcess p;
  p.setProgram(ExeName);
  p.setArguments(Params);
  p.setWorkingDirectory(QFileInfo(ExeName).absolutePath());
  // The main program does not read a console; it must not hold the launcher's either.
  p.setStandardInputFile(QProcess::nullDevice());
  qint64 pid = 0;
  const bool started = p.startDetached(&pid);
  *ProcessId = started ? pid : 0;
  return started;
}

QStringList HandOverArguments(const QStringList& Arguments) {
  QStringList list;
  for (const QString& a : Arguments) {
    const QFileInfo file(a);
    // With /home/u as working folder, an existing "a.qvk" becomes "/home/u/a.qvk"; "/NOSPLASH"
    // counts as absolute and a missing file fails exists(), so both pass unchanged, as does an
    // empty argument.
    list << (!a.isEmpty() && file.isRelative() && file.exists() ? file.absoluteFilePath() : a);
  }
  return list;
}

QStringList FilesToHandOver(const QStringList& Arguments) {
  QStringList files;
  for (const QString& a : HandOverArguments(Arguments))
    if (!a.trimmed().isEmpty() && !IsProgramOption(a)) files << a;
  return files;
}

QString FileToHandOver(const QStringList& Arguments) {
  const QStringList files = FilesToHandOver(Arguments);
  return files.isEmpty() ? QString() : files.first();
}

bool KillTaskByExeName(const QString& ExeName, const QList<qint64>& ExceptIDs, bool IncludeSelf, int GraceMs,
                       const QString& ChannelFolder) {
  const qint64 self = getpid();
  const QList<qint64> inChannel = TWMHandler::ReceiverProcessIds(ChannelFolder);
  bool ended = false;
  for (const TProcessEntry& p : ProcessSnapshot()) {
    // ExceptIDs wins over IncludeSelf: the own process stays spared if its id is listed.
    if ((p.Pid == self && !IncludeSelf) || ExceptIDs.contains(p.Pid) || !inChannel.contains(p.Pid)) continue;
    // TerminateVerifiedProcess checks again behind its pidfd; this only picks the candidates.
    if (p.ExePath.isEmpty() || !IsOwnProcessOf(p.Pid, ExeName)) continue;
    ended = TerminateVerifiedProcess(p.Pid, ExeName, GraceMs);
  }
  return ended;
}
