/*
 * Drives TBikeMouseTool with hand-made mouse events against an in-memory host and checks what
 * comes out: the mode, the replies and the changes made to the host. A test sets up points, travel
 * bars or the values panel in the host, chooses a tool, then sends Press, Move and Release; the
 * tool asks the host what lies under the mouse and moves things through it. Host and tool are new
 * for each test but shared by the cases inside one, so a loop has to end its gesture and put back
 * what it changed. The last two tests check the text functions without a tool.
 */
#include "projectwindow/bike_mouse_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "bikepicture/tests/recording_canvas.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/pt_index.h"
#include "projectwindow/mouse_mode_overlay.h"

namespace {

// Points 1 mm = 1 pixel on screen, world y equal to screen y; point 7 refuses x beyond 50.
class FakeHost : public TBikeMouseHost {
 public:
  // The two points stand 10 pixels apart, more than the reach of PointsAt, so a press at 10,0
  // finds 7 alone and one at 0,0 finds 5 alone.
  std::map<TPointIndex, QPointF> Points{{5, {0, 0}}, {7, {10, 0}}};
  std::vector<TPointIndex> Hidden;
  // Steps counts every DragPointTo call, refused ones too; Begun and Ended count whole drags.
  int Begun = 0, Ended = 0, Steps = 0, FrontArmed = 0;
  QPoint Pan;
  // Positions are tenths of a millimetre and fall as the suspension compresses: 5 mm deeper takes
  // 1500 to 1450.
  TTravelBar Bars[2] = {{1500, 1500}, {1600, 1600}};  // rear, front: both at top-out
  QRect Values;
  TCurrentValuesPanel Panel;
  QString DimHint;

  // The reach is an open square: a point 5 pixels off on both axes is hit, one exactly 6 off on
  // either axis is not. Except leaves one point out of the search.
  std::vector<TPointIndex> PointsAt(QPoint S, bool, TPointIndex Except, bool Alt) override {
    std::vector<TPointIndex> hits;
    for (auto& [p, w] : Points)
      if (p != Except && std::abs(w.x() - S.x()) < 6 && std::abs(w.y() - S.y()) < 6) hits.push_back(p);
    const auto d2 = [&](TPointIndex p) {
      return std::pow(Points[p].x() - S.x(), 2) + std::pow(Points[p].y() - S.y(), 2);
    };
    // Nearest first; the stable sort leaves equally distant points in index order, so ties give
    // the same answer on every run.
    std::stable_sort(hits.begin(), hits.end(), [&](TPointIndex a, TPointIndex b) { return d2(a) < d2(b); });
    // Alt swaps the first two hits and leaves the rest in place; a single hit stays as it is.
    if (Alt && hits.size() > 1) std::swap(hits[0], hits[1]);
    return hits;
  }
  // The map's operator[] adds a missing index at 0,0 instead of failing, so a wrong index shows up
  // as a point at the origin.
  QPointF PointPos(TPointIndex P) override { return Points[P]; }
  bool CanDragPoint(TPointIndex) override { return true; }
  void FrontWheelDragArmed() override { ++FrontArmed; }
  void BeginPointDrag(TPointIndex) override { ++Begun; }
  // A refusal returns before Points is written, so the host itself keeps the last good place. x =
  // 50 is still accepted.
  bool DragPointTo(TPointIndex P, QPointF W, QString& Why) override {
    ++Steps;
    if (P == 7 && W.x() > 50) {
      Why = QStringLiteral("impossible");
      return false;
    }
    Points[P] = W;
    return true;
  }
  void EndPointDrag(TPointIndex, bool) override { ++Ended; }
  void PanBy(QPoint O) override { Pan = O; }
  // The flag is the array index: false is 0, the rear bar, and true is 1, the front bar.
  TTravelBar TravelBar(bool Front) override { return Bars[Front]; }
  // Clamped to 0..Max, so a mouse pulled down at top-out leaves the bar where it is.
  void SetTravelBar(bool Front, int Position) override {
    Bars[Front].Position = std::clamp(Position, 0, Bars[Front].Max);
  }
  // Rounds to whole millimetres, so 39.6 becomes 40 and 40.2 becomes 40 as well.
  double Snap(double L) override { return std::round(L); }
  bool ShownForHints(TPointIndex P) override {
    return std::find(Hidden.begin(), Hidden.end(), P) == Hidden.end();
  }
  // Own and relative coordinates are equal here because the reference is 0,0; in the hover test
  // the brackets alone tell which pair was used.
  THintPoint HintPoint(TPointIndex P) override {
    return {QStringLiteral("P%1").arg(P), Points[P], Points[P] - QPointF(0, 0)};
  }
  QString DimLineHint(QPoint) override { return DimHint; }
  QRect ValuesRect() override { return Values; }
  QSize ViewSize() override { return {400, 300}; }
  // With the default empty rectangle there is no panel at all, so tests that don't set Values
  // never meet it.
  TCurrentValuesPanel* ValuesPanel() override { return Values.isEmpty() ? nullptr : &Panel; }
  // A label lies in the top 20 pixels only; further down the panel has no hint to give.
  QString ValuesHint(QPoint S) override {
    return S.y() < 20 ? QStringLiteral("Progressivity (Leverage ratio)") : QString();
  }
};

// Builds an event whose screen place is the world place cut to whole pixels: 39.6 gives pixel 39.
// Without a button it still reports the left one as held, as in a drag, so a test that needs no
// button held must clear Buttons itself.
TToolEvent At(double x, double y, Qt::MouseButton b = Qt::NoButton,
              Qt::KeyboardModifiers m = Qt::NoModifier) {
  TToolEvent e;
  e.World = {x, y};
  e.Screen = {int(x), int(y)};
  e.Button = b;
  e.Buttons = b == Qt::NoButton ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(b);
  e.Modifiers = m;
  return e;
}

class BikeMouseToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  // Must stay above t, which is built from it: members are made in the order of their declaration.
  FakeHost h;
  TBikeMouseTool t{h};
};

