// Pictures of plots checked by property: a curve's pixel where a known point maps, empty cells of
// the grid, point markers, bands, exchanged axes and the shaded parts outside a highlight.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drawing/graph_draw.h"
#include "drawing/tests/graph_test_curves.h"

using graphtest::Curve;
using graphtest::Keep;
using graphtest::Picture;

namespace {

constexpr TColor kRed = 0x0000FF;
const QRgb kWhite = qRgb(255, 255, 255);

bool Reddish(QRgb c) {
  return qRed(c) > 180 && qGreen(c) < 140 && qBlue(c) < 140;
}

// Some pixel within radius of p is reddish.
bool RedNear(const QImage& image, QPoint p, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (image.rect().contains(p + QPoint(dx, dy)) && Reddish(image.pixel(p + QPoint(dx, dy)))) return true;
    }
  }
  return false;
}

class GraphPictureTest : public ::testing::Test {
 protected:
  TGraphStyle Red() const { return TGraphStyle::Create(kRed, 2, psSolid, true, true); }
  // Centre of the grid cell right of x0 and above y0 (values on grid lines).
  QPoint CellCentre(const TGraphDraw& g, double x0, double y0) const {
    const double x = x0 + g.XStep() / 2;
    const double y = y0 + g.YStep(ggOne) / 2;
    return g.ChangeXY() ? QPoint(g.YToPixel(ggOne, y), g.XToPixel(x))
                        : QPoint(g.XToPixel(x), g.YToPixel(ggOne, y));
  }

  TRealCollection line = Curve([](double x) { return 2 + 0.02 * x; });
};

TEST_F(GraphPictureTest, TheCurvePassesWhereItsPointsMapAndEmptyCellsStayWhite) {
  TGraphDraw g("lev", "Leverage ratio", "p", "Travel", false, {});
  g.AddGroup("lev", "", "Bike", "Leverage", "", Red(), &line, ggOne);
  g.DrawCrossHair = false;
  QImage image = Picture(1200, 800);
  g.Draw(image, false);
  Keep(image, "plot-leverage");
  for (double x : {0.0, 37.0, 100.0, 150.0}) {
    const QPoint p(g.XToPixel(x), g.YToPixel(ggOne, line.At(x)));
    EXPECT_TRUE(RedNear(image, p)) << "x " << x;
  }
  // Far below the curve, between grid lines: nothing drawn.
  const QPoint empty = CellCentre(g, 140, g.YMin(ggOne));
  EXPECT_GT(std::abs(empty.y() - g.YToPixel(ggOne, line.At(140 + g.XStep() / 2))), 20);
  EXPECT_EQ(image.pixel(empty), kWhite);
  // Outside the plot on the right: nothing drawn either.
  const QRect a = g.LastDrawAreaRect();
  EXPECT_EQ(image.pixel(a.left() + a.width() + 20, a.center().y()), kWhite);
}

TEST_F(GraphPictureTest, ExchangedAxesRunXUpward) {
  TGraphDraw g("path", "Axle path", "p", "Forward", true, {});
  g.AddGroup("path", "", "Bike", "Travel", "", Red(), &line, ggOne);
  QImage image = Picture(500, 700);
  g.Draw(image, false);
  Keep(image, "plot-exchanged");
  EXPECT_GT(g.XToPixel(g.XMin()), g.XToPixel(g.XMax()));  // screen y falls as X grows
  for (double x : {10.0, 80.0, 140.0}) {
    const QPoint p(g.YToPixel(ggOne, line.At(x)), g.XToPixel(x));
    EXPECT_TRUE(RedNear(image, p)) << "x " << x;
    EXPECT_NEAR(g.PixelToX(p.x(), p.y()), x, 0.5);
  }
}

TEST_F(GraphPictureTest, EditableCurvesShowTheirPointsAndNeedTwo) {
  TRealCollection two(10);
  two.Add(20, 3);
  two.Add(120, 4);
  TGraphDraw g("spring", "Spring", "p", "Stroke", false, {goEnableMovePointY1});
  g.AddGroup("spring", "", "Shock", "Force", "", Red().SetYMinRange(4), &two, ggOne);
  g.DrawCrossHair = false;
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  Keep(image, "plot-editable");
  for (const TCollDblItem& p : two.Items()) {
    const QPoint at(g.XToPixel(p.x), g.YToPixel(ggOne, p.y));
    // The marker square covers the point and its neighbours in full colour.
    EXPECT_TRUE(Reddish(image.pixel(at + QPoint(1, 1)))) << p.x;
    EXPECT_TRUE(Reddish(image.pixel(at + QPoint(-1, -1)))) << p.x;
  }
  EXPECT_TRUE(RedNear(image, {g.XToPixel(70), g.YToPixel(ggOne, 3.5)}));

  two.RemoveLastItem();
  g.Draw(image, false);
  const QPoint lone(g.XToPixel(20), g.YToPixel(ggOne, 3));
  EXPECT_FALSE(RedNear(image, lone, 3));
}

