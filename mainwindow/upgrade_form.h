#pragma once
// The installer download window. The installer goes into the user's downloads folder under a
// cleaned name that no file takes yet, created new and without the executable bit, at most 1 GiB.
// It is never started: when it is complete the folder is opened and the file's SHA-256 shown, so
// that the user can compare it with the published one.

#include <QString>
#include <functional>

#include "appframe/base_form.h"

class QLabel;
class QProgressBar;
class QTimer;
class THTTPGet;

class TUpgradeForm1 : public TBaseForm {
  Q_OBJECT

 public:
  explicit TUpgradeForm1(QWidget* parent = nullptr);

  // The installer's address, set before the window is shown.
  QString URL;
  // The folder the installer goes into; the user's downloads folder by default.
  QString DownloadFolder;
  // After OK: the stored file and its digest.
  QString DownloadedFile;
  QString Sha256;
  // Shows the finished download's folder; the desktop by default.
  std::function<void(const QString& Folder)> OpenFolder;
  // How results and failures are told; the message service by default.
  std::function<void(const QString&)> ShowInfo;
  std::function<void(const QString&)> ShowError;
  THTTPGet& HTTP() { return *HTTPGet3; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void done(int r) override;

 private:
  void Start();
  void DoneFile(const QString& FileName);

  QLabel* Label2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;
  THTTPGet* HTTPGet3 = nullptr;
  int phase = 0;
  bool fAborted = false;
};