// Points 5 and 7 are 2 pixels apart and both in reach. At 12,1 the squared distances are 1 to
// point 5 and 5 to point 7, so a plain press takes 5 and Alt takes 7. Where nothing is in reach
// the index is -1 and no mode starts.
TEST_F(BikeMouseToolTest, ThePressPicksTheNearestPointAndAltTheSecondNearest) {
  h.Points = {{5, {12, 0}}, {7, {10, 0}}, {9, {100, 100}}};
  struct Case {
    QPoint At;
    bool Alt;
    TPointIndex Picked;
  } cases[] = {
      {{10, 0}, false, 7},   {{10, 0}, true, 5},    {{12, 1}, false, 5},
      {{12, 1}, true, 7},    {{100, 100}, true, 9},  // one candidate: Alt changes nothing
      {{50, 50}, false, -1},
  };
  t.Tool = bMove;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At.x() << "," << c.At.y() << " alt " << c.Alt);
    t.Press(At(c.At.x(), c.At.y(), Qt::LeftButton, c.Alt ? Qt::AltModifier : Qt::NoModifier));
    EXPECT_EQ(t.MovePtIndex(), c.Picked);
    EXPECT_EQ(t.Mode(), c.Picked >= 0 ? mmMove : mmNone);
    // Ends the press, so the next case starts from no mode.
    t.Cancel();
  }
}

// The dead zone reaches 3 pixels either way on both axes: 13,3 and 7,-3 are still clicks from
// 10,0, while 14,0 is a drag. The mode is mmMove from the press on, but the host hears of a drag
// only once the zone is left.
TEST_F(BikeMouseToolTest, APressAndReleaseInsideTheDeadZoneAddsNoUndoStep) {
  t.Tool = bMove;
  for (const QPoint end : {QPoint(10, 0), QPoint(13, 3), QPoint(7, -3)}) {
    t.Press(At(10, 0, Qt::LeftButton));
    EXPECT_EQ(t.Mode(), mmMove);
    t.Move(At(end.x(), end.y()));
    t.Release(At(end.x(), end.y()));
    EXPECT_EQ(t.Mode(), mmNone);
  }
  EXPECT_EQ(h.Begun, 0);
  // The host was not even asked to try a step.
  EXPECT_EQ(h.Steps, 0);
  EXPECT_EQ(h.Points[7], QPointF(10, 0));
  // One pixel further starts the drag: one undo step however long it goes.
  t.Press(At(10, 0, Qt::LeftButton));
  t.Move(At(14, 0));
  t.Move(At(20, 4));
  t.Move(At(30, 8));
  t.Release(At(30, 8));
  EXPECT_EQ(h.Begun, 1);
  EXPECT_EQ(h.Ended, 1);
  EXPECT_EQ(h.Points[7], QPointF(30, 8));
}

