#pragma once
// Base class of all windows of the program. It notes when it was created and when it was first
// fully shown, and offers the two ways a window defers work: named one-shot idle tasks run by the
// idle manager (coalescing per window and name), and delayed actions of its own, run one at a time
// in the order they were added once each is due. Delayed actions wait while a modal window or a
// modal message dialog is up.

#include <QSize>
#include <QStringList>
#include <cstdint>
#include <deque>

#include "appframe/dpi_aware_form.h"
#include "foundation/procref.h"

class QSplitter;

class TBaseForm : public TDPIAwareForm {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* parent = nullptr);

  // Queues Proc at the idle manager as "F<identity>_<Name>", replacing a queued one of that name;
  // it does not run once the form is gone.
  void AddIdleTask(const QString& Name, TProcref Proc, bool LongTask, int MinWait);
  // The idle task name of this form for Name.
  QString IdleTaskName(const QString& Name) const;
  // Appends Proc to the delayed actions, due DelayMs from now.
  void AddDelayedAction(const QString& Name, TProcref Proc, int DelayMs);
  // Set by a running delayed action that wants to run again (behind the others).
  bool RepeatCurrentDelayedAction = false;
  // Due tick and upper-case name of each pending action, oldest first.
  QStringList DelayedInfo() const;

  // Centres the form in the work area of its monitor.
  void CenterOnScreen();
  // Gives the part before the splitter's first handle the size Location, as a drag would.
  void MoveSplitter(QSplitter* Splitter, int Location);
  // Passes a wheel turn to a control: item views scroll one line per started 120 of delta.
  void ScrollByWheel(QWidget* Control, int WheelDelta, int X, int Y);

  bool FullyShown() const { return FFullyShown; }
  // For a window whose first paint the window system never reported: it counts as shown from now.
  void MarkFullyShown() { FFullyShown = true; }
  // A window without an owner that the program has not placed opens in the middle of its screen.
  void setVisible(bool Visible) override;
  std::uint32_t CreateTime() const { return FCreateTime; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* e) override;

 private:
  struct TDelayedAction {
    TProcref Proc;
    std::uint32_t Due;
    QString Name;
  };
  void RunDelayedActions();
  void PostRunDelayedActions(int delayMs);

  std::uint32_t FCreateTime;
  bool FFullyShown = false;
  bool FPlacementCheckPending = false;
  bool FGrowthCheckPending = false;
  QSize FSizeAtCheck;  // the size the last look at the work area found
  std::deque<TDelayedAction> FDelayedActions;
};
