// One frame of the bike picture as the project window draws it on every animation step and mouse
// move: the four-bar fixture bike with every display switch on, the grid and one ghost bike, on a
// 1600 x 1000 raster canvas. Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "drawing/drawing_gr32.h"
#include "projectwindow/bike_drawing.h"
#include "projectwindow/bike_picture_handles.h"
#include "projectwindow/tests/draw_test_bikes.h"

namespace {

void BM_BikeFrame(benchmark::State& state) {
  UseFixturePointNames();
  const auto bike = FourBarBike();
  const auto ghost = MakeDrawBike(FixtureBikes()[0]);
  TBikeViewState view = AllOnView(1600, 1000);
  view.HideGrid = false;
  view.ShowGhostBikes = true;
  view.Paths = {piRW, piBB};
  view.PathsVisible = true;
  view.RearPos = static_cast<int>(state.range(0));
  TGhostBikes ghosts{{ghost.get(), AllOnView(1600, 1000)}};

  QImage picture;
  TDrawingGR32 canvas(&picture);
  canvas.Resize(1600, 1000);
  TBikePictureHandles pictures;
  bool fit = true;
  for (auto _ : state) {
    canvas.BeginDrawing(true, nullptr);
    const TBikeDrawResult result = DrawQuivertC(canvas, *bike, view, fit, false, ghosts, &pictures);
    canvas.EndDrawing();
    fit = false;
    if (!result.DrawSuccess) state.SkipWithError("nothing drawn");
    benchmark::DoNotOptimize(result.DimLines.size());
  }
}
BENCHMARK(BM_BikeFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
