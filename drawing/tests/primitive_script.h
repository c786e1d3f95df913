#pragma once
// One script of primitives that every back-end draws, and the pixel properties it must show:
// where lines, arcs, thick lines with round ends, holed polygons, figure eights, points, pictures
// and transparent fills land. A back-end passes the exponent it applies to alpha.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/drawing.h"

namespace primitive_script {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;
inline constexpr TColor32 kBlack = 0xFF000000u;
inline constexpr TColor32 kRed = 0xFF0000FFu;
inline constexpr TColor32 kGreen = 0xFF00FF00u;
inline constexpr TColor32 kBlue = 0xFFFF0000u;

// A picture with a red top half and a blue bottom half.
inline QImage TwoColourPicture() {
  QImage p(20, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) p.setPixel(x, y, y < 10 ? 0xFFFF0000u : 0xFF0000FFu);
  return p;
}

inline void Draw(TDrawing& d) {
  d.Resize(kWidth, kHeight);
  d.BGColor = -1;
  d.BeginDrawing(true, nullptr);
  // Lines are not shaded, as in the bike drawing's outlines.
  d.SetParameter(3, QStringLiteral("0"));
  // Thin black line.
  d.SetColor(kBlack);
  d.SetLineWidth(1);
  d.SetLineEndStyle(lesButt);
  d.Line(10, 10.5f, 310, 10.5f);
  // Thick red line with round ends.
  d.SetColor(kRed);
  d.SetLineWidth(12);
  d.SetLineEndStyle(lesRound);
  d.Line(30, 40, 150, 40);
  d.SetLineEndStyle(lesButt);
  // Thin blue circle.
  d.SetColor(kBlue);
  d.SetLineWidth(1);
  d.Circle(60, 120, 40);
  // Green frame with a hole.
  d.SetColor(kGreen);
  d.FillPolygon(TArrayOfArrayOfDrawCoordPoint{{{120, 80}, {200, 80}, {200, 160}, {120, 160}},
                                              {{140, 100}, {180, 100}, {180, 140}, {140, 140}}});
  // Black figure eight crossing at (260, 60).
  d.SetColor(kBlack);
  d.FillPolygon(TArrayOfDrawCoordPoint{{220, 20}, {300, 100}, {300, 20}, {220, 100}});
  // Half-transparent black square.
  d.SetColor(0x80000000u);
  d.FillRect(220, 130, 260, 170);
  // Round point of size 12.
  d.SetColor(kBlue);
  d.Point(290, 150, 12, psRound);
  // A picture centred on (60, 200).
  const unsigned img = d.AddImage(TwoColourPicture());
  d.DrawImage(60, 200, 40, 40, 0, img, 255);
  d.EndDrawing();
  d.DeleteImage(img);
}

inline bool Near(QRgb c, QRgb want, int tol = 40) {
  return std::abs(qRed(c) - qRed(want)) <= tol && std::abs(qGreen(c) - qGreen(want)) <= tol &&
         std::abs(qBlue(c) - qBlue(want)) <= tol;
}

inline void Check(const QImage& picture, double AlphaExponent, const char* who) {
  SCOPED_TRACE(who);
  ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
  const auto at = [&](int x, int y) { return picture.pixel(x, y); };
  const QRgb white = qRgb(255, 255, 255);
  // Thin line: on the line dark, a few pixels off white.
  EXPECT_LT(std::min({qGray(at(160, 9)), qGray(at(160, 10)), qGray(at(160, 11))}), 140);
  EXPECT_TRUE(Near(at(160, 14), white, 10));
  // Thick line: 12 wide, round ends of radius 6.
  EXPECT_TRUE(Near(at(90, 40), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(at(90, 44), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(at(90, 49), white, 10));
  EXPECT_TRUE(Near(at(26, 40), qRgb(255, 0, 0), 60));   // inside the round start
  EXPECT_TRUE(Near(at(154, 40), qRgb(255, 0, 0), 60));  // inside the round end
  EXPECT_TRUE(Near(at(25, 35), white, 30));             // where a square end would be
  EXPECT_TRUE(Near(at(155, 45), white, 30));
  // Circle: its rim painted, its centre and the outside empty.
  EXPECT_LT(qRed(at(100, 120)) + qRed(at(99, 120)), 400);
  EXPECT_LT(qRed(at(60, 80)) + qRed(at(60, 81)), 400);
  EXPECT_TRUE(Near(at(60, 120), white, 5));
  EXPECT_TRUE(Near(at(110, 120), white, 5));
  // Holed polygon: the frame green, the hole untouched.
  EXPECT_TRUE(Near(at(130, 90), qRgb(0, 255, 0)));
  EXPECT_TRUE(Near(at(190, 150), qRgb(0, 255, 0)));
  EXPECT_TRUE(Near(at(160, 120), white, 5));
  // Figure eight: both lobes filled, the gaps between them empty.
  EXPECT_LT(qGray(at(235, 60)), 60);
  EXPECT_LT(qGray(at(285, 60)), 60);
  EXPECT_TRUE(Near(at(260, 30), white, 5));
  EXPECT_TRUE(Near(at(260, 90), white, 5));
  // Transparent black: white times (1 - alpha^k).
  const double want = 255.0 * (1.0 - std::pow(128.0 / 255.0, AlphaExponent));
  EXPECT_NEAR(qGray(at(240, 150)), want, 8);
  EXPECT_TRUE(Near(at(215, 150), white, 5));
  // Round point: the centre painted, the corners of its square empty.
  EXPECT_TRUE(Near(at(290, 150), qRgb(0, 0, 255)));
  EXPECT_TRUE(Near(at(295, 155), white, 40));
  // Picture: upright, red above blue, scaled to 40 x 40.
  EXPECT_TRUE(Near(at(60, 185), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(at(60, 215), qRgb(0, 0, 255)));
  EXPECT_TRUE(Near(at(60, 225), white, 5));
}

}  // namespace primitive_script
