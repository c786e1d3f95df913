// Large pictures read shrunk: every size past the pixel limit is taken, PNG and JPEG alike, at the
// size the limit gives, and that size is one the limit leaves as it is.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "drawing/bitmap32_load.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

namespace {

// Left half red, right half blue: a shrunk picture keeps its halves.
QImage TwoHalves(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                            QColor(30, 30, 200));
  return image;
}

bool Near(QColor a, QColor e) {
  return std::abs(a.red() - e.red()) < 16 && std::abs(a.green() - e.green()) < 16 &&
         std::abs(a.blue() - e.blue()) < 16;
}

TEST(PictureShrinkRead, LimitedSizesHoldAtMostTheLimitAndStayAsTheyAre) {
  // Sides rounded to the nearest pixel would hold a few pixels too many for these.
  std::vector<QSize> sizes = {{2880, 1920}, {1920, 2880}, {4608, 3000}, {5760, 3840}, {7987, 3000}};
  for (int w = 1900; w <= 6000; w += 37) {
    for (const int h : {w, w * 2 / 3, w * 3 / 2, 1000}) sizes.emplace_back(w, h);
  }
  for (const QSize size : sizes) {
    const QSize limited = LimitedPictureSize(size, kLimitBitmap32Pixels);
    ASSERT_LE(qint64(limited.width()) * limited.height(), kLimitBitmap32Pixels)
        << size.width() << " x " << size.height();
    EXPECT_EQ(LimitedPictureSize(limited, kLimitBitmap32Pixels), limited)
        << size.width() << " x " << size.height();
  }
}

TEST(PictureShrinkRead, PicturesAroundTheShrinkStepsAreTakenAtTheLimitedSize) {
  const QSize sizes[] = {{2800, 2800}, {2880, 1920}, {2900, 2900}, {3000, 3000},
                         {3001, 2999}, {2800, 4200}, {4000, 3000}, {6000, 2800}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const QSize size : sizes) {
    const QImage picture = TwoHalves(size);
    const QSize expected = LimitedPictureSize(size, kLimitBitmap32Pixels);
    ASSERT_NE(expected, size);  // every size here is shrunk
    for (const char* format : {"png", "jpg"}) {
      SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " " << format);
      const QString path = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
      ASSERT_TRUE(picture.save(path, format));
      QImage read;
      try {
        read = ReadPictureFileShrunk(path, kLimitBitmap32Pixels);
      } catch (const EReadError& e) {
        FAIL() << e.Message().toStdString();
      }
      EXPECT_EQ(read.size(), expected);
      EXPECT_TRUE(Near(read.pixelColor(read.width() / 4, read.height() / 2), QColor(200, 30, 30)));
      EXPECT_TRUE(Near(read.pixelColor(read.width() * 3 / 4, read.height() / 2), QColor(30, 30, 200)));
    }
  }
}

}  // namespace
