// The raster back-end, checked by pixels at known points. Every picture is also written into the
// test's working folder (drawing_gr32_pictures/) for a person to look at.

#include "drawing/drawing_gr32.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <functional>
#include <numbers>

#include "drawing/polygon_contours.h"
#include "foundation/exceptions.h"
#include "geometry/gpc_records.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The high byte is the alpha, so 0xFF there makes the colour opaque.
constexpr TColor32 kBlack = 0xFF000000u;
constexpr TColor32 kRed = 0xFF0000FFu;  // canvas order: red in the low byte

// A canvas on an empty picture, no pass begun.
class IdleCanvas : public ::testing::Test {
 protected:
  // The canvas gets the address of the picture, not a copy, so the tests can read from bm whatever
  // the canvas has drawn.
  IdleCanvas() : canvas(&bm) {}

  // Must stay declared before the canvas: members are built in this order and destroyed in
  // reverse, so the picture outlives the canvas that points to it.
  QImage bm;
  TDrawingGR32 canvas;
};
using RasterPictures = IdleCanvas;
using RasterPasses = IdleCanvas;

// A 100 x 100 white canvas in the middle of a pass.
class RasterCanvas : public IdleCanvas {
 protected:
  // The pass is still open when a test body starts. A test has to call Finish before it looks at
  // pixels, because drawing is only sure to be in the picture once the pass has ended.
  RasterCanvas() {
    canvas.Resize(100, 100);
    // All bits set means white with full alpha. The colour has to be set before the pass begins,
    // because that is when the picture is cleared to it.
    canvas.BGColor = -1;  // opaque white
    // True clears the picture first, and a null destination makes the canvas draw on its own
    // picture.
    canvas.BeginDrawing(true, nullptr);
  }

  // Ends the pass and keeps the picture for a person to look at.
  void Finish() {
    // The picture is named after the running test alone, without its suite, so two tests with the
    // same name that call this would overwrite each other's file.
    canvas.EndDrawing();
    QDir().mkpath("drawing_gr32_pictures");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    bm.save(QStringLiteral("drawing_gr32_pictures/%1.png").arg(info->name()));
  }

  QColor At(int x, int y) const { return bm.pixelColor(x, y); }
  // Demands exact white, so even the faint edge of a smoothed line counts as painted. Points
  // checked with it must lie clear of any soft edge.
  bool IsWhite(int x, int y) const { return At(x, y) == QColor(Qt::white); }
  // Clearly covered by a black or dark drawing.
  bool IsDark(int x, int y) const { return At(x, y).lightness() < 100; }
};

TEST_F(RasterCanvas, ThinLineLightsTheRowOfItsCoordinate) {
  canvas.SetColor(kBlack);
  // A whole coordinate means the middle of that pixel row: row 20 takes the line at full strength,
  // and its neighbours get no trace of it.
  canvas.Line(10, 20, 90, 20);
  Finish();
  EXPECT_TRUE(IsDark(50, 20));
  EXPECT_TRUE(IsWhite(50, 19));
  EXPECT_TRUE(IsWhite(50, 21));
  EXPECT_TRUE(IsWhite(5, 20));
}

TEST_F(RasterCanvas, ThickLineHasItsWidthAndEnds) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(6);
  canvas.SetLineEndStyle(lesButt);
  // The width of 6 is spread evenly about y = 50, from about 47 to 53, so rows 48 and 52 are
  // inside and 45 and 55 are outside. A cap of half the width would reach back to x = 17.
  canvas.Line(20, 50, 80, 50);
  Finish();
  EXPECT_TRUE(IsDark(50, 48));
  EXPECT_TRUE(IsDark(50, 52));
  EXPECT_TRUE(IsWhite(50, 55));
  EXPECT_TRUE(IsWhite(50, 45));
  EXPECT_TRUE(IsWhite(17, 50));  // butt ends stop at the end points
}

