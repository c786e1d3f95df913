#pragma once
// A table of running time-outs keyed by an owner pointer, which only serves as the key. Used from
// the user-interface thread only (no lock of its own); reached through GetTimeOutManager().

#include <cstdint>
#include <functional>
#include <vector>

using TTimeOutOwner = const void*;

class TTimeOutManager {
 public:
  using TTickSource = std::function<std::uint32_t()>;

  // ticks: the millisecond clock; GetTicks unless a test supplies its own.
  explicit TTimeOutManager(TTickSource ticks = nullptr);

  // (Re)starts the owner's time-out from now.
  void Start(TTimeOutOwner Owner, std::uint32_t Duration);
  // Starts a time-out for the smallest owner value from 0 up that no entry uses, and returns it.
  TTimeOutOwner Start(std::uint32_t Duration);
  // True when the owner has no entry or more than Duration ms passed since its start.
  bool TimedOut(TTimeOutOwner Owner) const;
  // Milliseconds since the owner's start; -1 without an entry.
  int ElapsedTime(TTimeOutOwner Owner) const;
  // Removes the owner's entry; the later entries keep their order.
  void DeleteTimeOut(TTimeOutOwner Owner);

  int Count() const { return static_cast<int>(fItems.size()); }

 private:
  struct TTimeOutItem {
    std::uint32_t StartTick;
    std::uint32_t Duration;
    TTimeOutOwner Owner;
  };

  const TTimeOutItem* Find(TTimeOutOwner Owner) const;
  std::uint32_t Now() const;

  std::vector<TTimeOutItem> fItems;
  TTickSource fTicks;
};

// The process-wide table, created on first use.
TTimeOutManager* GetTimeOutManager();
