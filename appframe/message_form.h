#pragma once
// The program's own message window: an icon or animated picture, the text in a scrolling area, up
// to five buttons, a "do not show again" check box and a countdown for messages that close by
// themselves. The message service falls back on it when a task dialog cannot be shown.

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "appframe/msg_dlg_types.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class TAnimatedImage;
class TBitmapEx;

// Asked with the result of a clicked button; false keeps the window open.
using TOnMsgDlgExitEvent = std::function<bool(QObject* Sender, int Button)>;

class TMessageDlgFormXP : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageDlgFormXP(QWidget* parent = nullptr);
  ~TMessageDlgFormXP() override;

  // The five button slots; a used one is named "btn" + its caption key ("btnYes", "btnCustom1").
  const std::array<QPushButton*, 5>& SlotButtons() const { return buttons; }
  int CyclesLeft() const { return Timer1Cycles; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend int MessageDlgXP(const QString&, TMsgDlgType2, TMsgDlgButtons2, int, int, bool, const TBitmapEx*,
                          const QString&, const QString&, bool, TOnMsgDlgExitEvent);
  void Setup(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, const TBitmapEx* Icon,
             const QString& CustomButtons);
  void BtnClick(QPushButton* button);
  // The Help button: the application's help at the message's help context; the form stays.
  void HelpClick();
  void Timer1Timer();
  void SetResultAndMaybeClose(int result);

  QWidget* BtnPanel = nullptr;
  TAnimatedImage* Image1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* MsgLabel = nullptr;
  QWidget* pnHideAgain = nullptr;
  QCheckBox* cbHideAgain = nullptr;
  QTimer Timer1;
  std::array<QPushButton*, 5> buttons{};
  TMsgDlgButtons2 buttonset = 0;
  bool Modal = true;
  int Timer1Cycles = 0;
  TOnMsgDlgExitEvent fOnExit;
  bool fLogMode = false;
  QString fRegKeyHideAgain;
  int fHelpContext = 0;
  QString fCaption;
  int fResult = 0;
};

// Builds and shows a message window; the meanings of the arguments are those of MessageDlg2.
// Returns the remembered answer without a window when there is one.
int MessageDlgXP(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx = 0,
                 int Duration = 0, bool ReturnImmediately = false, const TBitmapEx* Icon = nullptr,
                 const QString& CustomButtons = QString(), const QString& RegKeyHideAgain = QString(),
                 bool NoActivate = false, TOnMsgDlgExitEvent OnExit = nullptr);
// Closes every open message window, newest first.
void CloseAllMessageForms();
// The open message windows, oldest first.
QList<TMessageDlgFormXP*> OpenMessageForms();
// The message window built last, while it is open.
TMessageDlgFormXP* CurrentMessageForm();
// How many message windows have come on the screen so far.
int MessageFormsShown();
