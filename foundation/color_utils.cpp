/*
 * Does colour arithmetic by taking a packed 32-bit value apart into bytes and packing the results
 * again. Channel and FromBytes are the two ends of that path, with byte 0 the lowest. The
 * exchanges just reorder bytes, while scaling and blending pass through RoundToByte. The two
 * adjustments run GammaChannel on each colour channel and then FinishChannels on the three
 * together, since saturation needs their mean. No state is kept between calls.
 */
#include "foundation/color_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/exceptions.h"

namespace {

// A colour with a top byte of 128 or more is negative as a TColor; the unsigned form keeps the
// sign out of the shifts.
std::uint32_t Bits(TColor c) {
  return std::uint32_t(c);
}

int Channel(TColor c, int byte) {
  return int((Bits(c) >> (8 * byte)) & 0xFF);
}

// Nothing is masked here, so each argument must already be 0..255 or it spills into its
// neighbours. Four times 255 packs to -1, the value of kNoColor.
TColor FromBytes(int b0, int b1, int b2, int b3) {
  return TColor(std::uint32_t(b0) | (std::uint32_t(b1) << 8) | (std::uint32_t(b2) << 16) |
                (std::uint32_t(b3) << 24));
}

// Rounds to the nearest, ties to even, and limits to a byte.
int RoundToByte(double v) {
  return int(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

// One channel after brightness and gamma; x is the channel as 0..1 already times the brightness.
double GammaChannel(double x, double gammaCorr) {
  if (gammaCorr == 0) throw EZeroDivide(QStringLiteral("AdjustColor: gamma 0"));
  // The tiny offset gives a black channel a logarithm; without it log(0) would be minus infinity.
  const double base = x + 1e-30;
  // Written as a negation so that a NaN is refused too.
  if (!(base > 0)) throw EInvalidOp(QStringLiteral("AdjustColor: negative channel value"));
  // This is base to the power 1 / gammaCorr: 0.25 with gamma 2 gives 0.5.
  return std::exp(std::log(base) / gammaCorr);
}

// Contrast and saturation, then each channel to a byte: 0 below 0, 255 from 1, else the integer
// part of v * 256 (a value within 1e-9 of a whole number counts as that number).
void FinishChannels(double (&v)[3], double contrast, double saturation, int (&out)[3]) {
  for (double& x : v) x = contrast * (x - 0.5) + 0.5;
  // The mean is taken after the contrast step, and v stays unchanged in the loop, so all three
  // channels move around the same mean.
  const double mean = (v[0] + v[1] + v[2]) / 3;
  for (int i = 0; i < 3; ++i) {
    const double x = mean + saturation * (v[i] - mean);
    if (x < 0) {
      out[i] = 0;
    } else if (x >= 1) {
      out[i] = 255;
    } else {
      // Neutral settings keep a byte: 128 arrives as 128 / 255, scales to about 128.5 and is cut
      // back to 128.
      const double scaled = x * 256;
      const double whole = std::round(scaled);
      out[i] = int(std::abs(scaled - whole) < 1e-9 ? whole : std::floor(scaled));
    }
  }
}

}  // namespace

TColor MakeRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return FromBytes(r, g, b, a);
}

void ColorToRGBFloats(TColor c, float& r, float& g, float& b) {
  r = float(Channel(c, 0)) / 255;
  g = float(Channel(c, 1)) / 255;
  b = float(Channel(c, 2)) / 255;
}

TColor SwapRedBlue(TColor c) {
  return FromBytes(Channel(c, 2), Channel(c, 1), Channel(c, 0), Channel(c, 3));
}

TColor ExchangeRedBlue(TColor c) {
  return SwapRedBlue(c);
}

TColor SwapRedBlueAlpha(TColor c, std::uint8_t a) {
  return FromBytes(Channel(c, 2), Channel(c, 1), Channel(c, 0), a);
}

TColor SetColorAlpha(TColor c, std::uint8_t a) {
  return FromBytes(Channel(c, 0), Channel(c, 1), Channel(c, 2), a);
}

int ColorGrayLevel(TColor c) {
  return (Channel(c, 0) + Channel(c, 1) + Channel(c, 2)) / 3;
}

TColor ColorToGray(TColor c) {
  const int l = ColorGrayLevel(c);
  return FromBytes(l, l, l, 0);
}

TColor ScaleColor(TColor c, float f) {
  return FromBytes(RoundToByte(Channel(c, 0) * double(f)), RoundToByte(Channel(c, 1) * double(f)),
                   RoundToByte(Channel(c, 2) * double(f)), Channel(c, 3));
}

TColor BlendColors(TColor c1, TColor c2, float w1, float w2) {
  const double sum = double(w1) + double(w2);
  if (sum == 0) {
    // A zero sum with w1 at 0 means w2 is 0 as well; otherwise the weights cancel out, such as 1
    // and -1.
    if (w1 == 0) throw EInvalidOp(QStringLiteral("BlendColors: both weights 0"));
    throw EZeroDivide(QStringLiteral("BlendColors: weights sum to 0"));
  }
  // Weights 1 and 3 give a share of 0.25, so channels 100 and 200 blend to 175.
  const double share = double(w1) / sum;
  int bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = RoundToByte(Channel(c1, i) * share + Channel(c2, i) * (1 - share));
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The top byte does not count. A limit of 0 is false even for equal colours.
bool ColorDistanceBelow(TColor c1, TColor c2, int limit) {
  int distance = 0;
  for (int i = 0; i < 3; ++i) distance += std::abs(Channel(c1, i) - Channel(c2, i));
  return distance < limit;
}

bool ColorChannelsWithin(TColor c1, TColor c2, int limit) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(Channel(c1, i) - Channel(c2, i)) >= limit) return false;
  }
  return true;
}

TColor AdjustColor(TColor c, float brightness, float contrast, float gammaCorr, float saturation) {
  // Tested before the split, because the bytes of -1 would read as white.
  if (c == kNoColor) return c;
  double v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = GammaChannel(Channel(c, i) / 255.0 * double(brightness), double(gammaCorr));
  int out[3];
  FinishChannels(v, double(contrast), double(saturation), out);
  return FromBytes(out[0], out[1], out[2], 0);
}

TColor AdjustColor32(TColor c, const TColorAdjustRec& adjust) {
  if (c == kNoColor) return c;
  // Returning here keeps gamma 0 and a negative brightness from raising in GammaChannel; a
  // negative ColorAdj on a non-zero channel still raises.
  if (adjust.GammaCorr < 0.01f || adjust.Brightness < 0.01f) return 0;
  // Red is the third byte of a pixel colour, blue the lowest.
  const int byteOf[3] = {2, 1, 0};
  double v[3];
  for (int i = 0; i < 3; ++i) {
    const double x = Channel(c, byteOf[i]) * double(adjust.Brightness) / 255.0 * double(adjust.ColorAdj[i]);
    v[i] = GammaChannel(x, double(adjust.GammaCorr));
  }
  int out[3];
  FinishChannels(v, double(adjust.Contrast), double(adjust.Saturation), out);
  // out runs red, green, blue, so it is packed backwards to put blue in the low byte.
  return FromBytes(out[2], out[1], out[0], 0);
}
