// The extended bitmap: loading limits and minimum size, resampling, power-of-two sizes, the alpha
// and flattening rules, gradients, rotation and saving with the resolution.

#include "drawing/bitmap_ex.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <map>

#include "drawing/bitmap32_load.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"
#include "testsupport/odd_pictures.h"

namespace {

// White has three equal bytes, so it is the same number as a TColor (red in the low byte) and as a
// pixel value (red in the third byte). Tests may pass it in and compare against 0xFFFFFF without
// swapping; other colours need the swap.
constexpr TColor kWhite = 0xFFFFFF;

// The test framework builds a fresh fixture for each test, so the temporary folder is new as well
// and goes away with it. Equal file names in different tests therefore do not collide.
class BitmapFiles : public ::testing::Test {
 protected:
  // The suffix of the name picks the file format. The image is ARGB32 so that a translucent fill
  // reaches formats that hold alpha; a JPEG drops it.
  QString Write(const QString& name, int w, int h, QColor fill = Qt::blue) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // A PNG whose header declares w x h pixels but that holds no picture data.
  QString WriteDeclaredOnly(const QString& name, quint32 w, quint32 h) {
    // The file is closed, and so flushed, when f goes out of scope on return, before the caller
    // opens it by name.
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::PngDeclaringOnly(w, h));
    return f.fileName();
  }

  QTemporaryDir dir;
};

// The second constructor argument asks for the limited size. The longer side becomes 1024 and the
// other follows: 1000 * 1024 / 3000 = 341.3, so 341. A picture that already fits is not enlarged.
TEST_F(BitmapFiles, LimitedLoadFitsIntoTheSquareOf1024) {
  EXPECT_EQ(TBitmapEx(Write("wide.png", 3000, 1000), true).Width(), 1024);
  EXPECT_EQ(TBitmapEx(Write("wide.png", 3000, 1000), true).Height(), 341);
  const TBitmapEx small(Write("small.png", 500, 400), true);
  EXPECT_EQ(small.Width(), 500);
  EXPECT_EQ(small.OriginalWidth(), 500);
  EXPECT_THROW(TBitmapEx(dir.filePath("missing.png"), false), EReadError);
}

// Both sides grow by the same factor until the shorter one has two pixels, so 1 x 3 becomes 2 x 6
// rather than 2 x 3. The original size still reports what the file held.
TEST_F(BitmapFiles, TinyPicturesAreEnlargedToAtLeastTwoPixels) {
  const TBitmapEx dot(Write("dot.png", 1, 1), false);
  EXPECT_EQ(dot.Width(), 2);
  EXPECT_EQ(dot.Height(), 2);
  const TBitmapEx bar(Write("bar.png", 1, 3), false);
  EXPECT_EQ(bar.Width(), 2);
  EXPECT_EQ(bar.Height(), 6);
  EXPECT_EQ(bar.OriginalHeight(), 3);
}

TEST_F(BitmapFiles, DeclaredSizeBeyondTheLimitsIsRefusedBeforeDecoding) {
  // The first size has just 200000 pixels but a very long side, the second has moderate sides but
  // 25 million pixels, so a long side and a large area are each tried.
  for (const auto& [w, h] : {std::pair{20000u, 10u}, std::pair{5000u, 5000u}}) {
    const QString path = WriteDeclaredOnly(QStringLiteral("huge%1.png").arg(w), w, h);
    try {
      ReadPictureFile(path, true);
      FAIL() << "no error for " << w << " x " << h;
    } catch (const EReadError& e) {
      // The message matters, not just the exception: the file holds no picture data, so an attempt
      // to decode it would fail for another reason and would not prove that the declared size was
      // checked first.
      EXPECT_TRUE(e.Message().contains("too large")) << e.Message().toStdString();
    }
    // This loader reports the same refusal as a null result, where the other two calls raise.
    EXPECT_EQ(LoadImageAsBitmap32(path, true), nullptr);
    TBitmapEx keeps(QImage(3, 3, QImage::Format_RGB32));
    EXPECT_THROW(keeps.LoadFromFile(path), EReadError);
    EXPECT_EQ(keeps.Width(), 3);  // the old picture stays
  }
}

TEST_F(BitmapFiles, DamagedFileRaisesAndKeepsThePicture) {
  QFile f(dir.filePath("damaged.png"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The PNG signature is correct and plain text follows where the header chunk should be, so the
  // type is recognisable but nothing can be decoded.
  f.write("\x89PNG\r\n\x1a\nthis is no picture");
  // Closing flushes the bytes; the load below opens the file anew by its name.
  f.close();
  TBitmapEx b(QImage(5, 4, QImage::Format_RGB32));
  EXPECT_THROW(b.LoadFromFile(f.fileName()), EReadError);
  EXPECT_EQ(b.Width(), 5);
}

TEST_F(BitmapFiles, Bitmap32LoadingByExtensionKeepsTheFileName) {
  // The upper-case suffix checks that the case of the extension does not matter for loading, and
  // that the name is kept exactly as it was given.
  const QString png = Write("bike.PNG", 40, 30, QColor(255, 0, 0, 128));
  const auto fromPng = LoadImageAsBitmap32(png, true);
  ASSERT_NE(fromPng, nullptr);
  EXPECT_EQ(fromPng->FileName, png);
  EXPECT_NEAR(fromPng->pixelColor(1, 1).alpha(), 128, 1);  // alpha kept
  const QString jpg = Write("bike.jpg", 40, 30);
  const auto fromJpg = LoadImageAsBitmap32(jpg, true);
  ASSERT_NE(fromJpg, nullptr);
  EXPECT_EQ(fromJpg->size(), QSize(40, 30));
  // A missing file gives null without an exception, also when no reason is asked for.
  EXPECT_EQ(LoadImageAsBitmap32(dir.filePath("none.png"), true), nullptr);
}

// A camera's picture (6000 x 4000, 24 million pixels) is taken, shrunk while it is read to the size
// the pixel limit gives; colours and transparency come through.
TEST_F(BitmapFiles, ACamerasPictureIsTakenShrunk) {
  // The left half is red, the right half blue, and the bottom quarter, from row 3000 on,
  // half-transparent green. The three sample points below rely on this layout.
  QImage photo(6000, 4000, QImage::Format_ARGB32);
  photo.fill(QColor(200, 30, 30));
  {
    QPainter p(&photo);
    p.fillRect(3000, 0, 3000, 4000, QColor(30, 30, 200));
    // Source mode writes the alpha of 128 into the picture. The default mode would blend the green
    // onto the opaque pixels and leave them opaque.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 3000, 6000, 1000, QColor(30, 200, 30, 128));
  }
  struct Case {
    const char* name;
    bool alpha;
  };
  // The last name has no suffix but holds a PNG, so its type has to be found from the content.
  for (const Case& c :
       {Case{"photo.jpg", false}, Case{"photo.png", true}, Case{"photo_no_extension", true}}) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    // The format is passed explicitly because the last name has no suffix to derive it from. The
    // quality of -1 is Qt's default.
    ASSERT_TRUE(photo.save(path, c.alpha ? "png" : "jpg", c.alpha ? -1 : 90));
    QString reason;
    const auto b = LoadImageAsBitmap32(path, true, &reason);
    ASSERT_NE(b, nullptr) << reason.toStdString();
    // 24 million pixels shrink in quarter steps of the area to at most 3686400 pixels.
    EXPECT_EQ(b->size(), QSize(2309, 1540));
    // The expected size fits an area divisor that grows by 0.25: 24000000 / 6.5 = 3692307 is still
    // too many, 24000000 / 6.75 = 3555555 fits. Both sides are then divided by the root of 6.75,
    // about 2.598, giving 2309.4 and 1539.6, rounded to 2309 and 1540.
    EXPECT_LE(qint64(b->width()) * b->height(), kLimitBitmap32Pixels);
    EXPECT_EQ(b->FileName, path);
    // The tolerance of under 12 in each channel absorbs the loss of JPEG compression and of the
    // shrinking.
    const auto near = [](QColor a, QColor e) {
      return std::abs(a.red() - e.red()) < 12 && std::abs(a.green() - e.green()) < 12 &&
             std::abs(a.blue() - e.blue()) < 12;
    };
    // Sample points are in the shrunk picture; times 2.598 they give the place in the photo. (500,
    // 500) is about (1299, 1299), red; x = 1800 is about 4676, in the blue half; y = 1400 further
    // down is about 3637, in the translucent strip.
    EXPECT_TRUE(near(b->pixelColor(500, 500), QColor(200, 30, 30)))
        << b->pixelColor(500, 500).name().toStdString();
    EXPECT_TRUE(near(b->pixelColor(1800, 500), QColor(30, 30, 200)));
    // A JPEG holds no alpha, so the translucent strip can be checked just for the PNG cases.
    if (c.alpha) {
      EXPECT_NEAR(b->pixelColor(500, 1400).alpha(), 128, 2);
    }
  }
}

// Encodes in memory: the buffer writes straight into bytes, which is complete once save has
// returned.
QByteArray JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "jpg", 90);
  return bytes;
}

