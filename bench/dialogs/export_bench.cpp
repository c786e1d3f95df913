// Speed of the exports on the four-bar fixture in a project window: every curve picture at
// 1024 x 768 with frame pictures every 10 mm as PNG, one movie frame of 1280 x 720 drawn and
// written as JPEG, and the bike screenshot at twice the size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "dialogs/export_writers.h"
#include "projectwindow/bike_screenshot.h"
#include "projectwindow/project_window.h"

namespace {

// The fixture in a shown window of 1200 x 800 that has drawn.
struct TFixtureWindow {
  QTemporaryDir Dir;
  std::unique_ptr<TProjectWindow> W;
  TFixtureWindow() {
    UseFixturePointNames();
    auto bike = FourBarBike();
    const QString file = Dir.filePath(QStringLiteral("fourbar.qvk"));
    bike->SaveToFile(file, false);
    W.reset(TProjectWindow::OpenFile(file));
    if (!W) return;
    W->resize(1200, 800);
    W->show();
    for (int i = 0; i < 200 && (W->DrawCounter() == 0 || !W->Settled()); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

void BM_CurveAndFramePictures(benchmark::State& state) {
  TFixtureWindow f;
  if (!f.W || !f.W->Bike()->Calculated) {
    state.SkipWithError("fixture did not open");
    return;
  }
  TExportPageOptions o;
  o.Step = 10;
  o.FrameSize = QSize(1024, 768);
  o.ImageExt = QStringLiteral("png");
  int files = 0;
  for (auto _ : state) {
    QTemporaryDir out;
    TExportRun run(*f.W, out.path());
    run.CurvePictures(QSize(1024, 768), QStringLiteral("png"));
    run.FramePictures(o);
    files = int(run.Written().size());
  }
  state.counters["files"] = files;
}
BENCHMARK(BM_CurveAndFramePictures)->Unit(benchmark::kMillisecond);

void BM_MovieFrame(benchmark::State& state) {
  TFixtureWindow f;
  if (!f.W || !f.W->Bike()->Calculated) {
    state.SkipWithError("fixture did not open");
    return;
  }
  TExportPageOptions o;
  TExportFrameDrawer drawer(*f.W, o, QSize(1280, 720));
  const int full = std::max(1, f.W->Bike()->LastResultPosition());
  int x = 0;
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawer.Draw(x++ % full).save(&buffer, "JPG", 90);
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_MovieFrame)->Unit(benchmark::kMillisecond);

void BM_ScreenshotAtTwiceTheSize(benchmark::State& state) {
  TFixtureWindow f;
  if (!f.W) {
    state.SkipWithError("fixture did not open");
    return;
  }
  // A view of 1200 x 800 drawn at 2400 x 1600.
  TViewport2D vp = f.W->View().Viewport();
  vp.DrawWidth = 1200;
  vp.DrawHeight = 800;
  f.W->View().SetViewport(vp);
  QTemporaryDir out;
  const QString file = out.filePath(QStringLiteral("shot.jpg"));
  for (auto _ : state) {
    QString error;
    if (!SaveBikeScreenshot(*f.W, file, 2, error)) state.SkipWithError("screenshot failed");
  }
}
BENCHMARK(BM_ScreenshotAtTwiceTheSize)->Unit(benchmark::kMillisecond);

}  // namespace
