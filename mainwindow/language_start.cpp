#include "mainwindow/language_start.h"

#include "appframe/message_dialogs.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "platform/registry_ini_file.h"

namespace {

void LogFailure(const std::exception& e, const QString& ext) {
  GetLogger()->Log(llError, QStringLiteral("Except initlang ") + ExceptionClassName(e) + u' ' + ext);
}

}  // namespace

QString ReadLanguageExt(TRegistryIniFile& ini) {
  const QString ext = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Lang"), QStringLiteral("eng"));
  return ext.trimmed().isEmpty() ? QStringLiteral("eng") : ext.trimmed();
}

bool StartLanguage(const QString& LangExt) {
  try {
    InitLanguage(LangExt);
    return true;
  } catch (const std::exception& e) {
    LogFailure(e, LangExt);
  }
  GetLogger()->Log(llInfo, QStringLiteral("try default lang eng"));
  try {
    InitLanguage(QStringLiteral("eng"));
    return true;
  } catch (const std::exception& e) {
    LogFailure(e, QStringLiteral("eng"));
    MessageDlg2(QStringLiteral("Fatal Translation file error...\r") + QString::fromUtf8(e.what()), mtError,
                MsgDlgButtons({mbCancel}));
  }
  return false;
}
