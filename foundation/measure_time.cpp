/*
 * Keeps the process-wide section observer in one atomic pointer, so setting and reading it take no
 * lock.
 */
#include "foundation/measure_time.h"

#include <atomic>

namespace {

std::atomic<TSectionObserver> gObserver{nullptr};

}  // namespace

void SetSectionObserver(TSectionObserver Observer) {
  gObserver.store(Observer, std::memory_order_release);
}

TSectionObserver SectionObserver() {
  return gObserver.load(std::memory_order_acquire);
}
