// Element outlines on the bike picture: moved with their element, filled by group with holes,
// open ones only outlined, the selected one on top, and no bars for an element that has outlines.

#include <gtest/gtest.h>

#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"
#include "bikepicture/tests/test_pictures.h"
#include "drawing/drawing_gr32.h"

namespace {

// Puts three unsmoothed outlines of draw group 0 on element 1, laid out from the design points: a
// closed triangle on its two pivots, a closed 10 by 10 square round the triangle's centroid (a
// third of 60, so 20 from the base's middle), and an open line of three points. The last test
// relies on this order of adding.
class BikeOutlinesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  BikeOutlinesTest() : bike(FourBarBike()) {
    bike->GetAttachmentPointIndexes(kElement, a, b);
    const TQvPoint A = bike->OPoints()->Get3(a), B = bike->OPoints()->Get3(b);
    outer = AddOutline({{A.X, A.Y}, {B.X, B.Y}, {(A.X + B.X) / 2, (A.Y + B.Y) / 2 + 60}}, false);
    const double cx = (A.X + B.X) / 2, cy = (A.Y + B.Y) / 2 + 20;
    AddOutline({{cx - 5, cy - 5}, {cx + 5, cy - 5}, {cx + 5, cy + 5}, {cx - 5, cy + 5}}, false);
    open = AddOutline({{A.X, A.Y - 30}, {B.X, B.Y - 30}, {B.X, B.Y - 60}}, true);
  }

  int AddOutline(const std::vector<std::pair<double, double>>& Points, bool Open) {
    auto poly = std::make_unique<TElemPoly>(kElement, TElemPoly::NewElemPolyTag());
    for (const auto& [x, y] : Points) poly->Add(x, y);
    poly->Smooth = false;
    poly->DrawGroup = 0;
    poly->SetOpenEnd(Open);
    // The tag is read while poly still owns the outline; after the move below poly must not be
    // used.
    const int tag = poly->Tag;
    bike->AddElemPoly(std::move(poly));
    return tag;
  }

  // View is not const, so the tests take their expected pixels and widths from view.VP after this
  // call, as the drawing left it.
  TBikeDrawResult Draw(TBikeViewState& View) { return DrawQuivertC(CN, *bike, View, true, false); }

  static constexpr int kElement = 1;
  std::unique_ptr<TFrameCalculator> bike;
  TPointIndex a = -1, b = -1;
  int outer = 0, open = 0;
  TRecordingCanvas CN;
};

TEST_F(BikeOutlinesTest, ClosedOutlinesOfAGroupAreFilledTogetherAndMoveWithTheirElement) {
  TBikeViewState view = AllOnView(1200, 800);
  // The outlines were laid out on the design points, so the wheel has to travel before a moved
  // outline can be told from one left in place.
  view.RearPos = 100;
  Draw(view);
  const auto fills = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kFill; });
  // One fill with two contours: the triangle and the square go down together, which lets the
  // square be a hole. Two separate fills would paint the square over the triangle.
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->Contours, 2);
  EXPECT_EQ(fills[0]->Rgb(), bike->GetElemColor(kElement));
  EXPECT_EQ(fills[0]->Alpha(), 64);
  // The outline's corners on the element's pivots, where the pivots are now.
  const TQvPoint A = [&] {
    // The guard shows the travelled points only inside this lambda; A is a copy and outlives it.
    const TPointsStackGuard shown = bike->UseResultScoped(view.RearPos, view.FrontPos, false);
    return bike->Points()->Get3(a);
  }();
  EXPECT_NEAR(fills[0]->Pts[0].x, view.VP.GetX(A.X, A.Y), 0.01);
  EXPECT_NEAR(fills[0]->Pts[0].y, view.VP.GetY(A.X, A.Y), 0.01);
  // These draws go to the raster only, so CN still holds just the first draw when its lines are
  // searched below.
  for (const TPolyFillMode2 mode : {fmFilled, fmSimple3D}) {
    QImage picture;
    TDrawingGR32 raster(&picture);
    raster.Resize(1200, 800);
    raster.BeginDrawing(true, nullptr);
    view.PolyFillMode = mode;
    DrawQuivertC(raster, *bike, view, false, false);
    raster.EndDrawing();
    SavePicture(picture, QStringLiteral("outlines fill %1").arg(int(mode)));
  }
  // The open outline is drawn as a line only.
  const auto lines =
      FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLines && !op.Closed; });
  EXPECT_FALSE(lines.empty());
}

TEST_F(BikeOutlinesTest, AnElementWithOutlinesGetsNoBars) {
  TBikeViewState view = AllOnView(1200, 800);
  Draw(view);
  const TColor colour = bike->GetElemColor(kElement);
  // A bar would be a single kLine with round ends, whereas outlines are recorded as kLines and do
  // not match.
  EXPECT_TRUE(FindOps(CN, [&](const TRecordedOp& op) {
                return op.Kind == TRecordedOp::kLine && op.Rgb() == colour && op.Ends == lesRound;
              }).empty());
}

TEST_F(BikeOutlinesTest, TheSelectedOutlineIsDrawnLastAndWiderInPolygonMode) {
  TBikeViewState view = AllOnView(1200, 800);
  view.ModeButton = bPolygons;
  view.SelectedPolyTag = outer;
  bike->CalcPolygons();  // the window's outlines in polygon mode
  Draw(view);
  size_t selected = 0, lastLabel = 0;
  for (size_t i = 0; i < CN.Ops.size(); ++i) {
    const TRecordedOp& op = CN.Ops[i];
    // The loop does not stop at a match, so both indexes end on the last one; 0 doubles as "not
    // found" for selected.
    if (op.Kind == TRecordedOp::kLines && op.Rgb() == 0x0000FF) selected = i;
    if (op.Kind == TRecordedOp::kText && op.Text.startsWith(QLatin1String("as "))) lastLabel = i;
  }
  ASSERT_GT(selected, 0u);
  EXPECT_GT(selected, lastLabel);
  // 2 mm instead of 1.
  EXPECT_FLOAT_EQ(CN.Ops[selected].Width, float(std::max(2 * view.VP.Zoom, 1.0)));
  EXPECT_EQ(CN.Ops[selected].Alpha(), 255);
  // Its corners get square marks.
  EXPECT_EQ(FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kPoint; }).size(), 3u);
}

TEST_F(BikeOutlinesTest, WithoutFillOutlinesAreDrawnInTheirElementColour) {
  TBikeViewState view = AllOnView(1200, 800);
  view.PolyFillMode = fmNone;
  Draw(view);
  EXPECT_TRUE(FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kFill; }).empty());
  const TColor colour = bike->GetElemColor(kElement);
  const auto outlines = FindOps(
      CN, [&](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLines && op.Rgb() == colour; });
  // The outlines come in the order the fixture added them, so index 2 is the open one.
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_TRUE(outlines[0]->Closed);
  EXPECT_FALSE(outlines[2]->Closed);
}

}  // namespace
