/*
 * Checks the colour arithmetic with worked values. A TColor holds red in its lowest byte, then
 * green, blue and alpha, whereas AdjustColor32 takes red from the third byte. Whether alpha is
 * kept, blended, cleared or ignored differs between the functions, so the tables include colours
 * with alpha set. Divisions by zero and invalid operations are expected as exceptions.
 */
#include "foundation/color_utils.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"

namespace {

TColor C(quint32 bits) {
  return TColor(bits);
}

TEST(ColorUtilsTest, ByteShuffles) {
  EXPECT_EQ(MakeRGBA(0x01, 0x02, 0x03, 0x04), C(0x04030201));
  // White with full alpha has the same bits as kNoColor, so the two cannot be told apart.
  EXPECT_EQ(MakeRGBA(0xFF, 0xFF, 0xFF, 0xFF), kNoColor);
  EXPECT_EQ(SwapRedBlue(C(0x11223344)), C(0x11443322));
  EXPECT_EQ(ExchangeRedBlue(C(0xFF0000FF)), C(0xFFFF0000));
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(C(0x80123456))), C(0x80123456));
  EXPECT_EQ(SwapRedBlueAlpha(C(0x11223344), 0xAA), C(0xAA443322));
  EXPECT_EQ(SetColorAlpha(C(0x11223344), 0x55), C(0x55223344));
  EXPECT_EQ(SetColorAlpha(kNoColor, 0), C(0x00FFFFFF));
  float r = 0, g = 0, b = 0;
  ColorToRGBFloats(C(0xAA33FF00), r, g, b);
  EXPECT_FLOAT_EQ(r, 0.0f);
  EXPECT_FLOAT_EQ(g, 1.0f);
  EXPECT_FLOAT_EQ(b, 0x33 / 255.0f);
}

TEST(ColorUtilsTest, GreyLevels) {
  EXPECT_EQ(ColorGrayLevel(C(0xFF223344)), (0x44 + 0x33 + 0x22) / 3);
  EXPECT_EQ(ColorGrayLevel(C(0x00000002)), 0);  // integer division
  // The mean of 0x10, 0x20 and 0x30 is 0x20 in each channel, and alpha is cleared.
  EXPECT_EQ(ColorToGray(C(0xFF102030)), C(0x00202020));
}

TEST(ColorUtilsTest, ScaleColorRoundsLimitsAndKeepsAlpha) {
  const struct {
    quint32 color;
    float factor;
    quint32 expected;
  } cases[] = {
      {0x80C86432, 1.5f, 0x80FF964B},  // blue limited to 255
      {0x12000705, 0.5f, 0x12000402},  // 2.5 -> 2 and 3.5 -> 4: ties to even
      {0xFF808080, 0.0f, 0xFF000000},
      {0x00808080, -1.0f, 0x00000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleColor(C(c.color), c.factor), C(c.expected)) << std::hex << c.color;
}

TEST(ColorUtilsTest, BlendColorsWeighsEveryChannel) {
  // Each channel is the weighted sum divided by the sum of the weights: with 3 and 1, 255 * 1 / 4
  // = 63.75 rounds to 64. With 2 and -1 it is 510 / 1, which is limited to 255.
  const struct {
    quint32 c1, c2;
    float w1, w2;
    quint32 expected;
  } cases[] = {
      {0x10203040, 0x30402050, 1, 1, 0x20302848},  // alpha blended too
      {0x00000201, 0x00000302, 2, 2, 0x00000202},  // 1.5 -> 2, 2.5 -> 2
      {0x12345678, 0x9ABCDEF0, 1, 0, 0x12345678},  {0x12345678, 0x9ABCDEF0, 0, 5, 0x9ABCDEF0},
      {0x00000000, 0x000000FF, 3, 1, 0x00000040},   // 63.75
      {0x000000FF, 0x00000000, 2, -1, 0x000000FF},  // limited to 255
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlendColors(C(c.c1), C(c.c2), c.w1, c.w2), C(c.expected)) << std::hex << c.c1 << " " << c.c2;
  }
  // Weights of 0 and 0 make 0 / 0, an invalid operation; 1 and -1 leave 1 / 0, a division by zero.
  EXPECT_THROW(BlendColors(0, 0, 0, 0), EInvalidOp);
  EXPECT_THROW(BlendColors(0, 0, 1, -1), EZeroDivide);
}

