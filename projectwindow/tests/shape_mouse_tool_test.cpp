// The shape mouse tool on a fake window (one pixel a millimetre): drags snap to the point under
// the mouse and leave out the point an element drag carries, element turns are rounded to the
// angle snap step, and the pen and turn tools show the program's own cursors.

#include "projectwindow/shape_mouse_tool.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <numbers>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_view_state.h"
#include "projectwindow/poly_tools.h"
#include "projectwindow/shape_host.h"
#include "projectwindow/tool_cursors.h"

namespace {

// Feeds made-up presses, moves and releases to a TShapeMouseTool and checks what reaches its host.
// The fixture selects element 1 and joins one fake host, one TPolyTools and one tool; a test sets
// the tool and action, sends events built by ShapeAt and reads the outcome. Element drags are read
// from the steps the host recorded, a new outline from polys.NewPoly, and picture presses from the
// Selected flag and the view's MouseMode.
constexpr double kAngleSnap = 0.0017453292519943296;

// Holds the movement since the previous step, not since the press, so a drag's total is the sum of
// its steps.
struct TShapeStep {
  double Dx, Dy, RotDeg;
};

class TFakeShapeHost : public TShapeHost {
 public:
  TFrameCalculator& ShapeBike() override { return Bike; }
  TBikeViewState& ShapeView() override { return View; }
  QPointF WorldToScreen(QPointF World) override { return World; }
  QPointF ScreenToWorld(QPointF Screen) override { return Screen; }
  void UndoLevel(int) override { ++Undos; }
  void PolysUpdated() override {}
  void Redraw() override {}
  void ControlsChanged() override {}
  void Inform(const QString&) override {}
  void Warn(const QString&) override {}
  QString TransformElements(double dx, double dy, double RotDeg, QPointF) override {
    // The step is recorded but nothing moves, so Points stay where the test put them between two
    // drags.
    Steps.push_back({dx, dy, RotDeg});
    return {};
  }
  void ElementsCommitted() override {}
  // Lengths snap to whole centimetres, so that a snapped step shows.
  double Snap(double Length) override { return std::round(Length / 10) * 10; }
  TSnapPoint SnapPointAt(QPoint Screen, TPointIndex Except) override {
    // The first match in list order wins, within a square of 3 pixels either way: a mouse at (54,
    // 45) hits a point at (52, 47), 2 off on both axes. Except is passed over even when the mouse
    // is right on it.
    for (const auto& [index, at] : Points)
      if (index != Except && std::abs(Screen.x() - at.x()) <= 3 && std::abs(Screen.y() - at.y()) <= 3)
        return {index, at};
    return {};
  }
  TImageScreenGeometry ImageGeometry(int Index) override {
    return Index >= 0 && Index < static_cast<int>(Pictures.size()) ? Pictures[size_t(Index)]
                                                                   : TImageScreenGeometry{};
  }

  TFrameCalculator Bike;
  std::vector<TImageScreenGeometry> Pictures;  // where each picture of the bike is drawn
  TBikeViewState View;
  std::vector<std::pair<TPointIndex, QPointF>> Points;
  std::vector<TShapeStep> Steps;
  int Undos = 0;
};

// World keeps the fraction that Screen rounds away: (20, 7.3) gives 7.3 in World and 7 in Screen.
TToolEvent ShapeAt(double x, double y, Qt::MouseButton Button = Qt::LeftButton) {
  TToolEvent e;
  e.World = QPointF(x, y);
  e.Screen = QPoint(int(std::lround(x)), int(std::lround(y)));
  e.Button = Button;
  e.Buttons = Button;
  return e;
}

class ShapeMouseToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.View.SelectedElements.Include(1);
    tool.Tool = bElements;
  }
  // The order counts: polys is built from host, and tool from both, so host must be declared
  // first.
  TFakeShapeHost host;
  TPolyTools polys{host};
  TShapeMouseTool tool{host, polys};
};

