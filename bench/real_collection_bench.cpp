// Lookup speed of curve tables: result curves are sampled per travel millimetre and read for every
// plotted pixel column, so At must find its segment without searching from the start.

#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/real_collection.h"

namespace {

TRealCollection EvenCurve(int n, TInterpolateMode mode) {
  TRealCollection t(100);
  for (int x = 0; x < n; ++x) t.Add(x, std::sin(x * 0.05));
  t.SetInterpolateMode(mode);
  return t;
}

void BM_AtEvenSpacing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const TRealCollection t = EvenCurve(n, static_cast<TInterpolateMode>(state.range(1)));
  double x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.At(x));
    x += 0.37;
    if (x > n) x -= n;
  }
}
BENCHMARK(BM_AtEvenSpacing)->Args({200, imLinear})->Args({200, imCatmullRom})->Args({20000, imLinear});

// Uneven spacing: the first guess misses and the walk has to go further.
void BM_AtUnevenSpacing(benchmark::State& state) {
  TRealCollection t(100);
  for (int i = 0; i < 200; ++i) t.Add(i * i * 0.01, i);
  const double span = t.XMax();
  double x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.At(x));
    x += 1.7;
    if (x > span) x -= span;
  }
}
BENCHMARK(BM_AtUnevenSpacing);

void BM_AddAscending(benchmark::State& state) {
  for (auto _ : state) {
    TRealCollection t(100);
    for (int x = 0; x < 300; ++x) t.Add(x, x);
    benchmark::DoNotOptimize(t.Count());
  }
}
BENCHMARK(BM_AddAscending);

}  // namespace
