#pragma once
// The protection an author gives a shared bike file: none, read-only or hidden values. The caller
// shows it modally and reads the chosen level; Help opens the web library's page.

#include <QUrl>
#include <functional>

#include "appframe/base_form.h"
#include "bikemodel/frame_calculator.h"

class QLabel;
class QPushButton;
class TRadioGroup;

class TProtectionSelectForm1 : public TBaseForm {
  Q_OBJECT

 public:
  explicit TProtectionSelectForm1(QWidget* parent = nullptr);

  TProtectionLevel Level() const;
  void SetLevel(TProtectionLevel Level);
  // The help page: "WebLib.htm" in the folder "doc" of the program folder.
  static QString HelpFileName(const QString& ProgramFolder);
  // How the help page is opened; the desktop by default.
  std::function<void(const QUrl&)> OpenHelp;

  TRadioGroup* rgProt = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void SetTexts();

  QLabel* Label1 = nullptr;
  QPushButton* bHelp = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
};

// The program's one protection dialog.
TProtectionSelectForm1* GetProtectionSelectForm();
