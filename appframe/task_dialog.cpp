/*
 * Runs a task dialog by copying its settings into a fresh look-alike form, or by handing its
 * message to the standard box when UseOldDialogStyle is set. A blocking Execute repeats until
 * MayClose agrees, while ReturnImmediately goes through ShowModeless and ends in FinishModeless,
 * which emits Closed. ReadBack takes the check box and radio choice out of the form before OnExit
 * is asked, as the form does not outlive its run.
 */
#include "appframe/task_dialog.h"

#include <QApplication>

#include "appframe/emulated_form.h"
#include "appframe/msg_dlg_state.h"
#include "appframe/standard_dialog.h"
#include "foundation/logger.h"

namespace {

// The dialog that is open without blocking its caller (one at a time).
QPointer<TTaskDialog> currentModeless;

TMsgDlgType2 KindOfIcon(int icon) {
  switch (icon) {
    case tdiError:
      return mtError;
    case tdiQuestion:
      return mtConfirmation;
    case tdiWarning:
      return mtWarning;
    case tdiInformation:
      return mtInformation;
    default:
      return mtCustom;
  }
}

// "\n" becomes a line break unless a "\" stands before it.
QString CustomCaption(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('n') &&
        (i == 0 || text.at(i - 1) != QLatin1Char('\\'))) {
      // The pair counts as one character, since the cut to kMaxCaptionLength comes after the
      // conversion. With two backslashes before the n, all three characters are kept.
      out += QLatin1Char('\n');
      ++i;
    } else {
      out += text.at(i);
    }
  }
  return out.left(kMaxCaptionLength);
}

// The standard box shows the instruction, a blank line and the content (or whichever is not empty).
QString JoinedMessage(const QString& Amsg1, const QString& Amsg2) {
  if (Amsg1.isEmpty()) return Amsg2;
  if (Amsg2.isEmpty()) return Amsg1;
  return Amsg1 + QStringLiteral("\n\n") + Amsg2;
}

}  // namespace

// One range for all task dialogs: each constructor and each ClearAll puts it back to 0..100, so
// another range must be set after these and before CreateForm copies it.
int TTaskDialog::MinProgressBar = 0;
int TTaskDialog::MaxProgressBar = 100;

TTaskDialog::TTaskDialog(QObject* owner) : QObject(owner) {
  MinProgressBar = 0;
  MaxProgressBar = 100;
}

TEmulatedForm* TTaskDialog::EmulatedFormObject() const {
  return fEmulatedForm;
}

TTaskDialog::~TTaskDialog() {
  if (GetCurrentTaskDialog() == this) SetCurrentTaskDialog(nullptr);
  // The form is a member and dies after this body; with its pointer cleared it no longer refers to
  // a dialog that is half destroyed.
  if (fModelessForm) fModelessForm->TaskDialog = nullptr;
}

// Also resets Options and the callback, so callers set these afterwards. OnExit, ParentWindow,
// ForceTopMost, UseOldDialogStyle and FreeWhenClosed are kept, and can be prepared before
// TaskDialog is called.
void TTaskDialog::ClearAll() {
  ClearCommonButtons();
  ClearCustomButtons();
  ClearRadioButtons();
  Title.clear();
  Instruction.clear();
  Content.clear();
  Expandedtext.clear();
  Verificationtext.clear();
  Footer.clear();
  ExpandControlText.clear();
  CollapseControlText.clear();
  Icon = Footericon = 0;
  fVerifyResult = false;
  Helpcontext = 0;
  Options = doHyperlinks;
  OnDialogProgress = nullptr;
  DefaultButton = DefaultRadioButton = -1;
  DefaultCheckboxChecked = false;
  MinProgressBar = 0;
  MaxProgressBar = 100;
  fRadioButtonResult = -1;
}

int TTaskDialog::AddCustombutton(const QString& text) {
  // Numbered by the length of the list: the third button added to an empty list gets 100 + 2 =
  // 102. VerifySave depends on this.
  const int id = 100 + int(fCustomButtons.size());
  fCustomButtons.append({id, CustomCaption(text)});
  return id;
}

