// Background pictures placed on the bike picture: on the window, in bike coordinates, or on an
// element that they follow and turn with.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/project_image_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"

namespace {

constexpr int kShock = 108;  // the shock element: SHK1 and SHK2 carry its pictures

class ProjectImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  ProjectImageTest() {
    bike.OPoints()->Add(piSHK1, 0, 0);
    bike.OPoints()->Add(piSHK2, 100, 0);
    bike._PushPoints(std::make_unique<TPointsCollection>());
    bike.Points()->Assign(bike.OPoints());
  }
  ~ProjectImageTest() override { bike.PopPoints(); }

  int AddPicture(int Attach, Vect3 Pos, Vect3 Size) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const int i = bike.ImageAdd(std::make_unique<QImage>(image), Attach);
    bike.Images[size_t(i)].Pos = Pos;
    bike.Images[size_t(i)].Size = Size;
    return i;
  }

  // Draws picture i with Mode and answers the image the canvas was asked to draw, if any.
  const TRecordedOp* Draw(int i, int Mode = 0) {
    TBikeDrawContext C(CN, bike, view, view, view.VP, false, result, pictures);
    DrawProjectImage(C, i, Mode, G, 255);
    const auto images = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kImage; });
    return images.empty() ? nullptr : images.back();
  }

  QPointF Screen(double x, double y) const { return {view.VP.GetX(x, y), view.VP.GetY(x, y)}; }

  TFrameCalculator bike;
  TBikeViewState view = TwoPixelsPerMillimetre(800, 600);
  TRecordingCanvas CN;
  TBikeDrawResult result;
  TBikePictureHandles pictures;
  TImageScreenGeometry G;
};

TEST_F(ProjectImageTest, APictureTurnsWithItsElement) {
  const double a = 10 * std::numbers::pi / 180;
  bike.Points()->Modify(piSHK2, 100 * std::cos(a), 100 * std::sin(a));
  const int i = AddPicture(kShock, {50, 20, 0}, {30, 10, 0});
  const TRecordedOp* image = Draw(i);
  ASSERT_NE(image, nullptr);
  EXPECT_NEAR(image->Rot, 10, 1e-4);
  const QPointF centre = Screen(50 * std::cos(a) - 20 * std::sin(a), 50 * std::sin(a) + 20 * std::cos(a));
  EXPECT_NEAR(image->Pts[0].x, centre.x(), 1e-3);
  EXPECT_NEAR(image->Pts[0].y, centre.y(), 1e-3);
  EXPECT_FLOAT_EQ(image->R, 60);
  EXPECT_FLOAT_EQ(image->H, 20);
}

TEST_F(ProjectImageTest, AStretchedElementDoesNotStretchItsPicture) {
  bike.Points()->Modify(piSHK2, 101, 0);
  const int i = AddPicture(kShock, {50, 20, 0}, {30, 10, 0});
  const TRecordedOp* image = Draw(i);
  ASSERT_NE(image, nullptr);
  EXPECT_NEAR(image->Pts[0].x, Screen(50, 20).x(), 1e-3);
  EXPECT_NEAR(image->Pts[0].y, Screen(50, 20).y(), 1e-3);
  EXPECT_NEAR(image->Rot, 0, 1e-6);
}

TEST_F(ProjectImageTest, PlacingOnlyDrawsNothingAndRegistersNothing) {
  const int i = AddPicture(0, {50, 20, 0}, {30, 10, 0});
  EXPECT_EQ(Draw(i, 2), nullptr);
  EXPECT_TRUE(CN.Ops.empty());
  EXPECT_EQ(CN.Added, 0);
  EXPECT_EQ(G.Center, QPoint(200, 60));
  // Corners of the unturned picture: top-left, top-right, bottom-right, bottom-left.
  EXPECT_EQ(G.Corners[0], QPoint(170, 50));
  EXPECT_EQ(G.Corners[2], QPoint(230, 70));
  EXPECT_EQ(G.RotHandle, QPoint(230, 60));
}

TEST_F(ProjectImageTest, APictureOnAnElementWithoutAttachmentKeepsItsPlaceInTheBike) {
  const int i = AddPicture(5, {50, 20, 0}, {30, 10, 0});  // the single pivot has no element 5
  const TRecordedOp* image = Draw(i);
  ASSERT_NE(image, nullptr);
  EXPECT_NEAR(image->Pts[0].x, Screen(50, 20).x(), 1e-3);
  EXPECT_EQ(G.Pos, (Vect3{50, 20, 0}));
}

