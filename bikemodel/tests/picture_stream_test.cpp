/*
 * Writes pictures to an in-memory stream and reads them back, in two forms: plain PNG, or "JPX2"
 * blocks of a magic, a little-endian length and JPEG data, with a flag byte telling whether an
 * alpha block follows. Write and Read wrap the two stream functions in a QBuffer, so the tests
 * handle plain byte arrays that they can cut, patch or join. Bad streams are made from good ones
 * and must raise EReadError, while damage confined to the alpha block only costs the transparency.
 * Stream positions matter too: a picture may start behind other bytes, and reading must stop right
 * at its end.
 */
#include "bikemodel/picture_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <cstdlib>
#include <random>

#include "foundation/exceptions.h"

namespace {

// A picture with a gradient, so that JPEG has something to keep.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  // Integer division keeps red and green below 255: with w = 40 the last column gives 39 * 255 /
  // 40 = 248.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, 128, 255));
  return img;
}

QByteArray Write(const QImage& img, bool asJPEG, const QByteArray& prefix = {}) {
  QByteArray bytes = prefix;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  // A freshly opened buffer stands at 0, so without the seek the picture would overwrite the
  // prefix.
  buf.seek(prefix.size());
  WriteBitmap32Image(img, buf, asJPEG);
  return bytes;
}

// The bytes are taken by value because QBuffer wants a pointer to a non-const array, which has to
// outlive it.
QImage Read(QByteArray bytes, qint64 offset = 0, qint64 maxPixels = kMaxPicturePixels) {
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  buf.seek(offset);
  return ReadBitmap32Image(buf, maxPixels);
}

// At least four bytes must be left from pos on. The length of the first block is at 4, right
// behind its magic.
quint32 LengthAt(const QByteArray& b, qsizetype pos) {
  return qFromLittleEndian<quint32>(b.constData() + pos);
}

// Largest difference of one channel over all pixels.
int MaxChannelDiff(const QImage& a, const QImage& b) {
  // The size of a is used for both pictures, so callers assert equal sizes first.
  int d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return d;
}

