/*
 * Keeps the process-wide thread count and spreads the numbered parts of a job over the global pool
 * and the caller.
 */
#include "bikemodel/calc_threads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::atomic<int> gCalcThreads{1};

}  // namespace

int CalcThreadCount() {
  return gCalcThreads.load(std::memory_order_relaxed);
}

void SetCalcThreadCount(int Threads) {
  gCalcThreads.store(std::max(Threads, 1), std::memory_order_relaxed);
}

void RunCalcParts(int Parts, const std::function<void(int)>& Job) {
  if (Parts <= 0) return;
  QSemaphore done;
  int started = 0;
  std::vector<int> leftOver{0};
  for (int i = 1; i < Parts; ++i) {
    if (QThreadPool::globalInstance()->tryStart([&Job, &done, i] {
          Job(i);
          done.release();
        }))
      ++started;
    else
      leftOver.push_back(i);
  }
  for (const int i : leftOver) Job(i);
  // The pool's closures refer to Job and to done on this stack, so the wait must cover each part
  // that was started.
  done.acquire(started);
}
