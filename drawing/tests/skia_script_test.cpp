// The Skia back-end: the shared primitive script, its alpha rule, the shaded lines and arcs, the
// 3D rim of filled outlines, picture slots and the refused runtime shader.

#include "drawing/drawing_skia.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QObject>
#include <QPainter>
#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/sk_host.h"
#include "foundation/exceptions.h"
#include "primitive_script.h"

namespace {

class TTestPaintBox : public QObject, public TSkPaintHost {
 public:
  // Stores the pointer without copying or owning the picture, so Shown must not be read once the
  // picture's owner has gone.
  void SkSetPicture(const QImage* Picture) override { Shown = Picture; }
  void SkRepaint() override { ++Repaints; }
  const QImage* Shown = nullptr;
  int Repaints = 0;
};

constexpr float kPi = std::numbers::pi_v<float>;

TEST(SkiaBackEnd, PrimitiveScriptLandsWhereTheRasterBackEndPutsIt) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  primitive_script::Draw(d);
  // ASSERT leaves the test at once, which keeps the dereference of Shown below from running on
  // null.
  ASSERT_NE(box.Shown, nullptr);
  // The script resizes once and runs one pass. The test that draws into a foreign picture also
  // resizes but expects 0 repaints, so the single request here belongs to the pass on the screen
  // surface.
  EXPECT_EQ(box.Repaints, 1);
  const QImage picture = box.Shown->convertToFormat(QImage::Format_ARGB32);
  picture.save(QStringLiteral("skia_script.png"));
  // The exponent 1.5 changes the expected grey of the half-transparent square: 255 * (1 -
  // (128/255)^1.5) is about 164, where the raster back-end with 1.0 expects 127.
  primitive_script::Check(picture, 1.5, "skia");
}

TEST(SkiaBackEnd, NeedsAPaintBox) {
  QObject plain;
  try {
    // The constructor accepts a QObject that is no paint host, so the mistake shows up at run time
    // as an exception. Without one, FAIL ends the test.
    TDrawingSKIA d(&plain);
    FAIL() << "no exception";
  } catch (const EInvalidArgument& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Dst?"));
  }
}

TEST(SkiaBackEnd, AlphaFollowsThePowerRule) {
  // Alpha 128 becomes 255 * (128/255)^1.5 = 90.7, rounded to 91. The ends 0 and 255 are fixed
  // points of the power, and the colour bytes pass through unchanged.
  EXPECT_EQ(TDrawingSKIA::AdjustSKIAAlpha(0x80000000u) >> 24, 91u);
  EXPECT_EQ(TDrawingSKIA::AdjustSKIAAlpha(0xFF123456u), 0xFF123456u);
  EXPECT_EQ(TDrawingSKIA::AdjustSKIAAlpha(0x00123456u), 0x00123456u);
}

// Draws on a white 200 x 200 surface.
template <class F>
QImage Drawn(F draw) {
  // The box is declared before the canvas and so is destroyed after it; the canvas never holds a
  // pointer to a dead host.
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  d.Resize(200, 200);
  // -1 sets all four bytes, alpha included, so the clear really paints white. A background with
  // alpha 0 would leave the old pixels.
  d.BGColor = -1;
  d.BeginDrawing(true, nullptr);
  draw(d);
  d.EndDrawing();
  // Returns an image by value, which stays valid after the local canvas and box are destroyed.
  return box.Shown->convertToFormat(QImage::Format_ARGB32);
}

TEST(SkiaBackEnd, ThickLinesAreShadedAcrossThemselves) {
  const QImage p = Drawn([](TDrawingSKIA& d) {
    d.SetColorRGBA(0, 0, 200, 255);
    d.SetLineWidth(20);
    d.Line(20, 100, 180, 100);  // left to right: the light side is the one below on the screen
  });
  // The line covers y 90 to 110, so both samples lie 8 pixels from its axis and differ by the
  // shading alone, not by edge coverage.
  EXPECT_GT(qGray(p.pixel(100, 108)), qGray(p.pixel(100, 92)) + 30);
  const QImage thin = Drawn([](TDrawingSKIA& d) {
    d.SetColorRGBA(0, 0, 200, 255);
    d.SetLineWidth(1);
    d.Line(20, 100.5f, 180, 100.5f);
  });
  EXPECT_EQ(thin.pixel(100, 100), qRgb(0, 0, 200));
}

