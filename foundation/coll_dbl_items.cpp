#include "foundation/coll_dbl_items.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Below this many items an insertion near the front moves the rest rather than making room before.
constexpr size_t kMinCountForHeadRoom = 32;

void MoveItems(TCollDblItem* Dst, const TCollDblItem* Src, size_t N) {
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
      fCapacity(std::exchange(Other.fCapacity, 0)),
      fFirst(std::exchange(Other.fFirst, 0)),
      fCount(std::exchange(Other.fCount, 0)) {}

TCollDblItems& TCollDblItems::operator=(TCollDblItems&& Other) noexcept {
  if (&Other != this) {
    TCollDblItems old(std::move(*this));
    fStore = std::exchange(Other.fStore, nullptr);
    fCapacity = std::exchange(Other.fCapacity, 0);
    fFirst = std::exchange(Other.fFirst, 0);
    fCount = std::exchange(Other.fCount, 0);
  }
  return *this;
}

TCollDblItems::~TCollDblItems() {
  if (fStore) std::allocator<TCollDblItem>().deallocate(fStore, fCapacity);
}

void TCollDblItems::Relocate(size_t Capacity, size_t First) {
  TCollDblItem* store = std::allocator<TCollDblItem>().allocate(Capacity);
  MoveItems(store + First, data(), fCount);
  if (fStore) std::allocator<TCollDblItem>().deallocate(fStore, fCapacity);
  fStore = store;
  fCapacity = Capacity;
  fFirst = First;
}

void TCollDblItems::reserve(size_t N) {
  if (N > capacity()) Relocate(fFirst + N, fFirst);
}

TCollDblItems::iterator TCollDblItems::InsertSlow(size_t i, const TCollDblItem& Item) {
  const size_t after = fCount - i;
  if (i < after && (fFirst > 0 || fCount >= kMinCountForHeadRoom)) {
    // The front part moves one place down, into room made for half as many items again.
    if (fFirst == 0) {
      const size_t head = fCount / 2;
      Relocate(head + capacity(), head);
    }
    MoveItems(data() - 1, data(), i);
    --fFirst;
  } else {
    if (fCount == capacity()) Relocate(fFirst + std::max<size_t>(2 * fCount, 16), fFirst);
    MoveItems(data() + i + 1, data() + i, after);
  }
  ++fCount;
  TCollDblItem* slot = data() + i;
  *slot = Item;
  return slot;
}

TCollDblItems::iterator TCollDblItems::erase(const_iterator First, const_iterator Last) {
  const size_t i = static_cast<size_t>(First - begin());
  const size_t n = static_cast<size_t>(Last - First);
  if (i == 0) {
    fFirst += n;  // the freed front slots become room for insertions there
  } else {
    MoveItems(data() + i, data() + i + n, fCount - i - n);
  }
  fCount -= n;
  return data() + i;
}

void TCollDblItems::assign(const_iterator First, const_iterator Last) {
  const size_t n = static_cast<size_t>(Last - First);
  if (n > fCapacity) {
    TCollDblItems fresh;
    fresh.Relocate(n, 0);
    MoveItems(fresh.fStore, First, n);
    fresh.fCount = n;
    *this = std::move(fresh);
    return;
  }
  fFirst = 0;
  MoveItems(fStore, First, n);
  fCount = n;
}