int TTaskDialog::AddRadiobutton(const QString& text) {
  const int id = 200 + int(fRadioButtons.size());
  fRadioButtons.append({id, text.left(kMaxCaptionLength)});
  return id;
}

std::unique_ptr<TEmulatedForm> TTaskDialog::CreateForm() {
  auto form = std::make_unique<TEmulatedForm>(ParentWindow);
  form->TaskDialog = this;
  form->Title = Title;
  form->Instruction = Instruction;
  form->Content = Content;
  form->Expandedtext = Expandedtext;
  form->Icon = Icon;
  form->Footer = Footer;
  form->footericon = Footericon;
  if (!ExpandControlText.isEmpty()) form->ExpandedControlText = ExpandControlText;
  if (!CollapseControlText.isEmpty()) form->CollapsedControlText = CollapseControlText;
  form->CommonButtons = CommonButtons;
  form->DefaultButton = DefaultButton;
  form->VerificationText = Verificationtext;
  form->UserCallbackProc = OnDialogProgress;
  form->MinProgressBar = MinProgressBar;
  form->MaxProgressBar = MaxProgressBar;
  form->RadioButtons = fRadioButtons;
  form->defaultradiobutton = DefaultRadioButton;
  // Not DefaultCheckboxChecked: Execute starts fVerifyResult from that, and ReadBack then stores
  // the user's own tick, which so survives when a refused close builds a new form. The radio
  // choice starts from DefaultRadioButton again.
  form->defaultcheckboxchecked = fVerifyResult;
  form->forcetopmost = ForceTopMost;
  form->CustomButtons = fCustomButtons;
  form->Options = Options;
  return form;
}

void TTaskDialog::ReadBack(const TEmulatedForm& form) {
  fVerifyResult = form.VerifyResult;
  fRadioButtonResult = form.RadioButtonResult;
}

int TTaskDialog::ExecuteEmulated() {
  try {
    std::unique_ptr<TEmulatedForm> form = CreateForm();
    // Set before execute blocks, so that code called meanwhile can reach the form through
    // UpdateContent, ClickButton or AbortDialog.
    fEmulatedForm = form.get();
    const int result = form->execute();
    ReadBack(*form);
    fEmulatedForm = nullptr;
    Showing = false;
    return result;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("Task dialog"));
    fEmulatedForm = nullptr;
    return 0;
  }
}

int TTaskDialog::ExecuteIndirect() {
  if (!UseOldDialogStyle) return ExecuteEmulated();
  return StandardMessageDlg(JoinedMessage(Instruction, Content), KindOfIcon(Icon),
                            CommonButtons == 0 ? MsgDlgButtons({mbOK}) : CommonButtons);
}

bool TTaskDialog::MayClose(int result) {
  if (!OnExit) {
    // Forgotten so that the next run does not add to old buttons. With OnExit set they stay,
    // because a refusal rebuilds the form from these same lists.
    ClearRadioButtons();
    ClearCommonButtons();
    ClearCustomButtons();
    return true;
  }
  bool canClose = true;
  OnExit(this, result, canClose);
  return canClose;
}

void TTaskDialog::ShowModeless() {
  fModelessForm = CreateForm();
  fEmulatedForm = fModelessForm.get();
  connect(fModelessForm.get(), &QDialog::finished, this, &TTaskDialog::FinishModeless);
  currentModeless = this;
  fModelessForm->setupwin();
  fModelessForm->show();
  Showing = true;
}

