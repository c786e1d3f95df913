// The drawing operations the layers are built from, and single layers, on a hand-placed point set
// with a plain view (TwoPixelsPerMillimetre).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"
#include "foundation/color_utils.h"
#include "foundation/globals.h"

namespace {

// The bike is marked loaded and calculated without any calculation, so the drawing sees just the
// points a test puts in. The view maps (x, y) mm to the pixel (100 + 2x, 100 - 2y), which is where
// the expected numbers below come from.
class DrawContextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  DrawContextTest() {
    bike.Loaded = true;
    bike.Calculated = true;
    bike._PushPoints(std::make_unique<TPointsCollection>());
  }
  ~DrawContextTest() override { bike.PopPoints(); }

  // Each call destroys the context made before, so a reference from an earlier call must not be
  // used afterwards. The recorded operations and the result carry over, and a test that draws
  // several times has to clear them itself.
  TBikeDrawContext& Context(bool Ghost = false) {
    context = std::make_unique<TBikeDrawContext>(CN, bike, view, view, view.VP, Ghost, result, pictures);
    return *context;
  }
  void Put(TPointIndex P, double X, double Y) { bike.Points()->Add(P, X, Y); }
  // In pixels, from the first two points of the operation, so it suits line operations.
  static double Length(const TRecordedOp& op) {
    return std::hypot(op.Pts[1].x - op.Pts[0].x, op.Pts[1].y - op.Pts[0].y);
  }
  std::vector<const TRecordedOp*> Lines() {
    return FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine; });
  }

  TFrameCalculator bike;
  TBikeViewState view = TwoPixelsPerMillimetre(1000, 600);
  TRecordingCanvas CN;
  TBikeDrawResult result;
  TBikePictureHandles pictures;
  // Declared last so that it is destroyed first, before the canvas, bike and view it was built on.
  std::unique_ptr<TBikeDrawContext> context;
};

// The ends land on (120, 80) and (120.4, 79.8), which round to the same pixel.
TEST_F(DrawContextTest, ALineWhoseEndsCoincideOnTheScreenDrawsNothing) {
  const TQvPoint a = TQvPoint::Create(10, 10), b = TQvPoint::Create(10.2, 10.1);
  Context().DrawPointLine(&a, &b, 5, 1, 0);
  EXPECT_TRUE(CN.Ops.empty());
}

// The points are 20 pixels apart but the link is 50 wide. The line therefore runs across the link,
// upright and 50 pixels long with a pen of 20, and covers the same area.
TEST_F(DrawContextTest, AShortWideLinkIsDrawnAsTheSameRectangleTurned) {
  Put(piL1FR, 0, 0);
  Put(piL1L2, 10, 0);
  Context().DrawLink(piL1FR, piL1L2, 25, 0x123456);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // 10 mm wide and 25 mm long, across the two points.
  EXPECT_NEAR(Length(*lines[0]), 50, 1);
  EXPECT_FLOAT_EQ(lines[0]->Width, 20);
  EXPECT_FLOAT_EQ(lines[0]->Pts[0].x, lines[0]->Pts[1].x);
  EXPECT_EQ(lines[0]->Rgb(), 0x123456);
}

// Drawing must leave the point set alone: looking up the missing point may not create it, or later
// HasPoint checks would take it for a real one.
TEST_F(DrawContextTest, ALinkToAMissingPointDrawsNothingAndAddsNoPoint) {
  Put(piL1FR, 0, 0);
  Context().DrawLink(piL1FR, piL1L2, 20, 0);
  EXPECT_TRUE(CN.Ops.empty());
  EXPECT_FALSE(bike.Points()->HasPoint(piL1L2));
}

// Four points have six pairs. The sides of this square are 200 pixels long and the two diagonals
// about 283, so the length check also shows that no diagonal was kept.
TEST_F(DrawContextTest, AConvexElementDrawsItsSidesWithoutTheCrossingDiagonals) {
  Put(piL1FR, 0, 0);
  Put(piL1L2, 100, 0);
  Put(piSHK1, 100, 100);
  Put(piSHK2, 0, 100);
  Context().DrawElementLinks({piL1FR, piL1L2, piSHK1, piSHK2}, 20, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const TRecordedOp* op : lines) {
    EXPECT_NEAR(Length(*op), 200, 0.5);
    EXPECT_FLOAT_EQ(op->Width, 40);
    EXPECT_EQ(op->Ends, lesRound);
  }
  // The round ends are set for the bars alone; the canvas must be back on butt ends for whatever
  // is drawn next.
  EXPECT_EQ(CN.LineEndStyle(), lesButt);
}

