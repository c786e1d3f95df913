#pragma once
// An ini-style view of one registry key: each section is a sub-key of the root key (a section may
// itself be a path such as "Export\Ombrel"), each entry a value in it.

#include "platform/registry.h"

class TRegistryIniFile {
 public:
  // Opens rootKey (created when missing) in the current user's registry.
  explicit TRegistryIniFile(const QString& rootKey);
  // The same in a registry kept in the given file.
  TRegistryIniFile(const QString& rootKey, const QString& fileName);

  const QString& RootKey() const { return fRootKey; }
  TRegistry& Registry() { return fRegistry; }
  const TRegistry& Registry() const { return fRegistry; }

  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  double ReadFloat(const QString& section, const QString& ident, double def) const;
  // The bytes of a binary value; empty when it is missing or not binary.
  QByteArray ReadBinaryStream(const QString& section, const QString& ident) const;

  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);
  void WriteFloat(const QString& section, const QString& ident, double value);
  void WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  // The names of the section's values.
  QStringList ReadSection(const QString& section) const;
  // Deletes the section with its values and sub-keys.
  void EraseSection(const QString& section);
  void DeleteValue(const QString& section, const QString& ident);

  // See TRegistry::Sync: needed before reading a value that another process may have written.
  bool Sync(int WaitForTurnMs = 0) { return fRegistry.Sync(WaitForTurnMs); }

 private:
  QString SectionKey(const QString& section) const;

  TRegistry fRegistry;
  QString fRootKey;
};
