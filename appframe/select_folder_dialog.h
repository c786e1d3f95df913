#pragma once
// The folder dialog behind SelectFolderDialog (foundation/select_folder.h).

#include <QString>

// A modal folder picker with the title and the button "Select", opened at Folder; only an existing
// folder can be chosen. True and the folder in Folder when confirmed.
bool ShowSelectFolderDialog(const QString& Title, QString& Folder);

// Installs and removes it as the engine's folder dialog.
void InstallSelectFolderDialog();
void UninstallSelectFolderDialog();