// The fourth point lies inside the triangle of the other three. All six pairs are drawn: the three
// sides at the full 40 pixels and the three bars to the inner point at 20.
TEST_F(DrawContextTest, AnInnerPointHangsOnHalfWidthBars) {
  Put(piL1FR, 0, 0);
  Put(piL1L2, 100, 0);
  Put(piSHK1, 50, 100);
  Put(piSHK2, 50, 30);
  Context().DrawElementLinks({piL1FR, piL1L2, piSHK1, piSHK2}, 20, 0);
  int full = 0, half = 0;
  for (const TRecordedOp* op : Lines()) {
    full += op->Width == 40;
    half += op->Width == 20;
  }
  EXPECT_EQ(full, 3);
  EXPECT_EQ(half, 3);
}

TEST_F(DrawContextTest, ADimensionLineRunsFromItsLeftEndWithTheLabelAboveItsMiddle) {
  TBikeDrawContext& C = Context();
  // The ends are given right to left to show that they are swapped. The text before the bar
  // becomes the label without its blanks, and the part after it leads to the hint.
  C.AddDimLine(0x0060EE, QStringLiteral(" 42.0 |HeadAngle"), true, 100, 10, 0, 10, 5, 20);
  ASSERT_EQ(result.DimLines.size(), 1u);
  EXPECT_EQ(result.DimLines[0].S, QStringLiteral("42.0"));
  EXPECT_FALSE(result.DimLines[0].Hint.isEmpty());
  C.DrawDimLines();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);  // the line and two end ticks
  EXPECT_EQ(lines[0]->Style, psDot);
  EXPECT_TRUE(At(lines[0]->Pts[0], QPoint(100, 80)));
  EXPECT_TRUE(At(lines[0]->Pts[1], QPoint(300, 80)));
  const TRecordedOp* label = TextOp(CN, QStringLiteral("42.0"));
  ASSERT_NE(label, nullptr);
  const double fontScale = GlobalSettings().FontScaleBike;
  // Height of the label's top in millimetres: the line's 10, a rounded gap of 12 and the offset of
  // 20, the last two scaled with the font. At a font scale of 1 that is 42 mm, so screen y is 100
  // - 84 = 16.
  const double labelY = 10 + std::lrint(12 * fontScale) + fontScale * 20;
  EXPECT_FLOAT_EQ(label->Pts[0].y, float(std::lrint(100 - 2 * labelY)));
  // The line's middle at 50 mm plus the offset of 5 gives 55 mm, which is pixel 210; half the text
  // width goes off to centre the label.
  EXPECT_FLOAT_EQ(label->Pts[0].x, float(100 + 2 * 55 - CN.TextWidth(QStringLiteral("42.0")) / 2));
  EXPECT_EQ(result.DimLines[0].Rect.topLeft(), QPoint(int(label->Pts[0].x), int(label->Pts[0].y)));
  EXPECT_EQ(label->Rgb(), ScaleColor(0x0060EE, 0.5f));
  EXPECT_EQ(CN.Pen().Style, psSolid);
}

// The yardstick is the text height of font size 8 at the monitor's scale. On the screen labels
// keep at least that height even at zoom 0.05, while a drawing not meant for the screen lets its
// text shrink with the bike.
TEST_F(DrawContextTest, DimensionLabelsStayReadableOnTheScreenWhenZoomedFarOut) {
  CN.SetFontSize(view.ScaleToCurrentMonitorDPI(8));
  const int readable = CN.TextHeight(QStringLiteral("42.0"));
  ASSERT_GT(readable, 0);
  struct TCase {
    double Zoom;
    bool OnScreen;
    bool Readable;
  };
  for (const TCase& c :
       {TCase{0.05, true, true}, TCase{0.3, true, true}, TCase{2, true, true}, TCase{0.05, false, false}}) {
    view.VP.Zoom = c.Zoom;
    view.DrawingOnScreen = c.OnScreen;
    // Dimension lines pile up in the result, so without a fresh one DimLines[0] would still be the
    // record of the first case.
    result = TBikeDrawResult();
    TBikeDrawContext& C = Context();
    C.AddDimLine(0x0060EE, QStringLiteral("42.0"), false, 0, 0, 100, 0, 0, 0);
    C.DrawDimLines();
    const int h = result.DimLines[0].Rect.height();
    EXPECT_EQ(h >= readable, c.Readable) << "zoom " << c.Zoom << ", height " << h;
  }
}

