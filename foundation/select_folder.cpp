/*
 * Forwards folder questions to one installed handler and reports false without one.
 */
#include "foundation/select_folder.h"

#include "foundation/logger.h"

namespace {

TSelectFolderHandler& Handler() {
  static TSelectFolderHandler handler;
  return handler;
}

}  // namespace

void SetSelectFolderHandler(TSelectFolderHandler Handler_) {
  Handler() = std::move(Handler_);
}

bool SelectFolderDialog(QString& Folder, const QString& Title) {
  if (!Handler()) {
    GetLogger()->Log(llInfo, QStringLiteral("SelectFolderDialog without a window"));
    return false;
  }
  // The handler edits a copy, so a cancelled dialog cannot change the caller's Folder.
  QString chosen = Folder;
  if (!Handler()(Title, chosen)) return false;
  Folder = chosen;
  return true;
}
