// One step of a point drag as the project window runs it: the four-bar fixture's shock pivot
// moved by 1 mm in the design points, the bike recalculated, the current values refreshed, and the
// frame with its values panel drawn on a 1600 x 1000 raster canvas. Goal: under 16 ms median (60
// frames per second while dragging), under 8 ms on two cores. Each step's own time gives the
// interval between two frames of a drag: its median and 90th percentile (p50_ms, p90_ms; goal for
// the 90th percentile of a whole step: 20 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/process_cpu.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/current_values.h"
#include "bikepicture/current_values_panel.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "drawing/drawing_gr32.h"

namespace {

void KeepStepTime(std::vector<double>& Steps, std::chrono::steady_clock::time_point& Start) {
  const auto now = std::chrono::steady_clock::now();
  Steps.push_back(std::chrono::duration<double, std::milli>(now - Start).count());
  Start = now;
}

void ReportPercentiles(benchmark::State& State, std::vector<double> Steps) {
  if (Steps.empty()) return;
  std::sort(Steps.begin(), Steps.end());
  const auto at = [&Steps](double q) {
    return Steps[std::min(Steps.size() - 1, std::size_t(q * double(Steps.size())))];
  };
  State.counters["p50_ms"] = at(0.5);
  State.counters["p90_ms"] = at(0.9);
}

// The step with or without its calculation and its drawing, to tell where the time goes.
void DragSteps(benchmark::State& state, bool Calculate, bool Draw) {
  UseFixturePointNames();
  const auto bike = FourBarBike();
  TBikeViewState view = AllOnView(1600, 1000);
  QImage picture;
  TDrawingGR32 canvas(&picture);
  canvas.Resize(1600, 1000);
  bool fitted = false;
  double step = 1.0;
  const TProcessCpu cpu;
  double kept = 0;
  std::vector<double> steps;
  auto stepStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (Calculate) {
      TQvPoint p = bike->OPoints()->Get3(piSHK1);
      p.Y += step;
      step = -step;  // back and forth, so the bike stays where it was
      bike->ModifyOPoint(piSHK1, p);
      bike->CalcAll(0);
      if (bike->Error()) state.SkipWithError("the bike failed to calculate");
    }
    if (!Draw) {
      KeepStepTime(steps, stepStart);
      continue;
    }
    QStringList names, values;
    {
      TPointsStackGuard points = bike->UseResultScoped(0, 0, false);
      RefreshCurrentValues(*bike, InitialBikeValues(), {}, names, values);
    }
    canvas.BeginDrawing(true, nullptr);
    const TBikeDrawResult r = DrawQuivertC(canvas, *bike, view, !fitted, false);
    PaintCurrentValues(canvas, names, values, {}, 1600, 1000);
    canvas.EndDrawing();
    fitted = true;
    kept += canvas.BackgroundReused() ? 1 : 0;
    if (!r.DrawSuccess) state.SkipWithError("nothing drawn");
    KeepStepTime(steps, stepStart);
  }
  cpu.Report(state);
  ReportPercentiles(state, steps);
  // The share of frames whose background came from the canvas's kept picture.
  state.counters["kept"] = benchmark::Counter(kept, benchmark::Counter::kAvgIterations);
}

void BM_DragCycle(benchmark::State& state) {
  DragSteps(state, true, true);
}
void BM_DragCalculation(benchmark::State& state) {
  DragSteps(state, true, false);
}
void BM_DragFrame(benchmark::State& state) {
  DragSteps(state, false, true);
}
// The frame is painted on pool threads: real time.
BENCHMARK(BM_DragCycle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DragCalculation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DragFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
