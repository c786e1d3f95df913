// Speed of the shape tools of a project window: the outline hit test that runs on every mouse move
// in the polygons tool (goal 0.2 ms over 20 outlines of 200 points), and one step of an element
// drag with its recalculation and frame (goal 16 ms).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "foundation/elem_poly.h"
#include "foundation/globals.h"
#include "foundation/pt_index.h"
#include "projectwindow/project_window.h"
#include "projectwindow/shape_editing.h"

namespace {

// A window with the four-bar fixture, calculated and ready to draw.
std::unique_ptr<TProjectWindow> OpenFourBar() {
  UseFixturePointNames();
  // Offscreen there is no OpenGL: the window draws on the raster back-end.
  GlobalSettings().RenderMode = rmGR32;
  GlobalSettings().RenderModeSetting = rmGR32;
  auto w = std::make_unique<TProjectWindow>();
  w->resize(1000, 650);
  w->show();
  w->LoadStringList(*FourBarBike()->SaveToStringList(smLocalFile), false, QStringLiteral("bench.qvk"));
  QElapsedTimer clock;
  clock.start();
  while (!(w->Bike()->Calculated && w->Settled() && w->DrawCounter() > 0) && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return w;
}

void BM_SelectPolygonAt(benchmark::State& state) {
  auto w = OpenFourBar();
  TFrameCalculator& b = *w->Bike();
  const TQvPoint bb = b.OPoints()->Get3(piBB);
  for (int k = 0; k < 20; ++k) {
    auto p = std::make_unique<TElemPoly>(0, TElemPoly::NewElemPolyTag());
    p->Smooth = false;
    for (int i = 0; i < 200; ++i) {
      const double a = 2 * std::numbers::pi * i / 200;
      p->Add(bb.X + 30 * k * std::cos(a), bb.Y + (100 + 10 * k) * std::sin(a));
    }
    b.AddElemPoly(std::move(p));
  }
  w->SetModeButton(bPolygons);
  QImage frame(1000, 650, QImage::Format_ARGB32);
  w->DrawQuivertNow(false, &frame);
  TPolyTools& polys = w->Shapes().Polys();
  if (b.CurrentPolys->Count() != 20) state.SkipWithError("outlines missing");
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % 1000;
    benchmark::DoNotOptimize(polys.SelectPolygonAt(QPointF(x, 325), true));
  }
}
BENCHMARK(BM_SelectPolygonAt)->Unit(benchmark::kMicrosecond);

void BM_ElementMoveStep(benchmark::State& state) {
  auto w = OpenFourBar();
  w->SetModeButton(bElements);
  w->View().Settings().SelectedElements.Include(1);
  double dx = 0.5;
  const int frames = w->DrawCounter();
  for (auto _ : state) {
    dx = -dx;  // back and forth, so that the bike stays what it was
    if (!w->Shapes().TransformElements(dx, 0, 0, {}).isEmpty()) state.SkipWithError("the step was refused");
    w->DrawQuivertNow(false);
  }
  if (w->DrawCounter() == frames) state.SkipWithError("no frame was drawn");
}
BENCHMARK(BM_ElementMoveStep)->Unit(benchmark::kMillisecond);

}  // namespace
