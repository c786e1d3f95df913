/*
 * Finds the translation files on offer, reads the chosen language from the settings and loads it.
 * StartLanguage falls back to eng when the chosen one fails. Failures are logged, and the user
 * sees a message only when eng fails as well.
 */
#include "mainwindow/language_start.h"

#include <QDir>
#include <QFileInfo>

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

TLanguageList ReadLanguageList(const QString& ProgramFolder) {
  GetLogger()->Log(llInfo, QStringLiteral("translations..."));
  TLanguageList list;
  // The folder name is appended directly, so ProgramFolder has to end in a separator.
  const QFileInfoList files = QDir(ProgramFolder + QStringLiteral("lng"))
                                  .entryInfoList({QStringLiteral("lang.*")}, QDir::Files, QDir::Name);
  for (const QFileInfo& f : files) {
    // Files of 262144 bytes or more are passed over.
    if (f.size() >= 0x40000) continue;
    GetLogger()->Log(llInfo, QStringLiteral("translation file ") + f.fileName());
    // The code is cut to three letters, while the table is loaded by the full suffix: lang.english
    // is listed as ENG.
    const QString code = f.suffix().toUpper().left(3);
    try {
      const bool obfuscate = TLanguageHandler::GetObfuscate();
      TLanguageHandler::SetObfuscate(false);
      const TLanguageHandler table(f.suffix(), false);
      TLanguageHandler::SetObfuscate(obfuscate);
      const QString name = table.HasString(QStringLiteral("__Language"), false)
                               ? table.GetString(QStringLiteral("__Language"))
                               : QString();
      // Both lists grow together, so an index means the same language in each. A file that gives
      // no name is not offered.
      if (!name.isEmpty()) {
        list.Codes << code;
        list.Names << name;
      }
      GetLogger()->Log(llInfo, QStringLiteral("translation file OK ") + f.fileName());
    } catch (const std::exception& e) {
      // A file that fails to load costs only its own entry; the scan goes on.
      GetLogger()->Log(
          llError, QStringLiteral("Except translation file ") + ExceptionClassName(e) + u' ' + f.fileName());
    }
  }
  GetLogger()->Log(llInfo, QStringLiteral("translation files end"));
  return list;
}

QString ReadLanguageExt(TRegistryIniFile& ini) {
  const QString ext =
      ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Lang"), QStringLiteral("eng"));
  return ext.trimmed().isEmpty() ? QStringLiteral("eng") : ext.trimmed();
}

// True also when eng was loaded in place of LangExt; false only after both attempts failed.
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