TEST_F(RasterCanvas, PointToItselfIsADiscWithRoundEndsAndNothingWithButtEnds) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(6);
  canvas.SetLineEndStyle(lesRound);
  // A line without length has no direction, so only its caps can show. Round ends give a disc of
  // radius 3: (31, 32) is about 2.2 from the centre and inside, (30, 35) is 5 away and outside.
  canvas.Line(30, 30, 30, 30);
  canvas.SetLineEndStyle(lesButt);
  canvas.Line(70, 70, 70, 70);
  Finish();
  EXPECT_TRUE(IsDark(30, 30));
  EXPECT_TRUE(IsDark(31, 32));
  EXPECT_TRUE(IsWhite(30, 35));
  EXPECT_TRUE(IsWhite(70, 70));
}

TEST_F(RasterCanvas, DashedLineHasGapsAndThreePointLinesAreSolid) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(2);
  canvas.SetLineStyle(psDash);
  // The pattern repeats every 12 pixels: on from 0 to 8, off to 12, on to 20, off to 24. That
  // makes x = 4 and 16 dark and x = 10 and 22 white.
  canvas.Line(0, 20, 96, 20);  // 8 on, 4 off
  canvas.Lines({{0, 60}, {48, 60}, {96, 60}}, false);
  Finish();
  EXPECT_TRUE(IsDark(4, 20));
  EXPECT_TRUE(IsWhite(10, 20));
  EXPECT_TRUE(IsDark(16, 20));
  EXPECT_TRUE(IsWhite(22, 20));
  // Steps of 2 are finer than the gap of 4, so a dashed line could not pass this loop by luck.
  for (int x = 2; x < 94; x += 2) EXPECT_TRUE(IsDark(x, 60)) << x;
}

TEST_F(RasterCanvas, DashesCountFromTheStartEvenFarOutsideThePicture) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(2);
  canvas.SetLineStyle(psDot);  // 4 on, 4 off
  // The pattern starts 4e6 pixels to the left: a whole number of periods, so x = 0 starts a dot.
  canvas.Line(-4e6f, 40, 96, 40);
  canvas.SetLineStyle(psDash);  // 8 on, 4 off
  // Counted from x = 96 leftwards, the line is on down to 88, off to 84 and on to 76, so 92 and 80
  // are dark and 86 is white. Counting from the left would make x = 92 a gap.
  canvas.Line(96, 70, 0, 70);   // from the right
  Finish();
  EXPECT_TRUE(IsDark(2, 40));
  EXPECT_TRUE(IsWhite(6, 40));
  EXPECT_TRUE(IsDark(10, 40));
  EXPECT_TRUE(IsDark(92, 70));
  EXPECT_TRUE(IsWhite(86, 70));
  EXPECT_TRUE(IsDark(80, 70));
}

// Each checked point lies on a shape that a visible pen would paint: (50, 50) is where the line
// and the polyline cross, and (80, 50) is on the circle.
TEST_F(RasterCanvas, ClearPenDrawsNothing) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(4);
  canvas.SetLineStyle(psClear);
  canvas.Line(10, 10, 90, 90);
  canvas.Lines({{10, 90}, {50, 50}, {90, 10}}, false);
  canvas.Circle(50, 50, 30);
  Finish();
  EXPECT_TRUE(IsWhite(50, 50));
  EXPECT_TRUE(IsWhite(80, 50));
}

