// A project's pictures are registered with the raster canvas without a second full-size copy: the
// canvas shares the pixels of 32-bit pictures with the project, so that the pictures stay within
// the budget the project read allowed them (four of 3840 x 3840 once took 2.4 times of it), and their
// half-size copies give way when pictures and copies together would go beyond it.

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

// Four pictures of the largest size the project read allows: their half-size copies give way so that
// pictures and copies together stay within the budget, and small drawings still use a smaller copy.
TEST(PictureBudget, CopiesGiveWayToHoldTheBudget) {
  QImage target;
  TDrawingGR32 canvas(&target);
  QImage picture(3840, 3840, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(90, 30, 160));
  unsigned ids[4];
  for (unsigned& id : ids) {
    id = canvas.AddImage(picture.copy());  // each a picture of its own, as read from a file
    ASSERT_NE(id, 0u);
    EXPECT_LE(canvas.HeldImagePixels(), TDrawingGR32::kPicturePixelBudget);
  }
  for (const unsigned id : ids) {
    const auto quarter = canvas.ChooseImageLevel(id, 900, 900);
    EXPECT_EQ(quarter.Level, 2);
    EXPECT_EQ(quarter.Picture->size(), QSize(960, 960));
    EXPECT_NEAR(quarter.ScaleX, 900.0 / 960, 1e-9);
    // Between half and quarter size the dropped half copy is passed over for the picture itself.
    const auto third = canvas.ChooseImageLevel(id, 1280, 1280);
    EXPECT_EQ(third.Level, 0);
    EXPECT_NEAR(third.ScaleX, 1.0 / 3, 1e-9);
  }
  // Freed room is given back to later pictures' copies.
  for (const unsigned id : ids) canvas.DeleteImage(id);
  EXPECT_EQ(canvas.HeldImagePixels(), 0);
  const unsigned again = canvas.AddImage(picture);
  EXPECT_EQ(canvas.ChooseImageLevel(again, 1280, 1280).Level, 1);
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
