#pragma once
// The HTTP proxy between the settings store and the HTTP client. The settings keep "HTTPProxy"
// with an empty password item; the password is in the keyring (the secret store). A password that
// an older settings text still holds is moved to the keyring and taken out of the text.

#include <QString>

class TRegistryIniFile;
class TSecretStore;

// The keyring entry of the proxy password.
inline const QString kProxyPasswordKey = QStringLiteral("HTTPProxy");

// Applies Stored (the "HTTPProxy" text) to the HTTP client, the password from the keyring while the
// proxy is on. Returns the text to store: Stored itself, or Stored without its password when one
// was moved to the keyring (the caller then writes it at once).
QString ApplyStoredProxySettings(const QString& Stored, TSecretStore& Secrets);
// The password of the client's proxy, from the keyring when the client has none yet.
QString ProxyPassword(TSecretStore& Secrets);
// Puts the client's password into the keyring; returns the "HTTPProxy" text to store, without it.
// Remembered: false when the keyring did not take it (it then lasts for this run only).
QString StoreProxySettings(TSecretStore& Secrets, bool* Remembered = nullptr);
// At start: applies the stored "HTTPProxy" (also into the program-wide settings); a password still
// in it moves to the keyring, and the value is written back without it at once.
void LoadProxySettings(TRegistryIniFile& Ini, TSecretStore& Secrets);