// The JPEG with its baseline frame header set to w x h; empty when it has none.
QByteArray WithJpegFrameSize(QByteArray jpeg, quint16 w, quint16 h) {
  // FF C0 marks the baseline frame header. Behind the marker come two bytes of length and one of
  // precision, so the height is at offset 5 and the width at offset 7, both big-endian and the
  // height first. The check for nine bytes keeps both writes inside the array.
  const qsizetype sof = jpeg.indexOf(QByteArray::fromHex("ffc0"));
  if (sof < 0 || sof + 9 > jpeg.size()) return {};
  // The array was passed by value, so writing through data() changes this copy and leaves the
  // caller's JPEG as it was.
  qToBigEndian(h, jpeg.data() + sof + 5);
  qToBigEndian(w, jpeg.data() + sof + 7);
  return jpeg;
}

// What no camera makes is refused with the reason, before anything of its size is decoded.
TEST_F(BitmapFiles, PicturesNoCameraMakesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  };
  QFile sound(Write("sound.png", 3000, 2000));
  ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
  // The first 2000 bytes keep the signature and the header with an acceptable size, while the
  // picture data breaks off. The refusal must then come from the decoding, not from the size.
  const QByteArray cut = sound.readAll().left(2000);
  // A JPEG that holds less than its header declares: a small picture whose frame header was made to
  // say 3800 x 3800, and a sound photo cut in half.
  QImage small(64, 64, QImage::Format_RGB32);
  small.fill(QColor(200, 30, 30));
  // 3800 x 3800 is 14.4 million pixels, fewer than the 24 million of the camera picture that is
  // accepted above. So this file has to be refused for its missing data and not as too large.
  const QByteArray claiming = WithJpegFrameSize(JpegOf(small), 3800, 3800);
  // An empty result would mean that the encoder wrote no baseline frame header; the case below
  // would then test an empty file instead.
  ASSERT_FALSE(claiming.isEmpty());
  QImage photo(3000, 2000, QImage::Format_RGB32);
  // The fine pattern keeps the JPEG from compressing to little more than its headers, so that half
  // of its bytes ends inside the picture data.
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  const QByteArray sharp = JpegOf(photo);
  // The reasons are compared as beginnings of the message, so further detail may follow them.
  // 70000 x 10 is just 700000 pixels and has to be refused for its side.
  const Case cases[] = {
      {"big30000.png", testsupport::PngDeclaringOnly(30000, 30000), "picture too large: 30000 x 30000"},
      {"wide.png", testsupport::PngDeclaringOnly(70000, 10), "picture too large: 70000 x 10"},
      {"cut.png", cut, "damaged"},
      {"text.jpg", "this is no picture", "not a picture"},
      {"claims3800.jpg", claiming, "damaged: Not enough image data"},
      {"cut.jpg", sharp.left(sharp.size() / 2), "damaged: Not enough image data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(dir.filePath(QString::fromLatin1(c.name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // The file must be closed here, or the loader could find it still incomplete.
    f.close();
    QString reason;
    EXPECT_EQ(LoadImageAsBitmap32(f.fileName(), true, &reason), nullptr);
    EXPECT_TRUE(reason.startsWith(QString::fromLatin1(c.reason))) << reason.toStdString();
  }
  QString reason;
  EXPECT_EQ(LoadImageAsBitmap32(dir.filePath("gone.png"), true, &reason), nullptr);
  // A missing file has its own reason, compared in full, so that it is not mistaken for a damaged
  // one.
  EXPECT_EQ(reason, "file not found");
}

TEST_F(BitmapFiles, TransparentPixelsOfOtherFormatsBecomeBlackAndOwnBlackANearBlack) {
  // A 2 x 2 GIF: transparent red and black above, two blue pixels below.
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,
                               // Palette: red (the transparent index), black, blue, white.
                               255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255,
                               // Graphic control: transparent index 0.
                               0x21, 0xF9, 4, 1, 0, 0, 0, 0,
                               // The picture, its LZW codes clear 0 1 2 2 end.
                               0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 3, 0x44, 0x24, 0x05, 0, 0x3B};
  QFile f(dir.filePath("cut.gif"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(gif), sizeof(gif));
  f.close();
  TBitmapEx b(f.fileName(), false);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  // Transparency is kept here as a key colour, 0, in a picture without alpha. The picture's own
  // black therefore has to move aside to red 1, or it would become transparent too.
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(b.TransparentColor(), 0);
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0u);         // was transparent
  EXPECT_EQ(b.GetPixelOnlyRGB(1, 0), 0x010000u);  // its own black, red 1
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 1), 0x0000FFu);  // blue
}