TEST(SkiaBackEnd, DashesDotsAndSquarePointsFollowThePen) {
  struct TCase {
    const char* name;
    TPenStyle style;
    // For dashes, ink runs over x 10 to 17, a gap over 18 to 22, ink over 23 to 30 and a gap over
    // 31 to 35; hence ink at 16 and 24, gaps at 20 and 33. The dash-dot positions 17, 20 and 27
    // each fall in a gap of the dash or dot pattern, so ink there means a solid line.
    std::vector<int> ink, gaps;  // x positions along a line from x = 10
  };
  // Dashes of 8 on and 5 off, dots of 5 on and 5 off, from the line's start.
  const TCase cases[] = {{"dash", psDash, {11, 16, 24, 29}, {20, 33}},
                         {"dot", psDot, {11, 13, 21, 31}, {17, 27}},
                         {"solid", psSolid, {11, 17, 20, 27, 33}, {}},
                         {"dash-dot has no pattern here", psDashDot, {17, 20, 27}, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage p = Drawn([&](TDrawingSKIA& d) {
      d.SetColorRGBA(0, 0, 0, 255);
      d.SetLineWidth(1);
      d.SetLineStyle(c.style);
      d.Line(10, 100.5f, 190, 100.5f);
    });
    for (const int x : c.ink) EXPECT_LT(qGray(p.pixel(x, 100)), 60) << x;
    for (const int x : c.gaps) EXPECT_GT(qGray(p.pixel(x, 100)), 200) << x;
  }
  // A square point fills its corners, a round one does not.
  for (const TPointStyle style : {psSquare, psRound}) {
    const QImage p = Drawn([&](TDrawingSKIA& d) {
      d.SetColorRGBA(0, 0, 0, 255);
      d.Point(100, 100, 10, style);
    });
    EXPECT_LT(qGray(p.pixel(100, 100)), 60);
    // The centre of pixel (104, 104) is 4.5 off on both axes: inside a square of half width 5, but
    // 6.4 from the middle and so outside a circle of radius 5.
    EXPECT_EQ(qGray(p.pixel(104, 104)) < 60, style == psSquare);
    EXPECT_GT(qGray(p.pixel(107, 100)), 200);
  }
}

TEST(SkiaBackEnd, ThePaintBoxTakesMouseHandlersButNoKeys) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  // Real handlers are passed for the keys too, so the empty key events checked below show that the
  // canvas dropped them.
  d.SetupMouseEvents([](const TDrawingMouse&) {}, [](const TDrawingMouse&) {}, [](const TDrawingMouse&) {},
                     [](const TDrawingMouse&) { return true; }, [] {}, [](TDrawingKey&) {},
                     [](TDrawingKey&) {});
  EXPECT_TRUE(d.Events().OnMouseDown && d.Events().OnMouseUp && d.Events().OnMouseMove);
  EXPECT_TRUE(d.Events().OnMouseWheel && d.Events().OnDblClick);
  EXPECT_FALSE(d.Events().OnKeyDownForward);
  EXPECT_FALSE(d.Events().OnKeyUpForward);
}

