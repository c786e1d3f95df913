#include "appframe/select_folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "foundation/select_folder.h"

bool ShowSelectFolderDialog(const QString& Title, QString& Folder) {
  // Opened inside Folder with an empty name: "Select" takes Folder itself, a typed or picked name a
  // folder inside it.
  QFileDialog dialog(QApplication::activeWindow(), Title, Folder);
  dialog.setObjectName(QStringLiteral("SelectFolderDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().first();
  if (!QFileInfo(chosen).isDir()) return false;
  Folder = QDir::toNativeSeparators(chosen);
  return true;
}

void InstallSelectFolderDialog() {
  SetSelectFolderHandler(ShowSelectFolderDialog);
}

void UninstallSelectFolderDialog() {
  SetSelectFolderHandler(nullptr);
}