// Widths less than 0.05 away from one pixel are thin lines, which stop half a pixel short of their
// end; 1.05 and 0.95 already go to the thick-line renderer, whose square ends run past the end.
TEST(RasterLineWidths, OnlyWidthsLessThanATwentiethFromOneAreThin) {
  struct TCase {
    float width;
    bool thin;
  };
  const TCase widths[] = {{1.0f, true},   {1.04f, true},  {0.96f, true}, {1.05f, false},
                          {0.95f, false}, {1.06f, false}, {1.5f, false}};
  struct TShape {
    const char* name;
    // Takes the base class, so each shape is drawn through the common drawing interface and not
    // through calls of this back-end alone.
    std::function<void(TDrawing&)> draw;
    QPoint beyondTheEnd;
  };
  const TShape shapes[] = {
      {"line", [](TDrawing& d) { d.Line(10, 20, 90, 20); }, {90, 20}},
      {"polyline",
       [](TDrawing& d) {
         d.Lines({{10, 50}, {50, 50}, {90, 50}}, false);
       },
       {90, 50}},
      // A quarter turn up to angle 0: it ends at (50, 70), going down.
      {"arc", [](TDrawing& d) { d.Arc(30, 70, 20, -kPi / 2, 0); }, {50, 70}},
  };
  for (const TCase& w : widths) {
    for (const TShape& shape : shapes) {
      SCOPED_TRACE(testing::Message() << shape.name << " of width " << w.width);
      QImage bm;
      // Each pair of width and shape gets a fresh picture and canvas, so no pen setting or paint
      // is carried over from the pair before.
      TDrawingGR32 canvas(&bm);
      canvas.Resize(100, 100);
      canvas.BGColor = -1;
      canvas.BeginDrawing(true, nullptr);
      canvas.SetColor(kBlack);
      canvas.SetLineWidth(w.width);
      shape.draw(canvas);
      canvas.EndDrawing();
      // The end pixel is half covered by a thin line and covered whole by a thick one.
      const int end = bm.pixelColor(shape.beyondTheEnd).lightness();
      // Black over half of a white pixel gives a lightness near 127, and over the whole pixel near
      // 0. The limits 100 and 60 leave room for rounding on either side.
      if (w.thin) {
        EXPECT_GT(end, 100);
      } else {
        EXPECT_LT(end, 60);
      }
    }
  }
}

// For a full turn, ten times the radius gives three times the segments: 20, 60, 180. A sweep of
// zero gives no segments at all.
TEST(RasterArcs, SegmentCountsFollowTheRadius) {
  struct TCase {
    float r, sweep;
    int segments;
  };
  for (const TCase& t :
       {TCase{10, 2 * kPi, 20}, {100, 2 * kPi, 60}, {1000, 2 * kPi, 180}, {50, 0, 0}, {50, kPi, 15}})
    EXPECT_EQ(TDrawingGR32::ArcSegments(t.r, t.sweep), t.segments) << t.r << " " << t.sweep;
}

TEST_F(RasterCanvas, CircleAndArcLieOnTheirRadius) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(3);
  canvas.Circle(30, 30, 20);
  // From 3/2 pi to pi/2: the end angle is raised by 2 pi, so the arc passes through angle 0.
  canvas.Arc(70, 70, 20, 3 * kPi / 2, kPi / 2);
  Finish();
  EXPECT_TRUE(IsDark(50, 30));
  EXPECT_TRUE(IsDark(10, 30));
  EXPECT_TRUE(IsDark(30, 10));
  EXPECT_TRUE(IsWhite(30, 30));
  // The raised end angle is 5/2 pi, so the arc covers half a turn from 3/2 pi through 2 pi, which
  // is this point at 70 + 20. Without the raise the sweep would run backwards through angle pi.
  EXPECT_TRUE(IsDark(90, 70));   // angle 0
  EXPECT_TRUE(IsWhite(50, 70));  // angle pi is not part of the arc
}

