// A pivot drag through the real project window on the OpenGL back-end, as the program runs it: the
// four-bar sample in a 1600 x 1000 window, the shock pivot moved round a small circle by mouse
// moves with the button held, each step waited for until the window has drawn its frame. Besides
// the time of a step it reports the process's minor page faults a frame ("faults_per_frame"): a
// frame that gets fresh memory from the system instead of reusing the last one's shows there at
// once (hundreds a frame), whatever the machine's load does to the times. Goal: a median step
// under 16 ms on a quiet machine, faults_per_frame under 10.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "appframe/gl_panel.h"
#include "bench/process_cpu.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/pt_index.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace {

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void Send(QWidget* View, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
  QMouseEvent e(Type, QPointF(At), View->mapToGlobal(QPointF(At)), Button, Held, Qt::NoModifier);
  QCoreApplication::sendEvent(View, &e);
}

QString FourBarSample() {
  for (const QString& f : projectwindowtests::SampleBikeFiles())
    if (f.contains(QStringLiteral("four-bar"))) return f;
  return QString();
}

void BM_WindowDrag(benchmark::State& state) {
  projectwindowtests::InitBikeModel();
  const TGlobals saved = GlobalSettings();
  const TRenderMode mode = state.range(0) != 0 ? rmOGL : rmGR32;
  GlobalSettings().RenderMode = mode;
  GlobalSettings().RenderModeSetting = mode;
  GlobalSettings().GLFailedLastTime = false;
  TProjectWindow* w = TProjectWindow::OpenFile(FourBarSample());
  if (!w) {
    GlobalSettings() = saved;
    state.SkipWithError("the four-bar sample did not open");
    return;
  }
  w->resize(1600, 1000);
  projectwindowtests::ShowAndDraw(w);
  w->SetModeButton(bMove);
  // Only the active window follows the mouse.
  w->activateWindow();
  projectwindowtests::WaitUntil([w] { return w->isActiveWindow(); });
  projectwindowtests::Settle(w);
  // The OpenGL panel over the view takes the mouse.
  QWidget* view = mode == rmOGL ? static_cast<QWidget*>(w->findChild<TGLPanel*>(QStringLiteral("GLPanel")))
                                : static_cast<QWidget*>(w->findChild<TBikeViewHost*>());
  if (!view) {
    delete w;
    GlobalSettings() = saved;
    state.SkipWithError("the bike view was not found");
    return;
  }
  const TQvPoint s = w->LastDraw().DrawPointsScreen->Get3(piSHK1);
  const QPoint at(int(std::lround(s.X)), int(std::lround(s.Y)));
  Send(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // Out of the dead zone about the press: the drag has begun.
  const QPoint centre = at + QPoint(0, -20);
  Send(view, QEvent::MouseMove, centre + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
  projectwindowtests::Settle(w);
  const TProcessCpu cpu;
  const long faults0 = MinorFaults();
  int step = 0;
  bool drawn = true;
  for (auto _ : state) {
    ++step;
    // Round a circle of 20 pixels, 3 pixels a step: every step moves the pivot.
    const double a = 2 * M_PI * step / 40;
    const QPoint to = centre + QPoint(int(std::lround(20 * std::cos(a))), int(std::lround(20 * std::sin(a))));
    const int frames = w->DrawCounter();
    Send(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    drawn = projectwindowtests::WaitUntil([w, frames] { return w->DrawCounter() > frames; }, 5000) && drawn;
  }
  state.counters["faults_per_frame"] =
      benchmark::Counter(double(MinorFaults() - faults0), benchmark::Counter::kAvgIterations);
  cpu.Report(state);
  if (!drawn) state.SkipWithError("a step drew no frame");
  Send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  delete w;
  GlobalSettings() = saved;
}
// Arg: 1 on the OpenGL back-end, 0 on the raster one.
BENCHMARK(BM_WindowDrag)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