// The displacement is taken from the press at 10,0 and compared by size without its sign: going to
// 0,8 is -10 against 8, so x wins and y stays 0.
TEST_F(BikeMouseToolTest, ShiftKeepsOnlyTheLargerComponentOfTheDisplacement) {
  struct Case {
    QPointF To;
    QPointF Expected;
  } cases[] = {
      {{30, 6}, {30, 0}},      // mostly right
      {{14, -20}, {10, -20}},  // mostly up the screen
      {{0, 8}, {0, 0}},        // left by 10 beats 8
  };
  t.Tool = bMove;
  for (const Case& c : cases) {
    // The case before left the point elsewhere, and the press at 10,0 has to find it.
    h.Points[7] = {10, 0};
    t.Press(At(10, 0, Qt::LeftButton));
    t.Move(At(c.To.x(), c.To.y(), Qt::NoButton, Qt::ShiftModifier));
    // The release comes without Shift, and the straightened place must still stand.
    t.Release(At(c.To.x(), c.To.y()));
    EXPECT_EQ(h.Points[7], c.Expected) << c.To.x() << "," << c.To.y();
  }
}

// WheelMoving is set for either wheel, FWMoving for the front alone. The two head tube points
// count as the front wheel, and the host is told once per such drag; an ordinary point sets
// neither flag.
TEST_F(BikeMouseToolTest, DraggingAWheelOrTheHeadTubeSetsTheWheelFlags) {
  struct Case {
    TPointIndex P;
    bool Wheel;
    bool Front;
  } cases[] = {{piRW, true, false},
               {piFW, true, true},
               {piHTTP, true, true},
               {piHTBT, true, true},
               {piSHK1, false, false}};
  t.Tool = bMove;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.P);
    // The only point there is, so the press can pick nothing else.
    h.Points = {{c.P, {40, 40}}};
    h.FrontArmed = 0;
    t.Press(At(40, 40, Qt::LeftButton));
    t.Move(At(60, 40));
    EXPECT_EQ(t.WheelMoving(), c.Wheel);
    EXPECT_EQ(t.FWMoving(), c.Front);
    EXPECT_EQ(h.FrontArmed, c.Front ? 1 : 0);
    t.Release(At(60, 40));
    EXPECT_FALSE(t.WheelMoving());
    EXPECT_FALSE(t.FWMoving());
  }
}

// The hint gives the displacement from the press, 40 - 10 = 30. At x = 60 the host refuses, its
// reason takes the place of the hint, and the release there must not move the point either.
TEST_F(BikeMouseToolTest, ARefusedStepKeepsTheLastGoodPlaceAndSaysWhy) {
  t.Tool = bMove;
  t.Press(At(10, 0, Qt::LeftButton));
  const TToolReply good = t.Move(At(40, 0));
  EXPECT_EQ(good.Hint, "dX: 30.0mm dY: 0.0mm");
  const TToolReply r = t.Move(At(60, 0));
  EXPECT_EQ(r.Hint, "impossible");
  EXPECT_EQ(t.Refused(), "impossible");
  EXPECT_EQ(h.Points[7], QPointF(40, 0));
  t.Release(At(60, 0));
  EXPECT_EQ(h.Points[7], QPointF(40, 0));
  // Escape during a drag puts the point back.
  t.Press(At(40, 0, Qt::LeftButton));
  t.Move(At(30, 0));
  // Goes back to 40, where this press began, not to 10, where the test started.
  t.Cancel();
  EXPECT_EQ(h.Points[7], QPointF(40, 0));
}

