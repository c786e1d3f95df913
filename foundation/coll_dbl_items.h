#pragma once
// The item store of a curve table: one block of items with spare room before and after them. An
// insertion moves the items on the shorter side of it, so a table filled at both ends (a path that
// a search extends upwards and then downwards) never moves the bulk of its items.

#include <cstddef>

struct TCollDblItem {
  double x = 0;
  double y = 0;
};

class TCollDblItems {
 public:
  using iterator = TCollDblItem*;
  using const_iterator = const TCollDblItem*;

  TCollDblItems() = default;
  TCollDblItems(const TCollDblItems& Other);
  TCollDblItems& operator=(const TCollDblItems& Other);
  TCollDblItems(TCollDblItems&& Other) noexcept;
  TCollDblItems& operator=(TCollDblItems&& Other) noexcept;
  ~TCollDblItems();

  size_t size() const { return fCount; }
  bool empty() const { return fCount == 0; }
  // Items that fit after the first one without a new block.
  size_t capacity() const { return fCapacity - fFirst; }
  TCollDblItem* data() { return fStore + fFirst; }
  const TCollDblItem* data() const { return fStore + fFirst; }
  iterator begin() { return data(); }
  iterator end() { return data() + fCount; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + fCount; }
  TCollDblItem& operator[](size_t i) { return data()[i]; }
  const TCollDblItem& operator[](size_t i) const { return data()[i]; }
  TCollDblItem& front() { return *data(); }
  const TCollDblItem& front() const { return *data(); }
  TCollDblItem& back() { return data()[fCount - 1]; }
  const TCollDblItem& back() const { return data()[fCount - 1]; }

  // Room for N items from the first one on.
  void reserve(size_t N);
  iterator insert(const_iterator Pos, const TCollDblItem& Item) {
    // Most insertions land at or near the end, with room there: the items after move up.
    TCollDblItem* first = fStore + fFirst;
    const size_t i = static_cast<size_t>(Pos - first);
    const size_t after = fCount - i;
    if (after > i || fFirst + fCount == fCapacity) return InsertSlow(i, Item);
    TCollDblItem* slot = first + i;
    for (size_t k = after; k > 0; --k) slot[k] = slot[k - 1];
    ++fCount;
    *slot = Item;
    return slot;
  }
  void push_back(const TCollDblItem& Item) { insert(end(), Item); }
  void pop_back() { --fCount; }
  iterator erase(const_iterator Pos) { return erase(Pos, Pos + 1); }
  iterator erase(const_iterator First, const_iterator Last);
  void assign(const_iterator First, const_iterator Last);

 private:
  iterator InsertSlow(size_t i, const TCollDblItem& Item);
  // Moves the items into a new block of Capacity slots, the first at slot First.
  void Relocate(size_t Capacity, size_t First);

  TCollDblItem* fStore = nullptr;
  size_t fCapacity = 0;
  size_t fFirst = 0;
  size_t fCount = 0;
};
