/*
 * Draws caption button symbols and checks them pixel by pixel, first their shape and then the
 * thickness of their lines. The thickness depends on the last used monitor DPI, which is shared by
 * the whole program, so the drawing tests set it before they draw. The last test checks that an
 * image loses its transparency.
 */
#include "appframe/caption_glyph.h"

#include <gtest/gtest.h>

#include "appframe/dpi_aware_form.h"

namespace {

const QRgb kFace = qRgb(0xE0, 0xE0, 0xE0);
const QRgb kInk = qRgb(0, 0, 0);

int InkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Only exact black counts, so a blended shade would be missed.
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kInk ? 1 : 0;
  }
  return n;
}

TEST(CaptionGlyphTest, SymbolsOnAGreyFace) {
  TDPIAwareForm::SetLastUsedMonitorDPI(96);
  // Kinds 0 to 2 keep the outermost pixels checked, at 0 and 15, free of ink. Kind 3 has only face
  // points to check.
  const struct {
    int kind;
    std::vector<QPoint> ink, face;
  } cases[] = {
      {0, {{8, 8}, {1, 1}, {14, 1}, {1, 14}, {14, 14}}, {{8, 1}, {1, 8}, {0, 0}, {15, 15}}},
      {1, {{2, 6}, {2, 13}, {6, 2}, {13, 2}}, {{7, 10}, {0, 0}, {15, 15}, {3, 3}}},
      {2, {{2, 12}, {13, 13}, {8, 12}}, {{8, 2}, {8, 8}, {0, 15}}},
      {3, {}, {{8, 8}, {0, 0}}},
  };
  for (const auto& c : cases) {
    const QImage glyph = MakeCaptionButtonGlyph(c.kind, 16);
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_EQ(glyph.format(), QImage::Format_RGB888);
    for (QPoint p : c.ink)
      EXPECT_EQ(glyph.pixel(p), kInk) << "kind " << c.kind << " at " << p.x() << "," << p.y();
    for (QPoint p : c.face)
      EXPECT_EQ(glyph.pixel(p), kFace) << "kind " << c.kind << " at " << p.x() << "," << p.y();
  }
}

TEST(CaptionGlyphTest, LinesAreThickerAbove144Dpi) {
  for (int kind : {0, 1}) {
    TDPIAwareForm::SetLastUsedMonitorDPI(144);
    const int thin = InkPixels(MakeCaptionButtonGlyph(kind, 32));
    TDPIAwareForm::SetLastUsedMonitorDPI(145);
    const int thick = InkPixels(MakeCaptionButtonGlyph(kind, 32));
    // One DPI step must add more than half: 60 thin pixels call for at least 91 thick ones.
    EXPECT_GT(thick, thin * 3 / 2) << "kind " << kind;
  }
  TDPIAwareForm::SetLastUsedMonitorDPI(0);
}

TEST(CaptionGlyphTest, ClearedTransparencyDrawsOpaque) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(qRgba(10, 20, 30, 0));
  ClearBitmapTransparency(image);
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(qAlpha(image.pixel(1, 1)), 255);
  QImage opaque(4, 4, QImage::Format_RGB888);
  // An image without an alpha channel must keep its format.
  ClearBitmapTransparency(opaque);
  EXPECT_EQ(opaque.format(), QImage::Format_RGB888);
}

}  // namespace
