// One step of a point drag as the project window runs it: the four-bar fixture's shock pivot
// moved by 1 mm in the design points, the bike recalculated, the current values refreshed, and the
// frame with its values panel drawn on a 1600 x 1000 raster canvas. Goal: under 16 ms median (60
// frames per second while dragging).
#include <benchmark/benchmark.h>

#include <QImage>

#include "bikepicture/bike_drawing.h"
#include "bikepicture/current_values.h"
#include "bikepicture/current_values_panel.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "drawing/drawing_gr32.h"

namespace {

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
  for (auto _ : state) {
    if (Calculate) {
      TQvPoint p = bike->OPoints()->Get3(piSHK1);
      p.Y += step;
      step = -step;  // back and forth, so the bike stays where it was
      bike->ModifyOPoint(piSHK1, p);
      bike->CalcAll(0);
      if (bike->Error()) state.SkipWithError("the bike failed to calculate");
    }
    if (!Draw) continue;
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
    if (!r.DrawSuccess) state.SkipWithError("nothing drawn");
  }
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
BENCHMARK(BM_DragCycle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragCalculation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
