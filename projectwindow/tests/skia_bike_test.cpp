// The bike picture on the Skia canvas lands where the raster canvas puts it: the tyres round the
// same axles, the frame in the same place, also at a narrow canvas.

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>

#include "drawing/drawing_gr32.h"
#include "drawing/drawing_skia.h"
#include "drawing/sk_host.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/test_pictures.h"

namespace {

class TPaintBoxStandIn : public QObject, public TSkPaintHost {
 public:
  void SkSetPicture(const QImage* Picture) override { Shown = Picture; }
  void SkRepaint() override {}
  const QImage* Shown = nullptr;
};

QImage DrawOn(TDrawing& canvas, TFrameCalculator& bike, int w, int h) {
  TBikeViewState view = AllOnView(w, h);
  canvas.Resize(w, h);
  canvas.BGColor = -1;
  canvas.BeginDrawing(true, nullptr);
  DrawQuivertC(canvas, bike, view, true, true, {});
  canvas.EndDrawing();
  return QImage();
}

int Ink(const QImage& p) {
  int n = 0;
  for (int y = 0; y < p.height(); y += 2)
    for (int x = 0; x < p.width(); x += 2) n += qGray(p.pixel(x, y)) < 128;
  return n;
}

TEST(SkiaBike, DrawsTheBikeWhereTheRasterCanvasDoes) {
  UseFixturePointNames();
  for (const QSize size : {QSize(1200, 800), QSize(362, 620)}) {
    SCOPED_TRACE(size.width());
    auto bike = FourBarBike();
    QImage raster;
    TDrawingGR32 gr(&raster);
    DrawOn(gr, *bike, size.width(), size.height());
    TPaintBoxStandIn box;
    TDrawingSKIA sk(&box);
    DrawOn(sk, *bike, size.width(), size.height());
    const QImage skia = box.Shown->convertToFormat(QImage::Format_ARGB32);
    const QImage ref = raster.convertToFormat(QImage::Format_ARGB32);
    SavePicture(skia, QStringLiteral("skia-fourbar-%1").arg(size.width()));
    // Dark pixels in the same places: most of the raster's ink is also Skia's.
    int both = 0;
    int rasterInk = 0;
    for (int y = 0; y < ref.height(); y += 2)
      for (int x = 0; x < ref.width(); x += 2)
        if (qGray(ref.pixel(x, y)) < 128) {
          ++rasterInk;
          both += qGray(skia.pixel(x, y)) < 180;
        }
    ASSERT_GT(rasterInk, 100);
    EXPECT_GT(both, rasterInk * 6 / 10);
    EXPECT_NEAR(Ink(skia), rasterInk, rasterInk * 0.4);
  }
}

}  // namespace
