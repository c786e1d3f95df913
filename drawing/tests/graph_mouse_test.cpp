// The plot's answers to the mouse: value hints, snapping to points of editable curves, dragging
// under the ordering options, and the watermark link.

#include <gtest/gtest.h>

#include <QPainter>

#include "drawing/graph_draw.h"
#include "drawing/tests/graph_test_curves.h"
#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

using graphtest::Curve;
using graphtest::Picture;
using graphtest::Style;

namespace {

// A shock curve editor's plot: five points that the user drags, in rising order.
class GraphMouseTest : public ::testing::Test {
 protected:
  // The points are (0, 100), (10, 150) up to (40, 300). The plot is drawn here because snapping
  // and the pixel conversions work from the last drawing.
  GraphMouseTest() : g("spring", "Spring", "p", "Stroke", false, {goEnableMovePointY1}) {
    for (int i = 0; i <= 4; ++i) points.Add(10.0 * i, 100.0 + 50 * i);
    // Room above and below the points to drag them into.
    g.AddGroup("spring", "", "Shock", "Force", "N", Style().SetYMinRange(600), &points, ggOne);
    Draw();
  }
  // The length unit is set by a free function rather than per plot, so it is put back to
  // millimetres for the tests that follow.
  ~GraphMouseTest() override { SetMetricType(mtMM); }

  // Call this again after changing curves or replacing the points, so that the pixel mapping fits
  // the new contents.
  void Draw() {
    image = Picture(600, 400);
    g.Draw(image, false);
  }
  // Screen position of point i of the table.
  QPoint At(int i) const {
    // The table is read at each call, so once a drag has changed the point, the same index gives
    // its new place.
    const TCollDblItem& p = points.Items()[i];
    return {g.XToPixel(p.x), g.YToPixel(ggOne, p.y)};
  }
  TGraphMouseReply Move(QPoint p) { return g.HandleMouseMove(p.x(), p.y(), {}); }
  // Presses on point i, moves by dy pixels and releases.
  void Drag(int i, int dy) {
    // The move must come before the press: it snaps to the point, and the press drags whatever is
    // snapped.
    Move(At(i));
    g.HandleMouseDown(At(i).x(), At(i).y(), Qt::LeftButton, {});
    Move(At(i) + QPoint(0, dy));
    g.HandleMouseUp(At(i).x(), At(i).y() + dy, Qt::LeftButton, {});
  }
  double Y(int i) const { return points.Items()[i].y; }

