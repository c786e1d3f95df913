#include "projectwindow/undo_redo.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"

namespace {

// A counter as the "project": a snapshot is its value, restoring sets it back.
struct TCounterProject {
  int Value = 0;
  std::vector<std::pair<int, int>> Restored;  // (value, info)
  TUndoRedo Stack{100, [this](int) { return QStringList{QString::number(Value)}; },
                  [this](const QStringList& d, int info) {
                    Value = d.value(0).toInt();
                    Restored.emplace_back(Value, info);
                  }};
  void Change(int info) {
    Stack.NewUndoLevel(info);
    ++Value;
  }
};

TEST(UndoRedoTest, NewStackHasNothingToUndoOrRedo) {
  TCounterProject p;
  EXPECT_FALSE(p.Stack.Undoable());
  EXPECT_FALSE(p.Stack.Redoable());
  p.Stack.Undo(true);
  EXPECT_EQ(p.Stack.Count(), 0);
  EXPECT_TRUE(p.Restored.empty());
}

TEST(UndoRedoTest, UndoStoresTheCurrentStateSoThatRedoComesBack) {
  TCounterProject p;
  p.Change(10);
  p.Change(11);
  p.Change(12);  // levels hold 0, 1, 2; the project is at 3
  p.Stack.Undo(true);
  EXPECT_EQ(p.Stack.Count(), 4);
  EXPECT_EQ(p.Stack.Position(), 2);
  ASSERT_EQ(p.Restored.size(), 1u);
  EXPECT_EQ(p.Restored[0], std::make_pair(2, 12));
  EXPECT_TRUE(p.Stack.Redoable());
  p.Stack.Redo();
  EXPECT_EQ(p.Restored.back(), std::make_pair(3, 12));
  EXPECT_FALSE(p.Stack.Redoable());
}

TEST(UndoRedoTest, UndoWithoutRedoDropsTheRestoredLevels) {
  TCounterProject p;
  p.Change(0);
  p.Change(0);
  p.Change(0);
  p.Stack.Undo(false);
  EXPECT_EQ(p.Value, 2);
  EXPECT_EQ(p.Stack.Count(), 2);
  EXPECT_EQ(p.Stack.Position(), 2);
}

// A held level is the state before a change that may yet be called off: dropped, the stack is as
// it was (redo too); committed, it is the level the change would have made at its start.
TEST(UndoRedoTest, AHeldLevelEntersOnlyWhenCommitted) {
  TCounterProject p;
  p.Change(0);
  p.Change(0);
  p.Stack.Undo(true);  // the project at 1, redo to 2 waiting
  ASSERT_EQ(p.Value, 1);
  const int count = p.Stack.Count();
  p.Stack.HoldLevel(7);
  EXPECT_TRUE(p.Stack.Holding());
  p.Value = 50;  // the drag
  EXPECT_EQ(p.Stack.Count(), count);
  p.Value = 1;  // called off
  p.Stack.DropHeld();
  EXPECT_FALSE(p.Stack.Holding());
  EXPECT_EQ(p.Stack.Count(), count);
  EXPECT_TRUE(p.Stack.Redoable());
  p.Stack.Redo();
  EXPECT_EQ(p.Value, 2);

  p.Stack.HoldLevel(7);
  p.Value = 60;
  p.Stack.CommitHeld();
  EXPECT_FALSE(p.Stack.Holding());
  EXPECT_FALSE(p.Stack.Redoable());
  EXPECT_EQ(p.Stack.InfoAt(p.Stack.Count() - 1), 7);
  p.Stack.Undo(true);
  EXPECT_EQ(p.Value, 2);  // the state when the hold began
  // Nothing held: a commit enters nothing.
  const int levels = p.Stack.Count();
  p.Stack.CommitHeld();
  EXPECT_EQ(p.Stack.Count(), levels);
}

TEST(UndoRedoTest, ANewLevelAfterUndoDropsTheRedoLevels) {
  TCounterProject p;
  p.Change(0);
  p.Change(0);
  p.Stack.Undo(true);
  p.Stack.Undo(true);
  EXPECT_EQ(p.Value, 0);
  p.Change(5);
  EXPECT_EQ(p.Stack.Count(), 1);
  EXPECT_FALSE(p.Stack.Redoable());
}

TEST(UndoRedoTest, SingleLevelUndoStoresTheCurrentStateFirst) {
  TCounterProject p;
  p.Change(0);
  p.Stack.Undo(true);
  EXPECT_EQ(p.Stack.Count(), 2);
  EXPECT_EQ(p.Value, 0);
}

TEST(UndoRedoTest, UndoAfter101ChangesStopsAtTheLimit) {
  TCounterProject p;
  for (int i = 0; i < 101; ++i) p.Change(0);
  EXPECT_EQ(p.Stack.Count(), 100);
  EXPECT_EQ(p.Value, 101);
  int steps = 0;
  while (p.Stack.Undoable()) {
    p.Stack.Undo(true);
    ++steps;
  }
  // The state before the first change is gone, and keeping the current state for redo at the
  // limit drops the next oldest: the oldest reachable state is the one before the third change.
  EXPECT_EQ(p.Value, 2);
  EXPECT_EQ(steps, 99);
  EXPECT_EQ(p.Stack.Count(), 100);
  while (p.Stack.Redoable()) p.Stack.Redo();
  EXPECT_EQ(p.Value, 101);
}

TEST(UndoRedoTest, MissingCallbacksRaiseBeforeAnythingChanges) {
  TUndoRedo s(0, nullptr, nullptr);
  EXPECT_EQ(s.Limit(), 100);
  EXPECT_THROW(s.NewUndoLevel(0), EInvalidOperation);
  EXPECT_THROW(s.Undo(true), EInvalidOperation);
  EXPECT_THROW(s.Redo(), EInvalidOperation);
  EXPECT_EQ(s.Count(), 0);
}

}  // namespace
