#include "projectwindow/export_dialogs.h"

#include "appframe/message_dialogs.h"
#include "foundation/language_handler.h"

namespace {
TExportDialogs* gExportDialogs = nullptr;
}

TExportDialogs* GetExportDialogs() {
  return gExportDialogs;
}

void SetExportDialogs(TExportDialogs* Dialogs) {
  gExportDialogs = Dialogs;
}

void bExportClick(TProjectWindow& W, TDataExportFormat Format) {
  if (!gExportDialogs) {
    ShowErrorDlg(GetLanguageHandler()->GetString(QStringLiteral("ExportNotAvailable"),
                                                 QStringLiteral("Exporting is not available.")));
    return;
  }
  gExportDialogs->ShowExport(W, Format);
}