TEST_F(ShapeMouseToolTest, AnElementDragSnapsToAPointButNotToTheOneItCarries) {
  host.Points = {{7, QPointF(52, 47)}};
  tool.ElemAction = eaMove;
  // From empty space: away from points a step is rounded, onto the point it lands exactly.
  tool.Press(ShapeAt(0, 0));
  tool.Move(ShapeAt(33, 0));
  tool.Move(ShapeAt(54, 45));
  tool.Release(ShapeAt(54, 45));
  // The first step is 33 rounded to 30. The second must end on (52, 47), so it is what remains, 52
  // - 30 = 22 and 47 - 0. The release at the same place adds no step, and one undo level covers
  // the whole drag.
  ASSERT_EQ(host.Steps.size(), 2u);
  EXPECT_DOUBLE_EQ(host.Steps[0].Dx, 30);
  EXPECT_DOUBLE_EQ(host.Steps[0].Dy, 0);
  EXPECT_DOUBLE_EQ(host.Steps[1].Dx, 22);
  EXPECT_DOUBLE_EQ(host.Steps[1].Dy, 47);
  EXPECT_EQ(host.Undos, 1);

  // From the point: the drag starts on it and the point it carries along is no target.
  host.Steps.clear();
  tool.Press(ShapeAt(53, 48));
  tool.Move(ShapeAt(81, 48));
  tool.Release(ShapeAt(81, 48));
  ASSERT_EQ(host.Steps.size(), 1u);
  EXPECT_DOUBLE_EQ(host.Steps[0].Dx, 30);  // 81 - 52, rounded
  EXPECT_DOUBLE_EQ(host.Steps[0].Dy, 0);
}

TEST_F(ShapeMouseToolTest, AnElementTurnIsRoundedToTheAngleSnapStep) {
  tool.ElemAction = eaRotate;
  tool.Press(ShapeAt(0, 0));
  tool.Move(ShapeAt(20, 0));  // leaves the dead zone: the turn starts here
  tool.Move(ShapeAt(20, 7.3));
  tool.Release(ShapeAt(20, 7.3));
  ASSERT_FALSE(host.Steps.empty());
  // The elements turn by half the angle the mouse covers round the press point: atan2(7.3, 20) is
  // about 20.05 degrees, so about 10.026 is expected before rounding.
  const double half = std::atan2(7.3, 20) * 180 / std::numbers::pi / 2;
  const TShapeStep& s = host.Steps.back();
  // The nearest multiple is 574 steps, about 10.018 degrees. Rounding to tenths would give 10.0,
  // which is 0.018 away and so caught by the 0.01 margin of the last check.
  EXPECT_NEAR(s.RotDeg, half, kAngleSnap / 2 + 1e-12);
  EXPECT_NEAR(s.RotDeg / kAngleSnap, std::round(s.RotDeg / kAngleSnap), 1e-6);
  EXPECT_GT(std::abs(s.RotDeg - std::round(half * 10) / 10), 0.01) << "not a tenth of a degree";
}

TEST_F(ShapeMouseToolTest, ANewOutlineStartsOnThePointUnderTheMouse) {
  host.Points = {{3, QPointF(100, 60)}};
  tool.Tool = bPolygons;
  tool.PolyAction = paNew;
  tool.Press(ShapeAt(102, 58));
  tool.Release(ShapeAt(102, 58));
  // No point is in reach of this press, so the second corner stays at the mouse.
  tool.Press(ShapeAt(150, 60));
  ASSERT_NE(polys.NewPoly, nullptr);
  ASSERT_EQ(polys.NewPoly->Count(), 2);
  EXPECT_DOUBLE_EQ(polys.NewPoly->X(0), 100);
  EXPECT_DOUBLE_EQ(polys.NewPoly->Y(0), 60);
  EXPECT_DOUBLE_EQ(polys.NewPoly->X(1), 150);
}

