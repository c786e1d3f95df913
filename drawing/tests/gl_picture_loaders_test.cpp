// Picture files for textures: the readers by ending, the TGA decoder (plain and run-length, both
// row origins, the refused kinds with their messages, short and oversized files) and the raw format.

#include "drawing/gl_picture_loaders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include "foundation/exceptions.h"
#include "foundation/message_box.h"

namespace {

// Most tests write a small file into a temporary directory, load it with LoadTexturePicture and
// compare the pixels, or the lack of a picture, with what was written. The fixture installs a
// message box handler that stores texts, so a failed load leaves a string to check and opens no
// dialog. An unknown ending gives no picture and no message, while a damaged or missing file gives
// a message too. The raw format is different: LoadRAWPicture reports failure by raising
// EInOutError.
class TRecordingBoxes : public TMessageBoxHandler {
 public:
  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind) override {
    // Caption and text are joined so that one comparison covers both, as in "TGA Texture: File not
    // found".
    Shown.push_back(caption + QStringLiteral(": ") + text);
  }
  int ShowMessageHideAgain(const QString&, const QString&, TMsgBoxKind, const QString&) override { return 1; }
  QStringList Shown;
};

class PictureLoaders : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageBoxHandler(&boxes); }
  // The handler is a pointer to a member of the fixture, so it must be taken out before the
  // fixture is destroyed.
  void TearDown() override { SetMessageBoxHandler(nullptr); }
  // The file is closed when f goes out of scope, so the bytes are on disk before the caller loads
  // the path. EXPECT is used because ASSERT cannot be used in a function that returns a value.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
  TRecordingBoxes boxes;
};

// A TGA header: type, width, height, depth, descriptor.
QByteArray TgaHeader(int type, int w, int h, int depth, int descriptor = 0, int colourMap = 0) {
  // Bytes that are not set stay zero, which means no identification field and, with descriptor 0,
  // the bottom row first. Width and height are 16-bit little-endian fields, so 65535 is the
  // largest size a header can state.
  QByteArray head(18, '\0');
  head[1] = static_cast<char>(colourMap);
  head[2] = static_cast<char>(type);
  qToLittleEndian<quint16>(static_cast<quint16>(w), head.data() + 12);
  qToLittleEndian<quint16>(static_cast<quint16>(h), head.data() + 14);
  head[16] = static_cast<char>(depth);
  head[17] = static_cast<char>(descriptor);
  return head;
}

// Pixel (x, y) of a picture, as r, g, b bytes.
QByteArray Pixel(const TGLTexturePicture& p, int x, int y) {
  // The stride follows the format, but three bytes are returned either way, so alpha has to be
  // checked separately.
  const int bpp = p.Format == GLPixelRGBA ? 4 : 3;
  return p.Pixels.mid((static_cast<qsizetype>(y) * p.Width + x) * bpp, 3);
}

TEST_F(PictureLoaders, QtReadersByEndingKeepTheTopRowFirst) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The upper half is red and the lower half blue, so a flipped picture would fail. The limits of
  // 200 and 100 on the red byte leave room for JPEG losses.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  for (const char* name : {"a.png", "b.BMP", "c.jpg"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QLatin1String(name));
    ASSERT_TRUE(image.save(path, nullptr, 100));
    const auto p = LoadTexturePicture(path);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Width, 16);
    EXPECT_EQ(p->Height, 16);
    EXPECT_GT(static_cast<uchar>(Pixel(*p, 0, 0)[0]), 200);
    EXPECT_LT(static_cast<uchar>(Pixel(*p, 0, 15)[0]), 100);
  }
  // This file was never written, yet no box appears: the ending is turned down without a message.
  EXPECT_FALSE(LoadTexturePicture(dir.filePath(QStringLiteral("a.gif"))).has_value());
  EXPECT_TRUE(boxes.Shown.isEmpty());
}

