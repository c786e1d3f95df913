#pragma once
// One task dialog: title, main instruction, content with links, expandable details, common and
// custom buttons (optionally as command links), radio buttons, a verification check box, a footer,
// a progress bar and a timer callback. There is no system task dialog here: the look-alike form
// shows every one of them. A dialog can stay open while its caller goes on (ReturnImmediately).

#include <QObject>
#include <QPointer>
#include <memory>

#include "appframe/task_dialog_decs.h"

class QWidget;
class TEmulatedForm;

class TTaskDialog : public QObject {
  Q_OBJECT

 public:
  explicit TTaskDialog(QObject* owner = nullptr);
  ~TTaskDialog() override;

  void ClearCommonButtons() { CommonButtons = 0; }
  void ClearCustomButtons() { fCustomButtons.clear(); }
  void ClearRadioButtons() { fRadioButtons.clear(); }
  void ClearAll();
  // Identifier 100 + the custom buttons before it; "\n" becomes a line break (the note of a
  // command link) unless a "\" stands before it.
  int AddCustombutton(const QString& text);
  // Identifier 200 + the radio buttons before it.
  int AddRadiobutton(const QString& text);
  // Take a whole button list (replacing the kind's buttons); identifiers as given.
  void AssignCustomButtons(const TEmulDialog_Buttons& Buttons) { fCustomButtons = Buttons; }
  void AssignRadioButtons(const TEmulDialog_Buttons& Buttons) { fRadioButtons = Buttons; }
  const TEmulDialog_Buttons& CustomButtons() const { return fCustomButtons; }
  const TEmulDialog_Buttons& RadioButtons() const { return fRadioButtons; }

  // Shows the dialog; the identifier of the button that ended it (Help gives 10), or 0 at once with
  // ReturnImmediately (Closed tells the answer later). With UseOldDialogStyle the standard message
  // box shows the instruction and content with the common buttons, and always waits.
  int Execute(bool ReturnImmediately = false, bool Reserved = false);
  // Ends the open dialog as Cancel.
  void CloseDialog();
  void AbortDialog();
  // New content of the open dialog.
  void UpdateContent(const QString& s);
  // New instruction of the open dialog; false when no dialog of its own is up to show it.
  bool UpdateInstruction(const QString& s);
  void ClickButton(int id);
  void EnableButton(int id, bool state);

  // All-in-one calls.
  int TaskDialog(int AIcon, const QString& Atitle, const QString& Amsg1, const QString& Amsg2,
                 const QString& AExpandedText, TMsgDlgButtons2 ACommonButtons,
                 const QStringList& ACustomButtons, int AfooterIcon, const QString& Afooter);
  int ShowMessage(const QString& Amsg1, const QString& Amsg2 = QString(),
                  const QString& AExpandedText = QString(), const QString& Afooter = QString());
  int VerifyYesNo(const QString& Atitle, const QString& Amsg1, const QString& Amsg2);
  int VerifyYesNoCancel(const QString& Atitle, const QString& Amsg1, const QString& Amsg2);
  // An information, error, warning or question icon and no buttons of their own.
  int ShowInfoMessage(const QString& Amsg1, const QString& Amsg2 = QString(),
                      const QString& AExpandedText = QString());
  int ShowErrorMessage(const QString& Amsg1, const QString& Amsg2 = QString(),
                       const QString& AExpandedText = QString());
  int ShowWarningMessage(const QString& Amsg1, const QString& Amsg2 = QString(),
                         const QString& AExpandedText = QString());
  int ShowConfirmMessage(const QString& Amsg1, const QString& Amsg2 = QString(),
                         const QString& AExpandedText = QString());
  // A progress bar and Cancel: Callback moves the bar on every timer tick until the dialog ends.
  int ProgressDialog(const QString& ATitle, const QString& AInstruction, TUserCallback Callback);
  // Save, Don't save, Cancel: answers 6, 7 or 2.
  int VerifySave(const QString& Atitle);

  QString Title, Instruction, Content, Expandedtext, Verificationtext, Footer;
  QString ExpandControlText, CollapseControlText;
  TMsgDlgButtons2 CommonButtons = 0;
  int DefaultButton = -1;
  int DefaultRadioButton = -1;
  bool DefaultCheckboxChecked = false;
  bool ForceTopMost = false;
  int Icon = 0;
  int Footericon = 0;
  int Helpcontext = 0;
  TOptions Options = doHyperlinks;
  TUserCallback OnDialogProgress;
  TTaskDlgExitEvent OnExit;
  bool EmulateVistaOnNonVista = false;
  bool TestNonVista = false;
  bool UseOldDialogStyle = false;
  // Extra data owned by the dialog (the message service's timer state).
  std::unique_ptr<QObject> CustomDataObj;
  QWidget* ParentWindow = nullptr;
  bool Showing = false;
  // Free the dialog once a dialog shown with ReturnImmediately has ended.
  bool FreeWhenClosed = false;

  bool VerifyResult() const { return fVerifyResult; }
  int RadioButtonResult() const { return fRadioButtonResult; }
  TEmulatedForm* EmulatedFormObject() const;

  static int MinProgressBar;
  static int MaxProgressBar;

 signals:
  // The dialog's window is on the screen.
  void Shown();
  // A dialog shown with ReturnImmediately has ended with this button.
  void Closed(int result);

 public:
  // Called by the look-alike form once it is on the screen.
  void NotifyShown() {
    Showing = true;
    emit Shown();
  }

 private:
  std::unique_ptr<TEmulatedForm> CreateForm();
  void ReadBack(const TEmulatedForm& form);
  int ExecuteEmulated();
  int ExecuteIndirect();
  // OnExit's answer; without OnExit the dialog closes and forgets its buttons.
  bool MayClose(int result);
  void ShowModeless();
  void FinishModeless(int result);

  TEmulDialog_Buttons fCustomButtons;
  TEmulDialog_Buttons fRadioButtons;
  bool fVerifyResult = false;
  bool fAborting = false;
  int fRadioButtonResult = -1;
  QPointer<TEmulatedForm> fEmulatedForm;
  std::unique_ptr<TEmulatedForm> fModelessForm;
};
