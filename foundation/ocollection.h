#pragma once
// Growable list of object pointers with a numeric limit and a fixed growth step, the general list of
// the geometry (polygon holes, line lists). Items are held by shared ownership: freeing or removing an
// item releases this list's hold, and an object dies with its last holder. Two lists may therefore hold
// the same objects (Assign, Merge) without a double free, and a caller that keeps an item it took out
// keeps it alive.

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/base_object.h"

// Limit, growth step and the collection errors, shared by every item type.
class TOCollectionBase : public TBaseObject {
 public:
  static constexpr int MaxCollectionSize = 100000000;

  int Limit() const { return fLimit; }

 protected:
  explicit TOCollectionBase(int ADelta) : fDelta(ADelta) {}

  // Code -1: bad index (message 213, Info the index); -2: the store cannot grow (214, Info the limit).
  [[noreturn]] static void RaiseError(int Code, int Info);

  int fLimit = 0;
  int fDelta = 0;
};

template <class T = TBaseObject>
class TOCollection : public TOCollectionBase {
 public:
  using ItemPtr = std::shared_ptr<T>;
  using const_iterator = typename std::vector<ItemPtr>::const_iterator;

  explicit TOCollection(int ALimit = 50, int ADelta = 50) : TOCollectionBase(ADelta) { ChangeLimit(ALimit); }
  TOCollection(const TOCollection&) = delete;
  TOCollection& operator=(const TOCollection&) = delete;
  ~TOCollection() override { FreeAll(); }

  int Count() const { return static_cast<int>(fItems.size()); }

  // Never lowers the limit below Count and never raises it above MaxCollectionSize.
  void ChangeLimit(int ALimit) {
    ALimit = std::clamp(ALimit, Count(), MaxCollectionSize);
    if (ALimit == fLimit) return;
    if (ALimit > static_cast<int>(fItems.capacity())) fItems.reserve(ALimit);
    fLimit = ALimit;
  }

  const ItemPtr& At(int Index) const {
    CheckIndex(Index);
    return fItems[Index];
  }

  void AtPut(int Index, ItemPtr Item) {
    CheckIndex(Index);
    std::swap(fItems[Index], Item);  // the replaced item is released after the list is consistent
  }

  void AtInsert(int Index, ItemPtr Item) {
    if (Index < 0 || Index > Count()) RaiseError(-1, Index);
    if (Count() >= fLimit) {
      ChangeLimit(Count() + fDelta);
      if (Count() >= fLimit) RaiseError(-2, fLimit);
    }
    fItems.insert(fItems.begin() + Index, std::move(Item));
  }

  void Insert(ItemPtr Item) { AtInsert(Count(), std::move(Item)); }

  void InsertNoDuplicate(ItemPtr Item) {
    if (!HasItem(Item.get())) Insert(std::move(Item));
  }

  void AtDelete(int Index) { TakeAt(Index); }

  void Delete(const T* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) AtDelete(index);
  }

  // Empties the list; the store keeps its limit.
  void DeleteAll() { FreeAll(); }

  // The object is released only after its entry is gone, so its destructor sees a consistent list.
  void AtFree(int Index) { TakeAt(Index).reset(); }

  void FreeAndDelete(const T* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) AtFree(index);
  }

  // Releases the items from the last to the first. With shared holding an object held twice dies
  // once either way; the filter only drops its other entries together with the last one.
  void FreeAll(bool FilterMultipleItems = false) {
    while (!fItems.empty()) {
      ItemPtr item = std::move(fItems.back());
      fItems.pop_back();
      if (FilterMultipleItems) std::erase(fItems, item);
    }
  }

  // For a list of raw memory blocks (NewRawBlock): releases the block at Index and removes it.
  void AtDispose(int Index) { TakeAt(Index).reset(); }

  // Releases every raw block, then empties the list.
  void DisposeAll() {
    while (!fItems.empty()) AtDispose(Count() - 1);
  }

  int IndexOf(const T* Item) const {
    for (int i = 0; i < Count(); ++i)
      if (fItems[i].get() == Item) return i;
    return -1;
  }

  bool HasItem(const T* Item) const { return IndexOf(Item) != -1; }

  // Test and Action receive the item; they may change the list, the walk stays inside it.
  template <class Pred>
  ItemPtr FirstThat(Pred&& Test) const {
    for (int i = 0; i < Count(); ++i) {
      ItemPtr item = fItems[i];
      if (Test(item.get())) return item;
    }
    return nullptr;
  }

  template <class Pred>
  ItemPtr LastThat(Pred&& Test) const {
    for (int i = Count() - 1; i >= 0; i = std::min(i, Count()) - 1) {
      ItemPtr item = fItems[i];
      if (Test(item.get())) return item;
    }
    return nullptr;
  }

  // Visits the positions that existed at the start.
  template <class Fn>
  void ForEach(Fn&& Action) const {
    const int n = Count();
    for (int i = 0; i < n && i < Count(); ++i) {
      ItemPtr item = fItems[i];
      Action(item.get());
    }
  }

  // Afterwards both lists hold the same objects.
  void Assign(const TOCollection& C) {
    if (&C == this) return;
    FreeAll();
    Merge(C, 0, true);
  }

  // Appends the items of C from StartIndex on that this list does not hold yet.
  void Merge(const TOCollection& C, int StartIndex, bool IgnoreNIL) {
    for (int i = StartIndex; i < C.Count(); ++i) {
      ItemPtr item = C.At(i);
      if (IgnoreNIL && !item) continue;
      if (!HasItem(item.get())) Insert(std::move(item));
    }
  }

  void ReverseItems() { std::reverse(fItems.begin(), fItems.end()); }

  int CountNotNIL() const {
    return static_cast<int>(
        std::count_if(fItems.begin(), fItems.end(), [](const ItemPtr& p) { return p != nullptr; }));
  }

  int CountItemEntries(const T* Item) const {
    return static_cast<int>(
        std::count_if(fItems.begin(), fItems.end(), [Item](const ItemPtr& p) { return p.get() == Item; }));
  }

  // Keeps the first entry of every object (A, B, A, C, B becomes A, B, C).
  void FilterSameItems() {
    std::unordered_set<const T*> seen;
    std::erase_if(fItems, [&seen](const ItemPtr& p) { return !seen.insert(p.get()).second; });
  }

  const_iterator begin() const { return fItems.begin(); }
  const_iterator end() const { return fItems.end(); }

 private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseError(-1, Index);
  }

  ItemPtr TakeAt(int Index) {
    CheckIndex(Index);
    ItemPtr item = std::move(fItems[Index]);
    fItems.erase(fItems.begin() + Index);
    return item;
  }

  std::vector<ItemPtr> fItems;
};
