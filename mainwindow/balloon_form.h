#pragma once
// The guided tour's balloon: a small frameless stay-on-top window whose tail points at one control
// of the window the tour explains, with the step's texts, Back, Next and Close. One window serves
// every tour; a tour asked for while another shows waits behind it. All texts are plain text.

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include "appframe/base_form.h"
#include "mainwindow/balloon_shape.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

class TBallonForm1 : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBallonForm1(QWidget* parent = nullptr);

  QPointer<QWidget> Form;
  QString Key;
  QString LastLang;
  int N = 0;
  QList<QPair<QString, QPointer<QWidget>>> PendingKeys;
  QPointer<QWidget> CurrControl;
  QRect PrevControlRect;

  void ShowStep();
  void PlaceBalloon();
  // The text of a tour key: the language's own, an online translation of the English text, or
  // the English text or default.
  QString TourText(const QString& TextKey, QLabel* Label, const QString& Default);
  void AddPending(const QString& aKey, QWidget* aForm);
  TBalloonSides Sides() const { return fSides; }
  // A modal window is up (a dialog blocks the balloon's buttons): the balloon steps aside and
  // comes back at the same step once no modal window is left.
  bool Suspended() const { return fSuspended; }
  void SuspendForModal();

  QLabel* lbFormTitle;
  QLabel* lbTitle;
  QLabel* lbDescr;
  QLabel* Image1;
  QCheckBox* cbShowThis;
  QCheckBox* cbGoogleTrans;
  QPushButton* bPrev;
  QPushButton* bNext;
  QPushButton* bClose;
  QTimer* Timer1;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  // Escape closes the balloon like its Close button, here and in the window the tour explains.
  void reject() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;

 private:
  // Where the mouse held a button when it was clicked.
  struct TButtonGrip {
    QPointer<QPushButton> Button;
    QPoint Local;
    bool Under = false;
  };
  static TButtonGrip GripOf(QPushButton* Button);
  void KeepUnderMouse(const TButtonGrip& Grip);
  void DrawOutline();
  // The window, its panel, outline and shape at this size.
  void SetBalloonSize(const QSize& Size);
  // "back", "forward" and "cancel" of the icon archive on the three buttons.
  void SetIcons();
  void Finished();
  // The window the tour key explains now.
  QWidget* TourForm(const QString& aKey, QWidget* Given) const;

  // An Escape of the user's in the window the tour explains, which closes the balloon.
  bool EscapeInTourWindow(QObject* Watched, const QKeyEvent* Press) const;

  QFrame* fPanel;
  TBalloonSides fSides;
  int fShownN = 0;   // the step now shown
  QPoint fPlacedAt;  // where PlaceBalloon put the window last
  bool fNeedShape = true;
  bool fInStep = false;
  bool fFinished = false;
  bool fSuspended = false;
  void ResumeAfterModal();
};

// The balloon window, made on first use.
TBallonForm1* GetBalloonForm();
// Starts the tour of a window (key "mainform" or "prjform"); while another key shows it waits.
void StartTour(const QString& Key, QWidget* Form);
// Starts it only when the user and the settings allow and it did not start in this run yet.
void AutoStartTour(const QString& Key, QWidget* Form);
// Tests: the wait before a started tour shows (1000 ms).
void SetTourStartDelay(int Ms);
// How the tour finds a project window's current window; the main window sets it.
void SetTourActiveProjectWindowFunc(QWidget* (*Func)());
// Deletes the balloon window (program end, tests).
void DestroyBalloonForm();