TEST(Bitmap32Limits, AreaShrinksInQuarterSteps) {
  // 2560 x 1440 is 3686400 pixels, exactly the limit, which is still allowed. The unchanged
  // pointer shows that the bitmap was not rebuilt.
  auto exact = std::make_unique<TBitmap32Ex>(2560, 1440);
  const TBitmap32Ex* before = exact.get();
  LimitBitmap32Pixels(exact);
  EXPECT_EQ(exact.get(), before);
  // One more column makes 3687840 pixels, just over the limit, so the first step applies: the area
  // is divided by 1.25 and the sides by its root, 1.118. That gives 2290.6 and 1288.0, rounded to
  // 2291 x 1288.
  auto larger = std::make_unique<TBitmap32Ex>(2561, 1440);
  // Name and tag are set beforehand because shrinking has to carry them over to the result, not
  // just the pixels.
  larger->FileName = "photo.jpg";
  larger->Tag = 3;
  LimitBitmap32Pixels(larger);
  EXPECT_EQ(larger->size(), QSize(2291, 1288));
  EXPECT_EQ(larger->FileName, "photo.jpg");
  EXPECT_EQ(larger->Tag, 3);
}

TEST_F(BitmapFiles, SavingKeepsTheResolutionAndRefusesUnknownTypes) {
  TBitmapEx b(QImage(20, 10, QImage::Format_RGB32));
  b.SetDPI(300);
  b.SaveToFile(dir.filePath("photo.jpg"));
  TBitmapEx back;
  back.LoadFromFile(dir.filePath("photo.jpg"));
  // Files store the resolution in units that need rounding, hence a tolerance instead of an exact
  // comparison.
  EXPECT_NEAR(back.DPI(), 300, 0.5);
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  EXPECT_THROW(b.SaveToFile(dir.filePath("photo.xyz")), EInvalidArgument);
  // The unknown type has to be refused before the file is created, so that no empty file is left
  // behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("photo.xyz")));

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  b.SetDPI(150);
  b.SaveToStream(stream);
  // Saving leaves the stream at its end, so it has to be rewound before it can be read.
  stream.seek(0);
  TBitmapEx fromStream;
  fromStream.LoadFromStream(stream);
  EXPECT_EQ(fromStream.Width(), 20);
  EXPECT_NEAR(fromStream.DPI(), 150, 0.5);
  // A picture read from a stream has no file behind it and so no name.
  EXPECT_TRUE(fromStream.FileName().isEmpty());
  EXPECT_TRUE(TBitmapEx::SupportsExtension("a.WebP"));
  EXPECT_FALSE(TBitmapEx::SupportsExtension("a.tif"));
}

TEST(BitmapResample, SidesFollowTheAspectRatioOrFitWithBands) {
  TBitmapEx b(400, 200, pf24bit);
  b.Fill(0x0000FF);  // red
  // A side of 0 is worked out from the other by the aspect ratio: 400 * 100 / 200 = 200.
  b.Resample(0, 100);
  EXPECT_EQ(b.Width(), 200);
  EXPECT_EQ(b.Height(), 100);

  TBitmapEx boxed(400, 200, pf24bit);
  boxed.Fill(0x0000FF);
  // With the fit switched on, 400 x 200 is scaled by 300 / 400 to 300 x 150. The remaining 150
  // rows are the white bands, and rows 10 and 290 lie well inside them.
  boxed.Resample(300, 300, 4, true, kWhite);
  EXPECT_EQ(boxed.Width(), 300);
  EXPECT_EQ(boxed.Height(), 300);
  EXPECT_EQ(boxed.GetPixelOnlyRGB(150, 10), 0xFFFFFFu);   // band above
  EXPECT_EQ(boxed.GetPixelOnlyRGB(150, 150), 0xFF0000u);  // the picture, red in pixel order
  EXPECT_EQ(boxed.GetPixelOnlyRGB(150, 290), 0xFFFFFFu);  // band below
}

// A dark-to-light step (8 pixels, the edge in the middle) enlarged eight times by each filter: the
// edge is blended over (2 x support - 1) source pixels, so over that many times 8 pixels less the
// filter's faint tails; the Lanczos and Mitchell filters over- and undershoot beside it, the others
// stay between the two sides. Triangle and Hermite blend equally wide, the Hermite filter steeper in
// the middle.
struct TStepResponse {
  int blended = 0;  // pixels that are neither of the two sides
  bool overshoot = false;
  int steepest = 0;  // largest difference of neighbours
};

// Takes the stretching as a function, so that resampling in place and resampling into another
// bitmap are measured in the same way and can be compared.
TStepResponse StepThrough(const std::function<QImage(const TBitmapEx&)>& Stretch) {
  QImage step(8, 1, QImage::Format_RGB32);
  // The sides are 50 and 200 rather than 0 and 255 to leave room beyond both; at the ends of the
  // range an overshoot would be clamped and could not be seen.
  for (int x = 0; x < 8; ++x) step.setPixel(x, 0, x < 4 ? qRgb(50, 50, 50) : qRgb(200, 200, 200));
  const QImage out = Stretch(TBitmapEx(step));
  TStepResponse r;
  for (int x = 0; x < out.width(); ++x) {
    const int v = qRed(out.pixel(x, 0));
    // The step is grey, so the red channel stands for all three. The comparison counts as 1 or 0.
    r.blended += v != 50 && v != 200;
    r.overshoot = r.overshoot || v < 50 || v > 200;
    if (x > 0) r.steepest = std::max(r.steepest, std::abs(v - qRed(out.pixel(x - 1, 0))));
  }
  return r;
}

