// Frames of a drag on one canvas: the grid and the ghosts come from the canvas's kept background
// while the bike moves, and every frame is the picture a fresh canvas draws of the same state.

#include <gtest/gtest.h>

#include <QImage>

#include "drawing/drawing_gr32.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/test_pictures.h"

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

class BikeFrameCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  BikeFrameCacheTest()
      : bike(FourBarBike()), ghost(MakeDrawBike(FixtureBikes()[0])), view(AllOnView(kWidth, kHeight)) {
    view.HideGrid = false;
    view.ShowGhostBikes = true;
    view.Paths = {piRW, piBB};
    view.PathsVisible = true;
    ghosts = {{ghost.get(), AllOnView(kWidth, kHeight)}};
    canvas.Resize(kWidth, kHeight);
    canvas.BGColor = -1;
  }

  QImage Frame(TDrawingGR32& Canvas, TBikeViewState& View, bool Fit) {
    Canvas.BeginDrawing(true, nullptr);
    const TBikeDrawResult r = DrawQuivertC(Canvas, *bike, View, Fit, false, ghosts);
    Canvas.EndDrawing();
    EXPECT_TRUE(r.DrawSuccess);
    return *Canvas.BM();
  }

  // The same state drawn on a canvas of its own.
  QImage FullFrame(const TBikeViewState& View) {
    QImage own;
    TDrawingGR32 fresh(&own);
    fresh.Resize(kWidth, kHeight);
    fresh.BGColor = -1;
    TBikeViewState copy = View;
    return Frame(fresh, copy, false);
  }

  void MovePoint(TPointIndex P, double dy) {
    TQvPoint p = bike->OPoints()->Get3(P);
    p.Y += dy;
    bike->ModifyOPoint(P, p);
    bike->CalcAll(0);
    ASSERT_FALSE(bike->Error());
  }

  std::unique_ptr<TFrameCalculator> bike;
  std::unique_ptr<TFrameCalculator> ghost;
  TBikeViewState view;
  TGhostBikes ghosts;
  QImage picture;
  TDrawingGR32 canvas{&picture};
};

TEST_F(BikeFrameCacheTest, ADragFrameIsTheFullFrameOfTheSameState) {
  const QImage first = Frame(canvas, view, true);
  EXPECT_FALSE(canvas.BackgroundReused());
  for (const double dy : {3.0, 2.0, -4.0}) {
    MovePoint(piSHK1, dy);
    const TBikeViewState before = view;
    const QImage drag = Frame(canvas, view, false);
    EXPECT_TRUE(canvas.BackgroundReused()) << dy;
    const QImage full = FullFrame(before);
    EXPECT_EQ(drag, full) << dy;
    EXPECT_NE(drag, first) << dy;  // the bike did move
    SavePicture(drag, QStringLiteral("frame_cache_drag_%1").arg(dy));
  }
}

TEST_F(BikeFrameCacheTest, AMovedViewOrAnotherTravelPositionDrawsTheBackgroundAnew) {
  Frame(canvas, view, true);
  // A pan moves the grid.
  view.VP.xc += 7;
  TBikeViewState before = view;
  EXPECT_EQ(Frame(canvas, view, false), FullFrame(before));
  EXPECT_FALSE(canvas.BackgroundReused());
  // The ghost follows the travel position.
  view.RearPos = 40;
  before = view;
  EXPECT_EQ(Frame(canvas, view, false), FullFrame(before));
  EXPECT_FALSE(canvas.BackgroundReused());
  // Without the grid and the ghosts the background is the reference mark alone, kept all the same.
  view.HideGrid = true;
  view.ShowGhostBikes = false;
  Frame(canvas, view, false);
  before = view;
  EXPECT_EQ(Frame(canvas, view, false), FullFrame(before));
  EXPECT_TRUE(canvas.BackgroundReused());
}

}  // namespace
