/*
 * Decides whether a bike may be exported and passes the request to a dialog object registered
 * through SetExportDialogs. A click passes the bike checks first and the check for a registered
 * dialog last, so a refused bike gets its own warning even when no dialog is set.
 */
#include "projectwindow/export_dialogs.h"

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "projectwindow/project_window.h"

namespace {
// Not owned: nothing here deletes it, so whoever registers an object must set null before
// destroying it.
TExportDialogs* gExportDialogs = nullptr;
}

TExportDialogs* GetExportDialogs() {
  return gExportDialogs;
}

void SetExportDialogs(TExportDialogs* Dialogs) {
  gExportDialogs = Dialogs;
}

bool ExportRefused(const TFrameCalculator& Bike, TDataExportFormat Format) {
  TLanguageHandler* lang = GetLanguageHandler();
  // Pictures and movies show no values; tables and drawings do.
  const bool values = Format == sfText || Format == sfDXF || Format == sfSVG;
  // Checked before the calculation error, so a bike with both problems shows one message, the one
  // about protection.
  if (values && !Bike.ValuesExportable()) {
    MessageDlg2(
        lang->GetString(
            QStringLiteral("ExportProt"),
            QStringLiteral("The values of this bike are protected by its author; they cannot be exported.")),
        mtWarning, MsgDlgButtons({mbOK}));
    return true;
  }
  if (Bike.Error()) {
    MessageDlg2(lang->GetString(
                    QStringLiteral("ErrorNoExport"),
                    QStringLiteral("The bike could not be calculated; fix the error before exporting it.")),
                mtWarning, MsgDlgButtons({mbOK}));
    return true;
  }
  return false;
}

void bExportClick(TProjectWindow& W, TDataExportFormat Format) {
  // A window without a bike returns silently, and this test must come first because the bike is
  // dereferenced right after it.
  if (!W.Bike() || ExportRefused(*W.Bike(), Format)) return;
  if (!gExportDialogs) {
    ShowErrorDlg(GetLanguageHandler()->GetString(QStringLiteral("ExportNotAvailable"),
                                                 QStringLiteral("Exporting is not available.")));
    return;
  }
  gExportDialogs->ShowExport(W, Format);
}