// Tells the filters apart by how they blend one edge, then checks that reducing averages, and last
// which filter a method number out of range gives. The first loop has to run before the others,
// since it fills the responses that are compared later.
TEST(BitmapResample, TheMethodChoosesTheFilter) {
  struct TCase {
    int method;
    const char* name;
    double support;
    bool overshoot;
  };
  const TCase cases[] = {{0, "Box", 0.5, false},  {1, "Triangle", 1, false}, {2, "Hermite", 1, false},
                         {3, "Bell", 1.5, false}, {4, "B-Spline", 2, false}, {5, "Lanczos3", 3, true},
                         {6, "Mitchell", 2, true}};
  const auto resample = [](int method) {
    return [method](const TBitmapEx& b) {
      // The source arrives const and Resample works in place, hence the copy.
      TBitmapEx copy(b);
      copy.Resample(64, 1, method);
      return copy.Image();
    };
  };
  const auto toNew = [](int method) {
    return [method](const TBitmapEx& b) {
      // The target starts empty, so the call has to create it in the size of the target rectangle,
      // 64 x 1.
      TBitmapEx dst;
      b.ResampleToNew(dst, QRect(0, 0, 8, 1), QRect(0, 0, 64, 1), method);
      return dst.Image();
    };
  };
  std::map<int, TStepResponse> seen;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TStepResponse r = StepThrough(resample(c.method));
    // Gives 0 for Box, 8 for Triangle and Hermite, 16 for Bell, 24 for B-Spline and Mitchell and
    // 40 for Lanczos3. Up to 4 pixels fewer are accepted, because faint tails round to the plain
    // side colours.
    const int width = int((2 * c.support - 1) * 8);
    EXPECT_LE(r.blended, width);
    EXPECT_GE(r.blended, std::max(0, width - 4));
    EXPECT_EQ(r.overshoot, c.overshoot);
    const TStepResponse n = StepThrough(toNew(c.method));
    // Both ways of resampling must agree exactly, not just within the tolerance used above.
    EXPECT_EQ(n.blended, r.blended);
    EXPECT_EQ(n.steepest, r.steepest);
    seen[c.method] = r;
  }
  // The width cannot separate these two filters. Triangle rises by 150 over 8 pixels, about 19 a
  // step; Hermite is 1.5 times as steep in the middle, about 28, so a margin of 5 is enough.
  EXPECT_GT(seen[2].steepest, seen[1].steepest + 5);
  // Reducing widens the filter, so that every source pixel counts: fine stripes become grey.
  QImage stripes(16, 1, QImage::Format_RGB32);
  for (int x = 0; x < 16; ++x) stripes.setPixel(x, 0, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  for (const TCase& c : cases) {
    TBitmapEx b(stripes);
    b.Resample(8, 1, c.method);
    // The two end pixels are left out because the widened filter reaches past the picture there.
    // Between them black and white average to 127.5. A filter that was not widened could land on
    // single stripes instead.
    for (int x = 1; x < 7; ++x) EXPECT_NEAR(qRed(b.Image().pixel(x, 0)), 128, 12) << c.name << " " << x;
  }
  // Out of range means B-spline.
  for (const int method : {-1, 7}) {
    // Reads the B-spline response stored by the first loop; without that entry the map would
    // quietly supply an empty one.
    const TStepResponse r = StepThrough(resample(method));
    EXPECT_EQ(r.blended, seen[4].blended) << method;
    EXPECT_EQ(r.steepest, seen[4].steepest) << method;
  }
}

// The program's own pictures come from its resources: a bitmap with its resolution, and a picture
// of another type read by its extension; a missing one is an error that names it.
TEST(BitmapResources, PicturesComeFromTheProgramsResources) {
  const auto bitmap = TBitmapEx::CreateFromResource(QStringLiteral("STRIPES"));
  ASSERT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Height(), 2);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  EXPECT_NEAR(bitmap->DPI(), 144, 0.1);
  EXPECT_EQ(bitmap->GetPixelOnlyRGB(0, 0), 0xFF0000u);  // red, in pixel order
  EXPECT_EQ(bitmap->GetPixelOnlyRGB(2, 0), 0x0000FFu);  // blue
  EXPECT_EQ(bitmap->GetPixelOnlyRGB(0, 1), 0xFFFFFFu);

  const auto badge =
      TBitmapEx::CreateFromResource(QStringLiteral("BADGE"), QStringLiteral("PNG"), QStringLiteral("png"));
  ASSERT_EQ(badge->Width(), 2);
  EXPECT_EQ(badge->PixelFormat(), pf32bit);
  // The alpha is the top byte of a 32-bit pixel, and GetPixel returns it along with the colour.
  EXPECT_EQ(badge->GetPixel(1, 0) >> 24, 128u);  // the alpha of the file

  TBitmapEx keep(5, 5, pf24bit);
  try {
    keep.LoadFromResource(QStringLiteral("NOSUCH"), QStringLiteral("PNG"), QStringLiteral("png"));
    // This records the failure without leaving the test, so the check that the old picture is kept
    // still runs.
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("NOSUCH")));
  }
  EXPECT_EQ(keep.Width(), 5);
  // BADGE exists under the type PNG. Without a type the lookup is among the bitmaps, where it has
  // to fail although the name is in use.
  EXPECT_THROW(TBitmapEx::CreateFromResource(QStringLiteral("BADGE")), EReadError);  // no bitmap of that name
}

TEST(BitmapResample, PowerOfTwoSizes) {
  struct TCase {
    int w, h;
    bool global;
    int ew, eh;
  };
  // Sides go up to the next power of two: 300 to 512, 100 to 128, 10 to 16. With the last argument
  // set, 3000 stops at 1024 instead of going on to 4096.
  for (const TCase& t :
       {TCase{300, 100, false, 512, 128}, {3000, 100, true, 1024, 128}, {10, 10, false, 16, 16}}) {
    TBitmapEx b(t.w, t.h, pf24bit);
    // The two zeros leave both sides to be derived from the picture's own size.
    b.AdjustSizeTo2n(0, 0, t.global);
    EXPECT_EQ(b.Width(), t.ew) << t.w;
    EXPECT_EQ(b.Height(), t.eh) << t.h;
  }
}

TEST(BitmapPixels, OutsideIsIgnoredAndEightBitRaises) {
  TBitmapEx b(4, 4, pf24bit);
  b.SetPixel(10, 10, 0x123456);
  b.SetPixel(1, 1, 0x123456);
  EXPECT_EQ(b.GetPixel(1, 1), 0x123456u);
  // Outside the picture reading answers 0, just as writing there is ignored; neither raises.
  EXPECT_EQ(b.GetPixel(-1, 0), 0u);
  TBitmapEx grey(4, 4, pf8bit);
  EXPECT_THROW(grey.SetPixel(1, 1, 0), EInvalidOperation);
  EXPECT_THROW(grey.Fill(0), EInvalidOperation);
  // Reading an 8-bit picture answers 0 where writing raises, so callers cannot tell from the value
  // that the format is not supported.
  EXPECT_EQ(grey.GetPixel(1, 1), 0u);
}

TEST(BitmapAlpha, FlattenReadsAlphaAsTransparency) {
  TBitmapEx b(3, 1, pf32bit);
  b.SetPixel(0, 0, 0x00000000);  // alpha 0: kept
  b.SetPixel(1, 0, 0x80000000);  // alpha 128: half-way to white
  b.SetPixel(2, 0, 0xFA000000);  // alpha 250: white
  // Alpha here counts as the share of white, the reverse of the usual meaning: 128 of 255 over
  // black gives 0x80. The pixel with 250 lies above the 240 passed in and becomes pure white;
  // blending alone would leave 0xFAFAFA.
  b.FlattenAlpha(kWhite, false, 240);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0u);
  EXPECT_EQ(b.GetPixelOnlyRGB(1, 0), 0x808080u);
  EXPECT_EQ(b.GetPixelOnlyRGB(2, 0), 0xFFFFFFu);
}