// The checksum PNG puts behind each chunk: it starts with all bits set, takes the low bit first
// and is inverted at the end.
quint32 Crc32(const char* data, qsizetype n) {
  quint32 c = 0xFFFFFFFFu;
  for (qsizetype i = 0; i < n; ++i) {
    c ^= static_cast<uchar>(data[i]);
    // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is mixed
    // in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG whose header declares W x H; the data behind stays that of a small picture.
QByteArray PngDeclaring(quint32 w, quint32 h) {
  QByteArray png = Write(Gradient(4, 4), false);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height ... CRC over type and data.
  qToBigEndian(w, png.data() + 16);
  qToBigEndian(h, png.data() + 20);
  // The type and 13 data bytes make 17, at offsets 12 to 28, so the CRC lies at 29. It is renewed
  // after both sizes are patched, or a decoder could refuse the header for its checksum before the
  // size is judged.
  qToBigEndian(Crc32(png.constData() + 12, 17), png.data() + 29);
  return png;
}

// A JPX2 stream whose colour JPEG declares W x H in its frame header.
QByteArray JpegDeclaring(quint16 w, quint16 h) {
  QByteArray s = Write(Gradient(8, 8), true);
  const qsizetype sof = s.indexOf(QByteArray("\xFF\xC0", 2));
  // ASSERT_GT cannot be used in a function that returns a value.
  EXPECT_GT(sof, 0);
  // Behind the two marker bytes come a two-byte length and one byte of precision, which puts the
  // height at +5 and the width at +7, both big-endian.
  qToBigEndian(h, s.data() + sof + 5);
  qToBigEndian(w, s.data() + sof + 7);
  return s;
}

}  // namespace

TEST(PictureStream, OpaqueJpegFormEndsWithZeroFlagAndRoundTrips) {
  const QImage img = Gradient(40, 30);
  const QByteArray s = Write(img, true);
  ASSERT_GT(s.size(), 9);
  EXPECT_EQ(s.left(4), QByteArray("JPX2"));
  // Nine bytes are not JPEG data: four of magic, four of length and the closing flag.
  EXPECT_EQ(LengthAt(s, 4), static_cast<quint32>(s.size() - 9));
  EXPECT_EQ(s.back(), 0);
  const QImage back = Read(s);
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(back.format(), QImage::Format_ARGB32);
  // JPEG is lossy, so the channels may only be close.
  EXPECT_LE(MaxChannelDiff(back, img), 12);
}

TEST(PictureStream, OneTranslucentPixelGivesAlphaBlock) {
  QImage img = Gradient(16, 16);
  // An alpha of 254 is the least translucency there is; one such pixel must be enough for the
  // second block.
  img.setPixel(3, 5, qRgba(10, 20, 30, 254));
  const QByteArray s = Write(img, true);
  // Magic and length take 8 bytes, so the colour JPEG ends at 8 plus its length, and the flag
  // stands there.
  const qsizetype colourEnd = 8 + LengthAt(s, 4);
  ASSERT_LT(colourEnd + 9, s.size());
  EXPECT_EQ(s[colourEnd], 1);
  EXPECT_EQ(s.mid(colourEnd + 1, 4), QByteArray("JPX2"));
  // From colourEnd on, one flag byte and the 8 bytes of the second block's header precede the
  // alpha data.
  EXPECT_EQ(LengthAt(s, colourEnd + 5), static_cast<quint32>(s.size() - colourEnd - 9));
  const QImage back = Read(s);
  EXPECT_NEAR(qAlpha(back.pixel(3, 5)), 254, 3);
  EXPECT_NEAR(qAlpha(back.pixel(12, 12)), 255, 3);
}

TEST(PictureStream, AlphaPlaneRoundTrips) {
  // The left half gets alpha 64 and keeps its colours. The pixels checked lie well inside their
  // halves, away from the edge at x = 16, where JPEG may smear the alpha.
  QImage img = Gradient(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) img.setPixel(x, y, (img.pixel(x, y) & 0x00FFFFFFu) | (64u << 24));
  const QImage back = Read(Write(img, true));
  EXPECT_NEAR(qAlpha(back.pixel(4, 4)), 64, 6);
  EXPECT_NEAR(qAlpha(back.pixel(28, 28)), 255, 6);
}

TEST(PictureStream, PngIsReadFromTheStreamPositionAndKeepsPixels) {
  QImage img = Gradient(20, 10);
  img.setPixel(0, 0, qRgba(1, 2, 3, 0x80));
  const QByteArray prefix("some bytes before");
  const QByteArray s = Write(img, false, prefix);
  // The first byte of a PNG signature is 0x89; the letters follow it.
  EXPECT_EQ(s.mid(prefix.size() + 1, 3), QByteArray("PNG"));
  const QImage back = Read(s, prefix.size());
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(MaxChannelDiff(back, img), 0);
}

// A project file from anyone may hold a PNG with texts: the project keeps its pixels only.
TEST(PictureStream, APngsTextsAreNotKept) {
  QImage img = Gradient(20, 10);
  img.setText("Comment", QString(70000, 'c'));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  // Saved by Qt directly, which writes the texts of an image into the PNG.
  ASSERT_TRUE(img.save(&buf, "png"));
  const QImage back = Read(png);
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(MaxChannelDiff(back, img), 0);
  EXPECT_EQ(back.textKeys(), QStringList());
}

TEST(PictureStream, DamagedAlphaBlockLeavesThePictureOpaque) {
  QImage img = Gradient(16, 16);
  img.fill(qRgba(50, 60, 70, 100));
  const QByteArray s = Write(img, true);
  const qsizetype colourEnd = 8 + LengthAt(s, 4);
  // The cuts leave the flag alone, then the flag, the block header and three bytes of data (1 + 8
  // + 3 = 12), then an alpha JPEG without its last 30 bytes. The true alpha is 100, so 255 shows
  // that the block is given up as a whole.
  for (const QByteArray& damaged : {s.left(colourEnd + 1), s.left(colourEnd + 12), s.left(s.size() - 30)}) {
    const QImage back = Read(damaged);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 255);
  }
}

