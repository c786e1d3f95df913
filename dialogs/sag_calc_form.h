#pragma once
// The sag calculator: a small modal tool window over a project window's bike. From the rider's and
// the bike's weight, the weight distribution and a chosen rear sag it shows the spring setting that
// gives that sag and the sag the entered setting gives, and moves the window's travel positions to
// the chosen sags. Only Save changes the bike, in one undo step.

#include "appframe/base_form.h"
#include "dialogs/sag_calculation.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class TFrameCalculator;
class TInchEdit;
class TProjectWindow;
class TUpDown;

class TSagCalcForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSagCalcForm(QWidget* parent = nullptr);

  // Set by the caller before showing; not owned. Without Wnd (tests) the bike is worked on alone.
  TFrameCalculator* Bike = nullptr;
  TProjectWindow* Wnd = nullptr;

  // Fills the form from the bike and shows it modally; QDialog::Accepted after Save. A bike with an
  // error or too little travel is refused with a message.
  int ShowModal();
  // Fills the form from the bike and calculates, without showing it; false when the bike is
  // refused.
  bool FormShow();

  void CalcSag();
  void SaveResults();

  bool UpdateEnabled = false;
  double SRMULT = 10;
  double Result1 = 0.0;
  double Result2 = 0.0;
  TShockDataRecord ShockResult;
  double SagF = 0.0;
  double SagR = 0.0;
  const TSagResult& LastResult() const { return fLast; }

  // Share of the weight on the rear wheel (0..1) as the controls give it now.
  double GetRearWeightShare();
  // Why a shown field's text is not taken (empty, no number, outside the field's range), naming the
  // range; empty when every one is. Nothing is calculated or saved while there is a reason.
  QString InputProblem();

 private:
  struct TRow {
    QLabel* Label = nullptr;
    TInchEdit* Edit = nullptr;
    TUpDown* UpDown = nullptr;
    QLabel* Unit = nullptr;
  };
  TRow AddRow(const char* Name, int Min, int Max);
  void SetTexts();
  void FillRates();
  void SyncUpDowns();
  void UpDownClicked(const TRow& Row);
  void ShowSagPositions(int RearPos, int FrontPos);
  void UpdateTargetForce(double RearShare);
  void ShowResults();
  void UpdateWDLabel();
  double RiderKg() const;
  double SprungKg() const;
  TSagSetting EnteredSetting() const;

  TRow fRider;
  TRow fSprung;
  TRow fForce;
  TRow fSagR;
  TRow fSagF;
  TRow fRate1;
  TRow fRate2;
  QLabel* Label1;
  QCheckBox* cbAutoWD;
  QToolButton* bRWD;
  QSlider* tbWD;
  QToolButton* bFWD;
  QLabel* Label14;
  QLabel* lbRSC;
  QLabel* lbRS;
  QLabel* lbSRC;
  QLabel* lbSR;
  QLabel* lbSRUnit;
  QLabel* lbProblem;
  QPushButton* bSaveResults;
  QPushButton* bCancel;
  TSagResult fLast;
  bool fShowing = false;
  bool fPlaced = false;  // placed beside a window's graph tabs once in a run
};
