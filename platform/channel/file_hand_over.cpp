#include "platform/channel/file_hand_over.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <optional>

#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

namespace {

const QString kRun = QStringLiteral("Run");
const QString kLoadNow = QStringLiteral("LoadNow");

}  // namespace

void WriteLoadNow(TRegistryIniFile& ini, const QString& FileName) {
  ini.WriteString(kRun, kLoadNow, FileName);
  ini.Sync();
}

bool WriteLoadNowWhenFree(TRegistryIniFile& ini, const QString& FileName) {
  std::optional<QLockFile> turn;
  if (const QString folder = PrivateRuntimeFolder(); !folder.isEmpty()) {
    turn.emplace(folder + QStringLiteral("handover.lock"));
    if (!turn->tryLock(0)) return false;
  }
  ini.Sync();
  const QString waiting = ini.ReadString(kRun, kLoadNow, QStringLiteral("-")).trimmed();
  if (!waiting.isEmpty() && waiting != QStringLiteral("-")) return false;
  WriteLoadNow(ini, FileName);
  return true;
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