int TTaskDialog::Execute(bool ReturnImmediately, bool Reserved) {
  // Ends another non-blocking dialog first; if visible, it emits Closed with mrCancel before this
  // one appears. Reserved leaves it open.
  if (!Reserved && currentModeless && currentModeless != this) currentModeless->AbortDialog();
  // Expanded outside the loop below, because a second pass over the stored result could turn a
  // kept "\n" into a line break.
  Instruction = ExpandLineBreakEscapes(Instruction);
  Content = ExpandLineBreakEscapes(Content);
  Expandedtext = ExpandLineBreakEscapes(Expandedtext);
  fVerifyResult = DefaultCheckboxChecked;

  if (ReturnImmediately && !UseOldDialogStyle) {
    ShowModeless();
    return 0;
  }

  // Every button ends the dialog with its own identifier, Help (10) included.
  int result = 0;
  do {
    result = ExecuteIndirect();
  } while (!MayClose(result));
  if (!ReturnImmediately) return result;
  // The standard box cannot stay open beside its caller: it has waited, and tells its answer as a
  // dialog that did not block would.
  emit Closed(result);
  if (FreeWhenClosed) deleteLater();
  return 0;
}

void TTaskDialog::FinishModeless(int result) {
  // Read before MayClose, so that OnExit and the receivers of Closed see the final check box and
  // radio choice.
  if (fModelessForm) ReadBack(*fModelessForm);
  Showing = false;
  fEmulatedForm = nullptr;
  if (!fAborting && !MayClose(result)) {
    // Refused: the same dialog again, still without blocking its caller.
    if (fModelessForm) fModelessForm.release()->deleteLater();
    ShowModeless();
    return;
  }
  // Cleared before Closed is emitted: a receiver that opens another dialog then finds no open one
  // to abort.
  if (currentModeless == this) currentModeless = nullptr;
  if (GetCurrentTaskDialog() == this) SetCurrentTaskDialog(nullptr);
  // This runs inside the form's finished signal, so the form must live until control is back in
  // the event loop; release keeps the unique_ptr from deleting it as well.
  if (fModelessForm) fModelessForm.release()->deleteLater();
  emit Closed(result);
  if (FreeWhenClosed) deleteLater();
}

void TTaskDialog::AbortDialog() {
  if (GetCurrentTaskDialog() == this) SetCurrentTaskDialog(nullptr);
  if (fEmulatedForm && fEmulatedForm->isVisible()) {
    // An aborted dialog closes whatever OnExit would answer.
    fAborting = true;
    // For a non-blocking dialog, done emits finished at once, so FinishModeless runs inside this
    // call and sees fAborting. It frees the dialog by deleteLater, which leaves the member valid
    // for the reset below.
    fEmulatedForm->done(mrCancel);
    fAborting = false;
  }
}

void TTaskDialog::CloseDialog() {
  AbortDialog();
}

void TTaskDialog::UpdateContent(const QString& s) {
  // Stored as well as shown, so that a form rebuilt after a refused close has the new text.
  Content = s;
  if (fEmulatedForm) fEmulatedForm->SetContent(s);
}

bool TTaskDialog::UpdateInstruction(const QString& s) {
  Instruction = s;
  if (!fEmulatedForm || !fEmulatedForm->isVisible()) return false;
  fEmulatedForm->SetInstruction(s);
  return true;
}

void TTaskDialog::ClickButton(int id) {
  if (fEmulatedForm) fEmulatedForm->ClickButton(id);
}

void TTaskDialog::EnableButton(int id, bool state) {
  // The state is kept in the form only; one rebuilt after a refused close does not get it from
  // here.
  if (fEmulatedForm) fEmulatedForm->EnableButton(id, state);
}

int TTaskDialog::TaskDialog(int AIcon, const QString& Atitle, const QString& Amsg1, const QString& Amsg2,
                            const QString& AExpandedText, TMsgDlgButtons2 ACommonButtons,
                            const QStringList& ACustomButtons, int AfooterIcon, const QString& Afooter) {
  // The old style skips the fields and Execute, so OnExit is not asked and ClearAll does not run.
  if (!UseOldDialogStyle) {
    ClearAll();
    Title = Atitle.trimmed();
    if (Title.isEmpty()) Title = QApplication::applicationDisplayName().trimmed();
    Icon = AIcon;
    CommonButtons = ACommonButtons;
    for (const QString& caption : ACustomButtons) AddCustombutton(caption);
    Instruction = Amsg1;
    Content = Amsg2;
    Expandedtext = AExpandedText;
    Footericon = AfooterIcon;
    Footer = Afooter;
    const int result = Execute(false, false);
    // Any answer but -1 is final; -1 falls through to the standard box with the same message.
    if (result != -1) return result;
  }
  return StandardMessageDlg(JoinedMessage(Amsg1, Amsg2), KindOfIcon(AIcon),
                            ACommonButtons == 0 ? MsgDlgButtons({mbOK}) : ACommonButtons);
}

