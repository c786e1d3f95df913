/*
 * Keeps one entry per owner in a vector searched from the front, and judges it by the unsigned
 * distance between its start tick and now. Entries do not expire by themselves: one that has run
 * out stays, and keeps its owner value taken, until it is restarted or deleted.
 */
#include "foundation/time_out_manager.h"

#include "foundation/misc_util.h"

#include <algorithm>
#include <cstdint>

TTimeOutManager::TTimeOutManager(TTickSource ticks) : fTicks(std::move(ticks)) {}

std::uint32_t TTimeOutManager::Now() const {
  return fTicks ? fTicks() : GetTicks();
}

// The pointer goes into fItems and holds only until the vector next changes.
const TTimeOutManager::TTimeOutItem* TTimeOutManager::Find(TTimeOutOwner Owner) const {
  const auto it =
      std::find_if(fItems.begin(), fItems.end(), [Owner](const TTimeOutItem& i) { return i.Owner == Owner; });
  return it == fItems.end() ? nullptr : &*it;
}

void TTimeOutManager::Start(TTimeOutOwner Owner, std::uint32_t Duration) {
  const TTimeOutItem item{Now(), Duration, Owner};
  if (const TTimeOutItem* found = Find(Owner)) {
    fItems[static_cast<std::size_t>(found - fItems.data())] = item;
  } else {
    fItems.push_back(item);
  }
}

TTimeOutOwner TTimeOutManager::Start(std::uint32_t Duration) {
  std::uintptr_t candidate = 0;
  // A raised candidate may equal an entry already passed, so the scan repeats: owners 0, 2, 1 give
  // 2 after one pass and 3 after the next.
  for (bool matched = true; matched;) {
    matched = false;
    for (const TTimeOutItem& item : fItems) {
      if (reinterpret_cast<std::uintptr_t>(item.Owner) == candidate) {
        ++candidate;
        matched = true;
      }
    }
  }
  const auto owner = reinterpret_cast<TTimeOutOwner>(candidate);
  Start(owner, Duration);
  return owner;
}

// Started at 0xFFFFFFF0 and asked at 0x10, an entry has run for 32 ms.
bool TTimeOutManager::TimedOut(TTimeOutOwner Owner) const {
  const TTimeOutItem* item = Find(Owner);
  // Unsigned differences stay right across the wrap of the tick count.
  return item == nullptr || static_cast<std::uint32_t>(Now() - item->StartTick) > item->Duration;
}

int TTimeOutManager::ElapsedTime(TTimeOutOwner Owner) const {
  const TTimeOutItem* item = Find(Owner);
  return item == nullptr ? -1 : static_cast<int>(static_cast<std::uint32_t>(Now() - item->StartTick));
}

void TTimeOutManager::DeleteTimeOut(TTimeOutOwner Owner) {
  const auto it =
      std::find_if(fItems.begin(), fItems.end(), [Owner](const TTimeOutItem& i) { return i.Owner == Owner; });
  if (it != fItems.end()) fItems.erase(it);
}

TTimeOutManager* GetTimeOutManager() {
  static TTimeOutManager manager;
  return &manager;
}
