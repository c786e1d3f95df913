/*
 * Checks how SysColorToRGB turns system colour values into plain ones by giving the application a
 * palette with known colours and comparing a table of results. The palette is shared by the whole
 * application, so it is saved first and put back after the loop. Values that name no system colour
 * pass through unchanged, and unknown indexes give 0.
 */
#include "appframe/system_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

namespace {

TColor SystemColor(quint32 index) {
  return TColor(0xFF000000u | index);
}

TEST(SystemColorsTest, SystemColoursComeFromThePalette) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  // Three different channel bytes make a swap of red and blue show up.
  palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0xAB, 0xCD, 0xEF));
  palette.setColor(QPalette::Active, QPalette::Text, QColor(0x01, 0x02, 0x03));
  QApplication::setPalette(palette);

  const struct {
    TColor color, expected;
  } cases[] = {
      {SystemColor(15), TColor(0x00563412)},  // button face, red in the low byte
      {SystemColor(13), TColor(0x00EFCDAB)},  // highlight
      {SystemColor(8), TColor(0x00030201)},   // window text
      {SystemColor(25), 0},                   // no such colour
      {SystemColor(4711), 0},
      {TColor(0x00123456), TColor(0x00123456)},  // plain colours stay
      {TColor(0x80123456), TColor(0x80123456)},
      {kNoColor, kNoColor},
  };
  for (const auto& c : cases) EXPECT_EQ(SysColorToRGB(c.color), c.expected) << std::hex << c.color;
  QApplication::setPalette(saved);
}

}  // namespace
