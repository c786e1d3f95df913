// Large pictures read shrunk: every size past the pixel limit is taken, PNG and JPEG alike, at the
// size the limit gives, and that size is one the limit leaves as it is. No reader keeps the texts a
// picture carries.

#include <gtest/gtest.h>
#include <png.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

#include "bikemodel/picture_stream.h"
#include "drawing/bitmap32_load.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"
#include "testsupport/odd_pictures.h"

namespace {

// Left half red, right half blue: a shrunk picture keeps its halves.
QImage TwoHalves(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                            QColor(30, 30, 200));
  return image;
}

// Writes size rows, each row, as an Adam7-interlaced RGB PNG; libpng jumps back here on error.
bool WriteInterlacedRows(png_structp png, png_infop info, std::FILE* file, QSize size, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < size.height(); ++y) png_write_row(png, row);
  png_write_end(png, nullptr);
  return true;
}

// An interlaced PNG whose left half is red and right half blue, as TwoHalves; every row is the
// same, so no picture of that size is held here.
bool WriteInterlacedTwoHalves(const QString& path, QSize size) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!file) return false;
  std::vector<png_byte> row(size_t(size.width()) * 3);
  for (int x = 0; x < size.width(); ++x) {
    const bool left = x < size.width() / 2;
    row[size_t(x) * 3] = left ? 200 : 30;
    row[size_t(x) * 3 + 1] = 30;
    row[size_t(x) * 3 + 2] = left ? 30 : 200;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && WriteInterlacedRows(png, info, file, size, row.data());
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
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

TEST(PictureShrinkRead, InterlacedPngsAreShrunkUpToThePixelLimitAndRefusedBeyondIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("interlaced.png"));
  const QSize taken[] = {{3000, 3000}, {4000, 2000}};
  for (const QSize size : taken) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    ASSERT_LE(qint64(size.width()) * size.height(), kMaxPicturePixels);
    ASSERT_TRUE(WriteInterlacedTwoHalves(path, size));
    QImage read;
    try {
      read = ReadPictureFileShrunk(path, kLimitBitmap32Pixels);
    } catch (const EReadError& e) {
      FAIL() << e.Message().toStdString();
    }
    EXPECT_EQ(read.size(), LimitedPictureSize(size, kLimitBitmap32Pixels));
    EXPECT_TRUE(Near(read.pixelColor(read.width() / 4, read.height() / 2), QColor(200, 30, 30)));
    EXPECT_TRUE(Near(read.pixelColor(read.width() * 3 / 4, read.height() / 2), QColor(30, 30, 200)));
  }
  // Cut short, the whole-picture read fails as a damaged file.
  {
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() / 2));
  }
  EXPECT_THROW(ReadPictureFileShrunk(path, kLimitBitmap32Pixels), EReadError);
  // Beyond the limit of a picture in memory it is refused before anything is read.
  ASSERT_TRUE(WriteInterlacedTwoHalves(path, {5000, 3000}));
  ASSERT_GT(qint64(5000) * 3000, kMaxPicturePixels);
  try {
    ReadPictureFileShrunk(path, kLimitBitmap32Pixels);
    ADD_FAILURE() << "an interlaced picture beyond the limit was taken";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("picture too large: 5000 x 3000 (interlaced)"));
  }
}

// A camera's picture may carry megabytes of comments, Exif and XMP blocks or PNG texts; the
// program's readers keep none of them, and the pixels are those of the picture without them.
TEST(PictureShrinkRead, ThePicturesTextsAreNotKept) {
  using testsupport::InsertedBefore;
  using testsupport::JpegSegment;
  using testsupport::PictureBytes;
  using testsupport::PngChunk;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage picture = TwoHalves({400, 300});
  const QByteArray jpeg = PictureBytes(picture, "jpeg");
  const QByteArray png = PictureBytes(picture, "png");
  QByteArray comments;
  for (int i = 0; i < 20; ++i)
    comments += JpegSegment(0xFE, QByteArray("Note") + QByteArray::number(i) + ": " + QByteArray(65000, 'c'));
  const QByteArray exif = JpegSegment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(60000, 'e'));
  const QByteArray pngText = PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(500000, 't'));
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray plain;
  } files[] = {
      {"comments.jpg", InsertedBefore(jpeg, "\xFF\xDB", 0, {comments, exif}), jpeg},
      {"texts.png", png.left(33) + pngText + png.mid(33), png},
  };
  const struct {
    const char* name;
    std::function<QImage(const QString&)> read;
  } readers[] = {
      {"shrunk", [](const QString& f) { return ReadPictureFileShrunk(f, kLimitBitmap32Pixels); }},
      {"whole", [](const QString& f) { return ReadPictureFile(f, true); }},
      {"as background",
       [](const QString& f) {
         const std::unique_ptr<TBitmap32Ex> bitmap = LoadImageAsBitmap32(f, true);
         return bitmap ? QImage(*bitmap) : QImage();
       }},
  };
  for (const auto& file : files) {
    const QString path = dir.filePath(QString::fromLatin1(file.name));
    const QString plainPath = dir.filePath(QStringLiteral("plain_") + QString::fromLatin1(file.name));
    for (const auto& [name, bytes] : {std::pair{path, file.bytes}, std::pair{plainPath, file.plain}}) {
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    for (const auto& reader : readers) {
      SCOPED_TRACE(testing::Message() << file.name << " " << reader.name);
      QImage read;
      try {
        read = reader.read(path);
      } catch (const EReadError& e) {
        FAIL() << e.Message().toStdString();
      }
      EXPECT_EQ(read.textKeys(), QStringList());
      EXPECT_TRUE(read == reader.read(plainPath));
    }
  }
}

}  // namespace
