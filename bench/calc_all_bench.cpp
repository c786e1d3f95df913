// The whole calculation of a bike (every travel millimetre, bounds, forces and curves), as the
// project window runs it after every change: per fixture bike, with a single-speed drivetrain and
// with two rings and twelve cogs, whose anti-squat and kickback ranges cost one computation per
// gear and position. A drag step moves a pivot of the four-bar by a millimetre and calculates again,
// as every mouse move of a drag does.
#include <benchmark/benchmark.h>

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/pt_index.h"

namespace {

std::unique_ptr<TFrameCalculator> MakeBike(const TFixtureBike& bike, int travel, bool multiGear) {
  UseFixturePointNames();
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, bike, travel);
  if (multiGear)
    fc->SetupDriveTrain(QStringLiteral("34 24"), QStringLiteral("10 12 14 16 18 21 24 28 33 39 45 51"), 34,
                        21);
  else
    fc->SetupDriveTrain(QStringLiteral("32"), QStringLiteral("18"), 32, 18);
  return fc;
}

void Run(benchmark::State& state, const TFixtureBike& bike, int travel, bool multiGear) {
  std::unique_ptr<TFrameCalculator> fc = MakeBike(bike, travel, multiGear);
  fc->CalcAll(0);
  if (fc->Error()) state.SkipWithError("the bike does not calculate");
  for (auto _ : state) {
    fc->CalcAll(0);
    benchmark::DoNotOptimize(fc->CalcRTravel);
  }
}

// Arg: link mode; second arg: 1 with the many-gear drivetrain.
void BM_CalcAllFixture(benchmark::State& state) {
  UseFixturePointNames();
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(bike.Name.toStdString());
  Run(state, bike, bike.Travel, state.range(1) != 0);
}
BENCHMARK(BM_CalcAllFixture)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 17, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The reference case: a four-bar of 160 mm travel.
void BM_CalcAllFourBar160(benchmark::State& state) {
  UseFixturePointNames();
  Run(state, FixtureBikes()[3], 160, state.range(0) != 0);
}
BENCHMARK(BM_CalcAllFourBar160)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A drag of the four-bar's main pivot: each step moves it 1 mm (back and forth) and recalculates.
void BM_DragStepFourBar160(benchmark::State& state) {
  UseFixturePointNames();
  std::unique_ptr<TFrameCalculator> fc = MakeBike(FixtureBikes()[3], 160, state.range(0) != 0);
  fc->CalcAll(0);
  if (fc->Error()) state.SkipWithError("the bike does not calculate");
  double step = 1.0;
  for (auto _ : state) {
    TQvPoint p = fc->OPoints()->Get3(piL1FR);
    p.X += step;
    step = -step;
    fc->ModifyOPoint(piL1FR, p);
    fc->CalcAll(0);
    benchmark::DoNotOptimize(fc->CalcRTravel);
  }
  if (fc->Error()) state.SkipWithError("the dragged bike does not calculate");
}
BENCHMARK(BM_DragStepFourBar160)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
