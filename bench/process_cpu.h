#pragma once
// The CPU time of the whole process (every thread) over a benchmark's loop, per iteration: the
// work a frame costs on all threads together. On a loaded machine the wall time of a frame painted
// on pool threads follows the other processes; this figure does not.

#include <benchmark/benchmark.h>

#include <ctime>

class TProcessCpu {
 public:
  TProcessCpu() : fStart(Now()) {}
  // Sets the counter "cpu_all_ms"; call once the loop has ended.
  void Report(benchmark::State& State) const {
    State.counters["cpu_all_ms"] = benchmark::Counter(Now() - fStart, benchmark::Counter::kAvgIterations);
  }

 private:
  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
  double fStart;
};
