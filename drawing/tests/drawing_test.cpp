// The abstract canvas: colour helpers, the defaults that reduce to other operations, sizes and
// parameters, checked with a canvas that records the primitives it is given.

#include "drawing/drawing.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QVariant>
#include <numbers>
#include <vector>

#include "foundation/exceptions.h"
#include "testsupport/log_capture.h"

namespace {

// Each test makes a new canvas, calls operations of TDrawing on it and then reads either the state
// getters or the primitives that arrived in lines, polylines and polygons. The overrides only
// append to those vectors, so what is checked is the reduction done in the base class, with no
// painting involved. Canvases share nothing, which is why the loops build one per case and can
// expect exact counts. Host resizing and the cursor are tested through a plain QObject, and a
// derived canvas whose Resize throws drives the error path.
struct TRecordedLine {
  float x1, y1, x2, y2;
};

// Overriding one FillPolygon hides the other overloads of that name, so the using line brings them
// back. The inherited constructors let a test pass a host, as the cursor test does.
class TRecordingCanvas : public TDrawing {
 public:
  using TDrawing::FillPolygon;
  using TDrawing::TDrawing;
  TDrawingEngineType DrawingEngine() const override { return dtGDI; }
  void Line(float x1, float y1, float x2, float y2) override { lines.push_back({x1, y1, x2, y2}); }
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override {
    polylines.push_back(pts);
    lastClosed = closed;
  }
  // Indexed by call, then contour, then point: polygons[0][0] is the first contour of the first
  // call.
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override { polygons.push_back(pts); }

  std::vector<TRecordedLine> lines;
  std::vector<TArrayOfDrawCoordPoint> polylines;
  std::vector<TArrayOfArrayOfDrawCoordPoint> polygons;
  // Starts true so that the arc test's check for false can only pass after Lines was really called
  // with an open polyline.
  bool lastClosed = true;
};

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Drawing, StartsOpaqueBlackOneWideAndHundredSquare) {
  TRecordingCanvas c;
  EXPECT_EQ(c.Color(), 0xFF000000u);
  EXPECT_EQ(c.Alpha(), 255);
  EXPECT_FLOAT_EQ(c.LineWidth(), 1.0f);
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Height(), 100);
  EXPECT_EQ(c.BGColor, 0xFFFFFF);
}

TEST(Drawing, ColourSettersEndInOneCanvasColour) {
  TRecordingCanvas c;
  c.SetColor(0x80FFFFFFu);
  // Only the low three bytes are replaced: 0x80FFFFFF becomes 0x800000FF. ColorBGR then swaps the
  // outer colour bytes and keeps the alpha, while the pen's colour carries no alpha at all.
  c.SetColorKeepAlpha(0x0000FFu);
  EXPECT_EQ(c.Color(), 0x800000FFu);
  EXPECT_EQ(c.ColorBGR(), 0x80FF0000u);
  EXPECT_EQ(c.Alpha32(), 0x80000000u);
  EXPECT_EQ(c.Pen().Color, 0x0000FF);

  c.SetColorF(1, 0, 0, 1);
  // Copied before the next setter overwrites the colour, otherwise the comparison would be of a
  // value with itself. The result 0xFF0000FF also fixes the layout: red is the lowest byte and
  // alpha the highest.
  const TColor32 fromFloats = c.Color();
  c.SetColorRGBA(255, 0, 0, 255);
  EXPECT_EQ(fromFloats, c.Color());
  EXPECT_EQ(c.Color(), 0xFF0000FFu);

  c.SetColor(0x123456u, 0x40);
  EXPECT_EQ(c.Color(), 0x40123456u);
  // The zero top byte of the argument does not count; the result is opaque.
  c.SetColorSolid(0x00654321u);
  EXPECT_EQ(c.Color(), 0xFF654321u);
}

