/*
 * Decides whether this process is the first running instance and warns when that cannot be
 * determined. TakeInstanceLock tries the marker and, if its holder cannot be read, uses the
 * channel's receiver processes as a second source before taking it over. TellOfMissingInstanceLock
 * comes later, once message boxes can be shown, and works from the result of that attempt.
 */
#include "mainwindow/program_instance.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QThread>

#include "foundation/logger.h"
#include "foundation/message_box.h"
#include "foundation/settings_store.h"
#include "platform/channel/wm_handler.h"
#include "platform/process_list.h"
#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

qint64 RunningProgramProcess(const QString& ChannelFolder) {
  const QString exe = QCoreApplication::applicationFilePath();
  // A receiver in the channel is not enough: this process is passed over, and another counts only
  // if IsOwnProcessOf accepts it for this executable's path.
  for (const qint64 pid : TWMHandler::ReceiverProcessIds(ChannelFolder))
    if (pid != getpid() && IsOwnProcessOf(pid, exe)) return pid;
  return 0;
}

bool RunningProgramInChannel(const QString& ChannelFolder) {
  return RunningProgramProcess(ChannelFolder) != 0;
}

TSingleInstanceLock::TResult TakeInstanceLock(TSingleInstanceLock& Lock) {
  TSingleInstanceLock::TResult result = Lock.TryCreate();
  if (result == TSingleInstanceLock::lrAlreadyExists && Lock.HolderUnknown()) {
    // A holder that has just made the marker writes its name into it at once: look again.
    QThread::msleep(100);
    result = Lock.TryCreate();
  }
  bool takenOver = false;
  // A marker with a readable holder is never taken over here. With an unreadable one, a running
  // program found in the channel keeps the result at lrAlreadyExists, and this start counts as the
  // second.
  if (result == TSingleInstanceLock::lrAlreadyExists && Lock.HolderUnknown() && !RunningProgramInChannel()) {
    result = Lock.TakeOverUnreadable();
    takenOver = true;
  }
  // The log file must be chosen before the first line is written, which is why the takeover is
  // only remembered above and logged below.
  if (result == TSingleInstanceLock::lrAlreadyExists) UseSecondaryLogFile();
  if (takenOver)
    GetLogger()->Log(llWarning,
                     result == TSingleInstanceLock::lrCreated
                         ? QStringLiteral("unreadable single-instance marker taken over")
                         : QStringLiteral("unreadable single-instance marker could not be removed"),
                     Lock.FileName());
  return result;
}

bool TellOfRefusedRuntimeFolder(TRegistryIniFile& Ini, const QString& Refused,
                                const std::function<void(const QString& Text)>& Show) {
  const QString section = QStringLiteral("Run");
  const QString ident = QStringLiteral("RefusedRuntimeFolder");
  // Only the last folder told of is kept: after A and then B, a refusal of A is told again.
  if (Refused.isEmpty() || Ini.ReadString(section, ident, QString()) == Refused) return false;
  // Recorded before Show, so a call made while the message is up finds the folder and returns
  // false.
  Ini.WriteString(section, ident, Refused);
  Show(QStringLiteral("The folder \"%1\" belongs to another user or can be entered by others, so Quivert "
                      "does not use it. Without it Quivert cannot tell whether it is running already: a "
                      "second start opens a second program instead of handing its file over.\n\nMake the "
                      "folder yours and private (mode 700), or remove it, to have one program again.")
           .arg(Refused));
  return true;
}

void TellOfMissingInstanceLock(TSingleInstanceLock::TResult Result) {
  if (Result != TSingleInstanceLock::lrFailed) return;
  // If the lock failed for another reason and no folder was refused, the text is empty and no box
  // appears.
  TellOfRefusedRuntimeFolder(SettingsIni(), RefusedRuntimeFolder(),
                             [](const QString& text) { ShowMessageBox(QString(), text, mbWarning); });
}