int TTaskDialog::ShowMessage(const QString& Amsg1, const QString& Amsg2, const QString& AExpandedText,
                             const QString& Afooter) {
  return TaskDialog(tdiInformation, QString(), Amsg1, Amsg2, AExpandedText, 0, {}, 0, Afooter);
}

int TTaskDialog::ShowInfoMessage(const QString& Amsg1, const QString& Amsg2, const QString& AExpandedText) {
  return TaskDialog(tdiInformation, QString(), Amsg1, Amsg2, AExpandedText, 0, {}, 0, QString());
}

int TTaskDialog::ShowErrorMessage(const QString& Amsg1, const QString& Amsg2, const QString& AExpandedText) {
  return TaskDialog(tdiError, QString(), Amsg1, Amsg2, AExpandedText, 0, {}, 0, QString());
}

int TTaskDialog::ShowWarningMessage(const QString& Amsg1, const QString& Amsg2,
                                    const QString& AExpandedText) {
  return TaskDialog(tdiWarning, QString(), Amsg1, Amsg2, AExpandedText, 0, {}, 0, QString());
}

int TTaskDialog::ShowConfirmMessage(const QString& Amsg1, const QString& Amsg2,
                                    const QString& AExpandedText) {
  return TaskDialog(tdiQuestion, QString(), Amsg1, Amsg2, AExpandedText, 0, {}, 0, QString());
}

int TTaskDialog::ProgressDialog(const QString& ATitle, const QString& AInstruction, TUserCallback Callback) {
  // Fills the fields itself, since TaskDialog takes neither options nor a callback and its
  // ClearAll would drop both.
  ClearAll();
  Title = ATitle;
  Instruction = AInstruction;
  Options = TOptions(Options | doProgressBar);
  CommonButtons = MsgDlgButtons({mbCancel});
  OnDialogProgress = std::move(Callback);
  return Execute(false, false);
}

int TTaskDialog::VerifyYesNo(const QString& Atitle, const QString& Amsg1, const QString& Amsg2) {
  return TaskDialog(tdiQuestion, Atitle, Amsg1, Amsg2, QString(), MsgDlgButtons({mbYes, mbNo}), {}, 0,
                    QString());
}

int TTaskDialog::VerifyYesNoCancel(const QString& Atitle, const QString& Amsg1, const QString& Amsg2) {
  return TaskDialog(tdiQuestion, Atitle, Amsg1, Amsg2, QString(), MsgDlgButtons({mbYes, mbNo, mbCancel}), {},
                    0, QString());
}

int TTaskDialog::VerifySave(const QString& Atitle) {
  const QString instruction = QStringLiteral("Do you want to save your work?");
  const QString content = QStringLiteral("If you wish to keep any changes you should save your work.");
  // The standard box takes no custom captions; its Yes, No and Cancel stand for the three choices
  // instead.
  if (UseOldDialogStyle) {
    return TaskDialog(tdiQuestion, Atitle, instruction, content, QString(),
                      MsgDlgButtons({mbYes, mbNo, mbCancel}), {}, 0, QString());
  }
  const int result = TaskDialog(
      tdiQuestion, Atitle, instruction, content, QString(), 0,
      {QStringLiteral("&Save"), QStringLiteral("&Don't save"), QStringLiteral("&Cancel")}, 0, QString());
  // The identifiers follow the order of the captions above, so moving a caption means changing its
  // case here. Other answers pass through unchanged.
  switch (result) {
    case 100:
      return mrYes;
    case 101:
      return mrNo;
    case 102:
      return mrCancel;
    default:
      return result;
  }
}
