// The calculation solves every travel millimetre of a bike on each change the user makes; one
// whole pass of the position solver per link-mode family.

#include <benchmark/benchmark.h>

#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"

namespace {

void BM_SolveWholeTravel(benchmark::State& state) {
  UseFixturePointNames();
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(state.range(0))];
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  for (auto _ : state) {
    host.ResetCurrent();
    solver.BeforeCalcAll();
    double real = 0.0;
    for (int t = 0; t <= bike.Travel + 5; ++t) benchmark::DoNotOptimize(solver.CalcPosition(t, real));
  }
  state.counters["steps/position"] = solver.GetAvgIter();
}
BENCHMARK(BM_SolveWholeTravel)->Arg(0)->Arg(3)->Arg(4)->Arg(8)->Arg(11)->Arg(12)->Arg(17);

}  // namespace
