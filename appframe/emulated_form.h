#pragma once
// The look-alike of the system task dialog: a white upper area with the main icon, the instruction,
// the content with its links, expandable details, a progress bar, radio buttons and command links;
// a grey lower area with the push buttons, the verification check box, the expand control and the
// footer. The task dialog fills the public fields and calls execute. Push buttons are named
// "Button1".. (Button1 rightmost), command links "CommandLink1".., radio buttons "RadioButton1"..

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

#include "appframe/task_dialog_decs.h"

class QCheckBox;
class QCommandLinkButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWindow;
class TTaskDialog;

class TEmulatedForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEmulatedForm(QWidget* parent = nullptr);

  // Lays the form out and shows it modally; the identifier of the button or link that ended it
  // (2 for Escape or the close box).
  int execute();
  // Lays the form out for a modeless showing.
  void setupwin();

  void ClearAll();
  void ClearCommonButtons() { CommonButtons = 0; }
  void ClearCustomButtons() { CustomButtons.clear(); }
  int AddCustomButton(const QString& text);
  void ClickButton(int id);
  void EnableButton(int id, bool state);
  void SetContent(const QString& s);
  // New instruction of the shown form, which grows to hold it.
  void SetInstruction(const QString& s);
  void SetExpanded(bool expanded);
  // Ends the form with the result id.
  void done(int r) override;
  bool Expanded() const { return fExpanded; }

  int Icon = -1;
  QString Title, Instruction, Content, Expandedtext, Footer;
  int footericon = -1;
  QString ExpandedControlText = QStringLiteral("Hide details");
  QString CollapsedControlText = QStringLiteral("See details");
  QString VerificationText;
  TMsgDlgButtons2 CommonButtons = 0;
  TEmulDialog_Buttons CustomButtons;
  TEmulDialog_Buttons Buttons;  // the buttons shown
  int DefaultButton = -1;
  TOptions Options = doHyperlinks;
  bool VerifyResult = false;
  TUserCallback UserCallbackProc;
  TEmulDialog_Buttons RadioButtons;
  int defaultradiobutton = -1;
  bool defaultcheckboxchecked = false;
  bool forcetopmost = false;
  int RadioButtonResult = -1;
  int MinProgressBar = 0;
  int MaxProgressBar = 100;
  TTaskDialog* TaskDialog = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildButtons();
  void Timer2Tick();
  void EndWith(int id);
  void SelectCommandLink(int index);
  QPixmap IconPixmap(int icon, int size) const;
  // Grows the shown form to the room its texts take at its font, when it has less.
  void FitToContents();

  bool fLaidOut = false;
  bool fExpanded = false;
  bool fEnded = false;
  QLabel* fIcon = nullptr;
  QLabel* fInstruction = nullptr;
  QLabel* fContent = nullptr;
  QLabel* fDetails = nullptr;
  QProgressBar* fProgress = nullptr;
  QCheckBox* fCheck = nullptr;
  QToolButton* fExpand = nullptr;
  QLabel* fFooterIcon = nullptr;
  QLabel* fFooter = nullptr;
  QVBoxLayout* fUpper = nullptr;
  QWidget* fButtonRow = nullptr;
  QList<QPushButton*> fPushButtons;
  QList<QCommandLinkButton*> fCommandLinks;
  QList<QRadioButton*> fRadios;
  int fSelectedLink = -1;
  int fFits = 0;  // fits asked for since the form was shown or took a new font
  QPointer<QWindow> fWatchedWindow;
  QTimer fTimer2;
  qint64 fTime0 = 0;
  QString fFooterText;
};
