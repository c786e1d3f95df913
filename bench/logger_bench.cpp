// Cost of a log call: below the level it must return before any formatting; an accepted line opens,
// appends to and closes the file; the time-out lock is taken and given back around every line.

#include "foundation/critical_section_with_time_out.h"
#include "foundation/logger.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void BM_LogBelowLevel(benchmark::State& state) {
  TLogger logger;
  logger.SetLevel(llWarning);
  const QString msg = QStringLiteral("calculation step");
  for (auto _ : state) logger.Log(llDebug, msg, 1, 2, 3);
}
BENCHMARK(BM_LogBelowLevel);

void BM_LogLineToFile(benchmark::State& state) {
  QTemporaryDir dir;
  TLogger logger;
  logger.AttachToFile(dir.filePath(QStringLiteral("bench.log.txt")), true);
  const QString msg = QStringLiteral("calculation step");
  for (auto _ : state) logger.Log(llInfo, msg, 1, 2, 3);
}
BENCHMARK(BM_LogLineToFile);

void BM_TimeOutLockUncontended(benchmark::State& state) {
  TCriticalSectionWithTimeOut cs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cs.Acquire(1000));
    cs.Release();
  }
}
BENCHMARK(BM_TimeOutLockUncontended);

}  // namespace
