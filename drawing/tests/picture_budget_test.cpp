// A project's pictures are registered with the raster canvas without a second full-size copy: the
// canvas shares the pixels of 32-bit pictures with the project, so that the pictures stay within
// the budget the project read allowed them (four of 3840 x 3840 once took 2.4 times of it).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawing/drawing_gr32.h"

namespace {

TEST(PictureBudget, TheCanvasSharesAProjectsPicturesPixels) {
  QImage target;
  TDrawingGR32 canvas(&target);
  for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
    QImage picture(1200, 800, format);
    picture.fill(QColor(30, 160, 90, 200));
    const unsigned id = canvas.AddImage(picture);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(canvas.ImageLevel(id, 0)->constBits(), picture.constBits()) << format;
    canvas.DeleteImage(id);
  }
  // Other forms are converted once, as before.
  QImage rgb(40, 30, QImage::Format_RGB888);
  rgb.fill(Qt::blue);
  const unsigned id = canvas.AddImage(rgb);
  EXPECT_EQ(canvas.ImageLevel(id, 0)->format(), QImage::Format_ARGB32_Premultiplied);
}

// A shared straight-alpha picture draws as its premultiplied copy did.
TEST(PictureBudget, ASharedPictureDrawsTheSame) {
  QImage picture(64, 64, QImage::Format_ARGB32);
  picture.fill(QColor(200, 40, 20, 128));
  QImage drawn[2];
  for (int i = 0; i < 2; ++i) {
    drawn[i] = QImage(100, 100, QImage::Format_ARGB32_Premultiplied);
    drawn[i].fill(Qt::white);
    TDrawingGR32 canvas(&drawn[i]);
    const unsigned id =
        canvas.AddImage(i == 0 ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    canvas.BeginDrawing(false, nullptr);
    canvas.DrawImage(50, 50, 64, 64, 0, id, 255);
    canvas.EndDrawing();
  }
  EXPECT_NE(drawn[0].pixelColor(50, 50), QColor(Qt::white));
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 100; x += 7) {
      const QColor a = drawn[0].pixelColor(x, y);
      const QColor b = drawn[1].pixelColor(x, y);
      EXPECT_NEAR(a.red(), b.red(), 1);
      EXPECT_NEAR(a.green(), b.green(), 1);
      EXPECT_NEAR(a.blue(), b.blue(), 1);
    }
}

}  // namespace
