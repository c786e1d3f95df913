// Button glyphs from the shipped icon archive: the size each kind of button gets, the greyed
// picture of a disabled button, the log line, and buttons left alone when the picture is missing.

#include "appframe/button_glyph.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

#include "drawing/bitmap_lib.h"
#include "testsupport/log_capture.h"

namespace {

// QUIVERT_SOURCE_DIR must be a string literal, because the compiler joins it to the rest of the
// path.
const QString kShippedArchive = QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat");

// Opens the shipped archive and a fresh log capture for each test, and gives both up in reverse
// order.
class ButtonGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing archive is reported
    // here and not as a row of failed lookups.
    ASSERT_TRUE(QFile::exists(kShippedArchive));
    OpenBitmapLib(kShippedArchive, kDefaultBitmapLibPassword);
    fLog = std::make_unique<testsupport::TLogCapture>();
  }
  void TearDown() override {
    fLog.reset();
    CloseBitmapLib();
  }
  bool Logged(const QString& text) const { return fLog->Text().contains(text); }
  std::unique_ptr<testsupport::TLogCapture> fLog;
};

// A pixel size, unlike a point size, does not change with the screen's DPI, so the expected glyph
// sizes hold on other displays too.
QFont PixelFont(int px) {
  QFont f;
  f.setPixelSize(px);
  return f;
}

TEST_F(ButtonGlyphTest, GlyphSizeFollowsTheButtonItsCaptionAndTheAskedSize) {
  struct TCase {
    const char* what;
    bool tool;
    Qt::ToolButtonStyle style;
    const char* caption;
    int size;
    int expected;
  };
  // The numbers hold for the 60 by 30 button and 12 pixel font set below: 20 when no caption is
  // drawn, 16 with the caption beside the glyph, 10 with it underneath. An asked 24 is taken as it
  // is, while 6 is raised to 10.
  const TCase cases[] = {
      {"speed button without caption", true, Qt::ToolButtonIconOnly, "", 0, 20},
      {"caption shown only as a hint", true, Qt::ToolButtonIconOnly, "Open", 0, 20},
      {"speed button, glyph left of caption", true, Qt::ToolButtonTextBesideIcon, "Open", 0, 16},
      {"speed button, glyph above caption", true, Qt::ToolButtonTextUnderIcon, "Open", 0, 10},
      {"push button with caption", false, Qt::ToolButtonIconOnly, "Open", 0, 16},
      {"push button without caption", false, Qt::ToolButtonIconOnly, "", 0, 20},
      {"asked size", true, Qt::ToolButtonIconOnly, "", 24, 24},
      {"asked size below the minimum", true, Qt::ToolButtonIconOnly, "", 6, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QAbstractButton> b;
    if (c.tool) {
      // The style can only be set through the concrete type, so this happens before the button
      // moves into the base class pointer.
      auto tool = std::make_unique<QToolButton>();
      tool->setToolButtonStyle(c.style);
      b = std::move(tool);
    } else {
      b = std::make_unique<QPushButton>();
    }
    // Font, caption and size come before the glyph calls, which work out the size from the button
    // as it is at that moment.
    b->setFont(PixelFont(12));
    b->setText(QString::fromLatin1(c.caption));
    b->resize(60, 30);
    EXPECT_EQ(ButtonGlyphSizeFor(*b, c.size), c.expected);
    ASSERT_TRUE(SetButtonGlyph(b.get(), QStringLiteral("open"), c.size));
    EXPECT_EQ(b->iconSize().height(), c.expected);
    EXPECT_FALSE(b->icon().isNull());
  }
}

// The saturation of the most colourful opaque pixel.
int MaxSaturation(const QImage& picture) {
  int best = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = QColor::fromRgba(picture.pixel(x, y));
      // Pixels of alpha 200 or less, such as soft edges, do not count, as rounding at low alpha
      // can tint a grey. A picture with no other pixels gives 0.
      if (c.alpha() > 200) best = std::max(best, c.hsvSaturation());
    }
  return best;
}

TEST_F(ButtonGlyphTest, TwoGlyphsGiveADisabledGreyPictureAndTheLogLinePlainOnesDoNot) {
  QToolButton two;
  two.resize(30, 30);
  ASSERT_TRUE(SetButtonGlyph(&two, QStringLiteral("ok")));
  EXPECT_TRUE(Logged(QStringLiteral("SetButtonGlyph ok")));
  EXPECT_TRUE(Logged(QStringLiteral("_SetButtonGlyph ")));
  const QSize size = two.iconSize();
  // This has to be checked on its own: QIcon makes a greyed picture from the normal one when none
  // is stored, so the pixmap taken below would be grey either way.
  ASSERT_FALSE(two.icon().availableSizes(QIcon::Disabled).isEmpty());
  const QImage normal = two.icon().pixmap(size, QIcon::Normal).toImage();
  const QImage disabled = two.icon().pixmap(size, QIcon::Disabled).toImage();
  EXPECT_GT(MaxSaturation(normal), 60);  // the "ok" picture is coloured
  EXPECT_LT(MaxSaturation(disabled), 8);

  // The first button has already logged this text, so the check that the plain call logs nothing
  // needs a new capture.
  fLog = std::make_unique<testsupport::TLogCapture>();
  QToolButton plain;
  plain.resize(30, 30);
  ASSERT_TRUE(SetButtonGlyphPlain(&plain, QStringLiteral("ok")));
  EXPECT_FALSE(Logged(QStringLiteral("SetButtonGlyph ok")));
  EXPECT_TRUE(plain.icon().availableSizes(QIcon::Disabled).isEmpty());

  // A picture the caller holds goes the same two ways.
  QToolButton fromBitmap, fromBitmapPlain;
  fromBitmap.resize(30, 30);
  fromBitmapPlain.resize(30, 30);
  ASSERT_TRUE(SetButtonGlyphBitmap(&fromBitmap, LoadLibIcon(QStringLiteral("ok"), 0, 0, -1, false)));
  ASSERT_TRUE(
      SetButtonGlyphBitmapPlain(&fromBitmapPlain, LoadLibIcon(QStringLiteral("ok"), 0, 0, -1, false)));
  EXPECT_FALSE(fromBitmap.icon().availableSizes(QIcon::Disabled).isEmpty());
  EXPECT_TRUE(fromBitmapPlain.icon().availableSizes(QIcon::Disabled).isEmpty());
  EXPECT_EQ(fromBitmap.iconSize().height(), 20);
}

TEST_F(ButtonGlyphTest, AMissingPictureLeavesTheButtonAsItWas) {
  QToolButton b;
  b.resize(30, 30);
  const QIcon before(QPixmap(8, 8));
  b.setIcon(before);
  EXPECT_FALSE(SetButtonGlyph(&b, QStringLiteral("no-such-icon")));
  EXPECT_FALSE(SetButtonGlyphPlain(&b, QStringLiteral("no-such-icon")));
  EXPECT_FALSE(SetButtonGlyphBitmap(&b, nullptr));
  // Copies of an icon share its cache key, so an equal key shows that the icon was not replaced,
  // not even by one that looks the same.
  EXPECT_EQ(b.icon().cacheKey(), before.cacheKey());
  EXPECT_FALSE(SetButtonGlyph(nullptr, QStringLiteral("ok")));
  // TearDown closes the library again, so CloseBitmapLib has to bear being called twice.
  CloseBitmapLib();
  EXPECT_FALSE(SetButtonGlyph(&b, QStringLiteral("ok")));
  EXPECT_EQ(b.icon().cacheKey(), before.cacheKey());
}

}  // namespace
