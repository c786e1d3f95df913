#pragma once
// The gear strip of the project window: the rear cog and the chainring, each with a step down, a
// quick list and a step up, a button each that offers whole cassettes or chainring sets instead,
// and the switch that keeps the gear the same in every open project.

#include <QComboBox>
#include <QWidget>
#include <functional>

class QToolButton;
class TFrameCalculator;

// A drop-down list that says when its list closes.
class TCogQuickList : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  void hidePopup() override;

 signals:
  void ClosedUp();
};

class TCogStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TCogStrip(QWidget* Parent);

  // The window's bike at the moment of the call.
  std::function<TFrameCalculator*()> Bike;
  // An undo step before a new cassette or chainring set.
  std::function<void()> NewUndoLevel;
  // The gear changed: the window marks itself modified, reacts and redraws.
  std::function<void()> GearChanged;

  QToolButton* StepButton(bool Rear, bool Up) const;
  TCogQuickList* QuickList(bool Rear) const { return Rear ? fRear : fFront; }
  QToolButton* PresetButton(bool Rear) const { return Rear ? fSprocketSel : fCrankCogSel; }
  QToolButton* SyncButton() const { return fSync; }
  bool CogGroupSelect() const { return fGroupSelect; }

  // The step buttons.
  void StepClick(bool Rear, bool Up);
  // A count chosen in a quick list in its plain mode.
  void QuickClick();
  // The preset mode of one list: its list offers whole sets and opens (Open false: only filled).
  void EnterPresetMode(bool Rear, bool Open = true);
  // A catalogue entry (or "Custom") chosen in the preset mode.
  void ApplyPreset(bool Rear, const QString& Entry);
  // Fills a list before it opens.
  void FillQuickList(bool Rear);
  // Shows the bike's gear and the synchronisation switch.
  void UpdateFromBike();

  // The typed-list question of "Custom"; the program's input box unless replaced (tests).
  std::function<bool(bool Rear, int& Selected, QString& Text, int Current)> AskList;
  // Why a chosen set cannot be taken; the program's error message unless replaced.
  std::function<void(const QString& Message)> ShowError;

 private:
  void LeavePresetMode(bool Rear);
  // Gearbox and jackshaft fronts step freely, one tooth at a time.
  bool FreeFront(const TFrameCalculator& b) const;

  QToolButton* fDecR = nullptr;
  QToolButton* fIncR = nullptr;
  QToolButton* fDecF = nullptr;
  QToolButton* fIncF = nullptr;
  QToolButton* fSprocketSel = nullptr;
  QToolButton* fCrankCogSel = nullptr;
  QToolButton* fSync = nullptr;
  TCogQuickList* fRear = nullptr;
  TCogQuickList* fFront = nullptr;
  bool fGroupSelect = false;
  bool fGroupRear = false;
};