// DoubleClick() makes the tool skip one Press: the next leaves the mode at mmNone, and the one
// after it measures again.
TEST_F(BikeMouseToolTest, ThePressThatEndsADoubleClickIsIgnored) {
  t.Tool = bRuler;
  t.Press(At(0, 0, Qt::LeftButton));
  t.Release(At(0, 0));
  t.DoubleClick();
  t.Press(At(0, 0, Qt::LeftButton));
  EXPECT_EQ(t.Mode(), mmNone);
  t.Release(At(0, 0));
  // Only that one press.
  t.Press(At(0, 0, Qt::LeftButton));
  EXPECT_EQ(t.Mode(), mmDistance);
}

TEST_F(BikeMouseToolTest, TheMiddleButtonPansWithAnyTool) {
  for (const TToolbarButton1 tool : {bPan, bTravel, bMove, bRuler, bElements, bPolygons, bImages}) {
    SCOPED_TRACE(int(tool));
    t.Tool = tool;
    t.Press(At(10, 0, Qt::MiddleButton));  // even on a point
    EXPECT_TRUE(t.Panning());
    EXPECT_EQ(t.Mode(), mmNone);
    TToolEvent e = At(40, -10);
    // At() would report the left button as held; the move has to show the middle one for the pan
    // to go on.
    e.Buttons = Qt::MiddleButton;
    EXPECT_TRUE(t.Move(e).Redraw);
    // The offset is 40,-10 less the press at 10,0.
    EXPECT_EQ(h.Pan, QPoint(30, -10));
    t.Release(e);
    EXPECT_FALSE(t.Panning());
  }
  EXPECT_EQ(h.Begun, 0);
  // The left button pans only with the pan tool.
  t.Tool = bPan;
  t.Press(At(0, 0, Qt::LeftButton));
  EXPECT_TRUE(t.Panning());
  // A move without a button held ends a pan whose release was lost.
  t.Move(At(5, 5, Qt::NoButton));
  // NoButton in At() still means the left button held, so the lost release needs Buttons cleared
  // by hand.
  TToolEvent free = At(5, 5);
  free.Buttons = {};
  t.Move(free);
  EXPECT_FALSE(t.Panning());
}

// A pixel is worth 10 units. With the common travel on, the other bar takes the same share of its
// own travel: 40 pixels up on the front give 1600 - 400 = 1200, three quarters of 1600, so the
// rear goes to 1500 * 0.75 = 1125.
TEST_F(BikeMouseToolTest, CompressingMovesTheTravelBarsAMillimetrePerPixel) {
  struct Case {
    Qt::MouseButton Button;
    bool Common;
    int Dy;  // screen pixels, negative is up
    int Rear, Front;
  } cases[] = {
      {Qt::LeftButton, false, -5, 1450, 1600},   // up 5 px: rear 5 mm deeper
      {Qt::LeftButton, false, 5, 1500, 1600},    // down at top-out: stays
      {Qt::LeftButton, true, -75, 750, 800},     // half the rear travel: the front follows by half
      {Qt::RightButton, true, -40, 1125, 1200},  // front by a quarter: the rear follows
      {Qt::RightButton, false, -40, 1500, 1200},
  };
  t.Tool = bTravel;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dy << " common " << c.Common);
    h.Bars[0].Position = 1500;
    h.Bars[1].Position = 1600;
    t.CommonMouseTravel = c.Common;
    t.Press(At(100, 100, c.Button));
    EXPECT_EQ(t.Mode(), c.Button == Qt::LeftButton ? mmRTravel : mmFTravel);
    const TToolReply r = t.Move(At(100, 100 + c.Dy));
    // SetCoords with an empty text: the coordinates are cleared, not left standing.
    EXPECT_TRUE(r.SetCoords);
    EXPECT_TRUE(r.Coords.isEmpty());
    t.Release(At(100, 100 + c.Dy));
    EXPECT_EQ(h.Bars[0].Position, c.Rear);
    EXPECT_EQ(h.Bars[1].Position, c.Front);
  }
  // Steps add up from the last move, not from the press.
  h.Bars[0].Position = 1500;
  t.CommonMouseTravel = false;
  t.Press(At(0, 100, Qt::LeftButton));
  t.Move(At(0, 98));
  // 2 pixels and then 3 more make 1500 - 20 - 30 = 1450; counting this move from the press would
  // give 1430.
  t.Move(At(0, 95));
  t.Release(At(0, 95));
  EXPECT_EQ(h.Bars[0].Position, 1450);
}

