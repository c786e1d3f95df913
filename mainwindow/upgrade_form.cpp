/*
 * Downloads one installer in a modal window and shows where it was stored. URL has to be set
 * before the window is shown: showEvent clears the results of an earlier run and queues Start,
 * which checks the address and hands the request to HTTPGet3. From there the request's callbacks
 * lead: progress moves the bar, a stored file goes to DoneFile and accept, an error to reject.
 * Both accept and reject end in done, which raises fAborted before it stops the request.
 */
#include "mainwindow/upgrade_form.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "appframe/message_dialogs.h"
#include "mainwindow/http_get.h"
#include "mainwindow/version_check.h"
#include "mainwindow/web_library.h"

namespace {

constexpr qint64 kInstallerLimit = 1024 * kMiB;

}  // namespace

TUpgradeForm1::TUpgradeForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("UpgradeForm1"));
  setModal(true);
  setWindowTitle(QStringLiteral("Quivert"));
  auto* col = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label1 = new QLabel(QStringLiteral("Downloading..."), this);
  label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(label1);
  row->addWidget(Label2, 1);
  col->addLayout(row);
  auto* bar = new QHBoxLayout;
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button1"));
  bar->addWidget(ProgressBar1, 1);
  bar->addWidget(cancel);
  col->addLayout(bar);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Timer1 = new QTimer(this);
  Timer1->setInterval(400);
  // The label gets 0 to 3 leading blanks in turn. Trimming first removes those of the last tick,
  // so they do not pile up.
  connect(Timer1, &QTimer::timeout, this, [this] {
    phase = (phase + 1) % 4;
    Label2->setText(QString(phase, QLatin1Char(' ')) + Label2->text().trimmed());
  });
  HTTPGet3 = new THTTPGet(this);
  HTTPGet3->Agent = QStringLiteral("Quivert Web Connection");
  HTTPGet3->BinaryData = true;
  HTTPGet3->MaxBodySize = kInstallerLimit;
  // The whole download is bounded like every request, with room for an installer on a slow line;
  // the user can end it earlier with Cancel.
  HTTPGet3->TimeOut = 30 * 60 * 1000;
  HTTPGet3->OnProgress = [this](THTTPGet*, qint64 total, qint64 readed) {
    // A total below 2 counts as 1 in DownloadPercent, so 2048 bytes of an unknown total of 0 would
    // give 204800; the clamp holds the bar at 100.
    ProgressBar1->setValue(std::clamp(DownloadPercent(readed, total), 0, 100));
    Label2->setText(DownloadProgressText(readed, total));
  };
  HTTPGet3->OnDoneFile = [this](THTTPGet*, const QString& f, qint64) { DoneFile(f); };
  HTTPGet3->OnError = [this](THTTPGet* h) {
    if (!fAborted) ShowError(QStringLiteral("Download error...\r\r") + h->ErrorMsg());
    reject();
  };
  DownloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  OpenFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
  ShowInfo = [](const QString& m) { ShowInfoDlg(m); };
  ShowError = [](const QString& m) { ShowErrorDlg(m); };
  resize(364, 50);
}

void TUpgradeForm1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  fAborted = false;
  DownloadedFile.clear();
  Sha256.clear();
  Label2->clear();
  ProgressBar1->setValue(0);
  Timer1->start();
  // Start runs from the event loop, after the show event has ended, because it may reject the
  // dialog at once.
  QTimer::singleShot(0, this, &TUpgradeForm1::Start);
}

void TUpgradeForm1::Start() {
  const QString name = InstallerFileName(URL);
  // Both checks come before the folder is made, so a refused address leaves nothing on the disk.
  if (!IsWebAddress(URL) || name.isEmpty()) {
    ShowError(QStringLiteral("Download error...\r\rThe address names no file to download."));
    reject();
    return;
  }
  QDir().mkpath(DownloadFolder);
  HTTPGet3->URL = URL;
  HTTPGet3->FileName = UniqueFileIn(DownloadFolder, name);
  HTTPGet3->GetFile();
}

void TUpgradeForm1::DoneFile(const QString& FileName) {
  DownloadedFile = FileName;
  // The digest is taken from the stored file, not from the received data; it is empty when the
  // file cannot be read back.
  Sha256 = FileSha256(FileName);
  OpenFolder(QFileInfo(FileName).absolutePath());
  // Both values go into one arg call, so a "%2" inside the file name is not taken for a
  // placeholder.
  ShowInfo(QStringLiteral(
               "The new version was saved as\r%1\r\rSHA-256:\r%2\r\rCompare it with the checksum published "
               "for this version before you run it. Quivert does not start it and stays open.")
               .arg(FileName, Sha256));
  accept();
}

void TUpgradeForm1::hideEvent(QHideEvent* e) {
  Timer1->stop();
  TBaseForm::hideEvent(e);
}

void TUpgradeForm1::done(int r) {
  // The flag must be set before Abort: OnError tests it and then shows no message for a download
  // the user ended.
  fAborted = true;
  HTTPGet3->Abort();
  TBaseForm::done(r);
}