TEST(BitmapAlpha, KeyColourBecomesTransparentAndBackgroundShowsThrough) {
  TBitmapEx b(2, 1, pf24bit);
  b.SetPixel(0, 0, 0x00FF00);  // the key colour
  b.SetPixel(1, 0, 0x0000FF);
  b.CalcAlphaChannel(0x00FF00, 8, 255, false, false, 0);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  // In this channel alpha 0 means transparent, the opposite of how FlattenAlpha reads it.
  EXPECT_EQ(b.GetPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(b.GetPixel(1, 0) >> 24, 255u);
  b.SetBackgroundColor(0x0000FF, false);  // red
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0xFF0000u);
  b.ReverseAlpha(false);
  // The result of 255 also shows that painting the background changed the colour alone and left
  // this pixel's alpha at 0, for reversing takes it from 255.
  EXPECT_EQ(b.GetPixel(0, 0) >> 24, 255u);
  TBitmapEx plain(2, 2, pf24bit);
  // Without an alpha channel there is nothing for a background to show through, so a 24-bit
  // picture raises.
  EXPECT_THROW(plain.SetBackgroundColor(0, false), EInvalidOperation);
}

TEST(BitmapAlpha, TheBottomLeftPixelTakesAColourNoPictureUsesAsItsKey) {
  for (const TPixelFormat pf : {pf24bit, pf32bit}) {
    TBitmapEx b(3, 3, pf);
    b.Fill(0xFF00FF00u);
    b.SetLeftBtmPixelNoTransp();
    // Rows count from the top, so in a picture of three rows the bottom left pixel is (0, 2).
    EXPECT_EQ(b.GetPixelOnlyRGB(0, 2), 0xCE8976u);  // TColor $7689CE: red $CE, green $89, blue $76
    EXPECT_EQ(b.GetPixelOnlyRGB(1, 1), 0x00FF00u);
    EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0x00FF00u);
  }
}

TEST(BitmapFrames, SingleFrameAnimationAnswersThePicture) {
  TBitmapEx b(4, 4, pf24bit);
  EXPECT_FALSE(b.Animated());
  // A picture without further frames answers itself, compared here by address and not by content.
  EXPECT_EQ(b.GetAnimatedFrame(500, false), &b);
  // Nothing has changed since the call before, so a caller that asks for changes alone gets null
  // and need not repaint.
  EXPECT_EQ(b.GetAnimatedFrame(900, true), nullptr);
  // An index beyond the single frame gives the picture itself, not null.
  EXPECT_EQ(b.GetFrame(3), &b);
  EXPECT_EQ(b.GetFramesAsOneImage(faHorizontal)->Width(), 4);
}

// Four frames of 100 (the common duration), 50, the common duration again and 250 ms: a cycle of
// 500 ms, each frame shown from the sum of the durations before it.
class BitmapAnimation : public ::testing::Test {
 protected:
  // Red and blue alike: the pixel order does not matter.
  static constexpr quint32 kColours[4] = {0x404040, 0x00FF00, 0xFF00FF, 0xC0C0C0};
  // The bitmap itself is frame 0 and keeps the common duration. A duration of 0 for an added frame
  // stands for the common one, so the frames start at 0, 100, 150 and 250.
  BitmapAnimation() : b(3, 2, pf24bit) {
    b.Fill(kColours[0]);
    const int durations[] = {50, 0, 250};
    for (int i = 1; i < 4; ++i) {
      TBitmapEx frame(3, 2, pf24bit);
      frame.Fill(kColours[i]);
      // The local frame is gone after this turn of the loop, yet its colour is checked later, so
      // the animation has to hold the content itself.
      b.AddFrame(frame, durations[i - 1]);
    }
  }
  TBitmapEx b;
};

TEST_F(BitmapAnimation, EachFrameShowsForItsOwnDurationAndTheCycleRepeats) {
  ASSERT_EQ(b.FrameCount(), 4);
  struct TCase {
    int time, frame;
  };
  // The times sit on both sides of each change, such as 99 and 100. Beyond 500 the time is taken
  // modulo the cycle: 650 is 150, frame 2, and 1099 is 99, frame 0.
  for (const TCase& c : {TCase{0, 0},
                         {99, 0},
                         {100, 1},
                         {149, 1},
                         {150, 2},
                         {249, 2},
                         {250, 3},
                         {499, 3},
                         {500, 0},
                         {650, 2},
                         {1099, 0},
                         {1250, 3}}) {
    EXPECT_EQ(b.GetAnimatedFrame(c.time, false), b.GetFrame(c.frame)) << c.time;
    EXPECT_EQ(b.GetAnimatedFrame(c.time, false)->GetPixelOnlyRGB(0, 0), kColours[c.frame]) << c.time;
  }
  // Asked to, it answers none while the frame stays the one it answered last.
  EXPECT_EQ(b.GetAnimatedFrame(10, true), b.GetFrame(0));
  // These calls depend on the frame the bitmap remembers and must keep their order. The loop above
  // ended on frame 3, so time 10 counted as a change to frame 0, while time 20 is still frame 0.
  EXPECT_EQ(b.GetAnimatedFrame(20, true), nullptr);
  EXPECT_EQ(b.GetAnimatedFrame(120, true), b.GetFrame(1));
  EXPECT_EQ(b.GetAnimatedFrame(130, false), b.GetFrame(1));
  EXPECT_EQ(b.GetAnimatedFrame(140, true), nullptr);
  EXPECT_EQ(b.GetAnimatedFrame(600, true), nullptr);  // the next cycle, the same frame
  // 700 is 200 within the cycle, frame 2, and so a change from frame 1.
  EXPECT_EQ(b.GetAnimatedFrame(700, true), b.GetFrame(2));
}