// A point in reach wins over the snap step: 11,1 goes to point 7 at 10,0. With no point near, x
// and y are rounded one by one. From 10,0 to 40,40 is 30 and 40, hence 50 long.
TEST_F(BikeMouseToolTest, TheRulerSnapsToPointsOrTheStepAndSaysDistanceAndAngle) {
  t.Tool = bRuler;
  t.Press(At(11, 1, Qt::LeftButton));
  EXPECT_EQ(t.Mode(), mmDistance);
  EXPECT_EQ(t.RulerStart(), QPointF(10, 0));  // on point 7
  TToolReply r = t.Move(At(39.6, 40.2));
  EXPECT_EQ(t.RulerEnd(), QPointF(40, 40));  // the snap step
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Hint, QStringLiteral("Distance: 50.0mm\rX: 30.0 Y:40.0 A: 126.9") + QChar(0x00B0));
  r = t.Move(At(1, 2));
  EXPECT_EQ(t.RulerEnd(), QPointF(0, 0));  // on point 5
  EXPECT_EQ(r.Hint, QStringLiteral("Distance: 10.0mm\rX: -10.0 Y:0.0 A: 0.0") + QChar(0x00B0));
  t.Release(At(1, 2));
  EXPECT_EQ(t.Mode(), mmNone);
}

// While measuring, the frame's overlay draws the ruler: one dotted, opaque blue line of one pixel
// between the ends, each on a whole pixel; no line before or after.
TEST_F(BikeMouseToolTest, TheOverlayDrawsTheRulerAsADottedBlueLine) {
  TViewport2D vp;
  vp.XAxle = {1, 0, 0};
  vp.YAxle = {0, 1, 0};
  vp.Zoom = 1.7;
  vp.dx = 200;
  vp.dy = 150;
  // Draws on a fresh canvas and counts its lines, checking as well that the pen is solid again
  // afterwards.
  const auto lines = [&] {
    TRecordingCanvas canvas;
    DrawMouseModeOverlay(canvas, vp, t);
    EXPECT_EQ(canvas.Pen().Style, psSolid);  // the canvas is left as it was found
    return FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine; }).size();
  };
  t.Tool = bRuler;
  EXPECT_EQ(lines(), 0u);
  t.Press(At(11, 1, Qt::LeftButton));
  t.Move(At(39.6, 40.2));
  TRecordingCanvas canvas;
  DrawMouseModeOverlay(canvas, vp, t);
  // Counts all recorded operations, so anything drawn besides the line fails here.
  ASSERT_EQ(canvas.Ops.size(), 1u);
  const TRecordedOp& line = canvas.Ops.front();
  EXPECT_EQ(line.Kind, TRecordedOp::kLine);
  EXPECT_EQ(line.Style, psDot);
  EXPECT_EQ(line.Rgb(), TColor(0xFF0000));  // blue
  EXPECT_EQ(line.Alpha(), 255);
  EXPECT_EQ(line.Width, 1.0f);
  const auto pixel = [&vp](QPointF p) {
    return QPoint(int(std::lround(vp.GetX(p.x(), p.y()))), int(std::lround(vp.GetY(p.x(), p.y()))));
  };
  // The leading :: reaches the global At for canvas points; plain At is the event builder above.
  EXPECT_TRUE(::At(line.Pts[0], pixel(t.RulerStart()), 0)) << line.Pts[0].x << " " << line.Pts[0].y;
  EXPECT_TRUE(::At(line.Pts[1], pixel(t.RulerEnd()), 0)) << line.Pts[1].x << " " << line.Pts[1].y;
  t.Release(At(39.6, 40.2));
  EXPECT_EQ(lines(), 0u);
}