// Labels that would land on one spot, or under the values panel, stand apart: the first keeps its
// place, the next go to the nearest free place, and one with no room nearby is left out.
TEST_F(DrawContextTest, DimensionLabelsStandApartFromEachOtherAndThePanel) {
  // The panel ends just below where the labels of lines at y = -100 mm land (screen y 276).
  view.KeepClear = QRect(0, 0, 300, 285);
  TBikeDrawContext& C = Context();
  // Four lines with their middles on one spot right of the panel, one whose label would lie under
  // the panel, and one far beyond the view.
  for (const char* text : {"623.2 (478.4)", "603.2", "65.5\u00B0", "210.0 (0.0 mm)"})
    C.AddDimLine(0x0060EE, QString::fromUtf8(text), false, 200, -100, 220, -100, 0, 0);
  // The middle at 50 mm is pixel 200, inside the 300 pixel wide panel, so this label has to move
  // although no other label wants its place.
  C.AddDimLine(0x0060EE, QStringLiteral("76.5\u00B0"), false, 40, -100, 60, -100, 0, 0);
  // The middle at 5010 mm is pixel 10120 in a view 1000 wide, too far off for any nearby place to
  // be inside.
  C.AddDimLine(0x0060EE, QStringLiteral("788.0"), false, 5000, -100, 5020, -100, 0, 0);
  C.DrawDimLines();
  const auto texts = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
  // Six dimension lines were added and one label is left out.
  EXPECT_EQ(texts.size(), 5u);
  const QRect shown(0, 0, view.VP.DrawWidth, view.VP.DrawHeight);
  std::vector<QRect> placed;
  for (const TDimLineRec& r : result.DimLines) {
    if (r.S == QLatin1String("788.0")) {
      EXPECT_TRUE(r.Rect.isEmpty()) << "a label off the view is left out";
      continue;
    }
    ASSERT_FALSE(r.Rect.isEmpty()) << r.S.toStdString();
    EXPECT_TRUE(shown.contains(r.Rect)) << r.S.toStdString();
    EXPECT_FALSE(r.Rect.intersects(view.KeepClear)) << r.S.toStdString();
    // Each label is compared with those before it in the list, which covers every pair once.
    for (const QRect& o : placed) EXPECT_FALSE(r.Rect.intersects(o)) << r.S.toStdString();
    placed.push_back(r.Rect);
  }
  // The first label stands where it always stood: centred on its line's middle.
  const int w = CN.TextWidth(QStringLiteral("623.2 (478.4)"));
  // The middle at 210 mm is pixel 520. The label's top is 12 mm above the line, at -88 mm, which
  // is pixel 276.
  EXPECT_EQ(result.DimLines[0].Rect.topLeft(), QPoint(100 + 2 * 210 - w / 2, 100 + 2 * 88));
}

// A label moved off its place by more than half its height keeps a thin line in its colour from
// the middle of its dimension line to its nearest edge; one left near its place gets none.
TEST_F(DrawContextTest, AMovedDimensionLabelKeepsALineToItsDimensionLine) {
  TBikeDrawContext& C = Context();
  const char* texts[] = {"623.2 (478.4)",  "603.2",      "65.5\u00B0",
                         "210.0 (0.0 mm)", "76.5\u00B0", "437.0 (438.0)"};
  for (const char* text : texts)
    C.AddDimLine(0x0060EE, QString::fromUtf8(text), false, 200, -100, 220, -100, 0, 0);
  C.DrawDimLines();
  // Leaders are told from the dimension lines by where they start: a leader starts at the middle,
  // pixel (520, 300), while the lines themselves run from pixel 500 to 540.
  const QPoint middle(C.ScreenX(210, -100), C.ScreenY(210, -100));
  const auto leaders = FindOps(CN, [&](const TRecordedOp& op) {
    return op.Kind == TRecordedOp::kLine && op.Pts[0].x == float(middle.x()) &&
           op.Pts[0].y == float(middle.y());
  });
  int moved = 0;
  for (const TDimLineRec& r : result.DimLines) {
    SCOPED_TRACE(r.S.toStdString());
    ASSERT_FALSE(r.Rect.isEmpty());
    const int w = CN.TextWidth(r.S);
    // The place the label would take with nothing in its way, in its final size, so that the
    // comparison measures the shift alone.
    const QRect wanted(QPoint(100 + 2 * 210 - w / 2, 100 + 2 * 88), r.Rect.size());
    const bool far = LabelNeedsLeader(wanted, r.Rect);
    moved += far ? 1 : 0;
    // The leader ends on the label's edge.
    const auto own = std::find_if(leaders.begin(), leaders.end(), [&](const TRecordedOp* op) {
      const QPointF end(op->Pts[1].x, op->Pts[1].y);
      return QRectF(r.Rect).adjusted(-0.5, -0.5, 1.5, 1.5).contains(end);
    });
    // Checked both ways: a label moved far must have a leader ending on it, and one near its place
    // must have none.
    EXPECT_EQ(own != leaders.end(), far);
    if (own != leaders.end()) {
      EXPECT_EQ((*own)->Rgb(), ScaleColor(0x0060EE, 0.5f));
    }
  }
  EXPECT_GT(moved, 0) << "six labels on one spot: some go farther than half a height";
}

