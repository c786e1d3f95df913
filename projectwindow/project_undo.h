#pragma once
// The project window's undo stack: whole-project snapshots in the project's own text form, 100
// levels. Restoring a snapshot loads the text back into the window's bike; the window then updates
// what depends on the kind of change (0 everything, 1 the outlines only).

#include <functional>

#include "projectwindow/project_window_undo.h"
#include "projectwindow/undo_redo.h"

class TFrameCalculator;

class TProjectUndo : public TProjectUndoHook {
 public:
  // Bike: the window's bike at the moment of the call; Restored: runs after a snapshot was loaded,
  // with the kind of the change.
  TProjectUndo(std::function<TFrameCalculator*()> Bike, std::function<void(int Info)> Restored);

  void NewUndoLevel(int Info) override { fStack.NewUndoLevel(Info); }
  void HoldUndoLevel(int Info) override { fStack.HoldLevel(Info); }
  void CommitUndoLevel() override { fStack.CommitHeld(); }
  void DropUndoLevel() override { fStack.DropHeld(); }
  void Clear() override { fStack.Clear(); }
  bool Undoable() const override { return fStack.Undoable(); }
  bool Redoable() const override { return fStack.Redoable(); }
  void Undo() override { fStack.Undo(true); }
  void Redo() override { fStack.Redo(); }

  const TUndoRedo& Stack() const { return fStack; }

 private:
  QStringList Snapshot(int Info);
  void Restore(const QStringList& Data, int Info);

  std::function<TFrameCalculator*()> fBike;
  std::function<void(int)> fRestored;
  TUndoRedo fStack;
};