TEST_F(BitmapAnimation, FramesLaidSideBySideOrAboveEachOther) {
  struct TCase {
    TFramesArrangement arrangement;
    QSize size;
    // Where frame i's top-left corner lands.
    QPoint corner[4];
  };
  const TCase cases[] = {
      {faHorizontal, {12, 2}, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
      {faVerticalDown, {3, 8}, {{0, 0}, {0, 2}, {0, 4}, {0, 6}}},
      {faVerticalUp, {3, 8}, {{0, 6}, {0, 4}, {0, 2}, {0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.arrangement));
    const std::unique_ptr<TBitmapEx> all = b.GetFramesAsOneImage(c.arrangement);
    ASSERT_EQ(QSize(all->Width(), all->Height()), c.size);
    for (int i = 0; i < 4; ++i) {
      const QPoint p = c.corner[i];
      EXPECT_EQ(all->GetPixelOnlyRGB(p.x(), p.y()), kColours[i]) << i;
      // The frames are 3 x 2, so this is the opposite corner of the same frame. Checking both
      // catches a frame that is shifted or cut by one pixel.
      EXPECT_EQ(all->GetPixelOnlyRGB(p.x() + 2, p.y() + 1), kColours[i]) << i;
    }
  }
  // The animation itself is left as it was.
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.GetPixelOnlyRGB(2, 1), kColours[0]);
}

// The list holds pairs of a colour and its distance from the stop before, measured in shares of
// the sum.
TEST(BitmapGradient, StopsRunLinearlyAndBeforeTheFirstStopIsBlack) {
  TBitmapEx b(100, 4, pf24bit);
  // The distances 0, 1 and 1 add up to 2, so red lies at 0, blue at 1/2 and green at the end. That
  // is why pixels 49 and 50 are both blue.
  b.FillGradient({0x0000FF, 0, 0xFF0000, 1, 0x00FF00, 1}, 1, 0, nullptr);
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0xFF0000u);   // red
  EXPECT_EQ(b.GetPixelOnlyRGB(49, 0), 0x0000FFu);  // blue
  EXPECT_EQ(b.GetPixelOnlyRGB(50, 0), 0x0000FFu);
  EXPECT_EQ(b.GetPixelOnlyRGB(99, 0), 0x00FF00u);  // green

  TBitmapEx late(100, 4, pf24bit);
  // Here the first stop has a distance of 1 out of 2, so red begins in the middle and pixel 20
  // lies before it.
  late.FillGradient({0x0000FF, 1, 0xFF0000, 1}, 1, 0, nullptr);
  EXPECT_EQ(late.GetPixelOnlyRGB(20, 0), 0u);
  EXPECT_EQ(late.GetPixelOnlyRGB(50, 0), 0xFF0000u);

  TBitmapEx upward(4, 10, pf24bit);
  upward.FillGradient(0x0000FF, 0xFF0000, 0, -1, nullptr);  // C1 at the bottom, C2 at the top
  EXPECT_EQ(upward.GetPixelOnlyRGB(1, 9), 0xFF0000u);
  EXPECT_EQ(upward.GetPixelOnlyRGB(1, 0), 0x0000FFu);
  // Three values do not form pairs of colour and distance, so the list is refused.
  EXPECT_THROW(upward.FillGradient({1, 2, 3}, 1, 0, nullptr), EInvalidOperation);
}

TEST(BitmapGeometry, CropRotateTileAndExplode) {
  TBitmapEx b(20, 10, pf24bit);
  b.Fill(kWhite);
  b.SetPixel(5, 2, 0);
  b.SetPixel(8, 6, 0);
  TBitmapEx cropped(b);
  // The crop keeps the smallest rectangle around the two black pixels: columns 5 to 8 make a width
  // of 4, rows 2 to 6 a height of 5.
  cropped.Crop(kWhite, 30);
  EXPECT_EQ(cropped.Width(), 4);
  EXPECT_EQ(cropped.Height(), 5);
  TBitmapEx blank(6, 6, pf24bit);
  blank.Fill(kWhite);
  blank.Crop(kWhite, 30);
  EXPECT_EQ(blank.Width(), 6);  // only background: unchanged

  TBitmapEx r(4, 4, pf24bit);
  r.Fill(kWhite);
  r.SetPixel(0, 0, 0);  // top left
  r.Rotate(90, rmSameSizeCrop, kWhite);
  EXPECT_EQ(r.GetPixelOnlyRGB(3, 0), 0u);  // a quarter turn clockwise: top right
  EXPECT_THROW(r.Rotate(10, rmGrowFillBgColor, 0), EInvalidOperation);

  const auto tiled = b.Tile(50, 25);
  EXPECT_EQ(tiled->GetPixelOnlyRGB(25, 12), 0u);  // (5, 2) repeated one tile on
  TaBitmapEx tiles;
  TaTRect rects;
  // The 8 x 8 is the largest tile, not the exact one: 20 columns need 3 tiles of about 7, and 10
  // rows need 2 tiles of 5. The rectangles run down a column first, so the second one is below the
  // first.
  b.Explode(8, 8, tiles, rects, false);
  ASSERT_EQ(tiles.size(), 6u);  // 3 columns, 2 rows
  EXPECT_EQ(rects[1], QRect(0, 5, 7, 5));
}

TEST(BitmapGeometry, TurnedCornersRepeatThePictureOrTakeTheBackground) {
  struct TCase {
    TBitmapRotateMode mode;
    quint32 corner;
  };
  for (const TCase& c : {TCase{rmSameSizeCrop, 0xFFFFFFu}, TCase{rmSameSizeRepeatBorders, 0x0000FFu}}) {
    SCOPED_TRACE(int(c.mode));
    // The odd side gives the picture a true middle pixel, (4, 4), that stays in place when it
    // turns.
    TBitmapEx b(9, 9, pf24bit);
    b.Fill(0xFF0000u);  // blue (a TColor: red in the low byte)
    // The corner is about 5.7 pixels from the middle, but the picture reaches just 4 pixels along
    // its axes. After an eighth of a turn the corner's source is therefore outside, and the mode
    // decides what fills it.
    b.Rotate(45, c.mode, kWhite);
    EXPECT_EQ(b.Width(), 9);
    EXPECT_EQ(b.GetPixelOnlyRGB(4, 4), 0x0000FFu);  // the middle stays
    EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), c.corner);   // its source lies outside the picture
  }
  TBitmapEx grey(QImage(4, 4, QImage::Format_Indexed8));
  EXPECT_EQ(grey.PixelFormat(), pf24bit);  // a copy of any other format is 24-bit
}

TEST(BitmapColour, DesaturatingGivesGrey) {
  TBitmapEx b(2, 1, pf24bit);
  b.SetPixel(0, 0, 0xFF8000);
  b.AdjustHSV(0, -1, 0);
  const quint32 p = b.GetPixelOnlyRGB(0, 0);
  // Grey means three equal bytes. The test leaves open which grey comes out.
  EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
  EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
  b.SetPixel(1, 0, 0xFFFFFF);
  b.AdjustToColor(0x0000FF);  // a red tint: white becomes red
  EXPECT_EQ(b.GetPixelOnlyRGB(1, 0), 0xFF0000u);
}

