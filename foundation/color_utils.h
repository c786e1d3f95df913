#pragma once
// Colour arithmetic shared by the windows, the drawing and the dialogs. A colour is a 32-bit value
// with red in the low byte, then green, blue and alpha (window colours leave the top byte 0);
// -1 stands for no colour. 32-bit pixel colours have blue in the low byte and red in the third.

#include <QtGlobal>
#include <cstdint>

using TColor = qint32;

constexpr TColor kNoColor = -1;

// Brightness, contrast, gamma and saturation of a picture; ColorAdj scales red, green and blue.
struct TColorAdjustRec {
  float Brightness = 1;
  float Contrast = 1;
  float GammaCorr = 1;
  float Saturation = 1;
  float ColorAdj[3] = {1, 1, 1};
};

TColor MakeRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// The three low bytes of c, each divided by 255.
void ColorToRGBFloats(TColor c, float& r, float& g, float& b);
// Exchanges the lowest and the third byte (window colour <-> 32-bit pixel order).
TColor SwapRedBlue(TColor c);
TColor ExchangeRedBlue(TColor c);
// SwapRedBlue with the top byte set to a.
TColor SwapRedBlueAlpha(TColor c, std::uint8_t a);
TColor SetColorAlpha(TColor c, std::uint8_t a);
// (R + G + B) div 3.
int ColorGrayLevel(TColor c);
// A grey of the same level, top byte 0.
TColor ColorToGray(TColor c);
// R, G and B times f, rounded and limited to 0..255; the top byte kept.
TColor ScaleColor(TColor c, float f);
// Weighted mean of every channel, the top byte included, rounded and limited to 0..255. Weights
// that sum to 0 raise EZeroDivide (or EInvalidOp when both are 0).
TColor BlendColors(TColor c1, TColor c2, float w1, float w2);
// |dR| + |dG| + |dB| < limit.
bool ColorDistanceBelow(TColor c1, TColor c2, int limit);
// Each of |dR|, |dG|, |dB| < limit.
bool ColorChannelsWithin(TColor c1, TColor c2, int limit);

// Brightness scales, gamma bends, contrast stretches around 0.5 and saturation moves each channel
// away from the mean of the three; 1 everywhere keeps the colour (top byte 0). -1 stays -1.
// Raises EZeroDivide for gamma 0 and EInvalidOp for a negative brightness.
TColor AdjustColor(TColor c, float brightness, float contrast, float gammaCorr, float saturation);
// The same for a 32-bit pixel colour with a factor per channel; black when GammaCorr or Brightness
// is below 0.01; alpha 0 in the result.
TColor AdjustColor32(TColor c, const TColorAdjustRec& adjust);
