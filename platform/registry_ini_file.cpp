/*
 * Turns section-and-entry calls into calls on one registry key. Each method builds a key path with
 * SectionKey and passes it, with the entry's name, to the matching call of fRegistry; defaults go
 * along unchanged, so the fallback is decided there. The root key's path is set at construction
 * and shared by all of these calls.
 */
#include "platform/registry_ini_file.h"

TRegistryIniFile::TRegistryIniFile(const QString& rootKey) : fRootKey(rootKey) {
  fRegistry.CreateKey(fRootKey);
}

TRegistryIniFile::TRegistryIniFile(const QString& rootKey, const QString& fileName)
    : fRegistry(fileName), fRootKey(rootKey) {
  // Both members are set before the body runs, so the key is created in the registry of the given
  // file.
  fRegistry.CreateKey(fRootKey);
}

// With root "A", section "Export\Ombrel" gives "A\Export\Ombrel". An empty section gives "A"
// itself, without a trailing backslash, so its entries lie directly in the root key.
QString TRegistryIniFile::SectionKey(const QString& section) const {
  return section.isEmpty() ? fRootKey : fRootKey + u'\\' + section;
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  return fRegistry.ReadString(SectionKey(section), ident, def);
}

int TRegistryIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  return fRegistry.ReadInteger(SectionKey(section), ident, def);
}

bool TRegistryIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  return fRegistry.ReadBool(SectionKey(section), ident, def);
}

double TRegistryIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
  return fRegistry.ReadFloat(SectionKey(section), ident, def);
}

QByteArray TRegistryIniFile::ReadBinaryStream(const QString& section, const QString& ident) const {
  return fRegistry.ReadBinaryData(SectionKey(section), ident);
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  fRegistry.WriteString(SectionKey(section), ident, value);
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  fRegistry.WriteInteger(SectionKey(section), ident, value);
}

void TRegistryIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  fRegistry.WriteBool(SectionKey(section), ident, value);
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
  fRegistry.WriteFloat(SectionKey(section), ident, value);
}

void TRegistryIniFile::WriteBinaryStream(const QString& section, const QString& ident,
                                         const QByteArray& value) {
  fRegistry.WriteBinaryData(SectionKey(section), ident, value);
}

bool TRegistryIniFile::SectionExists(const QString& section) const {
  return fRegistry.KeyExists(SectionKey(section));
}

bool TRegistryIniFile::ValueExists(const QString& section, const QString& ident) const {
  return fRegistry.ValueExists(SectionKey(section), ident);
}

QStringList TRegistryIniFile::ReadSection(const QString& section) const {
  return fRegistry.GetValueNames(SectionKey(section));
}

void TRegistryIniFile::EraseSection(const QString& section) {
  // An empty section resolves to the root key, and deleting that would take every section with it;
  // so the call does nothing then. DeleteValue has no such guard, as it removes a single entry and
  // may work on the root.
  if (!section.isEmpty()) fRegistry.DeleteKey(SectionKey(section));
}

void TRegistryIniFile::DeleteValue(const QString& section, const QString& ident) {
  fRegistry.DeleteValue(SectionKey(section), ident);
}