TEST(BitmapStream, ResolutionTravelsInTheBmpHeaderAndOtherFormsByTheirExtension) {
  TBitmapEx b(10, 6, pf24bit);
  b.Fill(0x0000FF);
  b.SetDPI(300);
  QBuffer bmp;
  ASSERT_TRUE(bmp.open(QIODevice::ReadWrite));
  b.SaveToStream(bmp);
  EXPECT_EQ(bmp.pos(), bmp.size());  // left at the end
  const QByteArray bytes = bmp.data();
  // Both pixels-per-metre fields hold Round(300 / 2.54 * 100).
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 38), 11811);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 42), 11811);

  struct TCase {
    const char* ext;
    QByteArray data;
    float dpi;
    TPixelFormat pf;
  };
  QImage translucent(10, 6, QImage::Format_ARGB32);
  translucent.fill(qRgba(255, 0, 0, 128));
  QBuffer png;
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  ASSERT_TRUE(translucent.save(&png, "PNG"));
  // No extension means BMP, and a leading dot or the letter case makes no difference. The BMP
  // brings its 300 along, while the PNG is expected to end at 72.
  const TCase cases[] = {{"", bytes, 300, pf24bit},
                         {"BMP", bytes, 300, pf24bit},
                         {".png", png.data(), 72, pf32bit},
                         {"PNG", png.data(), 72, pf32bit}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ext);
    QBuffer in;
    // QBuffer ignores setData once it is open, so the data has to go in first.
    in.setData(c.data);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    TBitmapEx r;
    r.LoadFromStreamEx(in, QString::fromLatin1(c.ext));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 6);
    EXPECT_NEAR(r.DPI(), c.dpi, 0.01);
    EXPECT_EQ(r.PixelFormat(), c.pf);
    EXPECT_TRUE(r.FileName().isEmpty());
  }
}

TEST_F(BitmapFiles, AlphaChannelIsAnsweredForPngAndTgaNamesOnly) {
  const QString translucent = Write("translucent.png", 4, 4, QColor(0, 0, 255, 100));
  QImage opaque(4, 4, QImage::Format_RGB32);
  opaque.fill(Qt::blue);
  const QString opaquePng = dir.filePath("opaque.png");
  ASSERT_TRUE(opaque.save(opaquePng));
  const QString jpeg = dir.filePath("photo.jpg");
  ASSERT_TRUE(opaque.save(jpeg));
  // The copy still holds a PNG with alpha, but its name says otherwise, and the answer is expected
  // to follow the name.
  QFile::copy(translucent, dir.filePath("renamed.bmp"));
  struct TCase {
    QString name;
    bool alpha;
  };
  const TCase cases[] = {{QString(), false},
                         {dir.filePath("missing.png"), false},
                         {opaquePng, false},
                         {translucent, true},
                         {jpeg, false},
                         {dir.filePath("renamed.bmp"), false},
                         {dir.filePath("missing.tga"), false}};
  // An empty name and missing files answer false instead of raising.
  for (const TCase& c : cases) EXPECT_EQ(TBitmapEx::HasAlphaChannel(c.name), c.alpha) << c.name.toStdString();
}

TEST(BitmapResample, ScaledFittedAndLargeSideSizes) {
  struct TCase {
    const char* name;
    int w, h;
    std::function<void(TBitmapEx&)> op;
    int wantW, wantH;
  };
  // Fitting takes the smaller of the two factors: for 1000 x 300 these are 2.5 and 1.5, which
  // gives 600 x 300. The large side sets the factor for both: 80 / 400 turns 200 into 40. An empty
  // picture stays empty, with no division by its side of 0.
  const TCase cases[] = {
      {"by factors", 400, 200, [](TBitmapEx& b) { b.ResampleBy(0.5f, 0.25f); }, 200, 50},
      {"fit smaller", 400, 200, [](TBitmapEx& b) { b.ResampleFit(100, 100); }, 100, 50},
      {"fit enlarges", 400, 200, [](TBitmapEx& b) { b.ResampleFit(1000, 300); }, 600, 300},
      {"large side wide", 400, 200, [](TBitmapEx& b) { b.ResampleLS(80); }, 80, 40},
      {"large side tall", 100, 300, [](TBitmapEx& b) { b.ResampleLS(60); }, 20, 60},
      {"large side of nothing", 0, 0, [](TBitmapEx& b) { b.ResampleLS(60); }, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmapEx b(c.w, c.h, pf24bit);
    c.op(b);
    EXPECT_EQ(b.Width(), c.wantW);
    EXPECT_EQ(b.Height(), c.wantH);
  }
}

TEST(BitmapResample, APartGoesIntoAnotherPictureAtItsPlace) {
  TBitmapEx b(40, 20, pf24bit);
  b.Fill(0x0000FF);  // red
  const QRect right(20, 0, 20, 20);
  // A list with one stop paints the whole rectangle in that colour.
  b.FillGradient({0xFF0000, 1}, 1, 0, &right);  // blue right half
  TBitmapEx made;
  // An empty target is made just large enough for the rectangle to end at its edge: 5 + 10 = 15 on
  // both sides. What lies before the rectangle stays black.
  b.ResampleToNew(made, right, QRect(5, 5, 10, 10));
  EXPECT_EQ(made.Width(), 15);
  EXPECT_EQ(made.Height(), 15);
  EXPECT_EQ(made.PixelFormat(), pf24bit);
  EXPECT_EQ(made.GetPixelOnlyRGB(10, 10), 0x0000FFu);  // blue, pixel order
  EXPECT_EQ(made.GetPixelOnlyRGB(2, 2), 0u);

  TBitmapEx given(30, 30, pf24bit);
  given.Fill(kWhite);
  b.ResampleToNew(given, QRect(0, 0, 20, 20), QRect(0, 0, 10, 10));
  EXPECT_EQ(given.Width(), 30);                       // a picture that exists keeps its size
  EXPECT_EQ(given.GetPixelOnlyRGB(5, 5), 0xFF0000u);  // red
  EXPECT_EQ(given.GetPixelOnlyRGB(20, 20), 0xFFFFFFu);
}

TEST(BitmapDraw, StretchDrawFillsTheRectangleWithTheWholePictureOrAPart) {
  TBitmapEx b(4, 4, pf24bit);
  b.Fill(0x0000FF);  // red
  const QRect right(2, 0, 2, 4);
  b.FillGradient({0xFF0000, 1}, 1, 0, &right);  // blue right half
  struct TCase {
    const char* name;
    QRect src;
    bool resample;
    QRgb left, rightSide;
  };
  // The whole picture is drawn at 10 target pixels to one of its own, so x = 14 falls on its first
  // column, red, and x = 45 on its last, blue. From the right half both points are blue.
  const TCase cases[] = {{"whole, stretched", b.Image().rect(), false, qRgb(255, 0, 0), qRgb(0, 0, 255)},
                         {"whole, resampled", b.Image().rect(), true, qRgb(255, 0, 0), qRgb(0, 0, 255)},
                         {"right half", right, false, qRgb(0, 0, 255), qRgb(0, 0, 255)},
                         {"right half, resampled", right, true, qRgb(0, 0, 255), qRgb(0, 0, 255)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    QImage target(60, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
      // The block ends the painter before the target is read.
      QPainter p(&target);
      b.StretchDraw(p, c.src, QRect(10, 10, 40, 40), c.resample);
    }
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(14, 30), c.left);
    EXPECT_EQ(target.pixel(45, 30), c.rightSide);
  }
}

TEST(BitmapAlpha, TransparentColourSwapsWithBlackAndOwnBlackBecomesNearBlack) {
  const auto make = [] {
    TBitmapEx b(3, 1, pf24bit);
    b.SetPixel(0, 0, 0x000000);  // the picture's own black
    b.SetPixel(1, 0, 0x00FF00);  // the transparent colour, green
    b.SetPixel(2, 0, 0x0000FF);
    b.Transparent = true;
    b.TransparentMode = tmFixed;
    b.SetTransparentColor(0x00FF00);
    return b;
  };
  TBitmapEx b = make();
  // The first argument replaces the picture's own black, the second is the new transparent colour.
  // Own black must be moved before green becomes 0, otherwise the two could no longer be told
  // apart.
  b.SetTranspToBlack(1, 0, false);
  EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), 0x010000u);  // red 1 (red is the third byte of a pixel)
  EXPECT_EQ(b.GetPixelOnlyRGB(1, 0), 0u);
  EXPECT_EQ(b.GetPixelOnlyRGB(2, 0), 0x0000FFu);
  EXPECT_EQ(b.TransparentColor(), 0);

  struct TCase {
    const char* name;
    bool transparent;
    TColor replace, newBlack;
  };
  // Three reasons to leave the picture alone: it is not transparent, the new colour is already its
  // transparent one, or the replacement and the new colour are the same and would merge what
  // should stay apart.
  for (const TCase& c :
       {TCase{"not transparent", false, 1, 0}, TCase{"already that colour", true, 1, 0x00FF00},
        TCase{"same colours", true, 5, 5}}) {
    SCOPED_TRACE(c.name);
    TBitmapEx same = make();
    same.Transparent = c.transparent;
    same.SetTranspToBlack(c.replace, c.newBlack, false);
    EXPECT_EQ(same.GetPixelOnlyRGB(0, 0), 0u);
    EXPECT_EQ(same.GetPixelOnlyRGB(1, 0), 0x00FF00u);
  }
}

