/*
 * Keeps snapshots in one list with a position in it, and hands stored ones to the owner's
 * callback. Entering a level cuts off whatever lies from the position on and sets the position to
 * the end, where the current state counts as not stored. Undo and Redo then only move the position
 * and restore what they land on.
 */
#include "projectwindow/undo_redo.h"

#include "foundation/exceptions.h"

TUndoRedo::TUndoRedo(int aLimit, TOnNewUndoLevel aOnNewUndoLevel, TOnUndoRedo aOnUndoRedo)
    : OnNewUndoLevel(std::move(aOnNewUndoLevel)),
      OnUndoRedo(std::move(aOnUndoRedo)),
      fLimit(aLimit > 0 ? aLimit : kDefaultLimit) {}

void TUndoRedo::CheckHandlers(bool NeedSnapshot) const {
  if ((NeedSnapshot && !OnNewUndoLevel) || !OnUndoRedo)
    throw EInvalidOperation(QStringLiteral("No event handler defined for undo/redo object."));
}

void TUndoRedo::DropFrom(int Index) {
  if (Index < Count()) fItems.erase(fItems.begin() + Index, fItems.end());
}

void TUndoRedo::Push(int Info, QStringList Data) {
  DropFrom(fPosition);
  // The oldest goes before the append, so the count stays within fLimit.
  if (Count() >= fLimit) fItems.erase(fItems.begin());
  fItems.push_back({Info, std::move(Data)});
  fPosition = Count();
}

void TUndoRedo::NewUndoLevel(int Info) {
  if (!OnNewUndoLevel)
    throw EInvalidOperation(QStringLiteral("No event handler defined for undo/redo object."));
  // The snapshot is made first, so that a failing callback leaves the stack as it was.
  Push(Info, OnNewUndoLevel(Info));
}

void TUndoRedo::HoldLevel(int Info) {
  if (!OnNewUndoLevel)
    throw EInvalidOperation(QStringLiteral("No event handler defined for undo/redo object."));
  fHeld = TUndoItem{Info, OnNewUndoLevel(Info)};
}

void TUndoRedo::CommitHeld() {
  if (!fHeld) return;
  TUndoItem held = std::move(*fHeld);
  fHeld.reset();
  Push(held.Info, std::move(held.Data));
}

void TUndoRedo::DropHeld() {
  fHeld.reset();
}

void TUndoRedo::Undo(bool RedoPossible) {
  CheckHandlers(!fItems.empty() && fPosition == Count());
  if (!fItems.empty() && fPosition == Count()) {
    // The current state becomes the newest level, so that redo can come back to it.
    NewUndoLevel(fItems.back().Info);
    // With levels A, B at position 2 the push gives A, B, current at position 3; this step goes to
    // 2, the next to 1, and B is restored.
    --fPosition;
  }
  if (fPosition <= 0) return;
  --fPosition;
  const TUndoItem& item = fItems[static_cast<size_t>(fPosition)];
  OnUndoRedo(item.Data, item.Info);
  // Dropped only after the callback, because item refers into the list.
  if (!RedoPossible) DropFrom(fPosition);
}

void TUndoRedo::Redo() {
  CheckHandlers(false);
  if (fPosition >= Count() - 1) return;
  ++fPosition;
  // Info comes from the level before, since a level's number names the change made after its
  // state.
  OnUndoRedo(fItems[static_cast<size_t>(fPosition)].Data, fItems[static_cast<size_t>(fPosition - 1)].Info);
}

void TUndoRedo::Clear() {
  fItems.clear();
  fHeld.reset();
  fPosition = 0;
}
