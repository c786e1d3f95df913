// The bike picture on the raster canvas, checked by its pixels: tyres round their axles, marks on
// their points, hidden wheels absent, a ghost transparent in its own colour, pictures in place.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>

#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/test_pictures.h"
#include "drawing/drawing_gr32.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

class BikePixelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // Only the bike itself: every switch off.
  static TBikeViewState PlainView() {
    TBikeViewState view = AllOnView(kWidth, kHeight);
    view.Options = TDisplayOptions{};
    return view;
  }

  QImage Draw(TFrameCalculator& Bike, TBikeViewState& View, const QString& Name,
              const TGhostBikes& Ghosts = {}) {
    QImage picture;
    TDrawingGR32 canvas(&picture);
    canvas.Resize(kWidth, kHeight);
    canvas.BeginDrawing(true, nullptr);
    result = DrawQuivertC(canvas, Bike, View, true, true, Ghosts);
    canvas.EndDrawing();
    SavePicture(picture, Name);
    return picture;
  }

  QPoint Shown(TPointIndex P) const {
    const TQvPoint p = result.DrawPointsScreen->Get3(P);
    return {int(p.X), int(p.Y)};
  }

  // The farthest drawn pixel from Centre along a direction, looked for around Expected pixels.
  static int Edge(const QImage& Picture, QPoint Centre, QPoint Dir, int Expected) {
    int edge = -1;
    for (int d = Expected - 12; d <= Expected + 12; ++d) {
      const QPoint p = Centre + Dir * d;
      if (Picture.rect().contains(p) && qAlpha(Picture.pixel(p)) > 40) edge = d;
    }
    return edge;
  }

  TBikeDrawResult result;
};

TEST_F(BikePixelsTest, TyresAreRoundTheirAxles) {
  const auto bike = FourBarBike();
  for (const int rear : {0, 120}) {
    SCOPED_TRACE(rear);
    TBikeViewState view = PlainView();
    view.RearPos = rear;
    const QImage picture = Draw(*bike, view, QStringLiteral("pixels tyres %1").arg(rear));
    const double zoom = view.VP.Zoom;
    const int rearOuter = int(std::lrint(bike->GetRWheelOuterRadius() * zoom));
    const int frontOuter = int(std::lrint(bike->GetFWheelOuterRadius() * zoom));
    // Left and below the rear axle, right and below the front axle, nothing but the tyre.
    EXPECT_NEAR(Edge(picture, Shown(piRW), QPoint(-1, 0), rearOuter), rearOuter, 1.5);
    EXPECT_NEAR(Edge(picture, Shown(piRW), QPoint(0, 1), rearOuter), rearOuter, 1.5);
    EXPECT_NEAR(Edge(picture, Shown(piFW), QPoint(1, 0), frontOuter), frontOuter, 1.5);
    EXPECT_NEAR(Edge(picture, Shown(piFW), QPoint(0, 1), frontOuter), frontOuter, 1.5);
  }
}

TEST_F(BikePixelsTest, AHiddenWheelLeavesItsPixelsEmpty) {
  const auto bike = FourBarBike();
  TBikeViewState view = PlainView();
  view.SetOption(cbHideWheel, true);
  const QImage picture = Draw(*bike, view, QStringLiteral("pixels hidden wheel"));
  const int middle =
      int(std::lrint((bike->GetRWheelOuterRadius() + bike->GetRWheelInnerRadius()) / 2 * view.VP.Zoom));
  for (const QPoint dir : {QPoint(-1, 0), QPoint(0, 1)})
    EXPECT_EQ(qAlpha(picture.pixel(Shown(piRW) + dir * middle)), 0);
}

TEST_F(BikePixelsTest, APivotMarkIsARingOnItsPoint) {
  const auto bike = FourBarBike();
  TBikeViewState view = PlainView();
  view.RearPos = 60;
  const QImage picture = Draw(*bike, view, QStringLiteral("pixels marks"));
  const int radius = int(std::lrint(10 * view.VP.Zoom));
  for (TPointIndex p : {piSHK1, piL1L2}) {
    // The ring in the pivot colour, the same on both sides of the point.
    for (const QPoint dir : {QPoint(-1, 0), QPoint(1, 0)}) {
      const QColor c = QColor::fromRgba(picture.pixel(Shown(p) + dir * radius));
      EXPECT_EQ(c.alpha(), 255) << p;
      EXPECT_NEAR(c.red(), 0x40, 24) << p;
      EXPECT_NEAR(c.blue(), 0x60, 24) << p;
    }
  }
}