  // Declared before the plot, which holds a pointer to this table and edits it in place when a
  // point is dragged; members are destroyed in reverse order, so the table outlives the plot.
  TRealCollection points{10};
  TGraphDraw g;
  QImage image;
};

// The range's far end maps to left + width, one pixel beyond QRect::right(). Going to a pixel and
// back rounds to whole pixels, so the tolerance is the value of one pixel.
TEST_F(GraphMouseTest, PixelsAndValuesConvertBothWays) {
  const QRect a = g.LastDrawAreaRect();
  EXPECT_EQ(g.XToPixel(g.XMin()), a.left());
  EXPECT_EQ(g.XToPixel(g.XMax()), a.left() + a.width());
  EXPECT_EQ(g.YToPixel(ggOne, g.YMin(ggOne)), a.top() + a.height());
  EXPECT_NEAR(g.PixelToX(g.XToPixel(25), 0), 25, (g.XMax() - g.XMin()) / a.width());
  EXPECT_NEAR(g.PixelToY(0, g.YToPixel(ggOne, 230), ggOne), 230,
              (g.YMax(ggOne) - g.YMin(ggOne)) / a.height());
}

// A snapped point gives a hint in brackets with its own table values; without a snap the hint
// lists the curves' values at the mouse, one per line split by a carriage return.
TEST_F(GraphMouseTest, APointFivePixelsAwaySnapsAndSixDoNot) {
  TGraphMouseReply r = Move(At(2) + QPoint(0, 5));
  EXPECT_EQ(g.SnapIndex(), 0);
  EXPECT_EQ(g.SnapXIndex(), 2);
  EXPECT_EQ(g.SnapGroupNo(), 1);
  EXPECT_EQ(r.Cursor, Qt::PointingHandCursor);
  EXPECT_EQ(r.Hint, "(Stroke: 20.0 ; Force: 200.00 N)");

  r = Move(At(2) + QPoint(0, 6));
  EXPECT_EQ(g.SnapIndex(), -1);
  EXPECT_EQ(r.Cursor, Qt::ArrowCursor);
  EXPECT_TRUE(r.Hint.startsWith("Stroke: 20.0\r")) << r.Hint.toStdString();
}

TEST_F(GraphMouseTest, HintsListEveryCurveAtTheMouse) {
  TRealCollection low = Curve([](double) { return 1; }, 0, 40);
  TRealCollection high = Curve([](double) { return 3; }, 0, 40);
  TRealCollection shortCurve = Curve([](double) { return 2; }, 0, 10);
  // With editing off no point can snap, so the hint stays the list of curves.
  g.SetOption(goEnableMovePointY1, false);
  g.AddGroup("band", "", "Bike B", "Range", "", Style(), &high, ggTwo, &low);
  g.AddGroup("short", "", "", "Short", "", Style().SetNumModeY(nmPercent), &shortCurve, ggTwo);
  Draw();
  // At x = 30 the force is 100 + 5 * 30 = 250. The short curve ends at 10 and has no line here.
  // The band writes its lower value first, although its upper table was passed first.
  const TGraphMouseReply r = Move({g.XToPixel(30), 50});
  EXPECT_EQ(r.Hint, "Stroke: 30.0\rForce: 250.00 N - Shock\rRange: 1.00 .. 3.00 - Bike B");
  EXPECT_EQ(Move({g.XToPixel(5), 50}).Hint.split('\r').last(), "Short: 200.0%");

  // Left of the X range: nothing.
  const QRect a = g.LastDrawAreaRect();
  EXPECT_TRUE(Move({a.left() - 8, 50}).Hint.isEmpty());
}

// The value 2.3456 tells the modes apart by rounding: 2 as a whole number, 2.3 in degrees, 2.35 by
// default, and 234.6% after multiplying by 100.
TEST_F(GraphMouseTest, EachNumberModeWritesItsHintValue) {
  TRealCollection value = Curve([](double) { return 2.3456; }, 0, 40);
  struct TCase {
    TNumMode mode;
    QString text;
  };
  const TCase cases[] = {{nmInteger, "Short: 2"},
                         {nmWord, "Short: 2"},
                         {nmDeg, "Short: 2.3" + DegreeSign()},
                         {nmPercent, "Short: 234.6%"},
                         {nmDefaultSpec1, "Short: 2.35"},
                         {nmFloat, "Short: 2.35"}};
  g.SetOption(goEnableMovePointY1, false);
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Clears the previous curve, in the first pass the fixture's own, so that the last hint line
    // belongs to this case.
    g.RemoveGraph(nullptr);
    g.AddGroup("v", "", "", "Short", "", Style().SetNumModeY(c.mode), &value, ggOne);
    Draw();
    EXPECT_EQ(Move({g.XToPixel(20), 50}).Hint.split('\r').last(), c.text);
  }
}

TEST(GraphMouseAxes, ExchangedAxesNameXByTheCurveAndYByTheTravel) {
  TRealCollection path = Curve([](double x) { return 0.5 * x; }, 0, 100);
  TGraphDraw g("path", "Axle path", "p", "Travel", true, {});
  g.AddGroup("path", "", "", "Rearward", "", Style(), &path, ggOne);
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  const QRect a = g.LastDrawAreaRect();
  // X runs upward: the middle of the area's height is the middle of the X range.
  const TGraphMouseReply r = g.HandleMouseMove(a.left() + 20, a.top() + a.height() / 2, {});
  const QStringList lines = r.Hint.split('\r');
  // Stops the test here if the count differs, since both lines are indexed below.
  ASSERT_EQ(lines.size(), 2) << r.Hint.toStdString();
  EXPECT_TRUE(lines[0].startsWith("Rearward: ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Travel: ")) << lines[1].toStdString();
}

