// Banded painting of the raster back-end: several bands on their own threads give the picture of one
// band, and shapes run on unbroken across the band borders.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <functional>
#include <random>

#include "drawing/drawing_gr32.h"

namespace {

// Bands of at least 40 rows, as the canvas picks them, agree within antialiasing rounding.
// A busy frame with every kind of primitive, many of them crossing the band borders.
void DrawScene(TDrawingGR32& canvas) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-20, 320), d(-120, 120);
  const float widths[] = {1.0f, 1.5f, 2.0f, 3.0f, 6.0f};
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
  for (int i = 0; i < 150; ++i) {
    canvas.SetColor(0x80000000u | (std::uint32_t(rng()) & 0xFFFFFFu) | (i % 2 ? 0x7F000000u : 0));
    canvas.SetLineWidth(widths[i % 5]);
    canvas.SetLineStyle(styles[(i / 5) % 5]);
    canvas.SetLineEndStyle(i % 3 == 0 ? lesRound : lesButt);
    const float x = at(rng), y = at(rng);
    canvas.Line(x, y, x + d(rng), y + d(rng));
  }
  canvas.SetLineStyle(psSolid);
  canvas.SetColor(0xC0208040u);
  canvas.SetLineWidth(4);
  canvas.Circle(150, 150, 90);
  canvas.Lines({{10, 290}, {150, 20}, {290, 290}}, false);
  canvas.FillPolygon(TArrayOfArrayOfDrawCoordPoint{{{40, 40}, {260, 60}, {200, 270}, {30, 250}},
                                                   {{100, 100}, {160, 110}, {120, 180}}});
  canvas.SetParameter(1, "1");
  canvas.SetParameter(2, "6");
  canvas.SetParameter(3, "1");
  canvas.SetLineWidth(12);
  canvas.Line(250, 20, 260, 280);
  canvas.FillPolygon(TArrayOfDrawCoordPoint{{200, 120}, {290, 130}, {280, 230}});
  canvas.SetParameter(1, "0");
  canvas.SetColorSolid(0);
  canvas.SetFont(canvas.Font().family(), 14, {});
  for (int y = 30; y < 300; y += 37) canvas.Text(60, float(y), QStringLiteral("Band %1").arg(y));
  QImage picture(30, 90, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  canvas.DrawImage(90, 150, 30, 90, 30, canvas.AddImage(picture), 200);
}

QImage Paint(int bands, const std::function<void(TDrawingGR32&)>& draw = DrawScene,
             const QString& name = "bands") {
  QImage bm;
  TDrawingGR32 canvas(&bm);
  canvas.Resize(300, 300);
  canvas.BGColor = -1;
  canvas.SetPaintBands(bands);
  canvas.BeginDrawing(true, nullptr);
  draw(canvas);
  canvas.EndDrawing();
  QDir().mkpath("raster_bands_pictures");
  bm.save(QStringLiteral("raster_bands_pictures/%1_%2.png").arg(name).arg(bands));
  return bm;
}

int LargestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const uchar*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const uchar*>(b.constScanLine(y));
    for (int i = 0; i < a.width() * 4; ++i) largest = std::max(largest, std::abs(pa[i] - pb[i]));
  }
  return largest;
}

TEST(RasterBands, BandsGiveThePictureOfOneBand) {
  const QImage one = Paint(1);
  for (const int bands : {2, 3, 7}) {
    const QImage banded = Paint(bands);
    ASSERT_EQ(banded.size(), one.size());
    EXPECT_LE(LargestChannelDifference(one, banded), 4) << bands << " bands";
  }
}

TEST(RasterBands, LineCrossingBandBordersIsUnbroken) {
  QImage bm;
  TDrawingGR32 canvas(&bm);
  canvas.Resize(100, 100);
  canvas.BGColor = -1;
  canvas.SetPaintBands(10);  // a border every 10 rows
  canvas.BeginDrawing(true, nullptr);
  canvas.SetColor(0xFF000000u);
  canvas.SetLineWidth(3);
  canvas.Line(50, 2, 50, 97);
  canvas.SetLineWidth(1);
  canvas.Line(10, 5, 30, 95);
  canvas.EndDrawing();
  for (int y = 3; y < 97; ++y) {
    EXPECT_EQ(bm.pixelColor(50, y), QColor(Qt::black)) << y;
    EXPECT_EQ(bm.pixelColor(51, y), QColor(Qt::black)) << y;
    EXPECT_EQ(bm.pixelColor(53, y), QColor(Qt::white)) << y;
  }
  for (int y = 10; y < 90; ++y) {
    // The thin line covers about one pixel of each row, spread over its neighbours.
    const double x = 10 + 20.0 * (y - 5) / 90;
    int ink = 0;
    for (int dx = -2; dx <= 2; ++dx) ink += 255 - bm.pixelColor(int(x) + dx, y).red();
    EXPECT_NEAR(ink, 255, 60) << y;
  }
}

