#include "mainwindow/name_info_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "appframe/message_dialogs.h"
#include "foundation/email_validation.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"

namespace {

const QString kSection = QStringLiteral("Authorize");

QString Tr(const char* id, const char* def) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(id), QString::fromUtf8(def));
}

QWidget* Panel(QWidget* parent, const char* name) {
  auto* p = new QWidget(parent);
  p->setObjectName(QString::fromLatin1(name));
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, QColor(191, 191, 255));
  p->setPalette(pal);
  return p;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

TNameInfoForm1::TNameInfoForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("NameInfoForm1"));
  setModal(true);
  Warn = [](const QString& m) { ShowWarningDlg(m); };
  auto* top = new QVBoxLayout(this);
  QWidget* p1 = Panel(this, "Panel1");
  auto* grid = new QGridLayout(p1);
  auto* heading = new QLabel(Tr("NamesTitle", "Please enter your name and e-mail address"), p1);
  heading->setObjectName(QStringLiteral("Label1"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  Edit1 = new QLineEdit(p1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(p1);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  auto* info = new QLabel(Tr("NameInfo1", "They are sent with your requests to the web bike library."), p1);
  info->setObjectName(QStringLiteral("Label5"));
  info->setWordWrap(true);
  grid->addWidget(heading, 0, 0, 1, 2);
  grid->addWidget(new QLabel(Tr("Name", "Name"), p1), 1, 0);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(new QLabel(Tr("email", "e-mail"), p1), 2, 0);
  grid->addWidget(Edit2, 2, 1);
  grid->addWidget(info, 3, 0, 1, 2);
  QWidget* p2 = Panel(this, "Panel2");
  auto* row = new QHBoxLayout(p2);
  QPushButton* ok = Button(p2, "bOK", Tr("OK", "OK"));
  QPushButton* cancel = Button(p2, "bCancel", Tr("Cancel", "Cancel"));
  ok->setDefault(true);
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  top->addWidget(p1, 1);
  top->addWidget(p2);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setWindowTitle(Tr("AuthCap", "Your name"));
  resize(492, 289);
}

bool TNameInfoForm1::NeedToShow() const {
  return !shownonce || GetUserNameStr(true, false).trimmed().isEmpty() || !IsValidEMail(GetUserEMailStr());
}

void TNameInfoForm1::showEvent(QShowEvent* e) {
  Edit1->setText(GetUserNameStr(true, false));
  Edit2->setText(GetUserEMailStr());
  TBaseForm::showEvent(e);
}

void TNameInfoForm1::done(int r) {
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
  SettingsIni().WriteString(kSection, QStringLiteral("name"), Edit1->text().trimmed());
  SettingsIni().WriteString(kSection, QStringLiteral("email"), Edit2->text());
  TBaseForm::done(r);
}

TNameInfoForm1* GetNameInfoForm() {
  static QPointer<TNameInfoForm1> form;
  if (!form) form = new TNameInfoForm1();
  return form;
}

bool EnsureUserIdentity() {
  TNameInfoForm1* f = GetNameInfoForm();
  return !f->NeedToShow() || f->exec() == QDialog::Accepted;
}