TEST(PictureStream, HostileStreamsRaiseReadError) {
  const QByteArray jpx = Write(Gradient(8, 8), true);
  QByteArray lengthBeyond = jpx;
  // As a signed 32-bit number this length would be -16, so it also catches a reader that compares
  // it signed.
  qToLittleEndian<quint32>(0xFFFFFFF0u, lengthBeyond.data() + 4);
  QByteArray garbageJpeg = jpx;
  // Forty bytes replace forty, so the length field still fits and the failure has to come from the
  // JPEG data.
  garbageJpeg.replace(8, 40, QByteArray(40, 'x'));
  // The "short length" literal is taken up to its first zero byte: the magic and a single length
  // byte. The two "too wide" cases are only one or two rows high, to aim at the side limit rather
  // than the pixel count.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"magic only", "JPX2"},
      {"short length", "JPX2\x01\x00"},
      {"length beyond data", lengthBeyond},
      {"truncated jpeg", jpx.left(40)},
      {"garbage jpeg", garbageJpeg},
      {"neither png nor jpx2", "GIF89a...................."},
      {"truncated png", Write(Gradient(20, 20), false).left(60)},
      {"png too wide", PngDeclaring(kMaxPictureSide + 1, 1)},
      {"png too many pixels", PngDeclaring(8192, 8192)},
      {"jpeg too many pixels", JpegDeclaring(65000, 65000)},
      {"jpeg too wide", JpegDeclaring(kMaxPictureSide + 1, 2)},
  };
  for (const auto& c : cases) EXPECT_THROW(Read(c.bytes), EReadError) << c.name;
}

TEST(PictureStream, CallerBudgetLowersThePixelLimit) {
  for (const bool jpeg : {false, true}) {
    const QByteArray s = Write(Gradient(100, 100), jpeg);
    // The limit is inclusive: 100 * 100 = 10000 pixels fail with a budget of 9999 and pass with
    // 10000.
    EXPECT_THROW(Read(s, 0, 9999), EReadError);
    EXPECT_EQ(Read(s, 0, 10000).size(), QSize(100, 100));
  }
}

// Pictures one after another in one stream: each is read from where the one before it ended, in
// either form and with a PNG's texts, and the stream is left right behind each.
TEST(PictureStream, PicturesOneAfterAnotherAreEachReadToTheirEnd) {
  // Noise: a PNG larger than the pieces a picture's source is read in.
  QImage a(300, 200, QImage::Format_ARGB32);
  // The fixed seed makes runs repeatable. Noise hardly compresses, and 300 * 200 pixels of three
  // random bytes are 180000 bytes, well above the 64 KiB checked at the end.
  std::mt19937 noise(7);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      a.setPixel(x, y, qRgba(noise() % 256, noise() % 256, noise() % 256, 255));
  const QImage b = Gradient(20, 10);
  QImage withText = Gradient(12, 12);
  withText.setText("Comment", QString(70000, 'c'));
  QByteArray texted;
  {
    QBuffer buf(&texted);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(withText.save(&buf, "png"));
  }
  const struct {
    const char* name;
    QList<QByteArray> parts;
    QList<QSize> sizes;
  } cases[] = {
      {"PNG, PNG", {Write(a, false), Write(b, false)}, {a.size(), b.size()}},
      {"PNG, JPEG form, PNG",
       {Write(b, false), Write(a, true), Write(a, false)},
       {b.size(), a.size(), a.size()}},
      {"PNG with texts, PNG", {texted, Write(b, false)}, {withText.size(), b.size()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.parts.first().size() + c.parts.value(1).size(), 0);
    QByteArray all;
    for (const QByteArray& p : c.parts) all += p;
    QBuffer buf(&all);
    buf.open(QIODevice::ReadOnly);
    qint64 end = 0;
    for (int i = 0; i < c.parts.size(); ++i) {
      // The parts lie back to back, so the sum of their sizes so far is where the stream must
      // stand after picture i. A reader that buffers ahead has to put the position back.
      end += c.parts[i].size();
      QImage img;
      // The image is declared outside the macro, so after an exception it stays null and the
      // checks below still report.
      EXPECT_NO_THROW(img = ReadBitmap32Image(buf));
      EXPECT_EQ(img.size(), c.sizes[i]) << i;
      EXPECT_EQ(buf.pos(), end) << i;
    }
  }
  // The first PNG of the first case is over 64 KiB, as a real picture is.
  EXPECT_GT(Write(a, false).size(), 64 * 1024);
}
