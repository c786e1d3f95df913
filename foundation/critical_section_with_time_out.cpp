#include "foundation/critical_section_with_time_out.h"

#include "foundation/misc_util.h"

#include <thread>

bool TCriticalSectionWithTimeOut::Acquire(std::uint32_t TimeOutMs) {
  std::int32_t expected = 0;
  // The free lock is taken without reading the clock at all.
  if (fLock.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return true;
  const std::uint32_t t0 = GetTicks();
  for (unsigned attempt = 1;; ++attempt) {
    // Unsigned difference: harmless across the wrap of the tick count.
    if (static_cast<std::uint32_t>(GetTicks() - t0) >= TimeOutMs) return false;
    // A waiter that keeps spinning on a busy machine may starve the holder; yield now and then.
    if ((attempt & 63) == 0) std::this_thread::yield();
    expected = 0;
    if (fLock.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return true;
  }
}

void TCriticalSectionWithTimeOut::Release() {
  fLock.store(0, std::memory_order_release);
}
