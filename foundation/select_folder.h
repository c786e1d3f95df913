#pragma once
// Asking the user for a folder. The engine has no windows: the application frame installs the
// dialog; without one (tests, benchmarks, a headless run) nothing is chosen.

#include <QString>
#include <functional>

// Shows the dialog with that title, starting at Folder; true with the chosen folder in Folder when
// confirmed.
using TSelectFolderHandler = std::function<bool(const QString& Title, QString& Folder)>;

// Installs the dialog (an empty handler removes it).
void SetSelectFolderHandler(TSelectFolderHandler Handler);

// True and the chosen folder in Folder when the user confirms; false and Folder unchanged otherwise.
bool SelectFolderDialog(QString& Folder, const QString& Title = QStringLiteral("Select Directory"));
