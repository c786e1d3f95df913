// Pictures read without their texts: what is left out is exactly the comments, application blocks
// and text chunks, wherever they stand; everything else reaches the reader byte for byte.

#include "bikemodel/picture_text_filter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "testsupport/odd_pictures.h"

namespace {

using testsupport::InsertedBefore;
using testsupport::JpegSegment;
using testsupport::PictureBytes;
using testsupport::PngChunk;

QImage Gradient(int w, int h) {
  // RGB32 carries no alpha, which JPEG could not hold anyway.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 256));
  return img;
}

// Runs the bytes through the filter until a read gives nothing, which must also be the filter's
// end. The filter is declared after its source, so it is destroyed first.
QByteArray Filtered(QByteArray bytes) {
  QBuffer source(&bytes);
  source.open(QIODevice::ReadOnly);
  TPictureTextFilter filter(source);
  QByteArray out;
  // Small reads, as the decoders make them.
  for (QByteArray piece = filter.read(1000); !piece.isEmpty(); piece = filter.read(1000)) out += piece;
  EXPECT_TRUE(filter.atEnd());
  return out;
}

// A literal with the zero bytes it holds.
template <size_t N>
QByteArray Raw(const char (&s)[N]) {
  // N counts the terminating zero as well. A plain conversion would stop at the first zero:
  // "Exif\0\0" would give 4 bytes instead of 6.
  return QByteArray(s, qsizetype(N - 1));
}

// A block of Size bytes of text: larger blocks cross the pieces the source is read in.
QByteArray Text(int size, char c) {
  return QByteArray(size, c);
}

// The largest comment JPEG allows: the 16-bit length counts its own two bytes, and 65533 + 2 =
// 65535.
const QByteArray kComment = JpegSegment(0xFE, Text(65533, 'c'));
const QByteArray kExif = JpegSegment(0xE1, Raw("Exif\0\0") + Text(65000, 'e'));
const QByteArray kIcc = JpegSegment(0xE2, Raw("ICC_PROFILE\0") + Text(3000, 'i'));
const QByteArray kIptc = JpegSegment(0xED, Raw("Photoshop 3.0\0") + Text(100, 'p'));
// The next three markers are the places to insert at: quantization tables, baseline frame header
// and start of a scan. A progressive picture has another frame marker, so kSof suits only the
// baseline one.
const QByteArray kDqt = QByteArray("\xFF\xDB", 2);
const QByteArray kSof = QByteArray("\xFF\xC0", 2);
const QByteArray kSos = QByteArray("\xFF\xDA", 2);

TEST(PictureTextFilter, LeavesOutTheTextsOfJpegAndPngWhereverTheyStand) {
  const QByteArray jpeg = PictureBytes(Gradient(64, 48), "jpeg");
  const QByteArray progressive = PictureBytes(Gradient(64, 48), "jpeg", true);
  const QByteArray png = PictureBytes(Gradient(64, 48), "png");
  ASSERT_TRUE(jpeg.startsWith("\xFF\xD8") && png.startsWith("\x89PNG"));
  // The signature and the header chunk, then the rest of the PNG.
  const QByteArray pngHead = png.left(33);
  // The head is 33 bytes: 8 of signature, then the header chunk with 4 of length, 4 of type, 13 of
  // data and 4 of CRC.
  const QByteArray pngRest = png.mid(33);
  // These application blocks matter to decoding and must survive: the JFIF extension, and the
  // Adobe block, whose last byte tells the colour transform. "Adobe" and 7 more bytes give the 12
  // it needs.
  const QByteArray decoderBlocks = InsertedBefore(
      jpeg, kDqt, 0,
      {JpegSegment(0xE0, Raw("JFXX\0") + Text(20, 'j')), JpegSegment(0xEE, "Adobe" + Text(7, 0))});
  // Nine data bytes are what a pHYs chunk holds: two 4-byte densities and a unit.
  const QByteArray pngPhys = pngHead + PngChunk("pHYs", Text(9, 1)) + pngRest;
  // The end chunk of a PNG has no data and takes 12 bytes (length, type, CRC). Chopping these off
  // and adding them again puts the iTXt chunk behind the picture data but before the end.
  const struct {
    const char* name;
    QByteArray withTexts;
    QByteArray expected;
  } cases[] = {
      {"JPEG: comments and application blocks before the tables",
       InsertedBefore(jpeg, kDqt, 0, {kComment, kExif, kIcc, kIptc, kComment}), jpeg},
      {"JPEG: a comment after fill bytes between the tables",
       InsertedBefore(jpeg, kSof, 0, {"\xFF\xFF", JpegSegment(0xFE, "x")}),
       InsertedBefore(jpeg, kSof, 0, {"\xFF\xFF"})},
      {"JPEG: comments between the scans of a progressive picture",
       InsertedBefore(InsertedBefore(progressive, kSos, 1, {kComment}), kSos, 3, {kComment, kExif}),
       progressive},
      {"JPEG: the blocks the decoder reads stay", decoderBlocks, decoderBlocks},
      {"JPEG: after its end nothing is read", jpeg + kComment, jpeg},
      {"PNG: after its end nothing is read", png + png, png},
      {"PNG: texts, Exif and ICC profile before and after the picture data",
       pngHead + PngChunk("tEXt", Raw("Comment\0") + Text(70000, 't')) +
           PngChunk("zTXt", Raw("Title\0\0") + Text(30, 'z')) +
           PngChunk("iCCP", Raw("icc\0\0") + Text(500, 'i')) + PngChunk("eXIf", Text(40, 'e')) +
           pngRest.chopped(12) + PngChunk("iTXt", Raw("Author\0\0\0\0\0") + Text(50, 'a')) +
           pngRest.right(12),
       png},
      {"PNG: other chunks stay", pngPhys, pngPhys},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.withTexts.isEmpty());
    // Compared inside EXPECT_TRUE, so that a failure does not print many kilobytes of picture.
    EXPECT_TRUE(Filtered(c.withTexts) == c.expected);
    // A picture without texts passes as it is.
    EXPECT_TRUE(Filtered(c.expected) == c.expected);
  }
}