// The label covers x 100 to 160 and y 100 to 116. The panel case overlaps its top-left corner, and
// the 140 pixel wide view cuts off its right end. In the last two cases no place exists, because
// the whole view is taken or is narrower than the label's 60 pixels, and an empty rectangle is the
// answer.
TEST(LabelPlaceApartTest, TheNearestFreePlaceOrNone) {
  const QRect view(0, 0, 400, 300);
  const QRect label(100, 100, 60, 16);
  const struct {
    const char* What;
    std::vector<QRect> Taken;
    QRect Keep;
    QRect View;
    bool Placed;
    bool Same;
  } cases[] = {
      {"free", {QRect(0, 0, 20, 20)}, QRect(), view, true, true},
      {"on another text", {QRect(90, 95, 80, 20)}, QRect(), view, true, false},
      {"under the panel", {}, QRect(0, 0, 150, 110), view, true, false},
      {"across the view's edge", {}, QRect(), QRect(0, 0, 140, 300), true, false},
      {"no room nearby", {QRect(0, 0, 400, 300)}, QRect(), view, false, false},
      {"a view smaller than the label", {}, QRect(), QRect(0, 0, 40, 300), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QRect r = LabelPlaceApart(label, c.Taken, c.Keep, c.View);
    ASSERT_EQ(!r.isEmpty(), c.Placed);
    // An empty rectangle has no size or place to compare, so the checks below apply to placed
    // labels.
    if (!c.Placed) continue;
    EXPECT_EQ(r.size(), label.size());
    EXPECT_EQ(r == label, c.Same);
    EXPECT_TRUE(c.View.contains(r));
    EXPECT_FALSE(r.intersects(c.Keep));
    for (const QRect& t : c.Taken) EXPECT_FALSE(r.intersects(t));
    // Near its own place: within four of its heights and two of its widths.
    EXPECT_LE(std::abs(r.top() - label.top()), 4 * label.height());
    // For this label the limits are 64 pixels up or down and 120 sideways.
    EXPECT_LE(std::abs(r.left() - label.left()), 2 * label.width());
  }
}

TEST_F(DrawContextTest, ADimensionLineWithoutTextKeepsItsRectangle) {
  TBikeDrawContext& C = Context();
  C.AddDimLine(0x808080, QString(), false, 0, 0, 50, 0, 0, 0);
  // A made-up rectangle, set between adding and drawing, shows whether the drawing touches it.
  // Without a text there is no label to place, so it has to survive.
  result.DimLines[0].Rect = QRect(1, 2, 3, 4);
  C.DrawDimLines();
  EXPECT_TRUE(FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; }).empty());
  EXPECT_EQ(result.DimLines[0].Rect, QRect(1, 2, 3, 4));
  EXPECT_EQ(Lines().size(), 1u);
}

