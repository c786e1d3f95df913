#pragma once
// The current user's private folder for run-time markers (the single-instance lock, the message
// channel's sockets): "quivert" in $XDG_RUNTIME_DIR (or Qt's per-user runtime folder), mode 0700.
// A folder that another user owns or that others may enter is refused, never used.

#include <QString>

// The folder with a trailing "/", created when missing; empty when no safe folder can be had.
QString PrivateRuntimeFolder();
// The folder PrivateRuntimeFolder() would use when it exists but is refused (another owner, open
// to others, not a folder); empty when the private folder is fine or there is no base folder.
QString RefusedRuntimeFolder();
// Whether path is a folder owned by the current user that nobody else can enter or list.
bool IsPrivateFolder(const QString& path);
