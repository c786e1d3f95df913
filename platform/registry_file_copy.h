#pragma once
// The copy of a settings file that is set aside (damaged, or too large to be one): made line by
// line in bounded memory, as a new file only, and without the values that hold a password.

#include <QString>

// No settings file of the program ever grows this large; a larger one is set aside unread.
inline constexpr qint64 kMaxRegistryFileBytes = 2 * 1024 * 1024;

// Copies file to the first free name of "<file>.damaged", "<file>.damaged1", ...; returns the
// copy's name, or "" when no complete copy could be made (nothing is left behind then).
QString KeepRegistryFileCopy(const QString& file);

// Whether an ini line (or the start of one) sets a value that holds a password ("HTTPProxy").
bool IsSecretRegistryLine(QByteArrayView line);