TEST(ColorUtilsTest, ColorDistancesIgnoreAlpha) {
  // The distance is the sum of the channel differences, here 3 * 10 = 30, and it must be strictly
  // below the limit. ColorChannelsWithin compares each channel by itself, just as strictly.
  EXPECT_FALSE(ColorDistanceBelow(C(0x000A0A0A), 0, 30));
  EXPECT_TRUE(ColorDistanceBelow(C(0x000A0A0A), 0, 31));
  EXPECT_TRUE(ColorDistanceBelow(C(0xFF000000), 0, 1));
  EXPECT_FALSE(ColorChannelsWithin(C(0x00000A00), 0, 10));
  EXPECT_TRUE(ColorChannelsWithin(C(0x00090909), 0, 10));
  EXPECT_TRUE(ColorChannelsWithin(C(0xFF000000), 0, 1));
}

TEST(ColorUtilsTest, AdjustColorNeutralFactorsKeepTheColour) {
  for (quint32 c : {0x00000000u, 0x00FFFFFFu, 0x80123456u, 0x00FF7F01u, 0xFFFE0180u}) {
    EXPECT_EQ(AdjustColor(C(c), 1, 1, 1, 1), C(c & 0x00FFFFFF)) << std::hex << c;
  }
  // kNoColor passes through whatever the factors are; other colours lose their alpha.
  EXPECT_EQ(AdjustColor(kNoColor, 2, 2, 2, 2), kNoColor);
}

TEST(ColorUtilsTest, AdjustColorFactors) {
  // Brightness acts before gamma: 0.25 to the power 1 / 0.5 is 0.0625. Contrast stretches about
  // 0.5: 64 / 255 is 0.25098, and (0.25098 - 0.5) * 2 + 0.5 gives 0.00196. Saturation stretches
  // about the mean: pure red at 2 gives 1/3 + 2/3 * 2 for red and -1/3 for the others.
  const struct {
    quint32 color;
    float brightness, contrast, gamma, saturation;
    quint32 expected;
  } cases[] = {
      {0x00FFFFFF, 0.5f, 1, 1, 1, 0x00808080},      // 0.5 * 256
      {0x00404040, 1, 1, 2, 1, 0x00808080},         // sqrt(64 / 255) * 256 = 128.25
      {0x00404040, 1, 0, 1, 1, 0x00808080},         // no contrast: everything mid grey
      {0x00404040, 1, 2, 1, 1, 0x00000000},         // 0.00196 * 256
      {0x00FFFFFF, 0.25f, 1, 0.5f, 1, 0x00101010},  // 0.0625 * 256 is 16, however exp and log round
      {0x000000FF, 1, 1, 1, 0, 0x00555555},         // no saturation: grey of the mean
      {0x000000FF, 1, 1, 1, 2, 0x000000FF},         // red beyond 1 is limited, the others below 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdjustColor(C(c.color), c.brightness, c.contrast, c.gamma, c.saturation), C(c.expected))
        << std::hex << c.color << " " << c.brightness << " " << c.contrast << " " << c.gamma << " "
        << c.saturation;
  }
  const TColor grey = AdjustColor(C(0x00123456), 1, 1, 1, 0);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  // Gamma is used as 1 / gamma, so 0 divides by zero; a negative brightness leaves a negative
  // number to be raised to a power.
  EXPECT_THROW(AdjustColor(C(0x00101010), 1, 1, 0, 1), EZeroDivide);
  EXPECT_THROW(AdjustColor(C(0x00101010), -1, 1, 1, 1), EInvalidOp);
}

TEST(ColorUtilsTest, AdjustColor32WorksOnPixelOrder) {
  TColorAdjustRec neutral;
  EXPECT_EQ(AdjustColor32(C(0x11223344), neutral), C(0x00223344));
  EXPECT_EQ(AdjustColor32(kNoColor, neutral), kNoColor);
  TColorAdjustRec halfRed;
  halfRed.ColorAdj[0] = 0.5f;  // red is the third byte of a pixel
  EXPECT_EQ(AdjustColor32(C(0x00223344), halfRed), C(0x00113344));
  // Brightness 0.005 would still leave 0.005 * 256, cut to 1, and gamma alone leaves white as it
  // is. The zeros show that factors this small are taken as black.
  TColorAdjustRec dark;
  dark.Brightness = 0.005f;
  EXPECT_EQ(AdjustColor32(C(0x00FFFFFF), dark), 0);
  TColorAdjustRec flat;
  flat.GammaCorr = 0.005f;
  EXPECT_EQ(AdjustColor32(C(0x00FFFFFF), flat), 0);
}

}  // namespace