TEST(Drawing, AlphaIsLimitedAndRoundedHalfToEven) {
  struct TCase {
    float a;
    quint8 expected;
  };
  // 0.5 is 127.5 on the scale of 255 and goes to the even 128. Values outside 0 to 1 stop at the
  // ends, and NaN has to give 0.
  for (const TCase& t :
       {TCase{-0.5f, 0}, {2.0f, 255}, {0.5f, 128}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
    TRecordingCanvas c;
    c.SetColor(0xFF123456u);
    c.SetAlpha(t.a);
    EXPECT_EQ(c.Alpha(), t.expected) << t.a;
    EXPECT_EQ(c.Color() & 0xFFFFFFu, 0x123456u);
  }
  TRecordingCanvas c;
  c.SetAlphaI(300);
  EXPECT_EQ(c.Alpha(), 255);
  c.SetAlphaI(-1);
  EXPECT_EQ(c.Alpha(), 0);
}

TEST(Drawing, LineWidthRoundsThePenHalfToEven) {
  TRecordingCanvas c;
  // The halves tell the rounding rules apart: 2.5 goes down to 2 and 3.5 up to 4, where rounding
  // halves up would give 3 and 4. LineWidth keeps the fraction; only the pen is rounded.
  c.SetLineWidth(2.5f);
  EXPECT_EQ(c.Pen().Width, 2);
  EXPECT_FLOAT_EQ(c.LineWidth(), 2.5f);
  c.SetLineWidth(3.5f);
  EXPECT_EQ(c.Pen().Width, 4);
}

TEST(Drawing, FrameRectIsFourLinesClosingAtTheStart) {
  TRecordingCanvas c;
  // The checks follow the outline round: from (1, 2) along to x 11, down to y 22, and back so that
  // the fourth line ends at (1, 2).
  c.FrameRect(1, 2, 11, 22);
  ASSERT_EQ(c.lines.size(), 4u);
  EXPECT_EQ(c.lines[0].x1, 1);
  EXPECT_EQ(c.lines[0].y1, 2);
  EXPECT_EQ(c.lines[1].x1, 11);
  EXPECT_EQ(c.lines[2].y1, 22);
  EXPECT_EQ(c.lines[3].x2, 1);
  EXPECT_EQ(c.lines[3].y2, 2);
}

TEST(Drawing, ArcHasOneSegmentPerTwoDegreesAndAtLeastOne) {
  struct TCase {
    float a1, a2;
    std::size_t points;
  };
  // Half a turn is 180 degrees, so 90 segments and 91 points, in either order of the angles. One
  // degree, or no sweep at all, still gives one segment with its two end points.
  for (const TCase& t : {TCase{1.0f, 1.0f, 2}, {0, kPi, 91}, {0, kPi / 180, 2}, {kPi, 0, 91}}) {
    TRecordingCanvas c;
    c.Arc(50, 50, 10, t.a1, t.a2);
    ASSERT_EQ(c.polylines.size(), 1u);
    EXPECT_EQ(c.polylines[0].size(), t.points) << t.a1 << " " << t.a2;
    EXPECT_FALSE(c.lastClosed);
  }
  TRecordingCanvas c;
  c.Arc(50, 50, 10, 0, kPi / 2);
  const auto& pts = c.polylines[0];
  EXPECT_FLOAT_EQ(pts.front().x, 60);
  EXPECT_FLOAT_EQ(pts.front().y, 50);
  EXPECT_NEAR(pts.back().x, 50, 1e-5);
  EXPECT_FLOAT_EQ(pts.back().y, 60);  // y downwards: a quarter turn towards +y
}

TEST(Drawing, PieIsTheCentreAndTheArcFilled) {
  TRecordingCanvas c;
  c.Pie(5, 6, 10, 0, kPi / 2);
  ASSERT_EQ(c.polygons.size(), 1u);
  ASSERT_EQ(c.polygons[0].size(), 1u);
  const auto& pts = c.polygons[0][0];
  // A quarter turn is 45 segments, so 46 arc points, plus the centre as the first point.
  EXPECT_EQ(pts.size(), 47u);
  EXPECT_EQ(pts[0].x, 5);
  EXPECT_EQ(pts[0].y, 6);
}

TEST(Drawing, DrawSizeIsTheDestinationsDuringAPass) {
  TRecordingCanvas c;
  c.Resize(300, 200);
  QImage dest(40, 30, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(c.DrawWidth(), 300);
  // From here the size comes from the 40 x 30 image and not from the 300 x 200 given to Resize,
  // which returns once RenderDst is null again.
  c.BeginDrawing(true, &dest);
  EXPECT_EQ(c.DrawWidth(), 40);
  EXPECT_EQ(c.DrawHeight(), 30);
  c.EndDrawing();
  c.RenderDst = nullptr;  // a back-end's EndDrawing forgets the destination
  EXPECT_EQ(c.DrawWidth(), 300);
  EXPECT_EQ(c.DrawHeight(), 200);
}

TEST(Drawing, ParametersAreKeptAndKeyThreeShadesLines) {
  TRecordingCanvas c;
  c.SetParameter(3, "yes");
  EXPECT_TRUE(c.ShadedLines());
  // Another key is stored beside key 3 and must not disturb the shading it switched on.
  c.SetParameter(7, "x");
  EXPECT_EQ(c.Params().value(7), "x");
  EXPECT_TRUE(c.ShadedLines());
  c.SetParameter(3, "0");
  EXPECT_FALSE(c.ShadedLines());
}

TEST(Drawing, TextIsMeasuredWithTheCurrentFont) {
  TRecordingCanvas c;
  c.SetFont(c.Font().family(), 10, {});
  // Widths are compared with each other and never with fixed numbers, because the font metrics
  // differ between machines.
  const int small = c.TextWidth("Quivert");
  c.SetFontSize(20);
  EXPECT_GT(small, 0);
  EXPECT_GT(c.TextWidth("Quivert"), small);
  EXPECT_GT(c.TextHeight("Q"), 0);
  c.SetFont(c.Font().family(), 20, fsBold | fsItalic);
  // Changing the size must keep the style flags set just before.
  c.SetFontSize(12);
  EXPECT_TRUE(c.Font().bold());
  EXPECT_TRUE(c.Font().italic());
}

class TFailingResize : public TRecordingCanvas {
 public:
  void Resize(int, int) override { throw EInvalidOperation("no surface"); }
};

TEST(Drawing, HostResizeAndCursorGoThroughTheHostsProperties) {
  QObject host;
  // A plain QObject has no such properties, so these calls create dynamic ones. The canvas finds
  // them by name, and no widget is needed.
  host.setProperty("width", QVariant(320));
  host.setProperty("height", QVariant(240));
  TRecordingCanvas c;
  c.OnCtrlResize(&host);
  EXPECT_EQ(c.Width(), 320);
  EXPECT_EQ(c.Height(), 240);
  // A null sender leaves the earlier size in place.
  c.OnCtrlResize(nullptr);
  EXPECT_EQ(c.Width(), 320);

  TFailingResize failing;
  EXPECT_NO_THROW(failing.OnCtrlResize(&host));  // logged, not passed on

  TRecordingCanvas hosted(&host);
  hosted.SetCursor(Qt::CrossCursor);
  EXPECT_EQ(host.property("cursor").value<QCursor>().shape(), Qt::CrossCursor);
}

TEST(Drawing, BaseAnswersAndStoredMouseHandlers) {
  TRecordingCanvas c;
  EXPECT_TRUE(c.CanFill());
  EXPECT_TRUE(c.CanDrawImages());
  EXPECT_TRUE(c.IsPixelized());
  EXPECT_FALSE(c.Supports(canFillSimple3D));
  EXPECT_EQ(TDrawing::Version(), 1);
  EXPECT_TRUE(c.ErrorInfo().isEmpty());
  c.SetLineStyle(psDash);
  EXPECT_EQ(c.LineStyle(), psDash);

  // Each handler adds its own power of ten, so a total of 11111 means that all five ran exactly
  // once. The two slots given nullptr must stay empty.
  int calls = 0;
  c.SetupMouseEvents([&](const TDrawingMouse&) { calls += 1; }, [&](const TDrawingMouse&) { calls += 10; },
                     [&](const TDrawingMouse&) { calls += 100; }, nullptr, [&] { calls += 1000; },
                     [&](TDrawingKey&) { calls += 10000; }, nullptr);
  const TDrawingMouse m{};
  TDrawingKey k{};
  ASSERT_TRUE(c.Events().OnMouseDown && c.Events().OnMouseUp && c.Events().OnMouseMove);
  c.Events().OnMouseDown(m);
  c.Events().OnMouseUp(m);
  c.Events().OnMouseMove(m);
  c.Events().OnDblClick();
  c.Events().OnKeyDownForward(k);
  EXPECT_EQ(calls, 11111);
  EXPECT_FALSE(c.Events().OnMouseWheel);
  EXPECT_FALSE(c.Events().OnKeyUpForward);
}

TEST(Drawing, AFailedResizeIsLoggedWithTheCanvasClass) {
  // The capture has to exist before the resize fails, or the message would be missed.
  testsupport::TLogCapture log;
  QObject host;
  host.setProperty("width", QVariant(320));
  host.setProperty("height", QVariant(240));
  TFailingResize failing;
  failing.OnCtrlResize(&host);
  // The class named in the log is TDrawing although the object is a TFailingResize, so text
  // matching must not expect the derived name.
  EXPECT_TRUE(log.Text().contains(QStringLiteral("Drawing.OnCtrlResize TDrawing : ")))
      << log.Text().toStdString();
  EXPECT_TRUE(log.Text().contains(QStringLiteral("no surface")));
}

TEST(Drawing, BaseCanvasTakesNoPictures) {
  TRecordingCanvas c;
  // The overload for an image in memory answers 0, whereas the one for a path raises when the file
  // cannot be read.
  EXPECT_EQ(c.AddImage(QImage(4, 4, QImage::Format_ARGB32)), 0u);
  EXPECT_THROW(c.AddImage(QStringLiteral(QUIVERT_TESTDATA_DIR "/no-such-picture.png")), EReadError);
}

}  // namespace
