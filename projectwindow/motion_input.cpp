// Recorded suspension motion read into the project window: a CSV table or a telemetry log.

#include <QFileInfo>

#include "appframe/message_dialogs.h"
#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "projectwindow/project_window.h"

namespace {

QString Tr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(Default));
}

}  // namespace

void TProjectWindow::OpenBYB(const QString& fn, bool /*AllowDialogs*/) {
  try {
    StopAnimation();
    const QString ext = QFileInfo(fn).suffix().toLower();
    fAnimCSVIn.reset();
    if (ext == QLatin1String("bybquivert"))
      fAnimCSVIn = TBYBBinaryFile::CreateRead(fn);
    else if (ext == QLatin1String("csv"))
      fAnimCSVIn = TCSVInOutCSVFile::CreateRead(fn);
    if (!fAnimCSVIn) return;
    if (fAnimCSVIn->Error()) {
      ShowErrorDlg(Format(Tr("LoadError", "The bike \"%s\" could not be opened."), QFileInfo(fn).fileName()));
      return;
    }
    // No column layout of recorded motion is known, so every readable file is reported as such;
    // the reader stays for the playback.
    ShowErrorDlg(Tr("Error", "Error") + QStringLiteral(" : ") + Tr("UnknownContent", "Unknown content."));
  } catch (const std::exception& e) {
    fAnimCSVIn.reset();
    GetLogger()->Log(e, QStringLiteral("openbyb"));
    ShowWarningDlg(Tr("Error", "Error") + u' ' + ExceptionClassName(e).mid(1).left(30) +
                   QStringLiteral("..."));
  }
}