// Only the four-character endings are known; a palette picture keeps the alpha of its table.
TEST_F(PictureLoaders, EndingsOfFourCharactersOnlyAndPaletteAlphaFromItsTable) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray jpeg;
  {
    // The inner scope closes the buffer before its bytes are used. The same JPEG data then goes
    // out under each name, so only the ending can decide the result.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG", 100));
  }
  struct TCase {
    const char* name;
    bool loads;
  };
  for (const TCase& c : {TCase{"bike.jpeg", false}, TCase{"BIKE.JPG", true}, TCase{"bike.Jpg", true},
                         TCase{"bike.jpe", false}}) {
    SCOPED_TRACE(c.name);
    boxes.Shown.clear();
    EXPECT_EQ(LoadTexturePicture(Write(QLatin1String(c.name), jpeg)).has_value(), c.loads);
    EXPECT_TRUE(boxes.Shown.isEmpty());
  }

  QImage palette(4, 1, QImage::Format_Indexed8);
  palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 64), qRgba(0, 255, 0, 0)});
  const uchar indexes[] = {0, 1, 2, 1};
  // On an indexed image setPixel takes a table index, not a colour. Indexes 0, 1, 2, 1 give the
  // alphas 255, 64, 0, 64 expected below.
  for (int x = 0; x < 4; ++x) palette.setPixel(x, 0, indexes[x]);
  const QString path = dir.filePath(QStringLiteral("palette.png"));
  ASSERT_TRUE(palette.save(path, "PNG"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.readAll().contains("tRNS"));  // a transparency table, not a full alpha channel
  }
  const auto p = LoadTexturePicture(path);
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(p->Format, GLPixelRGBA);
  const int alphas[] = {255, 64, 0, 64};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(static_cast<uchar>(p->Pixels.at(x * 4 + 3)), alphas[x]) << x;
  // Blue is still 255 at alpha 64, so the colours are not premultiplied.
  EXPECT_EQ(Pixel(*p, 1, 0), QByteArray("\0\0\xff", 3));
}

TEST_F(PictureLoaders, DamagedFilesGiveTheirMessageAndNoPicture) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  // short.tga has 5 of the 12 bytes that 2 x 2 pixels of three bytes need. In shortrle.tga the
  // packet byte 0x83 repeats one pixel four times, which covers 4 of 16 pixels before the data
  // ends. huge.tga claims 65535 x 65535 x 4 bytes, about 17 GB, and must be refused by its header.
  const Case cases[] = {
      {"bad.jpg", "not a jpeg", "BMP Unit: Couldn't load JPG - \""},
      {"bad.bmp", "BM", "BMP Unit: Error reading bitmap data"},
      {"bad.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + "garbage", "PNG Unit: Couldn't load PNG - \""},
      {"map.tga", TgaHeader(1, 2, 2, 24, 0, 1), "Colormapped TGA files not supported."},
      {"grey.tga", TgaHeader(3, 2, 2, 8), "Only 24 and 32bit TGA supported."},
      {"deep.tga", TgaHeader(2, 2, 2, 16), "Only 24 and 32 bit TGA files supported."},
      {"short.tga", TgaHeader(2, 2, 2, 24) + QByteArray(5, 'x'), "TGA File Error: Couldn't read file \""},
      {"shortrle.tga", TgaHeader(10, 4, 4, 24) + QByteArray("\x83\1\2\3", 4), "Couldn't read file"},
      {"huge.tga", TgaHeader(2, 65535, 65535, 32), "The picture is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because exactly one box is expected per damaged file.
    boxes.Shown.clear();
    EXPECT_FALSE(LoadTexturePicture(Write(QLatin1String(c.name), c.bytes)).has_value());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown[0].contains(QLatin1String(c.message))) << boxes.Shown[0].toStdString();
  }
  boxes.Shown.clear();
  EXPECT_FALSE(LoadTexturePicture(dir.filePath(QStringLiteral("missing.tga"))).has_value());
  // value(0) gives an empty string if nothing was shown, so the check fails without reading past
  // the list.
  EXPECT_TRUE(boxes.Shown.value(0).startsWith(QStringLiteral("TGA Texture: File not found  - ")));
}