TEST(BitmapAlpha, SingleColourKeepsTheShapeAndItsAlpha) {
  TBitmapEx b(2, 1, pf32bit);
  b.SetPixel(0, 0, 0x00123456);  // alpha 0
  b.SetPixel(1, 0, 0x64123456);  // alpha 100
  b.SetSingleColorWithAlpha(0x0000FF, false);
  // A fully transparent pixel keeps its old colour as well as its alpha; just the visible one is
  // recoloured.
  EXPECT_EQ(b.GetPixel(0, 0), 0x00123456u);
  EXPECT_EQ(b.GetPixel(1, 0), 0x64FF0000u);   // red with alpha 100
  b.SetSingleColorWithAlpha(0x00FF00, true);  // alpha reversed first: 255 and 155
  // Reversing comes first, so this pixel now has alpha 255 and takes the colour that the first
  // call left out. The other goes from 100 to 155, which is 0x9B.
  EXPECT_EQ(b.GetPixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(b.GetPixel(1, 0), 0x9B00FF00u);
  TBitmapEx plain(1, 1, pf24bit);
  plain.SetSingleColorWithAlpha(0x0000FF, false);
  // A 24-bit picture has no alpha to shape the colour, so the call leaves it black.
  EXPECT_EQ(plain.GetPixelOnlyRGB(0, 0), 0u);
}

TEST_F(BitmapFiles, AlphaModesDropMakeOrReloadTheAlpha) {
  TBitmapEx corner(2, 2, pf24bit);
  corner.Fill(0x0000FF);
  corner.SetPixel(0, 1, 0x00FF00);  // bottom left
  // The colour of the bottom left pixel serves as the key: this green pixel becomes transparent
  // and the red ones stay opaque.
  corner.SetRGBAMode(rgbaBottomLeftCorner);
  EXPECT_EQ(corner.PixelFormat(), pf32bit);
  EXPECT_EQ(corner.GetPixel(0, 1) >> 24, 0u);
  EXPECT_EQ(corner.GetPixel(1, 0) >> 24, 255u);
  corner.SetRGBAMode(rgbaDisable);
  EXPECT_EQ(corner.PixelFormat(), pf24bit);

  TBitmapEx loaded(Write("half.png", 4, 4, QColor(0, 0, 255, 100)), false);
  ASSERT_EQ(loaded.PixelFormat(), pf32bit);
  loaded.SetRGBAMode(rgbaDisable);
  EXPECT_EQ(loaded.PixelFormat(), pf24bit);
  // Dropping the alpha lost it for good, so this mode needs the remembered file name and a file
  // that still exists.
  loaded.SetRGBAMode(rgbaFromFile);  // read again from its file, alpha and all
  EXPECT_EQ(loaded.PixelFormat(), pf32bit);
  EXPECT_EQ(loaded.GetPixel(1, 1) >> 24, 100u);
  EXPECT_EQ(loaded.RGBAMode(), rgbaFromFile);
}

TEST(BitmapColour, BrightnessAndSaturationChangeEveryPixelUnlessNeutral) {
  struct TCase {
    const char* name;
    double b, c, g, s;
    quint32 in, want;
  };
  // 1.00005 is near enough to 1 to count as neutral, and the pixel has to come out unchanged.
  // Without saturation the grey is the plain mean of the channels: 255 / 3 = 85, which is 0x55.
  const TCase cases[] = {{"neutral", 1.00005, 1, 1, 1, 0x808080, 0x808080},
                         {"half brightness", 0.5, 1, 1, 1, 0x808080, 0x404040},
                         {"no saturation", 1, 1, 1, 0, 0xFF0000, 0x555555}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmapEx b(1, 1, pf32bit);
    b.SetPixel(0, 0, 0x7F000000u | c.in);
    b.AdjustBCGS(c.b, c.c, c.g, c.s);
    EXPECT_EQ(b.GetPixelOnlyRGB(0, 0), c.want);
    EXPECT_EQ(b.GetPixel(0, 0) >> 24, 0x7Fu);  // alpha unchanged
  }
}

}  // namespace
