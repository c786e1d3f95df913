#pragma once
// The user's identity for the web library: name and e-mail, asked before a library search or
// download while they are missing or not yet confirmed in this run. Stored in section "Authorize"
// on every close; the web library sends them only to the configured server.

#include <QDialog>
#include <functional>

#include "appframe/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TNameInfoForm1 : public TBaseForm {
  Q_OBJECT

 public:
  explicit TNameInfoForm1(QWidget* parent = nullptr);

  // Not confirmed in this run, or the stored name is empty, or the stored e-mail is not valid.
  bool NeedToShow() const;
  // How a refused entry is told; a warning message by default.
  std::function<void(const QString&)> Warn;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  // Captions in the current language; run at each showing.
  void SetTexts();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  bool shownonce = false;
};

// The program's one identity dialog.
TNameInfoForm1* GetNameInfoForm();
// Shows the dialog when it is needed; false when the user cancelled it.
bool EnsureUserIdentity();
