// Reading project files, which come from anyone: the time must grow with the size of the file
// alone. A text of many short lines (every line end once moved the rest of the text) and an
// encoded project with one background picture (80-character lines, so the picture alone makes
// tens of thousands of them).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/file_text.h"

namespace {

// Arg: number of CR LF line ends.
void BM_TextFromFileBytes(benchmark::State& state) {
  QByteArray bytes;
  for (int64_t i = 0; i < state.range(0); ++i) bytes += "ab\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(TextFromFileBytes(bytes).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextFromFileBytes)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity(benchmark::oN);

// Arg: side of the square picture in pixels.
void BM_LoadEncodedProjectWithPicture(benchmark::State& state) {
  UseFixturePointNames();
  const int side = static_cast<int>(state.range(0));
  TFrameCalculator fc;
  LoadFixtureProject(fc, FixtureBikes()[3], 150);
  QImage picture(side, side, QImage::Format_ARGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) picture.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255));
  TFrameCalcImage e;
  e.FileName = QStringLiteral("side.png");
  e.Image = std::make_unique<QImage>(picture);
  e.Size = {1000, 1000, 0};
  fc.Images.push_back(std::move(e));
  QTemporaryDir dir;
  const QString fn = dir.filePath(QStringLiteral("bike.qvk"));
  fc.SaveToFile(fn, true);
  for (auto _ : state) {
    TFrameCalculator back;
    if (!back.LoadFromFile(fn, false, true)) state.SkipWithError("the project does not load");
  }
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_LoadEncodedProjectWithPicture)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
