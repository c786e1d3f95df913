// The kept background of the raster canvas: a pass whose background matches the last one paints it
// back from the kept picture and gives the picture of a full pass; any change of the background
// paints it anew.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <functional>

#include "drawing/drawing_gr32.h"

namespace {

constexpr int kSize = 200;

struct TScene {
  int GridStep = 10;
  TColor32 GridColor = 0x80C0C0C0u;
  float BackLineX = 20;
  QString Label = QStringLiteral("ghost");
  float LiveX = 100;  // the moving part
};

// A grid, a line and a text as the background; a thick line and a circle drawn over it live.
void DrawScene(TDrawingGR32& canvas, const TScene& s) {
  canvas.SetLineEndStyle(lesButt);
  canvas.SetColor(s.GridColor);
  for (int x = 0; x < kSize; x += s.GridStep) canvas.FillRect(float(x), 0, float(x + 1), kSize);
  for (int y = 0; y < kSize; y += s.GridStep) canvas.FillRect(0, float(y), kSize, float(y + 1));
  canvas.SetColor(0x800000FFu);
  canvas.SetLineWidth(3);
  canvas.Line(s.BackLineX, 10, 180, 190);
  canvas.SetColorSolid(0);
  canvas.Text(30, 150, s.Label);
  canvas.EndBackgroundLayers();
  canvas.SetColor(0xC0008000u);
  canvas.SetLineWidth(8);
  canvas.SetLineEndStyle(lesRound);
  canvas.Line(s.LiveX, 20, s.LiveX + 30, 170);
  canvas.SetLineWidth(2);
  canvas.Circle(s.LiveX, 100, 40);
}

struct TCanvas {
  QImage picture;
  TDrawingGR32 canvas{&picture};
  explicit TCanvas(int bands) {
    canvas.Resize(kSize, kSize);
    canvas.BGColor = -1;
    canvas.SetPaintBands(bands);
  }
  const QImage& Frame(const TScene& s) {
    canvas.BeginDrawing(true, nullptr);
    DrawScene(canvas, s);
    canvas.EndDrawing();
    return picture;
  }
};

QImage FullFrame(const TScene& s, int bands) {
  TCanvas fresh(bands);
  return fresh.Frame(s);
}

void Save(const QImage& picture, const QString& name) {
  QDir().mkpath(QStringLiteral("raster_layer_pictures"));
  picture.save(QStringLiteral("raster_layer_pictures/%1.png").arg(name));
}

TEST(RasterLayerCacheTest, ANextFrameReusesTheBackgroundOnlyWhileItStaysTheSame) {
  const struct {
    const char* name;
    std::function<void(TScene&)> change;
    bool reused;
  } cases[] = {
      {"live part moved", [](TScene& s) { s.LiveX += 17; }, true},
      {"nothing changed", [](TScene&) {}, true},
      {"grid step", [](TScene& s) { s.GridStep = 12; }, false},
      {"grid colour", [](TScene& s) { s.GridColor = 0x80C0C0C1u; }, false},
      {"background line", [](TScene& s) { s.BackLineX += 0.25f; }, false},
      {"background text", [](TScene& s) { s.Label = QStringLiteral("ghosT"); }, false},
  };
  for (const int bands : {1, 3}) {
    for (const auto& c : cases) {
      TCanvas canvas(bands);
      TScene scene;
      canvas.Frame(scene);
      EXPECT_FALSE(canvas.canvas.BackgroundReused());
      c.change(scene);
      const QImage next = canvas.Frame(scene);
      EXPECT_EQ(canvas.canvas.BackgroundReused(), c.reused) << c.name;
      const QImage full = FullFrame(scene, bands);
      EXPECT_EQ(next, full) << c.name << ", " << bands << " bands";
      Save(next, QStringLiteral("%1-%2").arg(QString::fromLatin1(c.name)).arg(bands));
      // The frame after a changed background keeps the new one.
      scene.LiveX -= 5;
      EXPECT_EQ(canvas.Frame(scene), FullFrame(scene, bands)) << c.name;
      EXPECT_TRUE(canvas.canvas.BackgroundReused()) << c.name;
    }
  }
}

TEST(RasterLayerCacheTest, AnotherSizeOrAPassWithoutClearPaintsTheBackgroundAnew) {
  TCanvas canvas(2);
  TScene scene;
  canvas.Frame(scene);
  canvas.canvas.Resize(kSize, kSize + 1);
  canvas.Frame(scene);
  EXPECT_FALSE(canvas.canvas.BackgroundReused());
  canvas.canvas.Resize(kSize, kSize);
  canvas.Frame(scene);
  canvas.canvas.BeginDrawing(false, nullptr);
  DrawScene(canvas.canvas, scene);
  canvas.canvas.EndDrawing();
  EXPECT_FALSE(canvas.canvas.BackgroundReused());
  // A picture rendered elsewhere leaves the screen's kept background alone.
  QImage elsewhere;
  canvas.canvas.BeginDrawing(true, &elsewhere);
  DrawScene(canvas.canvas, scene);
  canvas.canvas.EndDrawing();
  EXPECT_FALSE(canvas.canvas.BackgroundReused());
  EXPECT_EQ(elsewhere, FullFrame(scene, 2));
  EXPECT_EQ(canvas.Frame(scene), FullFrame(scene, 2));
  EXPECT_TRUE(canvas.canvas.BackgroundReused());
  // A pass that marks no background is drawn whole; the canvas keeps a background again from the
  // next pass that marks one.
  canvas.canvas.BeginDrawing(true, nullptr);
  canvas.canvas.Line(0, 0, 100, 100);
  canvas.canvas.EndDrawing();
  canvas.Frame(scene);
  EXPECT_FALSE(canvas.canvas.BackgroundReused());
  canvas.Frame(scene);
  canvas.Frame(scene);
  EXPECT_TRUE(canvas.canvas.BackgroundReused());
  EXPECT_EQ(canvas.picture, FullFrame(scene, 2));
}

TEST(RasterLayerCacheTest, APictureReplacedInItsSlotIsNoLongerTheKeptOne) {
  TCanvas canvas(2);
  QImage blue(40, 40, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  const auto frame = [&canvas](unsigned img) {
    canvas.canvas.BeginDrawing(true, nullptr);
    canvas.canvas.DrawImage(100, 100, 40, 40, 0, img, 255);
    canvas.canvas.EndBackgroundLayers();
    canvas.canvas.EndDrawing();
    return canvas.picture;
  };
  unsigned img = canvas.canvas.AddImage(blue);
  frame(img);
  canvas.canvas.DeleteImage(img);
  QImage red = blue;
  red.fill(Qt::red);
  img = canvas.canvas.AddImage(red);
  const QImage next = frame(img);
  EXPECT_FALSE(canvas.canvas.BackgroundReused());
  EXPECT_EQ(next.pixelColor(100, 100), QColor(Qt::red));
}

}  // namespace
