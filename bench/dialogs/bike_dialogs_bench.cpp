// Speed of the bike dialogs: the wizard's first showing and a frame-type change with their
// template previews, one sag calculation, and a redraw of the picture form over a large photo.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/picture_form.h"
#include "dialogs/sag_calculation.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "bikepicture/tests/draw_test_bikes.h"

namespace {

void LoadTemplates() {
  // The static makes this run once per process, however many benchmarks call it and however often
  // each is restarted. Point names and constants are set up before the templates are read.
  static const bool loaded = [] {
    UseFixturePointNames();
    InitQvConst();
    return InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                             QByteArray(kDefaultTemplatePassword));
  }();
  (void)loaded;
}

void BM_WizardFirstShow(benchmark::State& state) {
  LoadTemplates();
  for (auto _ : state) {
    // The form is built and destroyed within the pass, so its construction is part of the measured
    // time, as at a real first showing.
    TNewSettingsForm form;
    form.SetPage(TNewSettingsForm::pgFrameType);
    form.FormShow();
    form.show();
    // Showing only posts the paint work; handling the events here brings it into the timed pass.
    QCoreApplication::processEvents();
    if (form.lbFrameType->count() != 18) state.SkipWithError("frame types missing");
  }
}
BENCHMARK(BM_WizardFirstShow)->Unit(benchmark::kMillisecond);

void BM_FrameTypeChange(benchmark::State& state) {
  LoadTemplates();
  TNewSettingsForm form;
  form.SetPage(TNewSettingsForm::pgFrameType);
  form.FormShow();
  form.show();
  int row = 0;
  for (auto _ : state) {
    // Steps through the rows and wraps at the end: with 18 rows 1, 2, up to 17, then 0. The row
    // must differ each time, because selecting the current row again sends no change signal and
    // there would be nothing to measure.
    row = (row + 1) % form.lbFrameType->count();
    form.lbFrameType->setCurrentRow(row);
  }
}
BENCHMARK(BM_FrameTypeChange)->Unit(benchmark::kMillisecond);

void BM_CalcSag(benchmark::State& state) {
  UseFixturePointNames();
  auto bike = FourBarBike();
  // The centre of gravity is set once before the loop, so a pass holds nothing but the sag
  // calculation.
  bike->AutoSetCG(true);
  TSagInput in;
  in.TargetForce = 535.6;
  in.Setting.Rate1 = 50;
  for (auto _ : state) {
    const TSagResult r = CalcSag(*bike, in);
    benchmark::DoNotOptimize(r.Result1);
  }
}
BENCHMARK(BM_CalcSag)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 photo with the seven points of a mono-pivot clicked and an open outline.
void BM_PictureRedraw(benchmark::State& state) {
  LoadTemplates();
  // The picture form is given a reference to the wizard. Declared first, the wizard is destroyed
  // last and outlives it.
  TNewSettingsForm wizard;
  TPictureForm form(wizard);
  form.resize(1600, 1000);
  form.FormShow();
  form.show();
  QCoreApplication::processEvents();
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(QColor(90, 140, 200));
  form.Image = std::make_unique<QImage>(photo);
  form.DoImagePaste = false;
  form.bRestartClick();
  int n = 0;
  for (TPointIndex p : {piRW, piBB, piFW, piSHK1, piSHK2, piHTBT, piSWFR}) {
    // The points run to the right in steps of 300 while the height cycles through 1500, 1540 and
    // 1580: n = 4 gives (2000, 1540). All seven stay inside the photo.
    form.BikePoints.Add(p, 800.0 + 300 * n, 1500.0 + 40 * (n % 3));
    ++n;
  }
  form.Poly = std::make_unique<TElemPoly>(0, TElemPoly::NewElemPolyTag());
  form.Poly->SetOpenEnd(true);
  // Twelve corners in a zigzag from x = 1000 to 2650; i = 5 gives (1750, 1080).
  for (int i = 0; i < 12; ++i) form.Poly->Add(1000 + 150 * i, 1000 + 80 * (i % 4));
  // One drawing before the loop keeps any work done only the first time out of the measurement.
  form.DrawPicture(true);
  for (auto _ : state) form.DrawPicture(true);
}
BENCHMARK(BM_PictureRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
