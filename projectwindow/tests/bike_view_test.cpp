// The view object of a project window without a window: the travel bar rule, hit tests of the
// drawn points, the screen/world conversions, panning and the label hints.

#include "projectwindow/bike_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bikepicture/tests/sample_bikes.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

TEST(TravelBar, MillimetresAndPositionsOfKnownBars) {
  EXPECT_EQ(TravelBarMax(150), 1500);
  EXPECT_EQ(TravelBarMax(-3), 0);
  struct TCase {
    int Max, Position, Mm;
  };
  // The top of a bar is full travel; positions round to the nearest millimetre.
  for (const TCase c :
       {TCase{1500, 1500, 0}, TCase{1500, 0, 150}, TCase{1500, 1377, 12}, TCase{1500, 1374, 13},
        TCase{1500, 1376, 12}, TCase{1500, 1375, 13}, TCase{0, 0, 0}}) {
    SCOPED_TRACE(c.Position);
    EXPECT_EQ(TravelBarMillimetres(c.Max, c.Position), c.Mm);
  }
  for (const TCase c : {TCase{1500, 1500, 0}, TCase{1500, 0, 150}, TCase{1500, 1380, 12}})
    EXPECT_EQ(TravelBarPosition(c.Max, c.Mm), c.Position);
}

class BikeViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }

  // A frame that drew RW at (100, 100), BB at (104, 101), IC at (300, 300) (worked out, so not
  // editable) and FW at (102, 100) without a mark.
  void DrawFrame() {
    TBikeDrawResult r;
    r.DrawPointsScreen = std::make_unique<TPointsCollection>();
    r.DrawPointsScreen->Add(piRW, 100, 100);
    r.DrawPointsScreen->Add(piBB, 104, 101);
    r.DrawPointsScreen->Add(piIC, 300, 300);
    r.DrawPointsScreen->Add(piFW, 102, 100);
    r.DrawPointsRealCoord = std::make_unique<TPointsCollection>();
    r.DrawPointsRealCoord->Add(piRW, 0, 0);
    r.DrawPointsRealCoord->Add(piBB, 30, 40);
    r.LastPtDrawHidden.assign(size_t(piFW) + 1, false);
    r.LastPtDrawHidden[size_t(piFW)] = true;
    TDimLineRec d;
    d.Rect = QRect(10, 10, 50, 20);
    d.Hint = QStringLiteral("wheel base");
    r.DimLines.push_back(d);
    TBikeViewState state = view.FrameState(96);
    view.FrameDrawn(state, std::move(r));
  }

  TBikeView view;
};

TEST_F(BikeViewTest, PointsUnderTheMouseNearestFirst) {
  EXPECT_TRUE(view.PointsAt({100, 100}, 6, false, -1, false).empty());  // nothing drawn yet
  DrawFrame();
  struct TCase {
    const char* Name;
    QPoint At;
    bool EditOnly;
    TPointIndex Except;
    bool Alt;
    std::vector<TPointIndex> Found;
  };
  const std::vector<TCase> cases = {
      {"nearest first, the unmarked point never", {101, 100}, false, -1, false, {piRW, piBB}},
      {"alt takes the second", {101, 100}, false, -1, true, {piBB, piRW}},
      {"except", {101, 100}, false, piRW, false, {piBB}},
      {"worked-out points are not edited", {300, 300}, true, -1, false, {}},
      {"but found for hints", {300, 300}, false, -1, false, {piIC}},
      {"outside the square", {100, 108}, false, -1, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(view.PointsAt(c.At, 6, c.EditOnly, c.Except, c.Alt), c.Found);
  }
  EXPECT_TRUE(view.DrawnHidden(piFW));
  EXPECT_FALSE(view.DrawnHidden(piRW));
}

TEST_F(BikeViewTest, ScreenAndWorldOfARotatedView) {
  TViewport2D vp = view.Viewport();
  // Screen x along the bike's (0.6, 0.8), two pixels per millimetre, origin at (50, 400).
  vp.XAxle = {0.6, 0.8, 0};
  vp.YAxle = {-0.8, 0.6, 0};
  vp.Zoom = 2;
  vp.dx = 50;
  vp.dy = 400;
  view.SetViewport(vp);
  DrawFrame();
  const QPointF w = view.ScreenToWorld({50 + 2 * 5, 400 - 2 * 10});
  EXPECT_NEAR(w.x(), 0.6 * 5 - 0.8 * 10, 1e-6);
  EXPECT_NEAR(w.y(), 0.8 * 5 + 0.6 * 10, 1e-6);
  const QPointF d = view.ViewDir({1, 0});
  EXPECT_NEAR(d.x(), 0.6, 1e-12);
  EXPECT_NEAR(d.y(), -0.8, 1e-12);
  // BB was drawn at (30, 40) along the view's axes: (0.6 * 30 - 0.8 * 40, 0.8 * 30 + 0.6 * 40).
  const QPointF bb = view.ShownPos(piBB);
  EXPECT_NEAR(bb.x(), -14, 1e-9);
  EXPECT_NEAR(bb.y(), 48, 1e-9);
  EXPECT_EQ(view.ShownPos(piSHK1), QPointF());
}

TEST_F(BikeViewTest, PanningMovesTheCentreByScreenPixels) {
  TViewport2D vp = view.Viewport();
  vp.Zoom = 4;
  vp.xc = 10;
  vp.yc = 20;
  view.SetViewport(vp);
  view.PanBy({});
  view.PanBy({8, -12});
  EXPECT_DOUBLE_EQ(view.Viewport().xc, 8);
  EXPECT_DOUBLE_EQ(view.Viewport().yc, 17);
  view.PanBy({4, 0});  // from the same start
  EXPECT_DOUBLE_EQ(view.Viewport().xc, 9);
}

TEST_F(BikeViewTest, LabelHintsOnlyWhileTheGeometryShows) {
  DrawFrame();
  view.Settings().SetOption(cbFrameGeometry, true);
  EXPECT_EQ(view.DimLineHint({20, 20}), QStringLiteral("wheel base"));
  EXPECT_EQ(view.DimLineHint({80, 20}), QString());
  view.Settings().SetOption(cbFrameGeometry, false);
  EXPECT_EQ(view.DimLineHint({20, 20}), QString());
}

TEST_F(BikeViewTest, TheFrameStateCarriesTravelForceModeAndViewport) {
  view.SetRearPos(40);
  view.SetTravel(true, 25);
  view.SetForceMode(2);
  view.Settings().GridVisible = false;
  const TBikeViewState s = view.FrameState(144);
  EXPECT_EQ(s.RearPos, 40);
  EXPECT_EQ(s.FrontPos, 25);
  EXPECT_EQ(s.ForceMode, 2);
  EXPECT_EQ(s.MonitorDPI, 144);
  EXPECT_FALSE(s.GridVisible);
  EXPECT_EQ(s.VP.Zoom, 1.0);
  // The pass's own choices come back; the last frame's tables are replaced.
  DrawFrame();
  ASSERT_FALSE(view.PointsAt({0, 0}, 1000, false, -1, false).empty());
  TBikeViewState drawn = s;
  drawn.VP.Zoom = 3;
  drawn.ZoomRearOnly = !s.ZoomRearOnly;
  view.FrameDrawn(drawn, TBikeDrawResult());
  EXPECT_EQ(view.Viewport().Zoom, 3);
  EXPECT_EQ(view.Settings().ZoomRearOnly, drawn.ZoomRearOnly);
  EXPECT_TRUE(view.PointsAt({0, 0}, 1000, false, -1, false).empty());
}

}  // namespace
