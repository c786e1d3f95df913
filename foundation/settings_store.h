#pragma once
// The program's settings store: one registry-style ini object on "Software\Quivert2013" of the
// current user, shared by every subsystem (sections "Settings", "Files", "OpenFiles", "Run",
// "Authorize", ...; sub-keys "MsgBoxes", "Tour", "Export"), and the user's identity read from it.
// Main thread only.

#include <QString>

#include "platform/registry_ini_file.h"

// The key of the store below the current user's registry root.
inline const QString kSettingsKey = QStringLiteral("Software\\Quivert2013");

// The "Config" start-up step: carries the settings of an older program generation over into the
// store's key when that key does not exist yet, then opens the store (a store open before is
// replaced). Raises EWriteError when carried-over settings cannot be written.
void InitSettingsStore();
// The store; opened by InitSettingsStore() when it is not open.
TRegistryIniFile& SettingsIni();
// Writes and closes the store (at the main window's destruction); a later SettingsIni() opens it again.
void FreeSettingsStore();
// Whether the store is open now.
bool SettingsStoreIsOpen();

// The value "name" of section "Authorize". When unset: empty (emptyIfUnset) or the translated
// "Unknown". With useCache a name read before is returned without reading the store again.
QString GetUserNameStr(bool emptyIfUnset, bool useCache);
// The value "email" of section "Authorize"; empty when unset.
QString GetUserEMailStr();
