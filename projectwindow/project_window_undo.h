#pragma once
// The undo stack as the project window's update cycle calls it. The window works without one (no
// undo); the undo stack of the window fills this seam.

class TProjectUndoHook {
 public:
  virtual ~TProjectUndoHook() = default;
  // Keeps a snapshot of the project before a change (0 whole project, 1 outlines only).
  virtual void NewUndoLevel(int Info) = 0;
  // The snapshot of a change that may yet be called off (a drag), entered by CommitUndoLevel or
  // forgotten by DropUndoLevel; without those, a held level is entered at once.
  virtual void HoldUndoLevel(int Info) { NewUndoLevel(Info); }
  virtual void CommitUndoLevel() {}
  virtual void DropUndoLevel() {}
  // A freshly loaded project has no history.
  virtual void Clear() = 0;
  virtual bool Undoable() const = 0;
  virtual bool Redoable() const { return false; }
  // One step back (the window's Undo button) or forward.
  virtual void Undo() {}
  virtual void Redo() {}
};
