// The project window benchmarks show a window: one QApplication for all of them, offscreen unless a
// platform is asked for, on the raster back end.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "foundation/globals.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GlobalSettings().RenderMode = rmGR32;
  GlobalSettings().RenderModeSetting = rmGR32;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
