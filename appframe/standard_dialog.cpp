#include "appframe/standard_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "appframe/breakable_text.h"

namespace {

struct TStdButton {
  TMsgDlgBtn2 button;
  QMessageBox::StandardButton standard;
  int result;
  const char* name;
};

const TStdButton kStdButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes, "StdButtonYes"},
    {mbNo, QMessageBox::No, mrNo, "StdButtonNo"},
    {mbOK, QMessageBox::Ok, mrOk, "StdButtonOK"},
    {mbCancel, QMessageBox::Cancel, mrCancel, "StdButtonCancel"},
    {mbAbort, QMessageBox::Abort, mrAbort, "StdButtonAbort"},
    {mbRetry, QMessageBox::Retry, mrRetry, "StdButtonRetry"},
    {mbIgnore, QMessageBox::Ignore, mrIgnore, "StdButtonIgnore"},
    {mbAll, QMessageBox::YesToAll, mrAll, "StdButtonAll"},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll, "StdButtonNoToAll"},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll, "StdButtonYesToAll"},
    {mbHelp, QMessageBox::Help, mrNone, "StdButtonHelp"},
};

QMessageBox::Icon IconOf(TMsgDlgType2 kind) {
  switch (kind) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int StandardMessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons) {
  QMessageBox box(IconOf(DlgType), QApplication::applicationDisplayName(), BreakableText(Msg),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("StandardMessageDlg"));
  QMap<QAbstractButton*, int> results;
  for (const TStdButton& b : kStdButtons) {
    if (!HasButton(Buttons, b.button)) continue;
    QAbstractButton* button = box.addButton(b.standard);
    // Two kinds share a standard button (All and Yes to all): the first one keeps it.
    if (results.contains(button)) continue;
    button->setObjectName(QLatin1String(b.name));
    results.insert(button, b.result);
  }
  if (results.isEmpty()) {
    QAbstractButton* ok = box.addButton(QMessageBox::Ok);
    ok->setObjectName(QStringLiteral("StdButtonOK"));
    results.insert(ok, mrOk);
  }
  box.exec();
  return results.value(box.clickedButton(), mrCancel);
}
