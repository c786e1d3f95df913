#pragma once
// A spin lock of one word that gives up after a time-out instead of waiting for ever. Made for
// very short holds (a list lookup, one line of log output); no owner thread, not re-entrant.

#include <atomic>
#include <cstdint>

class TCriticalSectionWithTimeOut {
 public:
  TCriticalSectionWithTimeOut() = default;
  TCriticalSectionWithTimeOut(const TCriticalSectionWithTimeOut&) = delete;
  TCriticalSectionWithTimeOut& operator=(const TCriticalSectionWithTimeOut&) = delete;

  // True when the lock was taken, false when TimeOutMs milliseconds passed first.
  bool Acquire(std::uint32_t TimeOutMs);
  // Frees the lock whoever took it; called only by the holder.
  void Release();

 private:
  std::atomic<std::int32_t> fLock{0};
};
