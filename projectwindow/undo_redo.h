#pragma once
// A bounded stack of the states of a project before each change, for the Undo and Redo buttons.
// It knows nothing of bikes: the owner's callbacks make a snapshot of the current state and give a
// kept one back, and an Info number per level tells the owner what kind of change followed it.

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TUndoRedo {
 public:
  // A snapshot of the current state, made before a change of kind Info.
  using TOnNewUndoLevel = std::function<QStringList(int Info)>;
  // Restores the state Data; Info is the kind of the change being undone or redone. The stack
  // keeps Data.
  using TOnUndoRedo = std::function<void(const QStringList& Data, int Info)>;

  static constexpr int kDefaultLimit = 100;

  // A limit of 0 or less means 100.
  TUndoRedo(int aLimit, TOnNewUndoLevel aOnNewUndoLevel, TOnUndoRedo aOnUndoRedo);

  // Keeps the current state before a change; drops the redo levels and, at the limit, the oldest.
  // Raises EInvalidOperation without a snapshot callback.
  void NewUndoLevel(int Info);
  // A change that may yet be called off (a drag): its snapshot is made now and kept aside; the
  // stack is untouched until CommitHeld enters it as NewUndoLevel would, or DropHeld forgets it.
  // A second hold replaces the first.
  void HoldLevel(int Info);
  void CommitHeld();
  void DropHeld();
  bool Holding() const { return fHeld.has_value(); }
  // One level back; without RedoPossible the levels from the restored one on are dropped.
  void Undo(bool RedoPossible);
  void Redo();
  void Clear();
  bool Undoable() const { return fPosition > 0; }
  bool Redoable() const { return fPosition < Count() - 1; }

  int Count() const { return static_cast<int>(fItems.size()); }
  int Position() const { return fPosition; }
  int Limit() const { return fLimit; }
  int InfoAt(int i) const { return fItems.at(static_cast<size_t>(i)).Info; }

  TOnNewUndoLevel OnNewUndoLevel;
  TOnUndoRedo OnUndoRedo;

 private:
  struct TUndoItem {
    int Info = 0;
    QStringList Data;
  };
  void CheckHandlers(bool NeedSnapshot) const;
  void DropFrom(int Index);
  void Push(int Info, QStringList Data);

  std::vector<TUndoItem> fItems;  // oldest first
  std::optional<TUndoItem> fHeld;
  int fLimit;
  // Levels before the current state; Count() when the current state is not stored.
  int fPosition = 0;
};