TEST_F(ShapeMouseToolTest, APressOnAPicturesOutlineOrInsideItSelectsThePicture) {
  // One picture drawn over the screen rectangle (10, 10)-(60, 40).
  TFrameCalcImage picture;
  picture.Size = {50, 30, 0};
  host.Bike.Images.push_back(std::move(picture));
  TImageScreenGeometry g;
  g.Corners = {QPoint(10, 10), QPoint(60, 10), QPoint(60, 40), QPoint(10, 40)};
  g.Center = QPoint(35, 25);
  g.RotHandle = QPoint(60, 25);
  host.Pictures = {g};
  // The sides and the corner (60, 40) count as part of the picture; one pixel beyond a side, as at
  // (61, 33), is a miss.
  const struct {
    int X, Y;
    bool Selected;
  } cases[] = {{30, 20, true}, {20, 10, true},  {60, 33, true},  {25, 40, true}, {10, 18, true},
               {60, 40, true}, {61, 33, false}, {25, 41, false}, {9, 18, false}, {100, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
    // The flag and the tool are fresh for each case but the view is shared, so the miss that
    // follows a hit also shows that mmImageMove does not linger.
    host.Bike.Images[0].Selected = false;
    TShapeMouseTool images{host, polys};
    images.Tool = bImages;
    images.Press(ShapeAt(c.X, c.Y));
    EXPECT_EQ(host.Bike.Images[0].Selected, c.Selected);
    EXPECT_EQ(host.View.MouseMode, c.Selected ? mmImageMove : mmNone);
  }
  host.View.MouseMode = mmNone;
}

TEST_F(ShapeMouseToolTest, PenAndTurnToolsShowTheProgramsCursors) {
  const auto same = [](const QCursor& c, const QImage& picture) {
    // QImage equality also compares formats, and the pixmap may hand back another one, hence the
    // conversion.
    return c.shape() == Qt::BitmapCursor && c.pixmap().toImage().convertToFormat(picture.format()) == picture;
  };
  ASSERT_FALSE(PenCursorImage().isNull());
  ASSERT_NE(PenCursorImage(), RotateCursorImage());
  // Both are seen: more than a few pixels drawn, and black ones among them.
  for (const QImage* picture : {&PenCursorImage(), &RotateCursorImage()}) {
    int drawn = 0, black = 0;
    for (int y = 0; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x) {
        const QRgb p = picture->pixel(x, y);
        drawn += qAlpha(p) > 128;
        black += qAlpha(p) > 128 && qGray(p) < 64;
      }
    EXPECT_GT(drawn, 40);
    EXPECT_GT(black, 20);
  }
  EXPECT_EQ(PenCursor().hotSpot(), QPoint(1, 30));
  EXPECT_EQ(RotateCursor().hotSpot(), QPoint(16, 16));

  const struct {
    TToolbarButton1 Tool;
    TPolyAction Poly;
    TElemAction Elem;
    const QImage* Picture;  // nil: a cursor of the system
  } cases[] = {{bPolygons, paNew, eaMove, &PenCursorImage()},
               {bPolygons, paInsPoint, eaMove, &PenCursorImage()},
               {bPolygons, paRotate, eaMove, &RotateCursorImage()},
               {bPolygons, paSelect, eaMove, nullptr},
               {bElements, paSelect, eaRotate, &RotateCursorImage()},
               {bElements, paSelect, eaMove, nullptr}};
  // One tool serves all the cases, so ToolCursor must follow the fields as they are at the call.
  for (const auto& c : cases) {
    tool.Tool = c.Tool;
    tool.PolyAction = c.Poly;
    tool.ElemAction = c.Elem;
    const QCursor cursor = tool.ToolCursor();
    SCOPED_TRACE(testing::Message() << int(c.Tool) << " " << int(c.Poly) << " " << int(c.Elem));
    if (c.Picture)
      EXPECT_TRUE(same(cursor, *c.Picture));
    else
      EXPECT_NE(cursor.shape(), Qt::BitmapCursor);
  }
}

}  // namespace