TEST_F(ProjectImageTest, InHorizontalModeBikePicturesTurnWithTheGroundAndWindowPicturesDoNot) {
  bike.RWSize1 = bike.FWSize1 = 29;
  bike.RWSize2 = bike.FWSize2 = 2.3;
  bike.Points()->Add(piRW, 0, 0);
  bike.Points()->Add(piFW, 1000, 100);
  view.SetOption(cbHorizontal, true);
  const double ground = bike.GetFlatGroundAngleDeg();
  ASSERT_GT(std::abs(ground), 1);
  const int onBike = AddPicture(0, {50, 20, 0}, {30, 10, 0});
  const int onWindow = AddPicture(-2, {10, 10, 0}, {30, 10, 0});
  EXPECT_NEAR(Draw(onBike)->Rot, -ground, 1e-6);
  EXPECT_NEAR(Draw(onWindow)->Rot, 0, 1e-6);
}

TEST_F(ProjectImageTest, WindowPicturesStayInsideTheWindowAndUnturnedPicturesIgnoreTheViewsTurn) {
  // A turned view with its centre away from the origin.
  const double a = 20 * std::numbers::pi / 180;
  view.VP.XAxle = {std::cos(a), std::sin(a), 0};
  view.VP.YAxle = {-std::sin(a), std::cos(a), 0};
  view.VP.xc = 15;
  view.VP.yc = -5;
  struct TCase {
    const char* Name;
    int Attach;
    Vect3 Pos;
    QPointF Centre;  // pixels
    double Width;    // pixels
    Vect3 Kept;      // the stored place afterwards
  };
  const TCase cases[] = {
      // Left of the window: drawn with its left edge on the window's, at its size in pixels, and
      // kept where it is drawn.
      {"window, left of it", -2, {-20, 30, 0}, {20, 35}, 40, {0, 30, 0}},
      {"window, above it", -2, {12, -8, 0}, {32, 5}, 40, {12, 0, 0}},
      {"window, inside", -2, {12, 30, 0}, {32, 35}, 40, {12, 30, 0}},
      // In the bike's millimetres, about the view's centre, but not turned with the view.
      {"bike, unturned", -1, {50, 20, 0}, {(50 - 15) * 2 + 100, 100 - (20 + 5) * 2}, 80, {50, 20, 0}},
      {"bike, turned", 0, {50, 20, 0}, {}, 80, {50, 20, 0}},
      // Bike millimetres left of the view's origin are no window pixels: they stay.
      {"bike, left of the origin",
       -1,
       {-300, 20, 0},
       {(-300 - 15) * 2 + 100, 100 - (20 + 5) * 2},
       80,
       {-300, 20, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int i = AddPicture(c.Attach, c.Pos, {40, 10, 0});
    const TRecordedOp* image = Draw(i);
    ASSERT_NE(image, nullptr);
    const QPointF centre = c.Attach == 0 ? Screen(50, 20) : c.Centre;
    EXPECT_NEAR(image->Pts[0].x, centre.x(), 1e-3);
    EXPECT_NEAR(image->Pts[0].y, centre.y(), 1e-3);
    EXPECT_FLOAT_EQ(image->R, float(c.Width));
    EXPECT_NEAR(image->Rot, 0, 1e-9);
    EXPECT_EQ(bike.Images[size_t(i)].Pos, c.Kept);
  }
  // The turned and the unturned picture of the same place are apart.
  EXPECT_GT(std::hypot(Screen(50, 20).x() - cases[3].Centre.x(), Screen(50, 20).y() - cases[3].Centre.y()),
            10);
}

// The mouse code places pictures without drawing them: a window picture is kept inside the window
// all the same, so that a drag starts from where the user sees it.
TEST_F(ProjectImageTest, PlacingAloneKeepsAWindowPictureInsideTheWindow) {
  const int i = AddPicture(-2, {-50, -10, 0}, {100, 40, 0});
  const TImageScreenGeometry g = PlaceProjectImage(bike, view, i);
  EXPECT_EQ(bike.Images[size_t(i)].Pos, (Vect3{0, 0, 0}));
  EXPECT_EQ(g.Corners[0], QPoint(0, 0));
  EXPECT_EQ(g.Center, QPoint(50, 20));
  EXPECT_TRUE(CN.Ops.empty());
}

TEST_F(ProjectImageTest, TheSelectedPictureShowsItsHandles) {
  const int i = AddPicture(0, {50, 20, 0}, {30, 10, 0});
  Draw(i, 1);
  EXPECT_EQ(FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kPoint; }).size(), 5u);
  EXPECT_EQ(CirclesAt(CN, QPoint(230, 60)).size(), 1u);
  const auto frame = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine; });
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0]->Style, psDot);
  EXPECT_EQ(frame[0]->Rgb(), 0x0000FF);
}

TEST_F(ProjectImageTest, APictureIsRegisteredOnceAndDroppedWithTheProjectPicture) {
  const int i = AddPicture(0, {50, 20, 0}, {30, 10, 0});
  Draw(i);
  Draw(i);
  EXPECT_EQ(CN.Added, 1);
  bike.Images.clear();
  pictures.Prune(bike);
  EXPECT_EQ(CN.Deleted, 1);
}

}  // namespace
