// Every fixture bike draws on the raster canvas and on the recording canvas, at top-out and at
// full travel, with every display switch on; the pictures go to build/projectwindow/pictures.

#include <gtest/gtest.h>

#include <QImage>

#include "drawing/drawing_gr32.h"
#include "projectwindow/bike_drawing.h"
#include "projectwindow/tests/draw_test_bikes.h"
#include "projectwindow/tests/recording_canvas.h"
#include "projectwindow/tests/test_pictures.h"

namespace {

class BikeDrawingTest : public ::testing::Test {
 protected:
  // Runs once before the tests of the suite, so the point names are in place before a bike is
  // made.
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

TEST_F(BikeDrawingTest, EveryFixtureBikeDrawsAtTopOutAndFullTravel) {
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    const auto bike = MakeDrawBike(*fixture);
    for (const bool full : {false, true}) {
      // Adds the bike and its travel position to a failure message, which the loops would
      // otherwise leave unclear.
      SCOPED_TRACE(fixture->Name.toStdString() + (full ? " full travel" : " top-out"));
      TBikeViewState view = AllOnView(1200, 800);
      // With a CalcRTravel of 120 the rear stands at 119; max keeps a bike without rear travel at
      // 0 instead of -1.
      view.RearPos = full ? std::max(0, bike->CalcRTravel - 1) : 0;
      view.FrontPos = full ? bike->MaxFTravel : 0;
      view.HideGrid = false;

      QImage picture;
      TDrawingGR32 raster(&picture);
      raster.Resize(1200, 800);
      raster.BeginDrawing(true, nullptr);
      const TBikeDrawResult result = DrawQuivertC(raster, *bike, view, true, true);
      raster.EndDrawing();
      EXPECT_TRUE(result.DrawSuccess);
      EXPECT_GT(result.DrawPointsScreen->CountPoints(), 0);
      SavePicture(picture, QStringLiteral("%1 %2").arg(fixture->Name, full ? "full" : "top"));

      TRecordingCanvas recorder;
      // The drawing call takes the view as something it may change, so the recorder gets a copy of
      // the view as the raster pass left it.
      TBikeViewState again = view;
      const TBikeDrawResult recorded = DrawQuivertC(recorder, *bike, again, false, false);
      EXPECT_TRUE(recorded.DrawSuccess);
      // A floor on the recorded operations catches a drawing that reports success but puts out
      // next to nothing.
      EXPECT_GT(recorder.Ops.size(), 50u);
    }
  }
}

}  // namespace
