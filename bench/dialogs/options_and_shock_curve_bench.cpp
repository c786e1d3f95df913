// The "Options" dialog of the picture properties shown and filled; a shock-curve preset applied
// and its plot drawn; one point-drag step of the shock curve editor.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "appframe/value_grid_form.h"
#include "dialogs/shock_curve_edit.h"
#include "dialogs/shock_curve_form.h"
#include "foundation/length_text.h"
#include "foundation/options_handler.h"

namespace {

// The picture properties as the project window declares them, with a bike's element list.
QString ImagePropertiesDescr() {
  QString elements = "wallpaper:-2_background:-1_";
  // arg(e) replaces both places marked %1, so e = 3 adds "_Element~3:3".
  for (int e = 0; e < 12; ++e) elements += QStringLiteral("_Element~%1:%1").arg(e);
  elements +=
      "_Shock~/~Fixed:109_Shock~/~Move2:110_Fork~Tubes:111_Fork~Casing:112_Fork~Crown:113_Crank:102"
      "_Rear~Wheel:100_Front~Wheel:101";
  // All nine texts go into one arg call, which replaces the marks in a single pass. Chained calls
  // would also search the texts already inserted for marks.
  return QStringLiteral(
             "[Element:L(%1_%2)][Name:s(%3)][Size_X:M(%4_5_5000)][Size_Y:M(%5_5_5000)][KeepProportions:B(%6)]"
             "[Rotation:F(%7_-359_359)][Position_X:M(%8_-10000_10000)][Position_Y:M(%9_-10000_10000)]")
      .arg("0", elements, "photo.png", "400.000000", "200.000000", "1", "30.000000", "10.000000",
           "20.000000");
}

void BM_ImagePropertiesDialogShownAndFilled(benchmark::State& state) {
  const QString descr = ImagePropertiesDescr();
  for (auto _ : state) {
    // A new form for each pass, so building the grid from the description is timed together with
    // the showing.
    TValueGridForm form;
    form.ProcessDescr("Properties", descr, QString(), nullptr, QString());
    form.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.EditGrid().Grid()->Model().rowCount());
    form.hide();
  }
}
BENCHMARK(BM_ImagePropertiesDialogShownAndFilled)->Unit(benchmark::kMillisecond);

TRealCollection Linear(double xMax) {
  TRealCollection c(100);
  // One point per whole x, both ends included: Linear(150) has 151 points, from (0, 0) to (150,
  // 15000).
  for (int x = 0; x <= xMax; ++x) c.Add(x, 100.0 * x);
  // The bounds depend on the points, so they are calculated after the last one is added.
  c.CalcBounds(true);
  return c;
}

void BM_PresetAppliedAndPlotted(benchmark::State& state) {
  SetMetricType(mtMM);
  TShockCurveForm form;
  TRealCollection curve = Linear(150);
  // The form is given the address of the curve, not a copy. What is later written into curve shows
  // in the plot after RefreshCurveGraph.
  form.Values = &curve;
  TOptionsHandler values;
  // The preset's values are parsed once from its description of the still straight curve; parsing
  // is not part of the timed step.
  values.ProcessKeyString(ShockPresetDescr(spDualAir, curve), true, true);
  QImage picture(1000, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Build, refresh and draw must keep this order, or the picture would show the curve of the
    // pass before.
    BuildShockPreset(spDualAir, values, 1, curve);
    form.RefreshCurveGraph();
    form.Graph().Draw(picture, false);
  }
}
BENCHMARK(BM_PresetAppliedAndPlotted)->Unit(benchmark::kMillisecond);

void BM_PointDragStep(benchmark::State& state) {
  SetMetricType(mtMM);
  TShockCurveForm form;
  TRealCollection curve = Linear(150);
  form.Values = &curve;
  form.RefreshCurveGraph();
  TGraphDraw& g = form.Graph();
  QImage picture(1000, 600, QImage::Format_ARGB32_Premultiplied);
  g.Draw(picture, false);
  // The curve has y = 100 x, so (75, 7500) is exactly one of its points and the mouse goes down on
  // it.
  const int x = g.XToPixel(75), y = g.YToPixel(ggOne, 7500);
  g.HandleMouseMove(x, y, Qt::NoModifier);
  g.HandleMouseDown(x, y, Qt::LeftButton, Qt::NoModifier);
  // Without a caught point the moves below would only hover, and the time would say nothing about
  // dragging.
  if (g.State() != gsPointDragging) state.SkipWithError("no point caught");
  int step = 0;
  for (auto _ : state) {
    // The mouse jumps between 2 pixels above and 2 below the start. Each step is thus a real move,
    // yet the point does not drift away however many iterations run.
    g.HandleMouseMove(x, y + (step++ % 2 == 0 ? -2 : 2), Qt::NoModifier);
    g.Draw(picture, false);
  }
  // The button is released after the loop, so ending the drag is not timed.
  g.HandleMouseUp(x, y, Qt::LeftButton, Qt::NoModifier);
}
BENCHMARK(BM_PointDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
