#include "platform/channel/file_hand_over.h"

#include <QFileInfo>

#include "platform/registry_ini_file.h"

namespace {

const QString kRun = QStringLiteral("Run");
const QString kLoadNow = QStringLiteral("LoadNow");

}  // namespace

void WriteLoadNow(TRegistryIniFile& ini, const QString& FileName) {
  ini.WriteString(kRun, kLoadNow, FileName);
  ini.Sync();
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