// The colour set on the canvas beforehand wins over the one passed to the line, which is red here.
// Dimension lines and labels are dropped in a ghost pass, so the point line is the one operation
// recorded.
TEST_F(DrawContextTest, AGhostPassAddsNoDimensionLineNorLabelAndKeepsTheCallersColour) {
  TBikeDrawContext& C = Context(true);
  CN.SetColor(0xFF00FFFFu);
  C.AddDimLine(0, QStringLiteral("1"), false, 0, 0, 50, 0, 0, 0);
  C.DrawCenteredLabel(QStringLiteral("x"), 10, 20, 0, 0, 0);
  C.SetAlpha(0.9);
  const TQvPoint a = TQvPoint::Create(0, 0), b = TQvPoint::Create(50, 0);
  C.DrawPointLine(&a, &b, 1, 1, 0x0000FF);
  EXPECT_TRUE(result.DimLines.empty());
  ASSERT_EQ(CN.Ops.size(), 1u);
  EXPECT_EQ(CN.Ops[0].Rgb(), 0x00FFFF);
  // 0.9 x 0.5 x 255 = 114.75, rounded to 115.
  EXPECT_EQ(CN.Ops[0].Alpha(), 115);  // half of 0.9
}

// The mark has four arms from the first point, each 10 mm or 20 pixels long. The second point lies
// straight above, so the first arm ends at (100, 80) and the next, a quarter turn on, at (120,
// 100).
TEST_F(DrawContextTest, APointMarkPointsItsFirstArmTowardsTheSecondPoint) {
  Put(piIC, 0, 0);
  Put(piCC, 0, 50);
  Context().DrawNamedPointMark(piIC, piCC, 0xFF0000, 1, 10, QStringLiteral("IC"), false);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(At(lines[0]->Pts[1], QPoint(100, 80)));  // up, towards CC
  EXPECT_TRUE(At(lines[1]->Pts[1], QPoint(120, 100)));
  EXPECT_EQ(lines[0]->Style, psDash);
  const TRecordedOp* label = TextOp(CN, QStringLiteral("IC"));
  ASSERT_NE(label, nullptr);
  // The name stands two pixels right of and below the marked point at (100, 100).
  EXPECT_TRUE(At(label->Pts[0], QPoint(102, 102)));
  EXPECT_EQ(CN.Pen().Style, psSolid);
}

TEST_F(DrawContextTest, TheGridSkipsStepsUnderSixPixelsAndMarksEveryFifthLine) {
  view.VP.Zoom = 0.5;
  view.VP.dx = 500;
  view.VP.dy = 300;
  // This call also makes the context that the next line draws with.
  Context().CN.SetLineWidth(1);
  DrawGrid(*context);
  // Grid lines are recorded as filled rectangles, the upright ones one pixel wide. Keyed by x, the
  // map keeps the colour drawn last at a place, which is the one that shows.
  std::map<int, TColor> vertical;
  for (const TRecordedOp& op : CN.Ops)
    if (op.Kind == TRecordedOp::kRect && op.Pts[1].x - op.Pts[0].x == 1)
      vertical[int(op.Pts[0].x)] = op.Rgb();
  // 100 mm apart at half a pixel per millimetre: every 50 pixels from the origin at 500.
  ASSERT_EQ(vertical.size(), 20u);
  for (const auto& [x, colour] : vertical) {
    EXPECT_EQ((x - 500) % 50, 0) << x;
    // Every fifth line is 5 x 50 = 250 pixels from the next and gets the darker grey, counted from
    // the origin and not from the edge of the view.
    EXPECT_EQ(colour, (x - 500) % 250 == 0 ? 0xC0C0C0 : 0xE0E0E0) << x;
  }
  EXPECT_EQ(CN.Ops.front().Alpha(), 128);
}

// The spring is recorded as one open run of points, so their number stands for its turns. A 240 mm
// shock gets two points more than a 210 mm one. A pull shock of the same length has fewer, 16
// against 19, unless its spring is the inside kind.
TEST_F(DrawContextTest, TheCoilSpringHasATurnPerTwelveMillimetres) {
  struct TCase {
    double Length;
    bool Pull, Inside;
    size_t Points;
  };
  for (const TCase c : {TCase{210, false, false, 19}, TCase{240, false, false, 21},
                        TCase{210, true, false, 16}, TCase{210, true, true, 19}}) {
    SCOPED_TRACE(c.Length);
    CN.Ops.clear();
    Put(piSHK1, 0, 0);
    Put(piSHK2, 0, c.Length);
    // A fresh record for each case keeps the pull settings of the one before from leaking in.
    bike.Shock = TShockDataRecord{};
    bike.Shock.Length = c.Length;
    bike.Shock.ShockType = stCoil;
    bike.Shock.SpringData.Diameter = 45;
    bike.Shock.PullShock = c.Pull;
    bike.Shock.PullShockInside = c.Inside;
    DrawShock(Context(), piSHK1, piSHK2, 0x0000FF, false);
    const auto springs = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLines; });
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0]->Pts.size(), c.Points);
    EXPECT_FALSE(springs[0]->Closed);
  }
}

