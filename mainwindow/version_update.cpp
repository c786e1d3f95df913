/*
 * Checks for a newer program version and later asks the user what to do about it.
 * StartCheckSoftwareUpdate sends the request; DoneString keeps a newer reply in fReply and raises
 * NeedsNewVersionAsk, while an error or an unreadable reply ends in Failed. AskNewVersion works on
 * the kept reply, so it makes sense only after that flag was raised. Dialogs, download, browser
 * and saving are function members with defaults set in the constructor, and can be replaced.
 */
#include "mainwindow/version_update.h"

#include "appframe/message_dialogs.h"
#include "appframe/shell_open.h"
#include "foundation/build_date.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"
#include "mainwindow/http_get.h"
#include "mainwindow/upgrade_form.h"
#include "mainwindow/web_library.h"

namespace {

QString Tr(const char* id, const char* def) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(id), QString::fromUtf8(def));
}

// The answers for the command buttons count from 100 in the order of the comma list built in
// AskNewVersion; both orders must be changed together.
constexpr int kNotNow = 100;
constexpr int kNever = 101;
constexpr int kMoreInfo = 102;

}  // namespace

TVersionUpdate::TVersionUpdate(QObject* parent) : QObject(parent), HTTPGetUpdate(new THTTPGet(this)) {
  HTTPGetUpdate->Agent = QStringLiteral("Quivert Web Connection");
  HTTPGetUpdate->MaxBodySize = kMiB;
  HTTPGetUpdate->OnDoneString = [this](THTTPGet*, const QString& r) { DoneString(r); };
  HTTPGetUpdate->OnError = [this](THTTPGet*) { Failed(); };
  BuildDateValue = BuildDate();
  Ask = [](const QString& msg, const QString& commands) {
    return MessageDlg2Ex(msg, MsgDlgTypes({mtConfirmation, mtTaskButtons}), MsgDlgButtons({mbYes}), 0, 0,
                         false, nullptr, commands);
  };
  ShowInfo = [](const QString& m) { ShowInfoDlg(m); };
  ShowError = [](const QString& m) { ShowErrorDlg(m); };
  ScheduleFailure = [](const QString& m) { ScheduleInfoDlg(m, QStringLiteral("VersionCheck")); };
  DownloadInstaller = [](const QString& url) {
    TUpgradeForm1 form;
    form.URL = url;
    return form.exec() == QDialog::Accepted;
  };
  OpenURL = [](const QString& url) { OpenLinkWithShell(url); };
  SaveSettings = [] {
    // Writes only this one setting, from the global value, so that value must be changed before
    // SaveSettings is called.
    SettingsIni().WriteBool(QStringLiteral("Settings"), QStringLiteral("CheckForNewVersion"),
                            GlobalSettings().CheckForNewVersion);
  };
}

void TVersionUpdate::StartCheckSoftwareUpdate() {
  if (!GlobalSettings().CheckForNewVersion) return;
  const QString address = VersionCheckRequest(LibraryServerAddress());
  if (address.isEmpty()) return;
  HTTPGetUpdate->URL = address;
  HTTPGetUpdate->TimeOut = 20000;
  HTTPGetUpdate->GetString();
}

void TVersionUpdate::DoneString(const QString& Result) {
  const TVersionReply r = ParseVersionReply(Result, BuildDateValue);
  if (r.Result == TVersionReplyResult::Invalid) {
    Failed();
    return;
  }
  if (r.Result != TVersionReplyResult::Newer) return;
  fReply = r;
  // The flag is only raised here and not cleared in this class; fReply is filled first, so whoever
  // sees the flag finds the reply.
  NeedsNewVersionAsk = true;
}

void TVersionUpdate::Failed() {
  ScheduleFailure(Tr("UpgradeSearchFail", "New program version check failed !\r\rDetails:") +
                  QLatin1Char('\r') + PlainServerText(HTTPGetUpdate->ErrorMsg()));
}

void TVersionUpdate::AskNewVersion() {
  const QString action = fReply.Action;
  const QString data = fReply.Data;
  QStringList history = ReleaseHistoryLines(fReply.Info);
  // The history comes from the server, so its lines are turned into plain text before a dialog
  // shows them.
  for (QString& l : history) l = PlainServerText(l, 300);
  if (action == QLatin1String("MSG")) {
    ShowInfo(PlainServerText(data));
    return;
  }
  // Other actions end here without a word, even if the reply was newer.
  if (action != QLatin1String("DOWNLOAD") && action != QLatin1String("URL")) return;
  // Without a history the list is empty and only Yes is offered, so "More info" never opens an
  // empty message.
  const QString commands =
      history.isEmpty()
          ? QString()
          : QStringList{Tr("NotNow", "Not now"), Tr("Never", "Never"), Tr("MoreInfo", "More info")}.join(
                QLatin1Char(','));
  for (;;) {
    const int answer =
        Ask(Tr("DownloadNewVersion", "A new version of Quivert is available. Get it now?"), commands);
    if (answer == mrYes && action == QLatin1String("DOWNLOAD")) {
      // The installer is only stored and shown; the program stays open.
      if (DownloadInstaller(data)) return;
      // A cancelled or failed download leads back to the question, where the user can try again or
      // leave.
      continue;
    }
    if (answer == mrYes) {
      // The address is the server's text, so it is checked before the desktop gets it; another
      // scheme or a missing host ends in the error message.
      if (!IsWebAddress(data)) {
        ShowError(QStringLiteral("The server sent an address that is not a web address:\r") +
                  PlainServerText(data, 300));
        return;
      }
      OpenURL(data);
      // The handler has no default and may be unset; the page is opened before the window is asked
      // to close.
      if (CloseMainWindow) CloseMainWindow();
      return;
    }
    if (answer == kNever) {
      ShowInfo(
          Tr("updatecheckturnedoff", "Checking for updates is turned off.\rYou can enable it in Settings."));
      // Changed before SaveSettings, which writes this very value; StartCheckSoftwareUpdate tests
      // it on the next start.
      GlobalSettings().CheckForNewVersion = false;
      SaveSettings();
      return;
    }
    if (answer == kMoreInfo) {
      ShowInfo(history.join(QLatin1Char('\r')));
      continue;
    }
    return;  // "Not now" or the dialog closed
  }
}
