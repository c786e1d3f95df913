#include "mainwindow/main_form_online.h"

#include <QFile>
#include <QPointer>

#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "foundation/language_handler.h"
#include "mainwindow/dropped_files.h"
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
  TDropHandlers drops;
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

void TMainFormOnline::StartCheckSoftwareUpdate() {
  GetIdleManager()->AddSingleTask(TProcref([this] { fVersion->StartCheckSoftwareUpdate(); }), true,
                                  QStringLiteral("checkforupdate"), 0, false);
}

void TMainFormOnline::IdlePass() {
  if (fVersion->NeedsNewVersionAsk) {
    fVersion->NeedsNewVersionAsk = false;
    GetIdleManager()->AddSingleTask(TProcref([this] { fVersion->AskNewVersion(); }), true,
                                    QStringLiteral("versionupdate"), 1500, false);
  }
  if (!fQueue.PerformWebDownload()) return;
  const QString ref = fQueue.Step(ProjectWindowCount());
  if (!ref.isEmpty()) OpenFromWeb(ref);
}

void TMainFormOnline::QueueWebRefs(const QStringList& Refs) {
  fQueue.Add(Refs);
}

bool TMainFormOnline::OpenFromWeb(const QString& Ref) {
  if (!EnsureUserIdentity()) return false;
  const TWebDownload d = DownloadLibraryBike(WebLibrary(), Ref, TMainForm1::DefaultBikesDir());
  if (!d.Text) {
    MessageDlg2(d.Error, mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  // The bike gets its file in the web library folder at once, so that it opens on the usual road
  // (the project reader with all its limits) and a later Save writes there.
  QFile f(d.FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      f.write(d.Text->join(QStringLiteral("\r\n")).toUtf8()) < 0) {
    MessageDlg2(QStringLiteral("Cannot write \"") + d.FileName + QLatin1Char('"'), mtError,
                MsgDlgButtons({mbOK}));
    return false;
  }
  f.close();
  fForm->LoadDelayed(d.FileName, QString());
  return true;
}
