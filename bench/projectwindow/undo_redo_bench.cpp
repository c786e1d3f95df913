// One undo or redo step of the four-bar sample in its window: the project text loaded back, the bike
// recalculated, the edit grid refilled and the frame drawn.

#include <benchmark/benchmark.h>

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace {

constexpr int kFourBar = 3;

void BM_UndoRedoStep(benchmark::State& state) {
  projectwindowtests::InitBikeModel();
  std::unique_ptr<TProjectWindow> w(
      projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(kFourBar)));
  if (!w) {
    state.SkipWithError("the four-bar sample does not open");
    return;
  }
  w->UpdateWithUndo(
      0, [&w] { w->Bike()->ForkAxleToCrown += 10; }, false);
  projectwindowtests::Settle(w.get());
  bool undo = true;
  for (auto _ : state) {
    const int draws = w->DrawCounter();
    if (undo)
      w->Undo();
    else
      w->Redo();
    w->DrawQuivertNow(false);
    if (w->DrawCounter() == draws) state.SkipWithError("no frame drawn");
    undo = !undo;
  }
  if (!w->Bike()->Calculated) state.SkipWithError("the bike is not calculated");
}
BENCHMARK(BM_UndoRedoStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
