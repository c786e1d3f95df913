// One result plot as the project window draws it: a bike and three compared bikes with 300 points
// each, axes, labels, legend and crosshair, on a 1200 x 800 picture.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <memory>
#include <vector>

#include "drawing/graph_draw.h"

namespace {

// Fonts need a GUI application; the benchmark main makes none.
void EnsureGuiApplication() {
  // The application object is made once and then kept, so repeated runs of the benchmark, and
  // others that made one earlier, come through here without a second one.
  if (QGuiApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication holds on to argc by reference and to argv by pointer, so both have to live as
  // long as the application; hence static storage for all of them.
  static int argc = 1;
  static char name[] = "quivert_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// A falling line with a small sine wave on it, at x from 0 to 149.5 in steps of 0.5. The shift
// moves both height and phase, so the curves don't lie on one another; with shift 0 the first
// point is (0, 1.2).
TRealCollection AntiSquat(double shift) {
  TRealCollection t(100);
  for (int i = 0; i < 300; ++i) {
    const double x = i * 0.5;
    t.Add(x, 1.2 + shift - 0.006 * x + 0.08 * std::sin(x * 0.05 + shift));
  }
  return t;
}

void BM_PlotOfFourBikes(benchmark::State& state) {
  EnsureGuiApplication();
  std::vector<TRealCollection> curves;
  // All curves are in place before the address of one is handed to a plot below: a later push_back
  // could move the elements and leave those pointers dangling.
  for (int i = 0; i < 4; ++i) curves.push_back(AntiSquat(0.1 * i));
  TGraphDraw plot("asq", "Anti-squat", "Design A", "Travel", false, {});
  plot.AddGroup("asq", "", "Design A", "Anti-squat", "%",
                TGraphStyle::Create(0xFF0000, 2, psSolid, true, true).SetNumModeY(nmPercent), &curves[0],
                ggOne);
  std::vector<std::unique_ptr<TGraphDraw>> others;
  for (int i = 1; i < 4; ++i) {
    const QString bike = QStringLiteral("Bike %1").arg(i);
    others.push_back(
        std::make_unique<TGraphDraw>("asq", "Anti-squat", bike, "Travel", false, TGraphDrawOptions{}));
    others.back()->AddGroup("asq", "", bike, "Anti-squat", "%",
                            TGraphStyle::Create(0x0000FF, 2, psSolid, true, true).SetNumModeY(nmPercent),
                            &curves[i], ggOne);
    plot.AddGraph(*others.back(), "asq");
  }
  plot.DrawCrossHair = true;
  plot.CrossHairX = 43;
  QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    plot.Draw(image, false);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PlotOfFourBikes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