TEST_F(PictureLoaders, TgaPlainAndRunLengthComeOutUpright) {
  // 2 x 2, stored bottom row first: bottom red red, top green blue (bytes in blue, green, red order).
  const QByteArray red("\0\0\xff", 3), green("\0\xff\0", 3), blue("\xff\0\0", 3);
  const QByteArray plain = TgaHeader(2, 2, 2, 24) + red + red + green + blue;
  // In a packet byte the top bit marks a run and the low seven bits hold the count less one: 0x81
  // is red twice, 0x01 is two literal pixels, green and blue.
  const QByteArray rle =
      TgaHeader(10, 2, 2, 24) + QByteArray("\x81", 1) + red + QByteArray("\x01", 1) + green + blue;
  // Descriptor 0x20 says the top row comes first, so the rows are stored in the opposite order and
  // must not be flipped.
  QByteArray topFirst = TgaHeader(2, 2, 2, 24, 0x20) + green + blue + red + red;
  for (const QByteArray& bytes : {plain, rle, topFirst}) {
    const auto p = LoadTexturePicture(Write(QStringLiteral("p.tga"), bytes));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Format, GLPixelRGB);
    EXPECT_EQ(Pixel(*p, 0, 0), QByteArray("\0\xff\0", 3));  // top left green
    EXPECT_EQ(Pixel(*p, 1, 0), QByteArray("\0\0\xff", 3));  // top right blue
    EXPECT_EQ(Pixel(*p, 1, 1), QByteArray("\xff\0\0", 3));  // bottom red
  }
  // An identification field before the pixels is skipped; 32 bits keep their alpha.
  QByteArray withId = TgaHeader(2, 1, 1, 32, 0x20) + QByteArray("\x10\x20\x30\x40", 4);
  // The first header byte is the length of the identification field, which sits directly after the
  // 18 header bytes. A reader that ignored it would take "abc" for pixel data.
  withId[0] = 3;
  withId.insert(18, "abc");
  const auto p = LoadTexturePicture(Write(QStringLiteral("id.TGA"), withId));
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Format, GLPixelRGBA);
  // Blue and red change places, while green and alpha stay: 10 20 30 40 becomes 30 20 10 40.
  EXPECT_EQ(p->Pixels, QByteArray("\x30\x20\x10\x40", 4));
}

TEST_F(PictureLoaders, RawTexturesRoundTripAndDamageRaises) {
  // All eight bytes differ, so any change of order in the round trip shows.
  TGLTexturePicture p{2, 1, GLPixelRGBA, QByteArray("\1\2\3\4\5\6\7\x08", 8)};
  const QString path = Write(QStringLiteral("t.raw"), RAWTextureBytes(p));
  const TGLTexturePicture back = LoadRAWPicture(path);
  EXPECT_EQ(back.Width, 2);
  EXPECT_EQ(back.Height, 1);
  EXPECT_EQ(back.Format, GLPixelRGBA);
  EXPECT_EQ(back.Pixels, p.Pixels);
  // The sizes call for 200 x 200 x 4 = 160,000 bytes, but only 8 are supplied, so the loader has
  // to notice the shortage.
  TGLTexturePicture big{200, 200, GLPixelRGBA, QByteArray(8, '\0')};
  EXPECT_THROW(LoadRAWPicture(Write(QStringLiteral("short.raw"), RAWTextureBytes(big))), EInOutError);
  EXPECT_THROW(LoadRAWPicture(Write(QStringLiteral("tiny.raw"), "abc")), EInOutError);
  EXPECT_THROW(LoadRAWPicture(dir.filePath(QStringLiteral("none.raw"))), EInOutError);
}

}  // namespace