// Point 9 is in reach of 10,0 too, 4 and 2 pixels off, but is hidden and drops out of the list.
// The others come nearest first, and Alt swaps them.
TEST_F(BikeMouseToolTest, HoveringShowsTheShownPointsUnderTheMouse) {
  h.Points = {{5, {12, 0}}, {7, {10, 0}}, {9, {14, 2}}};
  h.Hidden = {9};
  t.Tool = bMove;
  TToolReply r = t.Move(At(10, 0));
  EXPECT_TRUE(r.HintNow);
  EXPECT_EQ(r.Hint, "P7\rX: 10.0 Y: 0.0\r\rP5\rX: 12.0 Y: 0.0");
  EXPECT_EQ(r.Cursor.shape(), Qt::PointingHandCursor);
  EXPECT_EQ(r.Coords, " X: 10.0  Y: 0.0");
  // Alt: the own coordinates in brackets, the second nearest first.
  r = t.Move(At(10, 0, Qt::NoButton, Qt::AltModifier));
  EXPECT_EQ(r.Hint, "P5\r[X: 12.0 Y: 0.0]\r\rP7\r[X: 10.0 Y: 0.0]");
  // Other tools keep their cursor; a hidden nearest point gives no point hint.
  t.Tool = bRuler;
  // Point 9 lies exactly here. Points 5 and 7 are in reach as well, yet they don't step in for the
  // hidden nearest one.
  r = t.Move(At(14, 2));
  EXPECT_EQ(r.Cursor.shape(), Qt::CrossCursor);
  EXPECT_TRUE(r.Hint.isEmpty());
  h.DimHint = QStringLiteral("Wheel base");
  // Far from any point, so the dimension line's hint gets its turn.
  r = t.Move(At(200, 200));
  EXPECT_EQ(r.Hint, "Wheel base");
  EXPECT_TRUE(r.HintNow);
  EXPECT_EQ(r.Coords, " X: 200.0  Y: 200.0");
}

TEST_F(BikeMouseToolTest, TheValuesPanelMovesToTheCornerOfTheMouseAndAClickFoldsIt) {
  h.Values = QRect(0, 0, 100, 80);
  t.Tool = bPan;  // a press on the panel does not pan
  t.Press(At(20, 20, Qt::LeftButton));
  EXPECT_FALSE(t.Panning());
  EXPECT_EQ(t.Mode(), mmCurrValDrag);
  EXPECT_FALSE(t.Move(At(22, 22)).Redraw);  // dead zone
  // The corner follows the quarter of the 400 x 300 view the mouse is in: 350,40 is right of 200
  // and above 150, so right top.
  const TToolReply r = t.Move(At(350, 40));
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Cursor.shape(), Qt::DragMoveCursor);
  EXPECT_EQ(h.Panel.Corner, cRightTop);
  t.Move(At(100, 250));
  EXPECT_EQ(h.Panel.Corner, cLeftBottom);
  t.Move(At(300, 250));
  EXPECT_EQ(h.Panel.Corner, cRightBottom);
  t.Release(At(300, 250));
  // The release of a drag is no click and must not fold the panel.
  EXPECT_TRUE(h.Panel.Expanded);
  // A click folds it; folded, it does not move.
  h.Values = QRect(0, 0, 40, 20);
  h.Panel.Corner = cLeftTop;
  t.Press(At(10, 10, Qt::LeftButton));
  // One pixel of movement is still a click.
  EXPECT_TRUE(t.Release(At(11, 10)).Redraw);
  EXPECT_FALSE(h.Panel.Expanded);
  t.Press(At(10, 10, Qt::LeftButton));
  t.Move(At(350, 250));
  t.Release(At(350, 250));
  EXPECT_EQ(h.Panel.Corner, cLeftTop);
  EXPECT_FALSE(h.Panel.Expanded);
  // Hovering it shows the hand, and over a shortened label its whole text at once; shape tools
  // do not see it.
  TToolReply over = t.Move(At(10, 10, Qt::NoButton));
  EXPECT_EQ(over.Cursor.shape(), Qt::PointingHandCursor);
  EXPECT_EQ(over.Hint, "Progressivity (Leverage ratio)");
  EXPECT_TRUE(over.HintNow);
  // An unfolded panel is tall enough for y = 50 to lie on it but below its labelled strip, so
  // there is no text to show.
  h.Values = QRect(0, 0, 100, 80);
  over = t.Move(At(10, 50, Qt::NoButton));
  EXPECT_TRUE(over.Hint.isEmpty());
  EXPECT_FALSE(over.HintNow);
  h.Values = QRect(0, 0, 40, 20);
  t.Tool = bPolygons;
  t.Press(At(10, 10, Qt::LeftButton));
  EXPECT_NE(t.Mode(), mmCurrValDrag);
}

