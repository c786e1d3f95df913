/*
 * A growable array of TCollDblItem that can keep free slots at both ends of its block. The items
 * lie from fBegin to fEnd inside fStore to fStoreEnd, so an insertion can shift whichever side is
 * shorter and an erasure at the front just advances fBegin. Reshape sets the room at each end,
 * sliding the items within the block when they fit and calling Relocate for a new one otherwise.
 * Items are moved as raw bytes, so their type must stay trivially copyable.
 */
#include "foundation/coll_dbl_items.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Below this many items an insertion near the front moves the rest rather than making room before.
constexpr size_t kMinCountForHeadRoom = 32;

void MoveItems(TCollDblItem* Dst, const TCollDblItem* Src, size_t N) {
  // Source and target overlap when items shift within the block, which memmove allows. An empty
  // list may hold null pointers, hence the test.
  if (N > 0) std::memmove(static_cast<void*>(Dst), Src, N * sizeof(TCollDblItem));
}

}  // namespace

TCollDblItems::TCollDblItems(const TCollDblItems& Other) {
  assign(Other.begin(), Other.end());
}

TCollDblItems& TCollDblItems::operator=(const TCollDblItems& Other) {
  if (&Other != this) assign(Other.begin(), Other.end());
  return *this;
}

TCollDblItems::TCollDblItems(TCollDblItems&& Other) noexcept
    : fStore(std::exchange(Other.fStore, nullptr)),
      fBegin(std::exchange(Other.fBegin, nullptr)),
      fEnd(std::exchange(Other.fEnd, nullptr)),
      fStoreEnd(std::exchange(Other.fStoreEnd, nullptr)) {}

TCollDblItems& TCollDblItems::operator=(TCollDblItems&& Other) noexcept {
  if (&Other != this) {
    Release();
    fStore = std::exchange(Other.fStore, nullptr);
    fBegin = std::exchange(Other.fBegin, nullptr);
    fEnd = std::exchange(Other.fEnd, nullptr);
    fStoreEnd = std::exchange(Other.fStoreEnd, nullptr);
  }
  return *this;
}

TCollDblItems::~TCollDblItems() {
  Release();
}

void TCollDblItems::Release() {
  // deallocate needs the count given to allocate, so it is worked out before the pointers are
  // cleared.
  if (fStore) std::allocator<TCollDblItem>().deallocate(fStore, static_cast<size_t>(fStoreEnd - fStore));
  fStore = fBegin = fEnd = fStoreEnd = nullptr;
}

void TCollDblItems::Relocate(size_t Capacity, size_t First) {
  const size_t count = size();
  // Allocated before anything changes, so a failed allocation leaves the list as it was.
  TCollDblItem* store = std::allocator<TCollDblItem>().allocate(Capacity);
  MoveItems(store + First, fBegin, count);
  Release();
  fStore = store;
  fBegin = store + First;
  fEnd = fBegin + count;
  fStoreEnd = store + Capacity;
}

void TCollDblItems::Reshape(size_t Head, size_t Back) {
  const size_t count = size();
  if (Head + count + Back > static_cast<size_t>(fStoreEnd - fStore)) {
    Relocate(Head + count + Back, Head);
    return;
  }
  TCollDblItem* begin = fStore + Head;
  if (begin != fBegin) MoveItems(begin, fBegin, count);
  fBegin = begin;
  fEnd = begin + count;
}

size_t TCollDblItems::KeptHeadRoom() const {
  return std::min(static_cast<size_t>(fBegin - fStore), size() / 2);
}

void TCollDblItems::reserve(size_t N) {
  if (N > capacity()) Reshape(KeptHeadRoom(), N - size());
}

TCollDblItems::iterator TCollDblItems::InsertSlow(TCollDblItem* Slot, const TCollDblItem& Item) {
  // Turned into an index first, since Reshape may move the items and leave Slot pointing
  // elsewhere.
  const size_t i = static_cast<size_t>(Slot - fBegin);
  const size_t count = size();
  const size_t after = count - i;
  // With 40 items and i = 5, the 5 in front move instead of the 35 behind. A shorter list does
  // this only if front room already exists.
  if (i < after && (fBegin > fStore || count >= kMinCountForHeadRoom)) {
    // The front part moves one place down, into room made for half as many items again; as much
    // room is left after them, at the most, so that a block filled again and again stops growing.
    if (fBegin == fStore) Reshape(count / 2, std::min(static_cast<size_t>(fStoreEnd - fEnd), count / 2));
    MoveItems(fBegin - 1, fBegin, i);
    --fBegin;
  } else {
    // An empty list starts with 16 slots. 30 items at the end of a block of 100 ask for 15 + 30 +
    // 30 = 75 slots, so they slide down without a new block.
    if (fEnd == fStoreEnd) Reshape(KeptHeadRoom(), std::max<size_t>(count, 16));
    MoveItems(fBegin + i + 1, fBegin + i, after);
    ++fEnd;
  }
  // In the first branch fBegin has moved down by one, so index i is the freed slot in both.
  fBegin[i] = Item;
  return fBegin + i;
}

TCollDblItems::iterator TCollDblItems::erase(const_iterator First, const_iterator Last) {
  const size_t i = static_cast<size_t>(First - fBegin);
  const size_t n = static_cast<size_t>(Last - First);
  if (i == 0) {
    fBegin += n;  // the freed front slots become room for insertions there
  } else {
    MoveItems(fBegin + i, fBegin + i + n, size() - i - n);
    fEnd -= n;
  }
  return fBegin + i;
}

void TCollDblItems::assign(const_iterator First, const_iterator Last) {
  const size_t n = static_cast<size_t>(Last - First);
  if (n > static_cast<size_t>(fStoreEnd - fStore)) {
    TCollDblItems fresh;
    fresh.Relocate(n, 0);
    MoveItems(fresh.fBegin, First, n);
    fresh.fEnd = fresh.fBegin + n;
    *this = std::move(fresh);
    return;
  }
  // The source may be part of this list, as memmove copes with the overlap.
  MoveItems(fStore, First, n);
  fBegin = fStore;
  fEnd = fStore + n;
}
