// One frame of the bike picture as the project window draws it on every animation step and mouse
// move: the four-bar fixture bike with every display switch on, the grid, two travel paths and one
// ghost bike, on a 1600 x 1000 raster canvas. Goal: under 8 ms.
//
// Beside the frame: the pass alone on a canvas that draws nothing, what the bike drawing itself
// costs without the painting.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "bikepicture/bike_drawing.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "drawing/drawing_gr32.h"

namespace {

class TNullCanvas : public TDrawing {
 public:
  TDrawingEngineType DrawingEngine() const override { return dtGR32; }
};

struct TFrameSetup {
  TFrameSetup() : bike(FourBarBike()), ghost(MakeDrawBike(FixtureBikes()[0])), view(AllOnView(1600, 1000)) {
    view.HideGrid = false;
    view.ShowGhostBikes = true;
    view.Paths = {piRW, piBB};
    view.PathsVisible = true;
    ghosts = {{ghost.get(), AllOnView(1600, 1000)}};
  }

  // Draws one frame; the first one fits the view to the bike.
  bool Frame(TDrawing& Canvas) {
    Canvas.BeginDrawing(true, nullptr);
    const TBikeDrawResult result = DrawQuivertC(Canvas, *bike, view, !fitted, false, ghosts, &pictures);
    Canvas.EndDrawing();
    fitted = true;
    return result.DrawSuccess;
  }

  std::unique_ptr<TFrameCalculator> bike;
  std::unique_ptr<TFrameCalculator> ghost;
  TBikeViewState view;
  TGhostBikes ghosts;
  TBikePictureHandles pictures;
  bool fitted = false;
};

void BM_BikeFrame(benchmark::State& state) {
  UseFixturePointNames();
  TFrameSetup setup;
  setup.view.RearPos = static_cast<int>(state.range(0));
  setup.view.HideGrid = state.range(1) == 0;
  QImage picture;
  TDrawingGR32 canvas(&picture);
  canvas.Resize(1600, 1000);
  setup.Frame(canvas);
  for (auto _ : state)
    if (!setup.Frame(canvas)) state.SkipWithError("nothing drawn");
}
// Args: rear travel position; 1 with the grid (the goal frame), 0 without it.
BENCHMARK(BM_BikeFrame)->Args({0, 1})->Args({60, 1})->Args({60, 0})->Unit(benchmark::kMillisecond);

void BM_BikePassOnly(benchmark::State& state) {
  UseFixturePointNames();
  TFrameSetup setup;
  setup.view.RearPos = 60;
  TNullCanvas canvas;
  canvas.Resize(1600, 1000);
  setup.Frame(canvas);
  for (auto _ : state)
    if (!setup.Frame(canvas)) state.SkipWithError("nothing drawn");
}
BENCHMARK(BM_BikePassOnly)->Unit(benchmark::kMillisecond);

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