TEST_F(DrawContextTest, AnAirShockOrACustomCurveDrawnAsAirHasNoSpring) {
  Put(piSHK1, 0, 0);
  Put(piSHK2, 0, 210);
  bike.Shock.Length = 210;
  for (const auto& [type, asAir] : {std::pair{stDualAir, false}, std::pair{stCustom, true}}) {
    CN.Ops.clear();
    bike.Shock.ShockType = type;
    bike.Shock.CustomDrawAsAirSpring = asAir;
    DrawShock(Context(), piSHK1, piSHK2, 0x0000FF, false);
    EXPECT_TRUE(FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLines; }).empty());
    // Shows that the shock itself was drawn, so the missing spring is not merely the result of
    // nothing being painted.
    EXPECT_FALSE(Lines().empty());
  }
}

// The eyes are 200 mm apart and 75 mm stay free for the rest of the shock, so the yoke of 500 is
// drawn 125 mm or 250 pixels long. The limit applies to the drawing alone: the stored length must
// still be 500 afterwards, or painting would alter the user's data.
TEST_F(DrawContextTest, ATooLongYokeIsDrawnShortenedAndTheShockKeepsIt) {
  Put(piSHK1, 0, 0);
  Put(piSHK2, 0, 200);
  bike.Shock.Length = 200;
  bike.Shock.ShockType = stDualAir;
  bike.Shock.Yoke.Length = 500;
  DrawShock(Context(), piSHK1, piSHK2, 0x0000FF, false);
  // The yoke is the 20 mm wide line; it ends 75 mm short of the other eye.
  const auto yoke =
      FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine && op.Width == 40; });
  ASSERT_EQ(yoke.size(), 1u);
  EXPECT_NEAR(Length(*yoke[0]), 2 * 125, 1);
  EXPECT_EQ(bike.Shock.Yoke.Length, 500);
}

// Travels of 90, 160 and 250 mm give stanchions 30, 36 and 40 mm wide, twice that in pixels. They
// are picked out by the colour of element 111, so that colour must differ from those of the other
// fork lines drawn before them.
TEST_F(DrawContextTest, ForkStanchionsFollowTheForkTravel) {
  Put(piCRLO, 0, 500);
  Put(piLLLO, 0, 0);
  Put(piLLHI, 0, 300);
  view.PolyFillMode = fmFilled;
  for (const auto& [travel, width] : {std::pair{160, 36}, std::pair{90, 30}, std::pair{250, 40}}) {
    CN.Ops.clear();
    bike.MaxFTravel = travel;
    TBikeDrawContext& C = Context();
    C.Filled = true;
    DrawFork(C);
    const auto stanchion = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine && op.Rgb() == bike.GetElemColor(111);
    });
    ASSERT_FALSE(stanchion.empty()) << travel;
    EXPECT_FLOAT_EQ(stanchion[0]->Width, float(2 * width)) << travel;
  }
}

// The circles are counted at the rear axle, pixel (100, 100), and the absence of lines shows that
// no spokes were drawn. The style number must still be 9 afterwards, because drawing may not
// replace a value it does not know.
TEST_F(DrawContextTest, AnUnknownRotorStyleIsDrawnAsAPlainRingAndKept) {
  Put(piRW, 0, 0);
  Put(piFW, 1200, 0);
  bike.DiscBrakes = true;
  bike.RDiscBrakeDiam = 180;
  bike.FDiscBrakeDiam = 200;
  bike.DiscStyle = 9;
  DrawBrakeRotors(Context());
  EXPECT_EQ(bike.DiscStyle, 9);
  EXPECT_EQ(CirclesAt(CN, QPoint(100, 100)).size(), 1u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DrawContextTest, AnExportCanvasGetsTheShockAsOneLine) {
  TRecordingCanvas dxf(dtDXF);
  Put(piSHK1, 0, 0);
  Put(piSHK2, 0, 210);
  bike.Shock.Length = 210;
  TBikeDrawContext C(dxf, bike, view, view, view.VP, false, result, pictures);
  DrawShock(C, piSHK1, piSHK2, 0x0000FF, false);
  ASSERT_EQ(dxf.Ops.size(), 1u);
  EXPECT_FLOAT_EQ(dxf.Ops[0].Width, 20);
}

}  // namespace
