// Point marks, rings and outlines of the OpenGL back-end against the raster back-end's figure: the
// same calls on both, compared by the ink they leave (darkness summed over pixels, in pixels).

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "../tests/primitive_script.h"
#include "drawing/drawing_gle.h"
#include "drawing/drawing_gr32.h"
#include "offscreen_gl_host.h"

namespace {

constexpr int kW = 160;
constexpr int kH = 120;
constexpr float kPi = std::numbers::pi_v<float>;

using TDraw = std::function<void(TDrawing&)>;

// One frame in opaque black on white.
void Frame(TDrawing& d, const TDraw& draw) {
  d.Resize(kW, kH);
  d.BGColor = -1;
  d.BeginDrawing(true, nullptr);
  d.SetColor(primitive_script::kBlack);
  draw(d);
  d.EndDrawing();
}

// Ink within the box: 1 for a black pixel, 0 for a white one.
double Ink(const QImage& p, const QRect& box) {
  double sum = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) sum += (255 - qGray(p.pixel(x, y))) / 255.0;
  return sum;
}

class GLMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<TOffscreenGLHost>(kW, kH);
    ASSERT_TRUE(host->Valid());
  }
  QImage OpenGL(const TDraw& draw, const QString& saveAs) {
    TDrawingGLE d(host.get());
    Frame(d, draw);
    const QImage picture = host->GLGrab();
    QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
    picture.save(QStringLiteral(QUIVERT_PICTURE_DIR "/") + saveAs);
    return picture;
  }
  static QImage Raster(const TDraw& draw) {
    QImage picture;
    TDrawingGR32 d(&picture);
    Frame(d, draw);
    return picture.convertToFormat(QImage::Format_ARGB32);
  }
  std::unique_ptr<TOffscreenGLHost> host;
};

// Round marks are discs of the size asked for, whatever the line width (the shape tool's vertices
// are 5 pixels, a selected picture's handles 6).
TEST_F(GLMarks, RoundPointsAreDiscsOfTheirSize) {
  for (const float size : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}) {
    for (const float lineWidth : {1.0f, 2.0f, 5.0f}) {
      SCOPED_TRACE(testing::Message() << "size " << size << ", line width " << lineWidth);
      const QPoint c(40, 40);
      float widthAfter = 0;
      const TDraw draw = [&](TDrawing& d) {
        d.SetLineWidth(lineWidth);
        d.Point(float(c.x()), float(c.y()), size, psRound);
        widthAfter = d.LineWidth();
      };
      const QImage gl = OpenGL(draw, QStringLiteral("gl_point_%1.png").arg(size));
      EXPECT_EQ(widthAfter, lineWidth);
      const QImage raster = Raster(draw);
      const QRect box(c.x() - 8, c.y() - 8, 17, 17);
      const double disc = kPi * size * size / 4;
      EXPECT_NEAR(Ink(gl, box), disc, 0.2 * disc + 1);
      EXPECT_NEAR(Ink(gl, box), Ink(raster, box), 0.2 * disc + 1);
      // Round, not a square of the same size nor a cross.
      const double across = std::max(Ink(gl, QRect(box.left(), c.y() - 1, box.width(), 2)),
                                     Ink(gl, QRect(box.left(), c.y(), box.width(), 2)));
      EXPECT_NEAR(across, 2 * size, 1.5);
      EXPECT_LT(Ink(gl, QRect(c.x() - 9, c.y() - 9, 6, 6)), 0.5);
    }
  }
}

// Lengths of the runs of inked columns along the row y (a stroke up to 3 pixels each side), from
// left to right: the dashes of a level line.
std::vector<int> DashRuns(const QImage& p, int y, int left, int right) {
  std::vector<int> runs;
  int run = 0;
  for (int x = left; x <= right; ++x) {
    if (Ink(p, QRect(x, y - 3, 1, 7)) > 0.5) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

// A stroke as wide as on the raster back-end: the pivot ring of a bike at the usual zoom, wider
// rings, a polygon outline, the rotation handle of a selected picture, and the dotted frame of a
// selected picture and dimension lines, whose dashes are as long as the raster back-end's.
TEST_F(GLMarks, RingsAndOutlinesAreAsWideAsOnTheRasterBackEnd) {
  struct TCase {
    const char* name;
    float width;
    TDraw draw;
    double length;        // of the ink, in pixels
    bool dashes = false;  // a level dashed line through the centre
  };
  const QPoint c(60, 60);
  const auto ring = [c](float r) { return [c, r](TDrawing& d) { d.Circle(float(c.x()), float(c.y()), r); }; };
  // Level, from dx before the centre to as far past it.
  const auto dashed = [c](TPenStyle style, float dx) {
    return [c, style, dx](TDrawing& d) {
      d.SetLineStyle(style);
      d.Line(float(c.x()) - dx, float(c.y()), float(c.x()) + dx, float(c.y()));
      d.SetLineStyle(psSolid);
    };
  };
  const TCase cases[] = {
      {"pivot ring", 1.475f, ring(3), 2 * kPi * 3},
      {"rotation handle", 2, ring(3), 2 * kPi * 3},
      {"ring of radius 10", 2, ring(10), 2 * kPi * 10},
      {"thick ring", 3, ring(20), 2 * kPi * 20},
      {"outline", 1.5f,
       [c](TDrawing& d) {
         const float x = float(c.x()), y = float(c.y());
         d.Lines({{x - 20, y - 20}, {x + 20, y - 20}, {x + 20, y + 20}, {x - 20, y + 20}}, true);
       },
       160},
      {"wide outline", 2,
       [c](TDrawing& d) {
         const float x = float(c.x()), y = float(c.y());
         d.Lines({{x - 20, y - 20}, {x + 20, y - 20}, {x + 20, y + 20}, {x - 20, y + 20}}, true);
       },
       160},
      // 56 pixels: dots of 4 every 8, dashes of 8 every 12.
      {"dotted line", 1, dashed(psDot, 28), 28, true},
      {"wide dotted line", 2, dashed(psDot, 28), 28, true},
      {"dashed line", 1, dashed(psDash, 28), 40, true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.name);
    const TDraw draw = [&k](TDrawing& d) {
      d.SetLineWidth(k.width);
      k.draw(d);
    };
    const QImage gl = OpenGL(draw, QStringLiteral("gl_stroke_%1.png").arg(QLatin1String(k.name)));
    const QImage raster = Raster(draw);
    const QRect box(c.x() - 30, c.y() - 30, 61, 61);
    const double glWidth = Ink(gl, box) / k.length;
    const double rasterWidth = Ink(raster, box) / k.length;
    EXPECT_NEAR(glWidth, rasterWidth, 0.15 * rasterWidth);
    EXPECT_NEAR(glWidth, k.width, 0.2 * k.width);
    if (!k.dashes) continue;
    const std::vector<int> glRuns = DashRuns(gl, c.y(), box.left(), box.right()),
                           rasterRuns = DashRuns(raster, c.y(), box.left(), box.right());
    ASSERT_GE(rasterRuns.size(), 5u);
    ASSERT_EQ(glRuns.size(), rasterRuns.size());
    for (std::size_t i = 0; i < glRuns.size(); ++i) EXPECT_NEAR(glRuns[i], rasterRuns[i], 1) << "dash " << i;
  }
}

}  // namespace