TEST(SkiaBackEnd, TextStandsOnABaselineOneFontHeightDownAtAQuarterMoreThanThePointSize) {
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) GTEST_SKIP() << "no font";
  const auto inkBox = [](const QImage& p) {
    QRect box;
    // The box starts as a null rectangle, and uniting that with the first dark pixel gives just
    // this pixel. A picture without ink therefore yields an empty box.
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (qGray(p.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QImage p = Drawn([&](TDrawingSKIA& d) {
    d.SetColorRGBA(0, 0, 0, 255);
    // Size 16 times 1.25 gives 20 pixels, the size the painter uses for the comparison picture.
    d.SetFont(families.first(), 16, {});
    d.Text(30, 40, QStringLiteral("H"));
  });
  // The same letter written by the painter at 20 pixels with its baseline at 40 + 20.
  QImage want(200, 200, QImage::Format_ARGB32);
  want.fill(Qt::white);
  {
    QPainter painter(&want);
    QFont f(families.first());
    f.setPixelSize(20);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(30, 60), QStringLiteral("H"));
  }
  const QRect got = inkBox(p), expected = inkBox(want);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_NEAR(got.top(), expected.top(), 1);
  EXPECT_NEAR(got.bottom(), expected.bottom(), 1);
  EXPECT_NEAR(got.left(), expected.left(), 1);
  // Text takes y as the top of the line, not as the baseline, so no ink may rise above 40.
  EXPECT_GE(got.top(), 40);
}

TEST(SkiaBackEnd, ShadedArcsAreFilledBands) {
  const QImage ring = Drawn([](TDrawingSKIA& d) {
    d.SetParameter(1, QStringLiteral("1"));
    d.SetColorRGBA(0, 0, 0, 255);
    d.SetLineWidth(10);
    // Radius 50 and width 10 give a band from 45 to 55, which takes in the sample about 46 from
    // the centre.
    d.Circle(100, 100, 50);
  });
  EXPECT_LT(qGray(ring.pixel(150, 100)), 60);   // on the ring
  EXPECT_LT(qGray(ring.pixel(146, 100)), 60);   // inside the band
  EXPECT_GT(qGray(ring.pixel(100, 100)), 250);  // the middle stays empty
  const QImage sector = Drawn([](TDrawingSKIA& d) {
    d.SetParameter(1, QStringLiteral("1"));
    d.SetColorRGBA(0, 0, 0, 255);
    d.SetLineWidth(10);
    // The inner radius is 4 - 5 = -1 and the outer 4 + 5 = 9. Angles run clockwise on the screen,
    // so 0 to pi is the lower half: y 104 is painted and y 95 is not.
    d.Arc(100, 100, 4, 0, kPi);  // inner radius below 0: a sector of radius 9
  });
  EXPECT_LT(qGray(sector.pixel(100, 104)), 60);
  EXPECT_GT(qGray(sector.pixel(100, 95)), 250);
  const QImage dot = Drawn([](TDrawingSKIA& d) {
    d.SetColorRGBA(0, 0, 0, 255);
    d.Arc(100, 100, 1.5f, 0, kPi);
  });
  // The ink of so small an arc is spread over the pixels around its centre, so four of them are
  // summed; together they must lose more than 150 grey levels.
  EXPECT_LT(qGray(dot.pixel(99, 99)) + qGray(dot.pixel(100, 100)) + qGray(dot.pixel(99, 100)) +
                qGray(dot.pixel(100, 99)),
            4 * 255 - 150);
  EXPECT_GT(qGray(dot.pixel(103, 100)), 250);
}

// The open arc, the shaded band of part of a turn, a turned picture scaled unequally and the rim of
// a hole, each by the pixels it must and must not cover.
TEST(SkiaBackEnd, ArcsBandsTurnedPicturesAndHoleRims) {
  using TLooks = std::function<bool(QRgb)>;
  const TLooks ink = [](QRgb c) { return qGray(c) < 90; };
  const TLooks white = [](QRgb c) { return qGray(c) > 245; };
  const TLooks red = [](QRgb c) { return primitive_script::Near(c, qRgb(255, 0, 0)); };
  const TLooks blue = [](QRgb c) { return primitive_script::Near(c, qRgb(0, 0, 255)); };
  // The rim case fills with grey 128, which meets neither this bound nor the one for shaded. A
  // flat fill without a rim would thus fail both.
  const TLooks lit = [](QRgb c) { return qGray(c) > 150; };
  const TLooks shaded = [](QRgb c) { return qGray(c) < 100; };
  // The point at radius r and angle t (radians, clockwise on the screen) around (100, 100).
  const auto polar = [](double r, double t) {
    // For example, radius 50 at pi / 4 gives 100 + 35.4 on both axes, rounded to (135, 135).
    return QPoint(int(std::lround(100 + r * std::cos(t))), int(std::lround(100 + r * std::sin(t))));
  };
  struct TCase {
    const char* name;
    std::function<void(TDrawingSKIA&)> draw;
    std::vector<std::pair<QPoint, TLooks>> expect;
  };
  const TCase cases[] = {
      {"open arc",
       [](TDrawingSKIA& d) {
         d.SetColorRGBA(0, 0, 0, 255);
         d.SetLineWidth(3);
         // A quarter turn from the right, (150, 100), down to the bottom, (100, 150); the middle
         // of the chord between them is (125, 125).
         d.Arc(100, 100, 50, 0, kPi / 2);
       },
       {{polar(50, kPi / 4), ink},
        {polar(50, 0.1), ink},
        {polar(50, -0.3), white},
        {polar(50, kPi), white},
        {QPoint(125, 125), white},    // the chord is not drawn
        {QPoint(100, 100), white}}},  // nor the radii
      {"shaded band of a quarter turn",
       [](TDrawingSKIA& d) {
         d.SetParameter(1, QStringLiteral("1"));
         d.SetColorRGBA(0, 0, 0, 255);
         d.SetLineWidth(10);
         // The band spans radii 45 to 55, so 47 and 53 are painted while 40 and 60 stay white, as
         // do angles 0.3 before the start and after the end.
         d.Arc(100, 100, 50, 0, kPi / 2);
       },
       {{polar(47, kPi / 4), ink},
        {polar(53, kPi / 4), ink},
        {polar(50, kPi / 8), ink},
        {polar(40, kPi / 4), white},  // inside the inner radius
        {polar(60, kPi / 4), white},
        {polar(50, -0.3), white},
        {polar(50, kPi / 2 + 0.3), white},
        {QPoint(100, 100), white}}},
      {"picture turned a quarter and scaled unequally",
       [](TDrawingSKIA& d) {
         // 20 x 20, red above blue; turned counter-clockwise, then 4 times as wide and 2 as tall.
         const unsigned img = d.AddImage(primitive_script::TwoColourPicture());
         // The turn comes before the scaling, so the result covers x 60 to 140 and y 80 to 120
         // with red on the left. Scaling first would give 40 by 80 instead, leaving (75, 90) white
         // and painting (90, 125).
         d.DrawImage(100, 100, 80, 40, 90, img, 255);
       },
       {{QPoint(75, 90), red},
        {QPoint(75, 112), red},
        {QPoint(125, 90), blue},
        {QPoint(125, 112), blue},
        {QPoint(64, 100), red},
        {QPoint(136, 100), blue},
        {QPoint(55, 100), white},
        {QPoint(145, 100), white},
        {QPoint(90, 125), white},
        {QPoint(110, 75), white}}},
      {"rim of a hole",
       [](TDrawingSKIA& d) {
         d.SetParameter(1, QStringLiteral("1"));
         d.SetParameter(2, QStringLiteral("12"));
         d.SetColorRGBA(128, 128, 128, 255);
         // Both contours run the same way: the hole's rim is lit the other way round.
         d.FillPolygon(TArrayOfArrayOfDrawCoordPoint{{{20, 20}, {180, 20}, {180, 180}, {20, 180}},
                                                     {{70, 70}, {130, 70}, {130, 130}, {70, 130}}});
       },
       {{QPoint(100, 67), shaded},  // below the light, the hole's upper wall is in shadow
        {QPoint(67, 100), shaded},
        {QPoint(100, 133), lit},
        {QPoint(133, 100), lit},
        {QPoint(100, 100), white},  // the hole itself
        {QPoint(100, 22), lit},
        {QPoint(178, 100), shaded}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage p = Drawn(c.draw);
    p.save(QStringLiteral("skia_%1.png").arg(QLatin1String(c.name)));
    for (const auto& [at, looks] : c.expect) {
      const QRgb pixel = p.pixel(at);
      EXPECT_TRUE(looks(pixel)) << at.x() << "," << at.y() << ": " << qRed(pixel) << " " << qGreen(pixel)
                                << " " << qBlue(pixel);
    }
  }
}

TEST(SkiaBackEnd, RimLightsTopLeftAndDarkensBottomRight) {
  const QImage p = Drawn([](TDrawingSKIA& d) {
    d.SetParameter(1, QStringLiteral("1"));
    d.SetParameter(2, QStringLiteral("12"));
    d.SetColorRGBA(128, 128, 128, 255);
    d.FillPolygon(TArrayOfDrawCoordPoint{{40, 40}, {160, 40}, {160, 160}, {40, 160}});
  });
  p.save(QStringLiteral("skia_rim.png"));
  // The samples lie 2 pixels inside the sides at 40 and 160, while the middle, 60 pixels from any
  // side, must keep the fill's 128.
  EXPECT_GT(qGray(p.pixel(100, 42)), 150);
  EXPECT_GT(qGray(p.pixel(42, 100)), 150);
  EXPECT_LT(qGray(p.pixel(100, 158)), 100);
  EXPECT_LT(qGray(p.pixel(158, 100)), 100);
  EXPECT_NEAR(qGray(p.pixel(100, 100)), 128, 3);
  EXPECT_GT(qGray(p.pixel(100, 165)), 250);  // nothing outside the outline
}

TEST(SkiaBackEnd, PictureSlots) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  // 0 means that no picture was stored. The null image uses up no slot, since the first real
  // picture below still gets 1.
  EXPECT_EQ(d.AddImage(QImage()), 0u);
  const QImage pic = primitive_script::TwoColourPicture();
  std::vector<unsigned> ids;
  for (int i = 0; i < TDrawingSKIA::ImageSlots; ++i) ids.push_back(d.AddImage(pic));
  EXPECT_EQ(ids.front(), 1u);
  EXPECT_EQ(ids.back(), 200u);
  EXPECT_EQ(d.AddImage(pic), 0u);
  d.DeleteImage(7);
  // Neither 0 nor 999 names a slot, and deleting them must have no effect; slot 7 is the one free
  // when the next picture arrives.
  d.DeleteImage(0);
  d.DeleteImage(999);
  EXPECT_EQ(d.AddImage(pic), 7u);
}

TEST(SkiaBackEnd, RuntimeShaderIsRefusedWithAReason) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  // The refusal is reported through the flag and the error text; the call is expected to return
  // without throwing.
  d.UseFillShader("half4 main(float2 p) { return half4(1); }");
  EXPECT_FALSE(d.HasFillShader);
  EXPECT_FALSE(d.ShaderError.isEmpty());
}

TEST(SkiaBackEnd, ClearingWithTheDefaultBackgroundLeavesTheLastPictureAndOpaqueWhiteCoversIt) {
  struct TCase {
    const char* name;
    TColor background;
    QRgb left;
  };
  const TCase cases[] = {{"default, alpha 0", 0xFFFFFF, qRgb(255, 0, 0)},
                         {"opaque white", -1, qRgb(255, 255, 255)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTestPaintBox box;
    TDrawingSKIA d(&box);
    d.Resize(50, 40);
    d.BeginDrawing(false, nullptr);
    // TColor32 holds red in its lowest byte, while QRgb holds it in the third, so kRed reads back
    // as qRgb(255, 0, 0).
    d.SetColor(primitive_script::kRed);
    d.FillRect(0, 0, 50, 40);
    d.EndDrawing();
    d.BGColor = c.background;
    d.BeginDrawing(true, nullptr);
    d.EndDrawing();
    // Setting the alpha bits on the pixel limits the comparison to its colour, whatever alpha the
    // surface holds.
    EXPECT_EQ(d.Surface().pixel(25, 20) | 0xFF000000u, c.left);
  }
}

TEST(SkiaBackEnd, ResizeToTheSameSizeKeepsTheSurface) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  d.Resize(50, 40);
  const QImage* shown = box.Shown;
  d.Resize(50, 40);
  EXPECT_EQ(box.Shown, shown);
  EXPECT_EQ(d.Surface().size(), QSize(50, 40));
}

TEST(SkiaBackEnd, DrawingIntoAPictureLeavesTheScreenSurfaceAlone) {
  TTestPaintBox box;
  TDrawingSKIA d(&box);
  d.Resize(50, 40);
  // The target differs in size from the 50 x 40 surface, so a pass that resized either one to
  // match the other would be noticed.
  QImage target(80, 60, QImage::Format_ARGB32_Premultiplied);
  d.BGColor = -1;
  d.BeginDrawing(true, &target);
  d.SetColor(primitive_script::kRed);
  d.FillRect(0, 0, 10, 10);
  d.EndDrawing();
  EXPECT_EQ(target.size(), QSize(80, 60));
  EXPECT_EQ(target.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(d.Surface().size(), QSize(50, 40));
  EXPECT_EQ(box.Repaints, 0);
}

}  // namespace

namespace {

TEST(SkiaBlur, SpreadsLikeAGaussianAndKeepsTheInk) {
  QImage p(61, 61, QImage::Format_ARGB32_Premultiplied);
  p.fill(Qt::transparent);
  p.setPixel(30, 30, qRgba(255, 255, 255, 255));
  GaussianBlur(p, 3.0f);
  long sum = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) sum += qAlpha(p.pixel(x, y));
  EXPECT_NEAR(sum, 255, 40);  // rounding of many small values
  // Under 20 of 255 left in the centre means that more than nine tenths of the ink moved to other
  // pixels, while the sum above shows it was not lost.
  EXPECT_LT(qAlpha(p.pixel(30, 30)), 20);
  EXPECT_GT(qAlpha(p.pixel(33, 30)), 0);
  EXPECT_EQ(qAlpha(p.pixel(50, 30)), 0);
  // Symmetric: no drift to one side.
  EXPECT_EQ(qAlpha(p.pixel(27, 30)), qAlpha(p.pixel(33, 30)));
  EXPECT_EQ(qAlpha(p.pixel(30, 27)), qAlpha(p.pixel(30, 33)));
}

}  // namespace
