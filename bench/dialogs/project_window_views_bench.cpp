// Speed of the project window's view: a language change (every caption, the lists and the grid
// refilled) and one wheel-zoom step with its frame, on the raster back-end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "foundation/globals.h"
#include "foundation/qv_const.h"
#include "projectwindow/project_window.h"

namespace {

// The four-bar fixture in a shown 1000 x 650 window that has drawn its first frame.
std::unique_ptr<TProjectWindow> ShownFourBar() {
  UseFixturePointNames();
  InitQvConst();
  GlobalSettings().RenderMode = rmGR32;
  GlobalSettings().RenderModeSetting = rmGR32;
  auto bike = FourBarBike();
  std::unique_ptr<TProjectWindow> w(
      TProjectWindow::OpenText(*bike->SaveToStringList(smLocalFile), QString()));
  if (!w) return nullptr;
  w->resize(1000, 650);
  w->show();
  QElapsedTimer clock;
  clock.start();
  while ((w->DrawCounter() == 0 || !w->Settled()) && clock.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return w;
}

void BM_LanguageChange(benchmark::State& state) {
  auto w = ShownFourBar();
  if (!w || w->DrawCounter() == 0) {
    state.SkipWithError("the window did not draw");
    return;
  }
  for (auto _ : state) w->LoadCaptions();
}
BENCHMARK(BM_LanguageChange)->Unit(benchmark::kMillisecond);

void BM_WheelZoomStep(benchmark::State& state) {
  auto w = ShownFourBar();
  if (!w || w->DrawCounter() == 0) {
    state.SkipWithError("the window did not draw");
    return;
  }
  const QPoint at(300, 300);
  int n = 0;
  for (auto _ : state) {
    // In and out in turn, so the view stays near the bike.
    w->BikeImageMouseWheel(at, (n++ % 2) ? -120 : 120);
    w->DrawQuivertNow(false);
  }
}
BENCHMARK(BM_WheelZoomStep)->Unit(benchmark::kMillisecond);

}  // namespace