// The range spans at least 600 over fewer than 400 pixels, so 200 pixels are worth at least 300.
// Point 2 would thus go from 200 to below its predecessor's 150, and is held there. Equal values
// are allowed. Positive dy is downward and lowers the value.
TEST_F(GraphMouseTest, RisingOrderKeepsADraggedPointBetweenItsNeighbours) {
  g.SetOption(goMovePointYAscEq, true);
  Drag(2, 200);  // far down: stops at its predecessor
  EXPECT_DOUBLE_EQ(Y(2), Y(1));
  Drag(2, -200);  // far up: stops at its successor
  EXPECT_DOUBLE_EQ(Y(2), Y(3));
  Drag(0, 100);  // the first point has no lower bound
  EXPECT_LT(Y(0), 100);
  Drag(4, -100);  // the last point has no upper bound
  EXPECT_GT(Y(4), 300);
  for (int i = 1; i < points.Count(); ++i) EXPECT_LE(Y(i - 1), Y(i)) << i;
  for (int i = 0; i < points.Count(); ++i) EXPECT_DOUBLE_EQ(points.Items()[i].x, 10.0 * i);
  EXPECT_EQ(g.State(), gsNone);
}

TEST_F(GraphMouseTest, FallingOrderKeepsADraggedPointBetweenItsNeighbours) {
  // The curve keeps its pointer to this table, so refilling it and drawing again is enough; the
  // curve need not be added anew.
  points.FreeAll();
  for (int i = 0; i <= 4; ++i) points.Add(10.0 * i, 300.0 - 50 * i);
  Draw();
  g.SetOption(goMovePointYDescEq, true);
  Drag(2, -200);
  EXPECT_DOUBLE_EQ(Y(2), Y(1));
  Drag(2, 200);
  EXPECT_DOUBLE_EQ(Y(2), Y(3));
  for (int i = 1; i < points.Count(); ++i) EXPECT_GE(Y(i - 1), Y(i)) << i;
}

// The value changes by the mouse's travel times the value per pixel: 10 pixels up add 10 *
// perPixel to 150. The 40 pixels sideways are ignored, so x stays 10.
TEST_F(GraphMouseTest, AFreeDragMovesThePointByTheMouse) {
  const double perPixel = (g.YMax(ggOne) - g.YMin(ggOne)) / g.LastDrawAreaRect().height();
  Move(At(1));
  g.HandleMouseDown(At(1).x(), At(1).y(), Qt::LeftButton, {});
  EXPECT_EQ(g.State(), gsPointDragging);
  EXPECT_TRUE(Move(At(1) + QPoint(40, -10)).Result);
  EXPECT_NEAR(Y(1), 150 + 10 * perPixel, 1e-9);
  EXPECT_DOUBLE_EQ(points.Items()[1].x, 10);
  EXPECT_TRUE(g.PointDragged());
  EXPECT_TRUE(g.HandleMouseUp(0, 0, Qt::LeftButton, {}).Result);
  EXPECT_EQ(g.State(), gsNone);
}

