// The calculation of a bike solves the forces once per travel millimetre and force mode: one solve
// of every link mode has to stay far below a millisecond.

#include <benchmark/benchmark.h>

#include "bikemodel/force_calculator.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/force_test_bike.h"

namespace {

void BM_ForceSolve(benchmark::State& state) {
  UseFixturePointNames();
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(state.range(0))];
  TFixtureBikeHost host(bike);
  TFrameCalculator fc;
  SetUpForceProject(fc, bike);
  TForceCalculator calc;
  double sum = 0;
  for (auto _ : state) {
    double r = 0;
    if (!calc.ForceSolveWithShock(host.GeoCurrentPoints(), &fc, 2000.0, 0.0, 1.0, r, fmAngled)) {
      state.SkipWithError("solve failed");
      break;
    }
    sum += r;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ForceSolve)->DenseRange(0, 17);

}  // namespace
