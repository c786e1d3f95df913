#pragma once
// A splitter that asks before a drag gives a pane a new size: a refused size puts the panes back
// as they were, so a drag beyond a limit stops at the last accepted place.

#include <QSplitter>
#include <functional>

class TLimitedSplitter : public QSplitter {
  Q_OBJECT

 public:
  TLimitedSplitter(Qt::Orientation Orientation, QWidget* Parent);

  // Handle (1 .. count - 1) would be moved so that its pane gets NewSize pixels. The pane of the
  // first handle is the one before it, that of the last handle of three panes the one after it.
  std::function<bool(int Handle, int NewSize)> CanResize;
  // After an accepted move.
  std::function<void(int Handle)> Moved;
  // Moves a handle as a drag would (keyboard and tests).
  void DragHandle(int Handle, int Pos) { moveSplitter(Pos, Handle); }
  // The pane size a handle governs.
  int PaneSize(int Handle) const;
  // The present sizes are the place a refused drag goes back to.
  void Remember() { fAccepted = sizes(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void HandleMoved(int Handle);
  QList<int> fAccepted;
};