TEST_F(RasterCanvas, PolygonWithHoleLeavesTheHoleUnpainted) {
  canvas.SetColor(kRed);
  // Both contours run in the same direction, so the hole stays open only if the fill counts
  // crossings (even-odd). A non-zero winding fill would paint it.
  const TArrayOfArrayOfDrawCoordPoint contours = {{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                                  {{35, 35}, {65, 35}, {65, 65}, {35, 65}}};
  canvas.FillPolygon(contours);
  Finish();
  EXPECT_EQ(At(20, 20), QColor(Qt::red));
  EXPECT_EQ(At(80, 50), QColor(Qt::red));
  EXPECT_TRUE(IsWhite(50, 50));
  EXPECT_TRUE(IsWhite(5, 5));
}

TEST_F(RasterCanvas, GeometryPolygonRecordsKeepTheirHoles) {
  TGpcPolygonPtr poly = NewGpcPolygon(2);
  const Tgpc_vertex outer[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
  const Tgpc_vertex hole[] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
  // Each contour must get its size before the copies below, which write straight into its vertex
  // array and do not make room themselves.
  SetGpcContourSize(*poly, 0, 4);
  SetGpcContourSize(*poly, 1, 4);
  std::copy(std::begin(outer), std::end(outer), poly->contour[0].vertex);
  std::copy(std::begin(hole), std::end(hole), poly->contour[1].vertex);
  poly->hole[1] = 1;
  canvas.SetColor(kBlack);
  // PolygonContours turns the geometry record into the plain lists of points that FillPolygon
  // takes.
  canvas.FillPolygon(PolygonContours(*poly));
  Finish();
  EXPECT_TRUE(IsDark(20, 50));
  EXPECT_TRUE(IsWhite(50, 50));
}

// Covers both forms of FillPolygon, the list of contours and the single contour. Both outlines
// pass through (50, 50), where a stray line would show.
TEST_F(RasterCanvas, ContoursOfFewerThanThreePointsAreDropped) {
  canvas.SetColor(kBlack);
  canvas.FillPolygon(TArrayOfArrayOfDrawCoordPoint{{{10, 10}, {90, 90}}});
  canvas.FillPolygon(TArrayOfDrawCoordPoint{{10, 90}, {90, 10}});
  Finish();
  EXPECT_TRUE(IsWhite(50, 50));
}

TEST_F(RasterCanvas, HalfTransparentColourBlendsWithTheBackground) {
  canvas.SetColor(kRed);
  canvas.SetAlpha(0.5f);
  canvas.FillRect(10, 10, 50, 50);
  // The colour is given without alpha, with blue in the high byte, and the alpha is set after it
  // for the second shape.
  canvas.SetColorSolid(0xFF0000);  // blue
  canvas.SetAlphaI(64);
  canvas.FillPolygon(TArrayOfDrawCoordPoint{{30, 30}, {90, 30}, {90, 90}, {30, 90}});
  Finish();
  const QColor half = At(20, 20);
  EXPECT_EQ(half.red(), 255);
  EXPECT_NEAR(half.green(), 127, 2);
  EXPECT_NEAR(half.blue(), 127, 2);
  // The half red pixel is about (255, 127, 127). With an alpha of 64/255, about a quarter, red
  // falls to 255 x 0.75 = 191 and blue rises to 127 x 0.75 + 64 = 159.
  const QColor both = At(40, 40);  // blue at a quarter over the half red
  EXPECT_NEAR(both.red(), 191, 3);
  EXPECT_NEAR(both.blue(), 159, 3);
}

// The rectangle from 10 to 20 paints pixels 10 to 19, ten each way. Rectangles that share an edge
// therefore neither overlap nor leave a gap.
TEST_F(RasterCanvas, FillRectLeavesOutItsRightAndBottomEdges) {
  canvas.SetColor(kBlack);
  canvas.FillRect(10, 10, 20, 20);
  Finish();
  EXPECT_TRUE(IsDark(10, 10));
  EXPECT_TRUE(IsDark(19, 19));
  EXPECT_TRUE(IsWhite(20, 15));
  EXPECT_TRUE(IsWhite(15, 20));
}

TEST_F(RasterCanvas, TextStartsAtItsTopLeftCorner) {
  canvas.SetColor(kBlack);
  // Keeps the canvas's own font family, so the test does not depend on a particular font being
  // installed.
  canvas.SetFont(canvas.Font().family(), 20, fsBold);
  canvas.Text(20, 30, "HH");
  Finish();
  // The box starts inside out, so the first dark pixel sets all four sides. If none is found,
  // right stays at -1, which the assertion below catches.
  int left = 100, top = 100, right = -1, bottom = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (!IsDark(x, y)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_GE(left, 20);
  EXPECT_LE(left, 26);
  EXPECT_GE(top, 30);
  EXPECT_LE(bottom, 30 + canvas.TextHeight("HH"));
  // The tolerance is a third of the measured width, since the space beside the letters and the
  // soft edges differ between fonts.
  EXPECT_NEAR(right - left, canvas.TextWidth("HH"), canvas.TextWidth("HH") / 3.0);
}

QImage Filled(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(c);
  return image;
}

TEST_F(RasterCanvas, RegisteredPictureIsCentredScaledAndRotated) {
  const unsigned id = canvas.AddImage(Filled(20, 10, Qt::red));
  // Zero is the answer for a picture that could not be registered, so valid ids begin at 1.
  ASSERT_GT(id, 0u);
  // Covers x from 10 to 50 and y from 20 to 40: (12, 22) is just inside a corner, while (8, 30)
  // and (30, 42) are just outside.
  canvas.DrawImage(30, 30, 40, 20, 0, id, 255);   // twice the size, centred on (30, 30)
  canvas.DrawImage(75, 70, 20, 10, 90, id, 255);  // a quarter turn: 10 wide and 20 high
  Finish();
  EXPECT_EQ(At(30, 30), QColor(Qt::red));
  EXPECT_EQ(At(12, 22), QColor(Qt::red));
  EXPECT_TRUE(IsWhite(8, 30));
  EXPECT_TRUE(IsWhite(30, 42));
  // These two points tell the turned picture from an unturned one, which would cover x from 65 to
  // 85 and y from 65 to 75: it would miss (75, 62) and paint (83, 70).
  EXPECT_EQ(At(75, 62), QColor(Qt::red));
  EXPECT_TRUE(IsWhite(83, 70));
}

TEST_F(RasterCanvas, PictureOpacityBlends) {
  const unsigned id = canvas.AddImage(Filled(10, 10, Qt::black));
  canvas.DrawImage(50, 50, 10, 10, 0, id, 128);
  Finish();
  EXPECT_NEAR(At(50, 50).red(), 127, 2);
}

TEST_F(RasterPictures, HalfSizeCopiesAndTheirChoice) {
  const unsigned id = canvas.AddImage(Filled(300, 200, Qt::green));
  // The count includes the full-size picture as level 0. Sizes are halved and rounded down, so 75
  // becomes 37 at level 3.
  ASSERT_EQ(canvas.ImageLevelCount(id), 4);
  EXPECT_EQ(canvas.ImageLevel(id, 1)->size(), QSize(150, 100));
  EXPECT_EQ(canvas.ImageLevel(id, 2)->size(), QSize(75, 50));
  EXPECT_EQ(canvas.ImageLevel(id, 3)->size(), QSize(37, 25));

  const auto small = canvas.ChooseImageLevel(id, 30, 20);
  EXPECT_EQ(small.Level, 3);
  // The scale is worked out from the exact eighth and not from the rounded copy: 30 / 300 x 8 =
  // 0.8, whereas 30 / 37 would be about 0.81.
  EXPECT_NEAR(small.ScaleX, 0.8, 1e-9);
  const auto half = canvas.ChooseImageLevel(id, 150, 100);
  // At exactly half the size the full picture is still used, scaled by 0.5, and not the copy of
  // 150 x 100 that would fit without scaling.
  EXPECT_EQ(half.Level, 0);
  EXPECT_NEAR(half.ScaleX, 0.5, 1e-9);
}

TEST_F(RasterPictures, TableHasTwoHundredSlotsAndReusesFreedOnes) {
  const QImage picture = Filled(2, 2, Qt::blue);
  // Ids are handed out in order from 1 to 200, and the next request gets 0 because the table is
  // full.
  for (unsigned i = 1; i <= 200; ++i) ASSERT_EQ(canvas.AddImage(picture), i);
  EXPECT_EQ(canvas.AddImage(picture), 0u);
  // Frees one slot. The two calls after it use ids just outside the table and must change nothing,
  // so the next picture gets 5 again.
  canvas.DeleteImage(5);
  canvas.DeleteImage(0);
  canvas.DeleteImage(201);
  EXPECT_EQ(canvas.AddImage(picture), 5u);
  EXPECT_EQ(canvas.AddImage(QImage()), 0u);
}

TEST_F(RasterPictures, UnknownIdsAndUnreadableFilesAreHarmless) {
  canvas.BeginDrawing(true, nullptr);
  // Id 7 is within the table but has no picture, while 999 lies beyond the table's end. Both must
  // be ignored without an error.
  canvas.DrawImage(50, 50, 10, 10, 0, 7, 255);
  canvas.DrawImage(50, 50, 10, 10, 0, 999, 255);
  canvas.EndDrawing();
  EXPECT_EQ(canvas.AddImage(QStringLiteral(QUIVERT_TESTDATA_DIR "/no-such-picture.png")), 0u);
}

TEST_F(RasterCanvas, DrawingClipsAtThePicturesEdge) {
  canvas.SetColor(kBlack);
  canvas.SetLineWidth(4);
  canvas.Line(-50, 50, 150, 50);
  // Corners a million pixels away must be clipped and not lose the near edges, which stay at x =
  // 20 and y = 10.
  canvas.FillPolygon(TArrayOfDrawCoordPoint{{-1e6f, -1e6f}, {20, -1e6f}, {20, 10}, {-1e6f, 10}});
  const unsigned id = canvas.AddImage(Filled(40, 40, Qt::red));
  // Centred on the corner, the picture would cover 80 to 120 both ways, and only the quarter from
  // 80 to 99 is visible.
  canvas.DrawImage(100, 100, 40, 40, 0, id, 255);
  canvas.Text(95, 95, "Clipped");
  Finish();
  EXPECT_TRUE(IsDark(0, 50));
  EXPECT_TRUE(IsDark(99, 50));
  EXPECT_TRUE(IsDark(0, 0));
  EXPECT_TRUE(IsWhite(25, 5));
  EXPECT_EQ(At(99, 99), QColor(Qt::red));
  EXPECT_EQ(At(81, 81), QColor(Qt::red));
  EXPECT_EQ(bm.size(), QSize(100, 100));
}

TEST_F(RasterPasses, DestinationPassDrawsAtItsSizeAndReturnsToTheCanvasSize) {
  canvas.Resize(200, 100);
  canvas.BGColor = -1;
  QImage dest(40, 30, QImage::Format_RGB32);
  // For this pass the size comes from the destination, 40 x 30, and not from the canvas, so
  // DrawWidth changes until EndDrawing.
  canvas.BeginDrawing(true, &dest);
  EXPECT_EQ(canvas.DrawWidth(), 40);
  canvas.SetColor(kBlack);
  canvas.FillRect(0, 0, 20, 30);
  canvas.EndDrawing();
  EXPECT_EQ(dest.size(), QSize(40, 30));
  EXPECT_EQ(dest.pixelColor(5, 5), QColor(Qt::black));
  EXPECT_EQ(dest.pixelColor(30, 5), QColor(Qt::white));
  // The end of the pass must let go of the destination, or later drawing would go on into a
  // picture its owner may have deleted.
  EXPECT_EQ(canvas.RenderDst, nullptr);
  EXPECT_EQ(bm.size(), QSize(200, 100));
  EXPECT_EQ(canvas.DrawWidth(), 200);
}

TEST_F(RasterPasses, DrawingOutsideAPassLandsAtOnceAndInsideOneByItsEnd) {
  canvas.SetColor(kBlack);
  // Outside a pass there is no EndDrawing to wait for, so the pixel is checked straight after the
  // call.
  canvas.FillRect(0, 0, 10, 10);
  EXPECT_EQ(bm.pixelColor(5, 5), QColor(Qt::black));
  // False keeps what is already in the picture, so the first square must still be there after the
  // pass.
  canvas.BeginDrawing(false, nullptr);
  canvas.FillRect(20, 20, 30, 30);
  canvas.EndDrawing();
  EXPECT_EQ(bm.pixelColor(25, 25), QColor(Qt::black));
  EXPECT_EQ(bm.pixelColor(5, 5), QColor(Qt::black));  // not cleared
}

TEST_F(RasterPasses, ClearsToTheBackgroundColourWithItsAlpha) {
  canvas.BeginDrawing(true, nullptr);  // white with alpha 0 at first
  canvas.EndDrawing();
  EXPECT_EQ(bm.pixelColor(10, 10).alpha(), 0);
  canvas.BGColor = 0xFF00FF00;  // opaque green
  canvas.BeginDrawing(true, nullptr);
  canvas.EndDrawing();
  EXPECT_EQ(bm.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(RasterCanvas, ShadedTubeRunsFromDarkThroughTheColourToWhite) {
  // The values are passed as text. "1" switches the effect on here, as "yes" does for the same
  // parameter in the bevel test.
  canvas.SetParameter(1, "1");
  canvas.SetParameter(3, "1");
  canvas.SetColor(0xFF0000C0u);
  canvas.SetLineWidth(20);
  // The width of 20 covers y from 40 to 60. The samples at 43 and 57 lie 7 pixels either side of
  // the middle, and 35 is clear of the tube.
  canvas.Line(10, 50, 90, 50);
  Finish();
  // The gradient runs across the line: dark on one side, light on the other.
  const QColor a = At(50, 43);
  const QColor b = At(50, 57);
  EXPECT_NE(a, b);
  // Taking the darker and the lighter of the two samples leaves open which side of the line is the
  // dark one.
  EXPECT_LT(std::min(a.lightness(), b.lightness()), At(50, 50).lightness());
  EXPECT_GT(std::max(a.lightness(), b.lightness()), At(50, 50).lightness());
  EXPECT_TRUE(IsWhite(50, 35));
}

TEST_F(RasterCanvas, BevelShadesTheRimOfFilledOutlinesOnly) {
  canvas.SetParameter(1, "yes");
  // Sets the width of the shaded rim to 8. The point at x = 11 is inside the rim, while the middle
  // of the square is 40 pixels from every edge and keeps the plain colour.
  canvas.SetParameter(2, "8");
  EXPECT_EQ(canvas.Effect3DSize(), 8);
  canvas.SetColor(0xFF808080u);
  canvas.FillPolygon(TArrayOfDrawCoordPoint{{10, 10}, {90, 10}, {90, 90}, {10, 90}});
  Finish();
  EXPECT_EQ(At(50, 50), QColor(0x80, 0x80, 0x80));
  EXPECT_NE(At(11, 50), QColor(0x80, 0x80, 0x80));
  EXPECT_TRUE(IsWhite(5, 50));
}

TEST(RasterSetup, RefusesAMissingPictureAndMouseEventsWithoutHost) {
  EXPECT_THROW(TDrawingGR32(nullptr), EInvalidArgument);
  QImage bm;
  TDrawingGR32 offscreen(&bm);
  // Mouse events need a host object. The canvas built without one still draws but refuses the
  // handlers.
  EXPECT_THROW(offscreen.SetupMouseEvents({}, {}, {}, {}, {}, {}, {}), EInvalidOperation);
  QObject host;
  TDrawingGR32 onScreen(&bm, &host);
  int downs = 0;
  // Only the first handler is filled in. Adding up X shows both that the event arrived with its
  // data and that it was delivered once: two calls would give 14.
  onScreen.SetupMouseEvents([&](const TDrawingMouse& m) { downs += m.X; }, {}, {}, {}, {}, {}, {});
  TDrawingMouse press;
  press.X = 7;
  press.Button = Qt::LeftButton;
  onScreen.Events().OnMouseDown(press);
  EXPECT_EQ(downs, 7);
  EXPECT_EQ(onScreen.DrawingEngine(), dtGR32);
  EXPECT_TRUE(onScreen.Supports(canFillSimple3D));
}

}  // namespace