// A panel that folded itself to leave the bike room opens on a click, and stays as the user left it.
TEST_F(BikeMouseToolTest, AClickOpensAPanelThatFoldedItself) {
  h.Values = QRect(0, 0, 40, 20);
  h.Panel.ShownOpen = false;  // folded by the view's size, not by the user
  // Expanded is what the user wants and ShownOpen what is on screen; here they differ. The click
  // must go by ShownOpen, as flipping Expanded would fold a panel that already looks folded.
  ASSERT_TRUE(h.Panel.Expanded);
  t.Press(At(10, 10, Qt::LeftButton));
  EXPECT_TRUE(t.Release(At(11, 10)).Redraw);
  EXPECT_TRUE(h.Panel.Expanded);
  EXPECT_TRUE(h.Panel.ShownOpen);
  EXPECT_TRUE(h.Panel.Chosen);
  t.Press(At(10, 10, Qt::LeftButton));
  t.Release(At(11, 10));
  EXPECT_FALSE(h.Panel.Expanded);
  EXPECT_TRUE(h.Panel.Chosen);
}

// The angle is 0 towards negative x, 90 towards positive y and 180 towards positive x. A negative
// zero in y must count as zero and give 180, where a plain atan2 would give -180; a truly negative
// y, however small, lands next to -180.
TEST(BikeMouseTexts, RulerAngles) {
  struct Case {
    QPointF View;
    double Deg;
  } cases[] = {{{1, 0}, 180.0},   {{-1, 0}, 0.0},     {{0, 1}, 90.0},
               {{0, -1}, -90.0},  {{1, 1}, 135.0},    {{1, -1}, -135.0},
               {{-1, -1}, -45.0}, {{1, -0.0}, 180.0}, {{1, -1e-9}, -180.0 + 1e-9 * 180.0 / std::numbers::pi}};
  for (const Case& c : cases)
    EXPECT_NEAR(RulerAngleDeg(c.View), c.Deg, 1e-9) << c.View.x() << "," << c.View.y();
}

// The first flag picks the own coordinates in brackets over the relative ones; the second leaves
// the names alone. Numbers are rounded to one decimal: -1.26 gives -1.3.
TEST(BikeMouseTexts, PointHintsHideTheValuesOfProtectedBikes) {
  const std::vector<THintPoint> pts = {{"Rear axle", {1, 2}, {3, -4}}, {"Pivot", {5, 6}, {7, 8}}};
  EXPECT_EQ(PointHintText(pts, false, true), "Rear axle\r\rPivot");
  EXPECT_EQ(PointHintText(pts, false, false), "Rear axle\rX: 3.0 Y: -4.0\r\rPivot\rX: 7.0 Y: 8.0");
  EXPECT_EQ(PointHintText(pts, true, false), "Rear axle\r[X: 1.0 Y: 2.0]\r\rPivot\r[X: 5.0 Y: 6.0]");
  EXPECT_EQ(MoveHintText({-1.26, 3}), "dX: -1.3mm dY: 3.0mm");
  EXPECT_EQ(CoordsText({1, -2}), " X: 1.0  Y: -2.0");
}

}  // namespace
