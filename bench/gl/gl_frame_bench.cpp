// Frames of the OpenGL and Skia back-ends as the project window draws them: the four-bar fixture
// bike with every display switch on at 1600 x 1000. Run by hand under a virtual X server
// (xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/quivert_bench_gl; gl_window_drag_bench.cpp
// drags through the real window). Goals, as medians: an OpenGL frame under 16 ms without the fill
// shader and under 33 ms with it; a Skia frame with the 3D effect under 10 ms; the first text in a
// new font, glyph lists made, under 20 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>

#include "bikepicture/bike_drawing.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing_gle.h"
#include "drawing/drawing_skia.h"
#include "drawing/gltests/offscreen_gl_host.h"
#include "drawing/sk_host.h"
#include "foundation/globals.h"
#include "platform/heap_reuse.h"
#include "testsupport/test_environment.h"

namespace {

constexpr int kW = 1600;
constexpr int kH = 1000;

class TBenchPaintBox : public QObject, public TSkPaintHost {
 public:
  void SkSetPicture(const QImage*) override {}
  void SkRepaint() override {}
};

struct TFrameSetup {
  explicit TFrameSetup(bool Shaded) : bike(FourBarBike()), view(AllOnView(kW, kH)) {
    view.HideGrid = false;
    view.Paths = {piRW, piBB};
    view.PathsVisible = true;
    if (Shaded) view.PolyFillMode = fmSimple3D;
  }
  bool Frame(TDrawing& Canvas) {
    Canvas.Resize(kW, kH);
    Canvas.BGColor = -1;
    Canvas.BeginDrawing(true, nullptr);
    const TBikeDrawResult result = DrawQuivertC(Canvas, *bike, view, !fitted, false, {}, &pictures);
    Canvas.EndDrawing();
    fitted = true;
    return result.DrawSuccess;
  }
  std::unique_ptr<TFrameCalculator> bike;
  TBikeViewState view;
  TBikePictureHandles pictures;
  bool fitted = false;
};

// Waits until the driver has finished the frame, so that the time is the drawing's.
void Finish(TOffscreenGLHost& Host) {
  Host.GLMakeCurrent();
  glFinish();
  Host.GLDoneCurrent();
}

QByteArray LibText(const char* Name) {
  return GetLibText(QLatin1String(Name)).toLatin1();
}

void BM_GLFrame(benchmark::State& state) {
  UseFixturePointNames();
  const bool shaded = state.range(0) != 0;
  GlobalSettings().RenderMode = rmOGL;
  GlobalSettings().GLShaderDisabled = false;
  TOffscreenGLHost host(kW, kH);
  TDrawingGLE canvas(&host);
  if (shaded) canvas.UseShader(LibText("simple3d_f.glsl"), LibText("simple3d_v.glsl"), true);
  TFrameSetup setup(shaded);
  setup.Frame(canvas);
  if (shaded && !canvas.HasFillShader) state.SkipWithError("no fill shader");
  for (auto _ : state) {
    if (!setup.Frame(canvas)) state.SkipWithError("nothing drawn");
    Finish(host);
  }
}
// Arg: 1 with the fill shader.
BENCHMARK(BM_GLFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SkiaFrame3D(benchmark::State& state) {
  UseFixturePointNames();
  // The 3D effect of the drawing is switched on by the fill mode, on every back-end but OpenGL.
  GlobalSettings().RenderMode = rmSKIA;
  TBenchPaintBox box;
  TDrawingSKIA canvas(&box);
  TFrameSetup setup(state.range(0) != 0);
  setup.Frame(canvas);
  for (auto _ : state)
    if (!setup.Frame(canvas)) state.SkipWithError("nothing drawn");
}
// Arg: 1 with the 3D effect (the goal frame), 0 without it.
BENCHMARK(BM_SkiaFrame3D)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GLFirstTextInNewFont(benchmark::State& state) {
  TOffscreenGLHost host(kW, kH);
  TDrawingGLE canvas(&host);
  canvas.Resize(kW, kH);
  const QString family = QFont().defaultFamily();
  bool bold = false;
  for (auto _ : state) {
    // Another style is another font: its glyph lists are made afresh.
    bold = !bold;
    canvas.BeginDrawing(true, nullptr);
    canvas.SetFont(family, 12, bold ? TFontStyles(fsBold) : TFontStyles());
    canvas.Text(20, 20, QStringLiteral("Wheelbase 1215.0 mm, Anti-squat 104%"));
    canvas.EndDrawing();
    Finish(host);
  }
}
BENCHMARK(BM_GLFirstTextInNewFont)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap as the program sets it up, so that a frame's memory is reused as it is there.
  KeepFreedHeapForReuse();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The project window's settings go to a folder of the run's own.
  const QTemporaryDir home;
  testsupport::UsePrivateHome(home.path());
  QApplication app(argc, argv);
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseBitmapLib();
  return 0;
}