// Once the structure breaks, the filter must stop dropping, even if a proper comment follows. A
// segment length of 1 is impossible because the length counts its own two bytes, and a PNG chunk
// length of 0xFFFFFFFF exceeds the 2^31 - 1 the format allows.
TEST(PictureTextFilter, WhatIsNoJpegOrPngOrBreaksOffPassesOnAsItIs) {
  const QByteArray jpeg = PictureBytes(Gradient(64, 48), "jpeg");
  const QByteArray png = PictureBytes(Gradient(64, 48), "png");
  // The decoder is to find what is wrong: from the breach on, everything goes on.
  const struct {
    const char* name;
    QByteArray bytes;
  } unchanged[] = {
      {"empty", {}},
      {"one byte", "\xFF"},
      {"a start marker alone", "\xFF\xD8"},
      {"another format", "GIF89a" + kComment},
      {"PNG signature broken", "\x89PNX" + PngChunk("tEXt", "a")},
      {"JPEG segment length below 2", InsertedBefore(jpeg, kDqt, 0, {Raw("\xFF\xFE\x00\x01"), kComment})},
      {"JPEG without a marker where one belongs", jpeg.left(2) + "xyz" + kComment},
      {"JPEG cut in a marker", jpeg.left(jpeg.indexOf(kDqt)) + "\xFF\xFE\x10"},
      {"PNG chunk longer than any", png.left(8) + "\xFF\xFF\xFF\xFFtEXt" + Text(20, 't')},
  };
  for (const auto& c : unchanged) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Filtered(c.bytes) == c.bytes);
  }
  // Cut short in a text: the reader gets what came before it.
  const QByteArray jpegHead = jpeg.left(jpeg.indexOf(kDqt));
  // The whole comment has 65537 bytes, marker included. Its first 30000 must not reach the reader,
  // although the end of the segment never comes.
  EXPECT_TRUE(Filtered(jpegHead + kComment.left(30000)) == jpegHead);
  // The chunk would be 4 + 4 + 100 + 4 = 112 bytes long; only 50 are there.
  EXPECT_TRUE(Filtered(png.left(33) + PngChunk("tEXt", Text(100, 't')).left(50)) == png.left(33));
}

TEST(PictureTextFilter, OpensJpegAndPngFilesFilteredAndOtherFilesAsThey) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray jpeg = PictureBytes(Gradient(64, 48), "jpeg");
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray expected;
    bool filter;
  } cases[] = {
      {"a.jpg", InsertedBefore(jpeg, kDqt, 0, {kComment}), jpeg, true},
      {"b.png", PictureBytes(Gradient(8, 8), "png"), PictureBytes(Gradient(8, 8), "png"), true},
      {"c.bmp", PictureBytes(Gradient(8, 8), "bmp"), PictureBytes(Gradient(8, 8), "bmp"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(dir.filePath(c.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    // Closing writes out what QFile still buffers, before the same file is opened for reading.
    file.close();
    const std::unique_ptr<QIODevice> opened = TPictureTextFilter::OpenPicture(file.fileName());
    ASSERT_NE(opened, nullptr);
    // The dynamic type tells whether a filter stands in front of the file; the content alone would
    // not show it for b.png, which has no texts.
    EXPECT_EQ(dynamic_cast<TPictureTextFilter*>(opened.get()) != nullptr, c.filter);
    EXPECT_TRUE(opened->readAll() == c.expected);
  }
  // A file that cannot be opened gives a null pointer, which callers must check before reading.
  EXPECT_EQ(TPictureTextFilter::OpenPicture(dir.filePath("none.jpg")), nullptr);
}

}  // namespace
