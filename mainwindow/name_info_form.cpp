/*
 * Asks for the user's name and e-mail address and keeps them in the settings. EnsureUserIdentity
 * is the way in: it takes the one shared dialog, asks NeedToShow, and runs it modally when
 * something is missing. Showing fills the fields from the stored values, and done() checks them,
 * writes them back and closes. The confirmation lives in the dialog object, so it lasts as long as
 * that object and not beyond the run.
 */
#include "mainwindow/name_info_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "appframe/message_dialogs.h"
#include "appframe/named_widgets.h"
#include "foundation/email_validation.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"

namespace {

const QString kSection = QStringLiteral("Authorize");

QString Tr(const char* id, const char* def) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(id), QString::fromUtf8(def));
}

const QColor kPanelColor(191, 191, 255);

}  // namespace

TNameInfoForm1::TNameInfoForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("NameInfoForm1"));
  setModal(true);
  Warn = [](const QString& m) { ShowWarningDlg(m); };
  auto* top = new QVBoxLayout(this);
  QWidget* p1 = NamedPanel(this, QStringLiteral("Panel1"), kPanelColor);
  auto* grid = new QGridLayout(p1);
  Label1 = new QLabel(p1);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Edit1 = new QLineEdit(p1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(p1);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Label5 = new QLabel(p1);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setWordWrap(true);
  Label2 = new QLabel(p1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(p1);
  Label3->setObjectName(QStringLiteral("Label3"));
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Edit2, 2, 1);
  grid->addWidget(Label5, 3, 0, 1, 2);
  bOK = NamedButton(this, "bOK");
  bCancel = NamedButton(this, "bCancel");
  bOK->setDefault(true);
  QWidget* p2 = ButtonRowPanel(this, "Panel2", {}, {bOK, bCancel}, kPanelColor);
  top->addWidget(p1, 1);
  top->addWidget(p2);
  // Both buttons end in done(), which QDialog's accept() and reject() call with their result code;
  // the checks and the saving sit there.
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  SetTexts();
  resize(492, 289);
}

// Until an OK has passed the checks this gives true even when the stored name and address are
// good.
bool TNameInfoForm1::NeedToShow() const {
  return !shownonce || GetUserNameStr(true, false).trimmed().isEmpty() || !IsValidEMail(GetUserEMailStr());
}

void TNameInfoForm1::SetTexts() {
  setWindowTitle(Tr("AuthCap", "Your name"));
  Label1->setText(Tr("NamesTitle", "Please enter your name and e-mail address"));
  Label2->setText(Tr("Name", "Name"));
  Label3->setText(Tr("email", "e-mail"));
  Label5->setText(Tr("NameInfo1", "They are sent with your requests to the web bike library."));
  bOK->setText(Tr("OK", "OK"));
  bCancel->setText(Tr("Cancel", "Cancel"));
}

void TNameInfoForm1::showEvent(QShowEvent* e) {
  SetTexts();
  Edit1->setText(GetUserNameStr(true, false));
  Edit2->setText(GetUserEMailStr());
  TBaseForm::showEvent(e);
}

void TNameInfoForm1::done(int r) {
  // A refused entry returns before the base class is called, so the dialog stays open with the
  // typed text. Cancel skips the checks and leaves shownonce as it was.
  if (r == QDialog::Accepted) {
    if (Edit1->text().trimmed().isEmpty()) {
      Warn(Tr("EnterNameEmail", "Please enter your name and e-mail address."));
      return;
    }
    if (!IsValidEMail(Edit2->text())) {
      Warn(Tr("EnterValidEmail", "Please enter a valid e-mail address."));
      return;
    }
    shownonce = true;
  }
  // Reached on Cancel as well, so an incomplete name or address can be stored; NeedToShow tests
  // the stored values again.
  SettingsIni().WriteString(kSection, QStringLiteral("name"), Edit1->text().trimmed());
  SettingsIni().WriteString(kSection, QStringLiteral("email"), Edit2->text());
  // Read back so that the cached name (which a save writes as the last author) is the one stored.
  GetUserNameStr(true, false);
  TBaseForm::done(r);
}

TNameInfoForm1* GetNameInfoForm() {
  // QPointer turns null if the form is deleted, and the next call then makes a new one,
  // unconfirmed again.
  static QPointer<TNameInfoForm1> form;
  if (!form) form = new TNameInfoForm1();
  return form;
}

bool EnsureUserIdentity() {
  TNameInfoForm1* f = GetNameInfoForm();
  return !f->NeedToShow() || f->exec() == QDialog::Accepted;
}
