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

  size_t size() const { return static_cast<size_t>(fEnd - fBegin); }
  bool empty() const { return fEnd == fBegin; }
  // Items that fit from the first one on without a new block.
  size_t capacity() const { return static_cast<size_t>(fStoreEnd - fBegin); }
  TCollDblItem* data() { return fBegin; }
  const TCollDblItem* data() const { return fBegin; }
  iterator begin() { return fBegin; }
  iterator end() { return fEnd; }
  const_iterator begin() const { return fBegin; }
  const_iterator end() const { return fEnd; }
  TCollDblItem& operator[](size_t i) { return fBegin[i]; }
  const TCollDblItem& operator[](size_t i) const { return fBegin[i]; }
  TCollDblItem& front() { return *fBegin; }
  const TCollDblItem& front() const { return *fBegin; }
  TCollDblItem& back() { return fEnd[-1]; }
  const TCollDblItem& back() const { return fEnd[-1]; }

  // Room for N items from the first one on.
  void reserve(size_t N);
  iterator insert(const_iterator Pos, const TCollDblItem& Item) {
    // Most insertions land at or near the end, with room there: the few items after it move up.
    constexpr std::ptrdiff_t kFewAfter = 32;
    TCollDblItem* slot = fBegin + (Pos - fBegin);
    const std::ptrdiff_t after = fEnd - slot;
    if (after > kFewAfter || after > slot - fBegin || fEnd == fStoreEnd) return InsertSlow(slot, Item);
    for (TCollDblItem* p = fEnd; p != slot; --p) *p = p[-1];
    ++fEnd;
    *slot = Item;
    return slot;
  }
  void push_back(const TCollDblItem& Item) { insert(fEnd, Item); }
  void pop_back() { --fEnd; }
  // No items; the block stays.
  void clear() { fBegin = fEnd = fStore; }
  iterator erase(const_iterator Pos) { return erase(Pos, Pos + 1); }
  iterator erase(const_iterator First, const_iterator Last);
  void assign(const_iterator First, const_iterator Last);

 private:
  iterator InsertSlow(TCollDblItem* Slot, const TCollDblItem& Item);
  // Moves the items into a new block of Capacity slots, the first at slot First.
  void Relocate(size_t Capacity, size_t First);
  void Release();
  // The items get Head free slots before them and at least Back after them, in this block if it
  // is large enough.
  void Reshape(size_t Head, size_t Back);
  // Room before the items that a new shape keeps: what there is, up to half the count.
  size_t KeptHeadRoom() const;

  TCollDblItem* fStore = nullptr;  // the block
  TCollDblItem* fBegin = nullptr;  // the items
  TCollDblItem* fEnd = nullptr;
  TCollDblItem* fStoreEnd = nullptr;
};
