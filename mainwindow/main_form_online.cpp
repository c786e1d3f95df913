#include "mainwindow/main_form_online.h"

#include <QPointer>

#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/wait_cursor.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "mainwindow/main_form.h"
#include "mainwindow/name_info_form.h"
#include "mainwindow/version_update.h"
#include "mainwindow/web_library.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"

TMainFormOnline::TMainFormOnline(TMainForm1* Form)
    : QObject(Form), fForm(Form), fVersion(new TVersionUpdate(this)) {
  fVersion->CloseMainWindow = [this] { fForm->close(); };
  fVersion->SaveSettings = [this] { fForm->SaveSettings(true); };
  TDropHandlers& drops = fDrops;
  drops.LoadProject = [this](const QString& fn) { fForm->HandleDropFile(fn); };
  drops.AddPicture = [this](const QString& fn) {
    if (TProjectWindow* w = fForm->ActivePrjChild()) TProjectImages::Of(*w).AddImageToProject(fn);
  };
  drops.OpenMotion = [this](const QString& fn) {
    QPointer<TProjectWindow> w = fForm->ActivePrjChild();
    if (!w) return;
    GetIdleManager()->AddSingleTask(TProcref([w, fn] {
                                      if (w && w->ValidWindow()) w->OpenBYB(fn, true);
                                    }),
                                    true, QStringLiteral("openbyb"), 0, false);
  };
  drops.WarnNoProject = [](const QString&) {
    ShowWarningDlg(QStringLiteral("BYB Telemetry ") +
                   GetLanguageHandler()->GetString(QStringLiteral("File")) + QStringLiteral("\r\r") +
                   GetLanguageHandler()->GetString(QStringLiteral("OpenOrCreateFirst")));
  };
  InstallDropTarget(
      fForm, [this] { return fForm->ActivePrjChild() != nullptr; }, drops);
}

bool TMainFormOnline::HandOver(const QString& FileName) {
  return ::HandleDropFile(FileName, fForm->ActivePrjChild() != nullptr, fDrops);
}

void TMainFormOnline::StartCheckSoftwareUpdate() {
  GetIdleManager()->AddSingleTask(TProcref([this] { fVersion->StartCheckSoftwareUpdate(); }), true,
                                  QStringLiteral("checkforupdate"), 0, false);
}

void TMainFormOnline::ScheduleNewVersionAsk() {
  GetIdleManager()->AddSingleTask(TProcref([this] { fVersion->AskNewVersion(); }), true,
                                  QStringLiteral("versionupdate"), 1500, false);
}

void TMainFormOnline::IdlePass() {
  if (fVersion->NeedsNewVersionAsk) {
    fVersion->NeedsNewVersionAsk = false;
    ScheduleNewVersionAsk();
  }
  if (!fQueue.PerformWebDownload()) return;
  const QString ref = fQueue.Step(ProjectWindowCount());
  // A library bike that is open already is only opened again when the user wants it twice.
  if (!ref.isEmpty() && fForm->CheckOpened(QString(), ParseWebReference(ref).WebID)) OpenFromWeb(ref);
}

void TMainFormOnline::QueueWebRefs(const QStringList& Refs) {
  fQueue.Add(Refs);
}

bool TMainFormOnline::OpenFromWeb(const QString& Ref) {
  if (!EnsureUserIdentity()) return false;
  QString folder;
  try {
    folder = TMainForm1::DefaultBikesDir();
  } catch (const std::exception& e) {
    // No folder of the user's to keep the bike in: it is not downloaded.
    MessageDlg2(QString::fromUtf8(e.what()), mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  const TWebDownload d = [&Ref, &folder] {
    // The hourglass while the download holds the program; the questions and messages that may
    // follow have the user's cursor again.
    const TWaitCursor wait;
    return DownloadLibraryBike(WebLibrary(), Ref, folder);
  }();
  if (!d.Text) {
    MessageDlg2(d.Error, mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  // The file is written only for a text that loaded: a broken download leaves nothing behind, so
  // a retry does not add another copy to the web library folder.
  TProjectWindow* w = fForm->LoadStringList(*d.Text, d.FileName);
  if (!w) return false;
  w->Bike()->WebID = ParseWebReference(Ref).WebID;
  w->ModifiedByDefault = true;
  // Written as every bike file the program saves: in the encoded form, whole or not at all.
  try {
    w->Bike()->SaveToFile(d.FileName, true);
  } catch (const Exception& e) {
    // The bike stays open; Save As can still put it where the user can write.
    MessageDlg2(e.Message(), mtError, MsgDlgButtons({mbOK}));
    return true;
  }
  fForm->AddToFileList(d.FileName, w->Bike()->GetName());
  fForm->NeedUpdateList(true);
  return true;
}

bool TMainForm1::ApproveBike(bool Approve, const QString& WebID) {
  return WebLibrary().ApproveLibraryFile(Approve, WebID);
}
