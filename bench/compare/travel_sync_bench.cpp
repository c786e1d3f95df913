// Speed of shared travel: a travel change in one of three windows with synchronised rear travel,
// every window moved to the same share of its travel and its picture drawn anew (raster).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <memory>
#include <vector>

#include "appframe/at_scrollbar.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/window_links.h"

namespace {

void WaitFor(const std::function<bool()>& Condition) {
  QElapsedTimer clock;
  clock.start();
  while (!Condition() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_SyncedTravelChangeThreeWindows(benchmark::State& state) {
  projectwindowtests::InitBikeModel();
  GlobalSettings().RenderMode = rmGR32;
  GlobalSettings().RenderModeSetting = rmGR32;
  const QStringList files = projectwindowtests::SampleBikeFiles();
  std::vector<std::unique_ptr<TProjectWindow>> windows;
  for (int i : {3, 0, 5}) {
    windows.emplace_back(TProjectWindow::OpenFile(files.value(i)));
    TProjectWindow* w = windows.back().get();
    if (!w) {
      state.SkipWithError("sample bike missing");
      return;
    }
    w->resize(1000, 650);
    w->show();
    WaitFor([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0 && w->Settled(); });
  }
  GlobalSettings().SyncRearTravel = true;
  // What the main window does: every window to the shared fraction, each drawn at once.
  SetSyncTravelHook([] {
    for (int i = 0; i < ProjectWindowCount(); ++i) {
      TProjectWindow* w = GetProjectWindow(i);
      w->SetRearPos(int(std::nearbyint(w->Bike()->MaxRTravel * GlobalSettings().SyncRearPct)), false);
      w->DrawQuivertNow(false);
    }
  });
  TProjectWindow* lead = windows.front().get();
  const int travel = lead->Bike()->MaxRTravel;
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % std::max(travel, 1);
    lead->RearBar()->SetPosition(lead->RearBar()->Max() - 10 * step);
  }
  SetSyncTravelHook(nullptr);
  GlobalSettings().SyncRearTravel = false;
  int drawn = 0;
  for (auto& w : windows) drawn += w->DrawCounter();
  state.counters["frames"] = drawn;
  windows.clear();
}
BENCHMARK(BM_SyncedTravelChangeThreeWindows)->Unit(benchmark::kMillisecond);

}  // namespace