TEST_F(GraphPictureTest, BandsFillBetweenTheirTables) {
  TRealCollection low = Curve([](double) { return 1; });
  TRealCollection high = Curve([](double) { return 3; });
  TGraphDraw g("band", "Band", "p", "Travel", false, {});
  g.AddGroup("band", "", "Bike", "Range", "", Red().SetYMinRange(6), &high, ggOne, &low);
  g.DrawCrossHair = false;
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  Keep(image, "plot-band");
  const QRgb inside = image.pixel(g.XToPixel(77), g.YToPixel(ggOne, 2.1));
  EXPECT_GT(qRed(inside), qGreen(inside) + 40);  // half-transparent red over white
  EXPECT_GT(qGreen(inside), 60);
  EXPECT_EQ(image.pixel(g.XToPixel(77), g.YToPixel(ggOne, 0.25)), kWhite);
}

TEST_F(GraphPictureTest, OutsideTheHighlightTheCellsAreShaded) {
  TGraphDraw g("lev", "Highlight", "p", "Travel", false, {goXHighlightRange});
  g.AddGroup("lev", "", "Bike", "Leverage", "", Red(), &line, ggOne);
  g.SetXHighlightRange("40-100");
  g.DrawCrossHair = false;
  QImage image = Picture(800, 500);
  g.Draw(image, false);
  Keep(image, "plot-highlight");
  ASSERT_TRUE(g.XHLActive());
  const QRgb shaded = image.pixel(CellCentre(g, 0, g.YMin(ggOne)));
  EXPECT_NE(shaded, kWhite);
  EXPECT_GT(qGreen(shaded), 200);
  EXPECT_EQ(image.pixel(CellCentre(g, 60, g.YMin(ggOne))), kWhite);
  EXPECT_NE(image.pixel(CellCentre(g, 140, g.YMin(ggOne))), kWhite);
}

TEST_F(GraphPictureTest, TheCrossHairMarksEachCurvesValue) {
  TGraphDraw g("lev", "Cross", "p", "Travel", false, {});
  g.AddGroup("lev", "", "Bike", "Leverage", "", Red(), &line, ggOne);
  g.CrossHairX = 75;
  QImage image = Picture(800, 500);
  g.Draw(image, false);
  const int y = g.YToPixel(ggOne, line.At(75));
  // The dotted mark runs from the left edge to the crosshair at the curve's height.
  const int from = g.LastDrawAreaRect().left() + 3;
  int red = 0;
  for (int x = from; x < g.XToPixel(75) - 3; ++x) red += RedNear(image, {x, y}, 0) ? 1 : 0;
  EXPECT_GT(red, (g.XToPixel(75) - from) / 5);
}

TEST_F(GraphPictureTest, WildValuesAreDrawnClippedWithoutHarm) {
  TRealCollection wild = Curve([](double x) { return x < 50 ? 2.0 : x < 60 ? std::nan("") : 1e300; });
  TGraphDraw g("w", "Wild", "p", "Travel", false, {});
  g.AddGroup("w", "", "Bike", "Leverage", "", Red().SetYMax(10), &wild, ggOne);
  g.CrossHairX = 1e12;
  QImage image = Picture(400, 300);
  g.Draw(image, false);
  EXPECT_TRUE(RedNear(image, {g.XToPixel(20), g.YToPixel(ggOne, 2)}));
  EXPECT_EQ(image.pixel(g.LastDrawAreaRect().left() + g.LastDrawAreaRect().width() + 10, 150), kWhite);
}

// A jump of more than a twentieth of the plot height between two samples is a step: straight up
// at the old sample, then across at the new height; a slope of one pixel would tint two columns.
TEST_F(GraphPictureTest, AJumpIsDrawnUpThenAcross) {
  TRealCollection jump(10);
  jump.Add(0, 0);
  jump.Add(70, 0);
  jump.Add(70.0001, 10);
  jump.Add(150, 10);
  TGraphDraw g("j", "Jump", "p", "Travel", false, {});
  g.AddGroup("j", "", "Bike", "Height", "", TGraphStyle::Create(kRed, 1, psSolid, true, true), &jump, ggOne);
  g.DrawCrossHair = false;
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  Keep(image, "plot-jump");
  const QRect a = g.LastDrawAreaRect();
  for (const double level : {3.3, 5.6, 7.7}) {
    const int y = g.YToPixel(ggOne, level);
    std::vector<int> tinted;
    for (int x = a.left(); x <= a.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) - qGreen(c) > 30) tinted.push_back(x);
    }
    ASSERT_EQ(tinted.size(), 1u) << "at " << level;
    EXPECT_TRUE(Reddish(image.pixel(tinted[0], y))) << "at " << level;
    EXPECT_NEAR(tinted[0], g.XToPixel(70), 1);
  }
}

}  // namespace
