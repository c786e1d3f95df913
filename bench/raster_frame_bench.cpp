// One frame of the raster back-end at the size of a large bike view: 1,000 antialiased lines of
// mixed width and dash, 100 filled polygons with holes and 100 texts on 1600 x 1000 pixels. The
// redraw goal is 8 ms (120 frames per second).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <numbers>
#include <random>

#include "bench/process_cpu.h"
#include "drawing/drawing_gr32.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// Fonts need a GUI application; the benchmark's main does not make one.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "quivert_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() != nullptr) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

struct TLine {
  float x1, y1, x2, y2, width;
  TPenStyle style;
  TColor32 color;
};

struct TScene {
  std::vector<TLine> lines;
  std::vector<TArrayOfArrayOfDrawCoordPoint> polygons;
  std::vector<TDrawCoordPoint> texts;
};

TArrayOfDrawCoordPoint Ring(float cx, float cy, float r, int n) {
  TArrayOfDrawCoordPoint pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * float(i) / float(n);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

TScene MakeScene() {
  std::mt19937 rng(2013);
  std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), d(-150, 150);
  const float widths[] = {1.0f, 1.5f, 2.0f, 3.0f, 5.0f};
  const TPenStyle styles[] = {psSolid, psSolid, psDash, psDot, psDashDot};
  TScene s;
  for (int i = 0; i < 1000; ++i) {
    const float x1 = x(rng), y1 = y(rng);
    s.lines.push_back({x1, y1, x1 + d(rng), y1 + d(rng), widths[i % 5], styles[(i / 5) % 5],
                       0xFF000000u | (std::uint32_t(rng()) & 0xFFFFFFu)});
  }
  for (int i = 0; i < 100; ++i) {
    const float cx = x(rng), cy = y(rng);
    s.polygons.push_back({Ring(cx, cy, 40, 24), Ring(cx + 5, cy, 15, 12)});
    s.texts.push_back({x(rng), y(rng)});
  }
  return s;
}

void BM_RasterFrame(benchmark::State& state) {
  EnsureGuiApplication();
  const TScene scene = MakeScene();
  QImage bm;
  TDrawingGR32 canvas(&bm);
  canvas.Resize(kWidth, kHeight);
  canvas.BGColor = -1;
  canvas.SetFont(canvas.Font().family(), 9, {});
  const int parts = int(state.range(0));
  const TProcessCpu cpu;
  for (auto _ : state) {
    canvas.BeginDrawing(true, nullptr);
    if (parts & 1)
      for (const TLine& l : scene.lines) {
        canvas.SetColor(l.color);
        canvas.SetLineWidth(l.width);
        canvas.SetLineStyle(l.style);
        canvas.Line(l.x1, l.y1, l.x2, l.y2);
      }
    canvas.SetColor(0xA0C08040u);
    if (parts & 2)
      for (const auto& p : scene.polygons) canvas.FillPolygon(p);
    canvas.SetColorSolid(0);
    int n = 0;
    if (parts & 4)
      for (const TDrawCoordPoint& t : scene.texts) canvas.Text(t.x, t.y, QStringLiteral("Label %1").arg(++n));
    canvas.EndDrawing();
    benchmark::DoNotOptimize(bm.constBits());
  }
  cpu.Report(state);
}
// The argument picks the parts: 7 is the whole frame, 1 the lines, 2 the polygons, 4 the texts.
BENCHMARK(BM_RasterFrame)
    ->ArgName("parts")
    ->Arg(7)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the pass is painted on pool threads
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
