/*
 * Opens, shares and closes one settings object and reads the user's name and e-mail through it.
 * Opening first logs what happened to the settings file, then carries older settings over if the
 * current key is absent, and only then creates the shared object. Readers go through
 * SettingsIni(), which opens the store on demand, so a read after closing opens it again. The name
 * cache lives apart from the store and outlasts its closing.
 */
#include "foundation/settings_store.h"

#include <memory>

#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"

namespace {

// Null while the store is closed; a reference from SettingsIni() dies when the store is closed or
// opened anew.
std::unique_ptr<TRegistryIniFile> gSettingsIni;
QString gUserNameCache;
bool gUserNameLogged = false;
bool gUserEMailLogged = false;

void LogDebug(const QString& msg) {
  GetLogger()->Log(llDebug, msg);
}

// Copies an older generation's tree into the store's key, leaving the older key in place.
void CopyOlderSettings(TRegistry& reg, const QString& olderKey, const QString& logName,
                       const QStringList& dropKeys) {
  LogDebug(QStringLiteral("reg copy from %1 start").arg(logName));
  reg.CopyKey(olderKey, kSettingsKey);
  // The dropped keys are deleted from the copy only; the older tree keeps them.
  for (const QString& key : dropKeys) reg.DeleteKey(kSettingsKey + u'\\' + key);
  // Writing here makes a failed copy raise before the shared object is created.
  if (!reg.Sync())
    throw EWriteError(QStringLiteral("Settings could not be copied from %1 into %2 (%3)")
                          .arg(olderKey, kSettingsKey, reg.FileName()));
  LogDebug(QStringLiteral("reg copy from %1 end").arg(logName));
}

// "line 3", "lines 3, 7-9".
QString LinesText(const QString& numbers) {
  const bool one = !numbers.contains(u',') && !numbers.contains(u'-');
  return (one ? QStringLiteral("line ") : QStringLiteral("lines ")) + numbers;
}

}  // namespace

void InitSettingsStore() {
  LogDebug(QStringLiteral("reg init start"));
  {
    // The block ends this object's life before the ini object opens the same key.
    TRegistry reg;
    if (!reg.RefusedReason().isEmpty())
      GetLogger()->Log(llWarning, QStringLiteral("Settings file not used, starting with defaults:"),
                       reg.RefusedReason());
    if (!reg.SetAsideReason().isEmpty())
      GetLogger()->Log(llWarning, QStringLiteral("Settings file set aside unread, starting with defaults:"),
                       reg.SetAsideReason(),
                       reg.DamagedFileCopy().isEmpty() ? QStringLiteral("(no copy could be kept)")
                                                       : reg.DamagedFileCopy());
    else if (!reg.DamagedFileCopy().isEmpty() && !reg.DamagedLines().isEmpty())
      GetLogger()->Log(llWarning,
                       QStringLiteral("Settings file had lines that are no settings, left out; copy kept"),
                       reg.FileName(), LinesText(reg.DamagedLines()), reg.DamagedFileCopy());
    else if (!reg.DamagedFileCopy().isEmpty())
      GetLogger()->Log(llWarning, QStringLiteral("Settings file could not be read cleanly, copy kept"),
                       reg.FileName(), reg.DamagedFileCopy());
    // With both older trees present, only the 2012 one is copied; the 2.5 tree is a fallback.
    if (!reg.KeyExists(kSettingsKey)) {
      if (reg.KeyExists(QStringLiteral("Software\\Quivert2012")))
        CopyOlderSettings(reg, QStringLiteral("Software\\Quivert2012"), QStringLiteral("2012"),
                          {QStringLiteral("Physics"), QStringLiteral("Tour")});
      else if (reg.KeyExists(QStringLiteral("Software\\Quivert")))
        CopyOlderSettings(reg, QStringLiteral("Software\\Quivert"), QStringLiteral("2.5"), {});
    }
  }
  // Destroys the old object first; assigning alone would build the new one while the old one is
  // still open.
  gSettingsIni.reset();
  gSettingsIni = std::make_unique<TRegistryIniFile>(kSettingsKey);
  LogDebug(QStringLiteral("regini create"));
  LogDebug(QStringLiteral("regini create ok"));
}

TRegistryIniFile& SettingsIni() {
  if (!gSettingsIni) InitSettingsStore();
  return *gSettingsIni;
}

void FreeSettingsStore() {
  // A failed write is only logged, and the store is closed all the same.
  if (gSettingsIni && !gSettingsIni->Sync()) GetLogger()->Log(llError, gSettingsIni->Registry().WriteError());
  gSettingsIni.reset();
}

bool SettingsStoreIsOpen() {
  return gSettingsIni != nullptr;
}

QString GetUserNameStr(bool emptyIfUnset, bool useCache) {
  // A stored but empty name counts as not cached, so it is read from the store each time.
  if (useCache && !gUserNameCache.isEmpty()) return gUserNameCache;
  // Only a stored name is cached: a cached default would answer a later emptyIfUnset call with
  // "Unknown" as if a name were set.
  const TRegistryIniFile& ini = SettingsIni();
  const QString section = QStringLiteral("Authorize");
  const QString ident = QStringLiteral("name");
  QString name;
  if (ini.ValueExists(section, ident)) {
    name = ini.ReadString(section, ident, QString());
    gUserNameCache = name;
  } else {
    gUserNameCache.clear();
    if (!emptyIfUnset) name = GetLanguageHandler()->GetString(QStringLiteral("Unknown"));
  }
  // Logged once per run, with whatever the first read past the cache produced, be it the
  // translated default or an empty text.
  if (!gUserNameLogged) {
    gUserNameLogged = true;
    GetLogger()->Log(llInfo, QStringLiteral("Username \"%1\"").arg(name));
  }
  return name;
}

QString GetUserEMailStr() {
  const QString email =
      SettingsIni().ReadString(QStringLiteral("Authorize"), QStringLiteral("email"), QString());
  if (!gUserEMailLogged) {
    gUserEMailLogged = true;
    GetLogger()->Log(llInfo, QStringLiteral("UserEmail \"%1\"").arg(email));
  }
  return email;
}