TEST(RasterBands, RectanglesLandOnTheirRowsInEveryBand) {
  QImage bm;
  TDrawingGR32 canvas(&bm);
  canvas.Resize(100, 100);
  canvas.BGColor = -1;
  canvas.SetPaintBands(7);  // borders off any multiple of ten
  canvas.BeginDrawing(true, nullptr);
  canvas.SetColor(0xFF000000u);
  canvas.SetAlpha(0.5f);
  canvas.FillRect(40, 0, 41, 100);  // a grid column: one pixel wide, every row
  canvas.FillRect(0, 33, 100, 34);  // a grid row across a band border
  canvas.SetAlpha(1);
  canvas.FillRect(60, 10, 70, 90);
  canvas.EndDrawing();
  for (int y = 0; y < 100; ++y) {
    EXPECT_NEAR(bm.pixelColor(40, y).red(), y == 33 ? 64 : 128, 2) << y;
    if (y != 33) {
      EXPECT_EQ(bm.pixelColor(39, y), QColor(Qt::white)) << y;
      EXPECT_EQ(bm.pixelColor(41, y), QColor(Qt::white)) << y;
    }
    EXPECT_EQ(bm.pixelColor(65, y), y >= 10 && y < 90 ? QColor(Qt::black) : QColor(Qt::white)) << y;
  }
  EXPECT_NEAR(bm.pixelColor(10, 33).red(), 128, 2);
  EXPECT_EQ(bm.pixelColor(10, 32), QColor(Qt::white));
}

TEST(RasterBands, OneBandPerThreadOnFewThreadsTwoOnMore) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int kept = pool.maxThreadCount();
  const struct {
    int threads;
    int height;
    std::size_t commands;
    int bands;
  } cases[] = {
      {1, 1000, 500, 1},  {2, 1000, 500, 2},  {4, 1000, 500, 4},
      {6, 1000, 500, 12}, {8, 1000, 500, 15},                    // one per 64 rows
      {8, 2000, 500, 16}, {2, 100, 500, 1},   {8, 1000, 10, 1},  // too few commands to share out
  };
  for (const auto& c : cases) {
    pool.setMaxThreadCount(c.threads);
    EXPECT_EQ(RasterBandCount(c.height, c.commands), c.bands) << c.threads << " threads, " << c.height;
  }
  pool.setMaxThreadCount(kept);
}

// A run of overlapping translucent fills, painted a few rows at a time, gives every pixel the fills in
// the order they came, as QPainter gives them one after the other.
TEST(RasterBands, ARunOfFillsGivesThePixelsOfQPainterFillingInOrder) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> at(-30, 330), size(1, 200), channel(0, 255);
  struct TFill {
    QRect rect;
    QColor color;
  };
  std::vector<TFill> fills;
  for (int i = 0; i < 120; ++i) {
    const int x = at(rng), y = at(rng);
    // Columns, rows and blocks, a third of them opaque.
    const int w = i % 3 == 0 ? 1 : size(rng), h = i % 3 == 1 ? 1 : size(rng);
    fills.push_back({QRect(x, y, w, h),
                     QColor(channel(rng), channel(rng), channel(rng), i % 3 == 2 ? 255 : channel(rng))});
  }
  QImage expected(300, 300, QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::white);
  {
    QPainter p(&expected);
    for (const TFill& f : fills) p.fillRect(f.rect, f.color);
  }
  const auto draw = [&fills](TDrawingGR32& canvas) {
    for (const TFill& f : fills) {
      canvas.SetColor(TColor32(f.color.red() | f.color.green() << 8 | f.color.blue() << 16) |
                      TColor32(f.color.alpha()) << 24);
      const QRect r = f.rect;
      canvas.FillRect(float(r.left()), float(r.top()), float(r.right() + 1), float(r.bottom() + 1));
    }
  };
  for (const int bands : {1, 4}) EXPECT_EQ(Paint(bands, draw, "fills"), expected) << bands;
}

}  // namespace
