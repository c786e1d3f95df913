/*
 * Carries the proxy settings from the store to the HTTP client and keeps the password apart in the
 * secret store. The functions work on the client's one shared proxy, so settings must be applied
 * before ProxyPassword or StoreProxySettings is called.
 */
#include "mainwindow/proxy_settings.h"

#include "foundation/globals.h"
#include "foundation/logger.h"
#include "mainwindow/http_get.h"
#include "platform/registry_ini_file.h"
#include "platform/secret_store.h"

QString ApplyStoredProxySettings(const QString& Stored, TSecretStore& Secrets) {
  THTTPGet::SetSettings(QStringLiteral("P:0;PS:;PP:0;PU:;PPSW:"));
  THTTPGet::SetSettings(Stored);
  THTTPProxy p = THTTPGet::ProxySettings();
  // The password leaves the text whether or not the keyring took it.
  if (!p.Password.isEmpty()) {
    const bool kept = Secrets.Put(kProxyPasswordKey, p.Password);
    GetLogger()->Log(kept ? QStringLiteral("Proxy password moved from the settings file to the keyring")
                          : QStringLiteral("Proxy password taken out of the settings file; no keyring: it is "
                                           "kept for this run only"));
    return THTTPGet::SettingsToStr();
  }
  if (p.Enabled) {
    p.Password = Secrets.Get(kProxyPasswordKey);
    THTTPGet::SetProxySettings(p);
  }
  return Stored;
}

QString ProxyPassword(TSecretStore& Secrets) {
  THTTPProxy p = THTTPGet::ProxySettings();
  if (p.Password.isEmpty()) {
    // Put back into the client, so a password that was found is not fetched again.
    p.Password = Secrets.Get(kProxyPasswordKey);
    THTTPGet::SetProxySettings(p);
  }
  return p.Password;
}

// Changes neither the settings store nor TGlobals; the caller has to save the returned text.
QString StoreProxySettings(TSecretStore& Secrets, bool* Remembered) {
  const bool kept = Secrets.Put(kProxyPasswordKey, THTTPGet::ProxySettings().Password);
  if (Remembered) *Remembered = kept;
  return THTTPGet::SettingsToStr();
}

void LoadProxySettings(TRegistryIniFile& Ini, TSecretStore& Secrets) {
  QString& stored = GlobalSettings().HTTPProxySettings;
  const QString kept = ApplyStoredProxySettings(stored, Secrets);
  // An unchanged text means that no password was taken out, so the store is left untouched.
  if (kept == stored) return;
  stored = kept;
  Ini.WriteString(QStringLiteral("Settings"), QStringLiteral("HTTPProxy"), kept);
  Ini.Sync();
}
