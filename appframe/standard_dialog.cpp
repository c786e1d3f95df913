/*
 * Shows modal message boxes built from the program's own button set and translates the clicked
 * button back into an mr result. A table ties each button kind to its Qt button, result and object
 * name; StandardMessageDlg walks it to add the requested buttons and fill a map from button to
 * result. Both functions can report through Shown whether the box really appeared.
 */
#include "appframe/standard_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "appframe/app_help.h"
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

// A message box that notes whether it came on the screen.
class TNotedBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool WasShown = false;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    // Never reset, so a box run again after Help still counts as shown.
    WasShown = true;
  }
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

int StandardMessageDlg(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx,
                       bool* Shown) {
  TNotedBox box(IconOf(DlgType), QApplication::applicationDisplayName(), BreakableText(Msg),
                QMessageBox::NoButton, QApplication::activeWindow());
  // Message text containing tags is shown literally instead of being rendered as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("StandardMessageDlg"));
  // The result for each button added. Help's entry, mrNone, is never returned, because the loop
  // below runs again after it.
  QMap<QAbstractButton*, int> results;
  QAbstractButton* help = nullptr;
  for (const TStdButton& b : kStdButtons) {
    if (!HasButton(Buttons, b.button)) continue;
    QAbstractButton* button = box.addButton(b.standard);
    // Two kinds share a standard button (All and Yes to all): the first one keeps it.
    if (results.contains(button)) continue;
    button->setObjectName(QLatin1String(b.name));
    results.insert(button, b.result);
    if (b.button == mbHelp) help = button;
  }
  // With no buttons requested, or Help alone, nothing could answer the box, so OK is added. Help
  // plus Yes makes two entries and stays as it is.
  if (results.isEmpty() || (help && results.size() == 1)) {
    QAbstractButton* ok = box.addButton(QMessageBox::Ok);
    ok->setObjectName(QStringLiteral("StdButtonOK"));
    results.insert(ok, mrOk);
  }
  // Help answers nothing: it opens the help and the question stays.
  do {
    box.exec();
    // Both pointers can be null, when there is no Help button and the box closed without a click;
    // testing help keeps that from opening the help.
    if (box.clickedButton() == help && help) OpenApplicationHelp(HelpCtx);
  } while (help && box.clickedButton() == help);
  if (Shown) *Shown = box.WasShown;
  // A box closed without a clicked button has no entry in the map and counts as mrCancel.
  return results.value(box.clickedButton(), mrCancel);
}

void PlainMessageBox(const QString& Msg, bool* Shown) {
  // Created without a parent, unlike the box above, so it does not depend on an active window.
  TNotedBox box(QMessageBox::NoIcon, QStringLiteral("Message"), BreakableText(Msg), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("PlainMessageBox"));
  box.button(QMessageBox::Ok)->setObjectName(QStringLiteral("StdButtonOK"));
  box.exec();
  if (Shown) *Shown = box.WasShown;
}