// A release at the spot of the press counts as a click and leaves the drag running without a held
// button; the next release ends it.
TEST_F(GraphMouseTest, AClickOnAPointCarriesItUntilTheNextRelease) {
  Move(At(3));
  g.HandleMouseDown(At(3).x(), At(3).y(), Qt::LeftButton, {});
  EXPECT_TRUE(g.HandleMouseUp(At(3).x(), At(3).y(), Qt::LeftButton, {}).Result);
  EXPECT_EQ(g.State(), gsPointDragging);
  EXPECT_DOUBLE_EQ(g.SelectedX(), 30);
  EXPECT_TRUE(Move(At(3) + QPoint(0, -20)).Result);
  EXPECT_GT(Y(3), 250);
  EXPECT_TRUE(g.HandleMouseUp(0, 0, Qt::LeftButton, {}).Result);
  EXPECT_EQ(g.State(), gsNone);
}

TEST_F(GraphMouseTest, OtherButtonsAndGroupsThatMayNotBeEditedDoNotDrag) {
  Move(At(1));
  g.HandleMouseDown(At(1).x(), At(1).y(), Qt::RightButton, {});
  EXPECT_EQ(g.State(), gsNone);
  g.SetOption(goEnableMovePointY1, false);
  // Snapping is worked out on a mouse move, so the changed option needs another move to show.
  Move(At(1));
  EXPECT_EQ(g.SnapIndex(), -1);
  g.HandleMouseDown(At(1).x(), At(1).y(), Qt::LeftButton, {});
  EXPECT_EQ(g.State(), gsNone);
}

// The curve is removed while its point is being dragged. The next move must notice this, change
// nothing and reset the state.
TEST_F(GraphMouseTest, ADragWhoseCurveWentEndsQuietly) {
  Move(At(1));
  g.HandleMouseDown(At(1).x(), At(1).y(), Qt::LeftButton, {});
  g.RemoveGraph(nullptr);
  EXPECT_FALSE(Move(At(1) + QPoint(0, 10)).Result);
  EXPECT_EQ(g.State(), gsNone);
}

TEST_F(GraphMouseTest, TheWatermarkOpensItsWebLinkOnly) {
  QImage icon(60, 40, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::gray);
  g.WaterMarkIcon = icon;
  g.WaterMarkURL = "https://example.org/bikes";
  // The watermark's rectangle comes from drawing, so the icon must be drawn before its centre can
  // be aimed at.
  Draw();
  const QPoint c = g.WaterMarkRect().center();
  ASSERT_FALSE(g.WaterMarkRect().isEmpty());
  EXPECT_EQ(Move(c).Cursor, Qt::PointingHandCursor);
  EXPECT_EQ(g.HandleMouseUp(c.x(), c.y(), Qt::LeftButton, {}).OpenURL, "https://example.org/bikes");
  EXPECT_TRUE(g.HandleMouseUp(0, 0, Qt::LeftButton, {}).OpenURL.isEmpty());

  // The address is looked at on release, so no new drawing is needed; a local program path is not
  // passed on as something to open.
  g.WaterMarkURL = "/usr/bin/xterm";
  EXPECT_TRUE(g.HandleMouseUp(c.x(), c.y(), Qt::LeftButton, {}).OpenURL.isEmpty());
  g.RemoveWatermark();
  Draw();
  EXPECT_TRUE(g.WaterMarkRect().isEmpty());
}

// Before the first drawing there is no area to map to, and the conversions answer 0. The mouse is
// put at (0, 0) on purpose: points mapped to 0 would lie right under it, yet none may snap.
TEST(GraphMouseBeforeDrawing, NothingConvertsOrSnaps) {
  TRealCollection c = Curve([](double x) { return x; });
  TGraphDraw g("c", "t", "p", "X", false, {goEnableMovePointY1});
  g.AddGroup("c", "", "B", "Y", "", Style(), &c, ggOne);
  EXPECT_EQ(g.PixelToX(100, 100), 0);
  EXPECT_EQ(g.PixelToY(100, 100, ggOne), 0);
  EXPECT_EQ(g.XToPixel(10), 0);
  const TGraphMouseReply r = g.HandleMouseMove(0, 0, {});
  EXPECT_TRUE(r.Hint.isEmpty());
  EXPECT_EQ(g.SnapIndex(), -1);
}

}  // namespace
