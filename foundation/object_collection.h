#pragma once
// Growable list of objects with a fixed "minus" part addressed by negative indexes (-1 is the first
// minus entry): the bike keeps its solved point sets per travel millimetre in it, the positions below
// top-out in the minus part. Items are held by shared ownership: replacing, freeing or removing an item
// releases this list's hold and an object dies with its last holder, so a caller that exchanges two
// items or takes one out keeps it alive simply by holding it.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_object.h"

// Growth step, limit, minus size and the index errors, shared by every item type.
class TObjectCollectionBase : public TBaseObject {
 public:
  int Limit() const { return fLimit; }
  // Kept for callers that switch it; under shared holding it does not decide when an object dies.
  bool OwnsObjects() const { return fOwnsObjects; }
  void SetOwnsObjects(bool Value) { fOwnsObjects = Value; }

 protected:
  TObjectCollectionBase(int aDelta, int aMinus, bool aOwnsObjects);

  [[noreturn]] static void RaiseInvalidIndex();
  // The limit that holds position Index, grown by whole steps.
  int LimitFor(int Index) const;

  int fMinus = 0;
  int fLimit = 0;
  int fDelta = 1;
  bool fOwnsObjects = true;
};

template <class T = TBaseObject>
class TObjectCollection : public TObjectCollectionBase {
 public:
  using ItemPtr = std::shared_ptr<T>;
  using const_iterator = typename std::vector<ItemPtr>::const_iterator;

  TObjectCollection(int aDelta, int aMinus, bool aOwnsObjects)
      : TObjectCollectionBase(aDelta, aMinus, aOwnsObjects), fMinusItems(fMinus) {}
  TObjectCollection(const TObjectCollection&) = delete;
  TObjectCollection& operator=(const TObjectCollection&) = delete;
  ~TObjectCollection() override { FreeAll(); }

  // Number of items of the main part.
  int Count() const { return static_cast<int>(fItems.size()); }

  bool ValidIndex(int Index) const { return Index >= -fMinus && Index < Count(); }

  void Add(ItemPtr Item) {
    if (Count() >= fLimit) fLimit = LimitFor(Count());
    fItems.push_back(std::move(Item));
  }

  void AddReplace(ItemPtr Item) {
    if (IndexOf(Item.get()) == -1) Add(std::move(Item));
  }

  const ItemPtr& At(int Index) const {
    CheckIndex(Index);
    return Index < 0 ? fMinusItems[-Index - 1] : fItems[Index];
  }

  // With AllowGrow a non-negative Index may lie beyond Count: the store grows by whole steps, the
  // positions in between stay nil and Count becomes Index + 1.
  void AtPut(int Index, ItemPtr Item, bool AllowGrow = false) {
    if (Index < 0 || !AllowGrow) CheckIndex(Index);
    if (Index < 0) {
      std::swap(fMinusItems[-Index - 1], Item);
      return;
    }
    if (Index >= fLimit) fLimit = LimitFor(Index);
    if (Index >= Count()) fItems.resize(Index + 1);
    std::swap(fItems[Index], Item);  // the replaced item is released after the list is consistent
  }

  void AtPut2(int Index, ItemPtr Item) { AtPut(Index, std::move(Item), true); }

  // As AtPut, but a replaced main item is handed back instead of released, so that it lives on;
  // a replaced minus entry is released as AtPut does.
  ItemPtr AtPutDontFree(int Index, ItemPtr Item, bool AllowGrow = false) {
    ItemPtr replaced = Index >= 0 && Index < Count() ? fItems[Index] : nullptr;
    AtPut(Index, std::move(Item), AllowGrow);
    return replaced;
  }

  // A minus entry becomes nil; a main item is removed and the following ones move down.
  void AtDelete(int Index) { TakeAt(Index); }
  void AtFree(int Index) { TakeAt(Index).reset(); }

  // Only the main part is searched.
  void Delete(const T* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) AtDelete(index);
  }
  void FreeItem(const T* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) AtFree(index);
  }

  void DeleteAll() { FreeAll(); }

  // Main items from the first on, then the minus entries -1, -2, ...
  void FreeAll() {
    while (!fItems.empty()) AtFree(0);
    for (int k = 1; k <= fMinus; ++k) fMinusItems[k - 1].reset();
  }

  // First main position; for an item held only in minus entry j (from 0) -(j + 1), so -1 also
  // stands for "absent" and for minus entry 1.
  int IndexOf(const T* Item) const {
    for (int i = 0; i < Count(); ++i)
      if (fItems[i].get() == Item) return i;
    for (int j = 0; j < fMinus; ++j)
      if (fMinusItems[j].get() == Item) return -(j + 1);
    return -1;
  }

  // Number of leading non-nil minus entries.
  int MinusCount() const {
    int n = 0;
    while (n < fMinus && fMinusItems[n]) ++n;
    return n;
  }

  const_iterator begin() const { return fItems.begin(); }
  const_iterator end() const { return fItems.end(); }

 private:
  void CheckIndex(int Index) const {
    if (!ValidIndex(Index)) RaiseInvalidIndex();
  }

  ItemPtr TakeAt(int Index) {
    CheckIndex(Index);
    if (Index < 0) return std::move(fMinusItems[-Index - 1]);
    ItemPtr item = std::move(fItems[Index]);
    fItems.erase(fItems.begin() + Index);
    return item;
  }

  std::vector<ItemPtr> fMinusItems;
  std::vector<ItemPtr> fItems;
};
