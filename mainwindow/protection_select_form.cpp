/*
 * Builds the modal dialog for choosing a protection level and translates between the radio group's
 * index and TProtectionLevel. The caller sets a level, runs the dialog and reads the level back;
 * OK and Cancel only end it, so the dialog's result has to be checked before the level is used.
 * Texts are set again at each showing.
 */
#include "mainwindow/protection_select_form.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "appframe/named_widgets.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/radio_group.h"
#include "foundation/folders.h"

TProtectionSelectForm1::TProtectionSelectForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("ProtectionSelectForm1"));
  setModal(true);
  OpenHelp = [](const QUrl& u) { QDesktopServices::openUrl(u); };
  auto* top = new QVBoxLayout(this);
  QWidget* p1 = NamedPanel(this, "Panel1");
  auto* column = new QVBoxLayout(p1);
  Label1 = new QLabel(p1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  rgProt = new TRadioGroup(p1);
  rgProt->setObjectName(QStringLiteral("rgProt"));
  column->addWidget(Label1);
  column->addWidget(rgProt, 1);
  bHelp = NamedButton(this, "bHelp");
  bOK = NamedButton(this, "bOK");
  bCancel = NamedButton(this, "bCancel");
  bOK->setDefault(true);
  QWidget* p2 = ButtonRowPanel(this, "Panel2", {bHelp}, {bOK, bCancel});
  top->addWidget(p1, 1);
  top->addWidget(p2);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // OpenHelp is looked up at the click, so a function assigned after construction is the one that
  // runs.
  connect(bHelp, &QPushButton::clicked, this,
          [this] { OpenHelp(QUrl::fromLocalFile(HelpFileName(GetProgramFolder()))); });
  // The items must exist before SetLevel can select one of them.
  SetTexts();
  SetLevel(plNone);
  resize(446, 284);
}

TProtectionLevel TProtectionSelectForm1::Level() const {
  // A group with no selection has a negative index, which is taken as the first item.
  return TProtectionLevel(std::max(rgProt->ItemIndex(), 0));
}

void TProtectionSelectForm1::SetLevel(TProtectionLevel Level) {
  rgProt->SetItemIndex(int(Level));
}

QString TProtectionSelectForm1::HelpFileName(const QString& ProgramFolder) {
  return QDir(ProgramFolder).filePath(QStringLiteral("doc/WebLib.htm"));
}

void TProtectionSelectForm1::SetTexts() {
  setWindowTitle(DlgText(QStringLiteral("Protection")));
  Label1->setText(DlgText(QStringLiteral("ProtectSelectTitle")));
  bHelp->setText(DlgText(QStringLiteral("Help")));
  bOK->setText(DlgText(QStringLiteral("OK")));
  bCancel->setText(DlgText(QStringLiteral("Cancel")));
  // The items are built anew in the current language; the choice stays.
  const TProtectionLevel level = Level();
  // The order must follow the numbers of TProtectionLevel, because Level and SetLevel cast
  // directly between index and level.
  rgProt->SetItems({TFrameCalculator::GetProtectionString(plNone),
                    TFrameCalculator::GetProtectionString(plReadOnly),
                    TFrameCalculator::GetProtectionString(plHideValues)});
  SetLevel(level);
}

void TProtectionSelectForm1::showEvent(QShowEvent* e) {
  SetTexts();
  TBaseForm::showEvent(e);
}

TProtectionSelectForm1* GetProtectionSelectForm() {
  static QPointer<TProtectionSelectForm1> form;
  // The form has no parent. QPointer turns null when the form is deleted, so the next call builds
  // a new one instead of returning a dangling pointer.
  if (!form) form = new TProtectionSelectForm1();
  return form;
}