TEST_F(BikePixelsTest, AGhostIsTransparentInItsOwnColour) {
  const auto bike = FourBarBike();
  const auto ghost = MakeDrawBike(FixtureBikes()[0]);
  // Small wheels, inside the own ones' rims; the ghost stands level like the own bike.
  ghost->RWSize1 = 20;
  ghost->FWSize1 = 20;
  TBikeViewState view = PlainView();
  view.ShowGhostBikes = true;
  view.PolyFillMode = fmFilled;
  const QImage picture = Draw(*bike, view, QStringLiteral("pixels ghost"), {{ghost.get(), PlainView()}});
  const double zoom = view.VP.Zoom;
  const auto tyreMiddle = [zoom](const TFrameCalculator& B) {
    return int(std::lrint((B.GetRWheelOuterRadius() + B.GetRWheelInnerRadius()) / 2 * zoom));
  };
  ASSERT_LT(ghost->GetRWheelOuterRadius(), bike->GetRWheelInnerRadius() - 10);
  const QColor own = QColor::fromRgba(picture.pixel(Shown(piRW) - QPoint(tyreMiddle(*bike), 0)));
  const QColor shade = QColor::fromRgba(picture.pixel(Shown(piRW) - QPoint(tyreMiddle(*ghost), 0)));
  // The own tyre at 44 of 255, the ghost's at half that, in a pale cyan.
  EXPECT_NEAR(own.alpha(), 44, 3);
  EXPECT_NEAR(shade.alpha(), 22, 3);
  const QColor plain = QColor::fromRgb(picture.pixel(Shown(piRW) - QPoint(tyreMiddle(*ghost), 0)));
  EXPECT_GT(plain.green(), plain.red());
  EXPECT_GT(plain.blue(), plain.red());
}

TEST_F(BikePixelsTest, BackgroundPicturesLieWhereTheyArePlaced) {
  const auto bike = FourBarBike();
  QImage red(40, 20, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const int onBike = bike->ImageAdd(std::make_unique<QImage>(red), 0);
  ASSERT_GE(onBike, 0);
  bike->Images[size_t(onBike)].Attach = 0;
  bike->Images[size_t(onBike)].Pos = {200, 300, 0};
  bike->Images[size_t(onBike)].Size = {100, 50, 0};
  QImage blue = red;
  blue.fill(Qt::blue);
  const int onWindow = bike->ImageAdd(std::make_unique<QImage>(blue), 0);
  bike->Images[size_t(onWindow)].Attach = -2;
  bike->Images[size_t(onWindow)].Pos = {-20, 30, 0};
  bike->Images[size_t(onWindow)].Size = {60, 40, 0};

  TBikeViewState view = PlainView();
  const QImage picture = Draw(*bike, view, QStringLiteral("pixels pictures"));
  const int x = int(std::lrint(view.VP.GetX(200, 300))), y = int(std::lrint(view.VP.GetY(200, 300)));
  EXPECT_EQ(QColor::fromRgba(picture.pixel(x, y)), QColor(Qt::red));
  // A picture fixed on the window starts at its left edge, and the project keeps it there.
  EXPECT_EQ(QColor::fromRgba(picture.pixel(1, 50)), QColor(Qt::blue));
  EXPECT_EQ(QColor::fromRgba(picture.pixel(58, 50)), QColor(Qt::blue));
  EXPECT_EQ(qAlpha(picture.pixel(62, 50)), 0);
  EXPECT_DOUBLE_EQ(bike->Images[size_t(onWindow)].Pos[0], 0);
  EXPECT_DOUBLE_EQ(bike->Images[size_t(onWindow)].Pos[1], 30);
}

}  // namespace
